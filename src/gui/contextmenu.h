#ifndef CONTEXTMENU_H
#define CONTEXTMENU_H

#include <QMenu>
#include <QPoint>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class QAction;
class Ui_MyApp;

// The canvas's right-click menu in Select mode: the commands that act on the
// selection, each enabled exactly while the selection holds what it acts on.
class SelectionMenu : public QMenu {
    Q_OBJECT

  public:
    struct Command {
        QString text;
        std::function<void()> run;
        bool enabled;
    };

    explicit SelectionMenu(QWidget* parent);

    // Intersect, Join, Create Region, Name…, Delete (the window's own
    // actions), Subdivide… and Mesh… (which open their parameter windows),
    // for a selection of that many curves and regions.
    static std::vector<Command> commandsFor(const Ui_MyApp& window, std::size_t curves,
                                            std::size_t regions,
                                            const std::function<void()>& subdivide,
                                            const std::function<void()>& mesh);

    // Fills the menu with the commands and pops it up at the global position;
    // it does not wait for the choice.
    void popUp(const std::vector<Command>& commands, const QPoint& globalPosition);
};

#endif
