#pragma once

class QWidget;

namespace bench {

// True when the benchmarks run on a real X screen (QT_QPA_PLATFORM=xcb), where showing a
// window costs what a user waits for: the native window, the exposure and the first paint.
bool OnScreen();

// Handles events until the window is exposed and painted and the event loop has nothing left
// to do, as a user's "quiet" after a window opens.
void UntilQuiet(QWidget &window);

// Handles events until the event loop has nothing left to do.
void Drain();

} // namespace bench
