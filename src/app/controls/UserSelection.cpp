/*
 * Counts a change of current item as the user's when the view signals it while run is executing
 * the handler, and turns selection commands from input that could empty the selection into no
 * update.
 */
#include "app/controls/UserSelection.h"

#include <QScopeGuard>
#include <QTreeWidget>

UserSelection::UserSelection(QTreeWidget &view)
{
    QObject::connect(
        &view, &QTreeWidget::currentItemChanged, &view, [this](QTreeWidgetItem *current) {
            if (m_running && current)
                m_changed = true;
        });
}

bool UserSelection::run(const std::function<void()> &handle)
{
    m_changed = false;
    m_running = true;
    // Lowers the flag even when handle throws, or later changes in code would count.
    const auto restore = qScopeGuard([this] { m_running = false; });
    handle();
    return m_changed;
}

QItemSelectionModel::SelectionFlags KeepSelectionForUser(
    QItemSelectionModel::SelectionFlags command, const QModelIndex &index, const QEvent *event)
{
    const bool clears = !index.isValid() || command.testFlag(QItemSelectionModel::Deselect)
        || command.testFlag(QItemSelectionModel::Toggle);
    return event && clears ? QItemSelectionModel::NoUpdate : command;
}
