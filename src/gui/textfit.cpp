/*
 * Widens a fixed-position widget to its size hint's width, moving either its right edge or its
 * left edge.
 */
#include "gui/textfit.h"

#include <QWidget>

void widenToText(QWidget* widget, KeptEdge keptEdge)
{
    const int needed = widget->sizeHint().width();
    QRect geometry = widget->geometry();
    if (needed <= geometry.width())
        return;
    // QRect's right() is left + width - 1: left 10, width 50 gives right 59, and needed 80 gives
    // left 59 + 1 - 80 = -20, width 80.
    if (keptEdge == KeptEdge::RIGHT)
        geometry.setLeft(geometry.right() + 1 - needed);
    else
        geometry.setWidth(needed);
    widget->setGeometry(geometry);
}
