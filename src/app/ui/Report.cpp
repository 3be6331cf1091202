#include "app/ui/Report.h"

#include "core/Errors.h"
#include "core/LogError.h"
#include "app/ui/Ui.h"

#include <QApplication>

bool reportCurrentException(const char *tag)
{
    // Tagging the error as an inner procedure would gives exactly the handler's entry:
    // "tag->source->description", whatever kind of exception arrived.
    QString message;
    try {
        rethrowTagged(tag);
    } catch (const AppError &error) {
        message = error.source() + QStringLiteral("->") + error.description();
    } catch (...) {
        message = QString::fromUtf8(tag) + QStringLiteral("->");
    }
    // A guard around the handler may still hold the wait pointer; the box must not show it.
    ui::RestoreScreenPointer();
    LogError(message);
    try {
        ui::inform(
            QApplication::activeWindow(), QString::fromUtf8(kFixedMessage), ui::Icon::Exclamation);
    } catch (...) {
        // Nothing may leave an event handler; the entry is in the log already.
    }
    return false;
}
