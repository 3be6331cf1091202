#include "app/ui/QuietMark.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

Q_LOGGING_CATEGORY(lcTiming, "jedilko.timing", QtWarningMsg)

void MarkAfterTurns(QPointer<QWidget> window, const char *mark, int turns)
{
    QTimer::singleShot(0, [window, mark, turns] {
        if (!window)
            return;
        const bool exposed = window->windowHandle() && window->windowHandle()->isExposed();
        // A posted paint may still wait behind the first turn after the exposure.
        if (!exposed || turns > 1)
            MarkAfterTurns(window, mark, exposed ? turns - 1 : turns);
        else
            qCInfo(lcTiming) << mark;
    });
}

} // namespace

void MarkWhenQuiet(QWidget &window, const char *mark)
{
    if (lcTiming().isInfoEnabled())
        MarkAfterTurns(&window, mark, 2);
}

} // namespace ui
