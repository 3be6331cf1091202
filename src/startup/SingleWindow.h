#pragma once

#include <memory>

class InstanceLock;
class QWidget;

// One window per cookbook: a second start on the same cookbook brings the first window to the
// front and ends.
namespace singleWindow {

// The lock of the cookbook the settings name; null when another program holds it, which has
// then been asked to show its window (or, when it does not answer, the user is told).
std::unique_ptr<InstanceLock> Take();

// Hands the lock to the window, which it brings to the front whenever a later start asks.
void Keep(std::unique_ptr<InstanceLock> lock, QWidget &window);

} // namespace singleWindow
