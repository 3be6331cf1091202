#pragma once

#include <QItemSelectionModel>
#include <functional>

class QEvent;
class QTreeWidget;

// Tells a change of a view's current item made by the user's own input apart from one made in
// code, for the tree and list views whose click events follow only the user.
class UserSelection
{
public:
    explicit UserSelection(QTreeWidget &view);

    // Runs the view's own handling of an input event; true when it changed the current item.
    bool run(const std::function<void()> &handle);

private:
    bool m_running = false;
    bool m_changed = false;
};

// Qt's selection command for an input event, less what would let the user clear the selection
// (a click into the empty area, a Ctrl+click on the selected entry, Ctrl+Space): the commands
// enabled for the selected entry would otherwise stay on with nothing selected. Code (no event)
// may still clear it.
QItemSelectionModel::SelectionFlags KeepSelectionForUser(
    QItemSelectionModel::SelectionFlags command, const QModelIndex &index, const QEvent *event);
