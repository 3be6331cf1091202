#pragma once

class QWidget;

namespace ui {

// Off unless asked for (QT_LOGGING_RULES="jedilko.timing.info=true"): logs mark once window is
// on the screen and the event loop has taken two more turns, so that a tool outside can time
// what the user waits for (bench/interaction.py).
void MarkWhenQuiet(QWidget &window, const char *mark);

} // namespace ui
