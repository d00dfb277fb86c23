#ifndef FORMCHECKS_H
#define FORMCHECKS_H

#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>

// A label, check box or radio button of a fixed-position form shows its whole
// text: it sits at its specified row with one of its specified edges, is as
// wide as its text needs (never narrower than specified), and lies inside its
// window.
inline void expectWholeTextAt(const QWidget* widget, const QRect& specified)
{
    const QRect shown = widget->geometry();
    const std::string name = widget->objectName().toStdString();
    EXPECT_EQ(shown.top(), specified.top()) << name;
    EXPECT_EQ(shown.height(), specified.height()) << name;
    EXPECT_TRUE(shown.left() == specified.left() || shown.right() == specified.right()) << name;
    EXPECT_GE(shown.width(), std::max(specified.width(), widget->sizeHint().width())) << name;
    EXPECT_TRUE(widget->parentWidget()->rect().contains(shown)) << name;
}

#endif
