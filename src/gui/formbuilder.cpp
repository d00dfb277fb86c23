/*
 * Creates a parameter window's widgets as direct children of the window at fixed geometries, each
 * with its object name, an optional font point size and text translated in the form's context.
 * place does the shared creation; placeWithText adds the text and then widens the widget through
 * widenToText. The builder keeps only the window pointer and the form name pointer, so the form
 * name passed in must outlive it.
 */
#include "gui/formbuilder.h"

#include <QCoreApplication>
#include <QFont>

FormBuilder::FormBuilder(QMainWindow* window, const char* formName, const QSize& size,
                         const char* title)
    : window(window), context(formName)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QString::fromLatin1(formName));
    window->resize(size);
    window->setWindowTitle(translate(title));
}

void FormBuilder::fixSize() const
{
    // Setting the minimum and maximum to the current size stops resizing, so this belongs after
    // the constructor's resize.
    window->setMinimumSize(window->size());
    window->setMaximumSize(window->size());
}

QString FormBuilder::translate(const char* text) const
{
    return QCoreApplication::translate(context, text);
}

// A point size of 0 keeps the toolkit's default font.
template <class Widget>
Widget* FormBuilder::place(const char* name, const QRect& geometry, int pointSize) const
{
    auto* widget = new Widget(window);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    if (pointSize > 0) {
        QFont font;
        font.setPointSize(pointSize);
        widget->setFont(font);
    }
    return widget;
}

QWidget* FormBuilder::plainWidget(const char* name, const QRect& geometry) const
{
    return place<QWidget>(name, geometry, 0);
}

QLineEdit* FormBuilder::field(const char* name, const QRect& geometry, int pointSize,
                              Qt::Alignment alignment) const
{
    auto* field = place<QLineEdit>(name, geometry, pointSize);
    field->setAlignment(alignment);
    return field;
}

template <class Widget>
Widget* FormBuilder::placeWithText(const char* name, const QRect& geometry, int pointSize,
                                   const char* text, KeptEdge keptEdge) const
{
    auto* widget = place<Widget>(name, geometry, pointSize);
    // The text goes in before widening, because widenToText measures the size hint, which depends
    // on the text.
    widget->setText(translate(text));
    widenToText(widget, keptEdge);
    return widget;
}

void FormBuilder::widenToText(QWidget* widget, KeptEdge keptEdge)
{
    const int needed = widget->sizeHint().width();
    QRect geometry = widget->geometry();
    if (needed <= geometry.width())
        return;
    // Keeping the right edge: a label at left 100 with width 50 has right() 149; needing 80 gives
    // a left of 149 + 1 - 80 = 70, so the right edge stays at 149.
    if (keptEdge == KeptEdge::RIGHT)
        geometry.setLeft(geometry.right() + 1 - needed);
    else
        geometry.setWidth(needed);
    widget->setGeometry(geometry);
}

QLabel* FormBuilder::label(const char* name, const QRect& geometry, int pointSize,
                           const char* text) const
{
    return placeWithText<QLabel>(name, geometry, pointSize, text, KeptEdge::RIGHT);
}

QCheckBox* FormBuilder::checkBox(const char* name, const QRect& geometry, int pointSize,
                                 const char* text) const
{
    return placeWithText<QCheckBox>(name, geometry, pointSize, text, KeptEdge::LEFT);
}

QRadioButton* FormBuilder::radioButton(const char* name, const QRect& geometry, int pointSize,
                                       const char* text) const
{
    return placeWithText<QRadioButton>(name, geometry, pointSize, text, KeptEdge::LEFT);
}

QPushButton* FormBuilder::button(const char* name, const QRect& geometry, const char* text) const
{
    // Unlike labels, check boxes and radio buttons, a button is not widened to fit its text.
    auto* button = place<QPushButton>(name, geometry, 0);
    button->setText(translate(text));
    return button;
}
