#ifndef TEXTFIT_H
#define TEXTFIT_H

class QWidget;

// Which edge of a widget stays in place when it is widened.
enum class KeptEdge { LEFT, RIGHT };

// Widens a label, check box or radio button placed at a fixed position so
// that its whole text shows with its font; a widget already wide enough is
// left as it is. A label to the left of the field it names keeps its right
// edge, so that it grows away from the field.
void widenToText(QWidget* widget, KeptEdge keptEdge);

#endif
