#pragma once

#include <functional>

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
