#ifndef HELPWINDOWS_H
#define HELPWINDOWS_H

#include <QDialog>
#include <QList>
#include <QString>

#include <vector>

class QAction;
class QMenu;
class QTableWidget;
class QWidget;

// One row of the keyboard shortcuts window.
struct ShortcutEntry {
    QString command;
    QString keys;
};

// The rows of the shortcuts window, taken from the actions themselves so
// that the list never goes stale: each menu with its Alt key, then each
// action that has a shortcut, once, in the order given, named by its text.
std::vector<ShortcutEntry> shortcutEntries(const QList<QMenu*>& menus,
                                           const QList<QAction*>& actions);

// "Keyboard Shortcuts": a table of commands and their keys, filled anew each
// time it is shown.
class ShortcutsWindow : public QDialog {
    Q_OBJECT

  public:
    explicit ShortcutsWindow(QWidget* parent);

    void showEntries(const std::vector<ShortcutEntry>& entries);
    const QTableWidget* getTable() const { return table; }

  private:
    QTableWidget* table;
};

// The text of "About Karvel": the name, what Karvel is, the version when the
// program has one, and the Qt version it runs on.
QString aboutText();

#endif
