#pragma once

#include <QObject>
#include <exception>
#include <functional>

// Work on a thread of its own, so that the window keeps painting and answering meanwhile. The
// work must use connections of its own, never the program's shared one.
namespace background {

// Runs work and turns the event loop, without user input, until it has ended; then rethrows
// what it threw. For work the user waits for under the wait pointer.
void RunAndWait(const std::function<void()> &work);

// Starts work and returns at once; done runs on the receiver's thread once the work has ended,
// with what it threw (null when nothing). Nothing is called when the receiver is gone by then.
void Start(
    QObject *receiver, std::function<void()> work, std::function<void(std::exception_ptr)> done);

// Waits until all work started with Start has ended; the program calls it once its event loop
// has ended, so that no copy is cut off half-way by the end of the process.
void WaitForAll();

} // namespace background
