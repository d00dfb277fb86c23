/*
 * Builds and shows the canvas's selection menu: commandsFor maps the counts of selected curves and
 * regions to labelled commands, five of which trigger the window's own actions, and popUp rebuilds
 * the menu from such a list and shows it without waiting.
 */
#include "gui/contextmenu.h"

#include "gui/myapp.h"

#include <QAction>
#include <QKeySequence>

namespace {

// The action's command under the menu's label, with the action's shortcut
// shown at the right as menus show them.
SelectionMenu::Command actionCommand(const QString& text, QAction* action, bool enabled)
{
    QString label = text;
    // A tab separates the label from the shortcut text, which the menu then shows in its own
    // column at the right.
    if (!action->shortcut().isEmpty())
        label += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
    return {label, [action] { action->trigger(); }, enabled};
}

} // namespace

SelectionMenu::SelectionMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("selectionMenu"));
}

std::vector<SelectionMenu::Command>
SelectionMenu::commandsFor(const Ui_MyApp& window, std::size_t curves, std::size_t regions,
                           const std::function<void()>& subdivide,
                           const std::function<void()>& mesh)
{
    // For example, one curve and no regions enables Create Region, Name, Delete and Subdivide, but
    // not Intersect, Join or Mesh.
    const bool any = curves + regions > 0;
    return {
        actionCommand(tr("Intersect"), window.actionIntersect, curves == 2),
        actionCommand(tr("Join"), window.actionJoin, curves == 2),
        actionCommand(tr("Create Region"), window.actionCreateRegion, curves > 0),
        actionCommand(tr("Name\u2026"), window.actionName, any),
        actionCommand(tr("Delete"), window.actionDelete, any),
        {tr("Subdivide\u2026"), subdivide, curves > 0},
        {tr("Mesh\u2026"), mesh, regions > 0},
    };
}

void SelectionMenu::popUp(const std::vector<Command>& commands, const QPoint& globalPosition)
{
    // The previous popup's entries are cleared first, so repeated popups never pile up old
    // entries.
    clear();
    for (const Command& command : commands) {
        QAction* entry = addAction(command.text);
        entry->setEnabled(command.enabled);
        connect(entry, &QAction::triggered, this, command.run);
    }
    popup(globalPosition);
}
