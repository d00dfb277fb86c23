#ifndef FORMCHECKS_H
#define FORMCHECKS_H

#include <QAbstractButton>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// A parameter window as its form specifies it: a top-level window with its
// object name, title and size, a fixed size when it may not be resized.
struct FormWindow {
    const char* name;
    const char* title;
    QSize size;
    bool fixedSize;
};

inline void expectFormWindow(const QMainWindow* window, const FormWindow& expected)
{
    EXPECT_EQ(window->objectName(), expected.name);
    EXPECT_EQ(window->windowTitle(), expected.title);
    EXPECT_EQ(window->size(), expected.size);
    if (expected.fixedSize) {
        EXPECT_EQ(window->minimumSize(), expected.size);
        EXPECT_EQ(window->maximumSize(), expected.size);
    }
    EXPECT_EQ(window->parentWidget(), nullptr);
}

// A widget of a fixed-position form as specified.
struct FormWidget {
    const char* name;
    QRect geometry;
    int pointSize;    // 0: the toolkit's default font, not checked
    const char* text; // null: not checked
};

// Each widget is a child of the window with its geometry, font and text. A
// label, check box or radio button shows its whole text (expectWholeTextAt);
// any other widget has exactly its specified geometry.
inline void expectFormWidgets(const QWidget* window, const std::vector<FormWidget>& widgets)
{
    for (const FormWidget& expected : widgets) {
        const auto* widget = window->findChild<QWidget*>(expected.name);
        ASSERT_NE(widget, nullptr) << expected.name;
        const bool showsWholeText = qobject_cast<const QLabel*>(widget) != nullptr ||
                                    (qobject_cast<const QAbstractButton*>(widget) != nullptr &&
                                     qobject_cast<const QPushButton*>(widget) == nullptr);
        if (showsWholeText)
            expectWholeTextAt(widget, expected.geometry);
        else
            EXPECT_EQ(widget->geometry(), expected.geometry) << expected.name;
        if (expected.pointSize > 0) {
            EXPECT_EQ(widget->font().pointSize(), expected.pointSize) << expected.name;
        }
        if (expected.text != nullptr) {
            EXPECT_EQ(widget->property("text").toString(), expected.text) << expected.name;
        }
    }
}

#endif
