/*
 * Builds the keyboard shortcut rows from the live menus and actions, shows them in a read-only
 * two-column table, and composes the About text. shortcutEntries gathers the rows, and
 * ShortcutsWindow::showEntries replaces the table's contents with them.
 */
#include "gui/helpwindows.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Strips the '&' mnemonic markers from menu and action texts, so "E&dit" reads "Edit".
QString plainText(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Writes every shortcut of one action in the platform's native notation, joined by commas.
QString keysOf(const QList<QKeySequence>& shortcuts)
{
    QStringList keys;
    for (const QKeySequence& shortcut : shortcuts)
        keys.append(shortcut.toString(QKeySequence::NativeText));
    return keys.join(QStringLiteral(", "));
}

} // namespace

std::vector<ShortcutEntry> shortcutEntries(const QList<QMenu*>& menus,
                                           const QList<QAction*>& actions)
{
    std::vector<ShortcutEntry> entries;
    for (const QMenu* menu : menus) {
        // mnemonic gives the Alt+letter sequence for the letter marked by '&' in the title; a
        // title with no marker gives an empty sequence and no row.
        const QKeySequence alt = QKeySequence::mnemonic(menu->title());
        if (!alt.isEmpty())
            entries.push_back({plainText(menu->title()) + QObject::tr(" menu"), keysOf({alt})});
    }
    // An action that appears twice in the list gets one row, and actions without shortcuts get
    // none.
    QSet<const QAction*> listed;
    for (const QAction* action : actions) {
        if (action->shortcuts().isEmpty() || listed.contains(action))
            continue;
        listed.insert(action);
        entries.push_back({plainText(action->text()), keysOf(action->shortcuts())});
    }
    return entries;
}

ShortcutsWindow::ShortcutsWindow(QWidget* parent) : QDialog(parent), table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("ShortcutsWindow"));
    setWindowTitle(tr("Keyboard Shortcuts"));
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({tr("Command"), tr("Keys")});
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    resize(360, 480);
}

void ShortcutsWindow::showEntries(const std::vector<ShortcutEntry>& entries)
{
    // Setting the row count first drops any rows left from an earlier showing; the table takes
    // ownership of the new items.
    table->setRowCount(static_cast<int>(entries.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        const ShortcutEntry& entry = entries[static_cast<std::size_t>(row)];
        table->setItem(row, 0, new QTableWidgetItem(entry.command));
        table->setItem(row, 1, new QTableWidgetItem(entry.keys));
    }
    // Only the command column is sized to its text; the keys column stretches over the rest of the
    // width.
    table->resizeColumnToContents(0);
}

QString aboutText()
{
    QString text = QObject::tr("<h3>Karvel</h3><p>Draws two-dimensional geometry and meshes it for "
                               "finite-element work.</p>");
    const QString version = QCoreApplication::applicationVersion();
    // The version line is left out when the application has no version set.
    if (!version.isEmpty())
        text += QObject::tr("<p>Version %1</p>").arg(version);
    text += QObject::tr("<p>Qt %1</p>").arg(QString::fromLatin1(qVersion()));
    return text;
}
