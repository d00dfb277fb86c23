#ifndef FORMBUILDER_H
#define FORMBUILDER_H

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QSize>
#include <QString>

// Builds the form of a parameter window: widgets at fixed places directly on
// the window, each with its object name, geometry and font point size, and
// texts translated in the form's context, which is the form's object name.
//
// A label, check box or radio button is widened, once it has its text, so
// that the whole text shows with its font; one already wide enough keeps its
// width. A label names the field to its right, so it keeps its right edge and
// grows away from the field; check boxes and radio buttons keep their left
// edge.
class FormBuilder {
  public:
    // Names the window after the form, unless it has a name already, and
    // gives it its initial size and its title.
    FormBuilder(QMainWindow* window, const char* formName, const QSize& size, const char* title);

    // Keeps the window at its initial size.
    void fixSize() const;

    QString translate(const char* text) const;

    // A plain widget, to hold a layout.
    QWidget* plainWidget(const char* name, const QRect& geometry) const;
    QLineEdit* field(const char* name, const QRect& geometry, int pointSize,
                     Qt::Alignment alignment) const;
    QLabel* label(const char* name, const QRect& geometry, int pointSize, const char* text) const;
    QCheckBox* checkBox(const char* name, const QRect& geometry, int pointSize,
                        const char* text) const;
    QRadioButton* radioButton(const char* name, const QRect& geometry, int pointSize,
                              const char* text) const;
    // A push button in the toolkit's default font.
    QPushButton* button(const char* name, const QRect& geometry, const char* text) const;

  private:
    // The edge of a widget that stays in place when it is widened.
    enum class KeptEdge { LEFT, RIGHT };

    template <class Widget>
    Widget* place(const char* name, const QRect& geometry, int pointSize) const;
    template <class Widget>
    Widget* placeWithText(const char* name, const QRect& geometry, int pointSize, const char* text,
                          KeptEdge keptEdge) const;
    static void widenToText(QWidget* widget, KeptEdge keptEdge);

    QMainWindow* window;
    const char* context;
};

#endif
