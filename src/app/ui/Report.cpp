#include "app/ui/Report.h"

#include "core/Errors.h"
#include "core/LogError.h"
#include "app/ui/Ui.h"
#include "data/modDatabase.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

// What the user reads: the cause in plain words where the user can mend it, the fixed message
// for everything else. The log entry is the same either way.
QString MessageFor(AppError::Cause cause)
{
    switch (cause) {
    case AppError::Cause::DiskFull:
        return u"Na disku ni več prostora, zato dela ni bilo mogoče shraniti.\r\n\r\n"
               u"Sprostite nekaj prostora na disku in poskusite znova."_s;
    case AppError::Cause::NotWritable:
        return u"V zbirko receptov ni mogoče pisati: datoteka ali njena mapa je samo za branje, "
               u"zato dela ni bilo mogoče shraniti.\r\n\r\n"
               u"Preverite dovoljenja datoteke in mape."_s;
    case AppError::Cause::Busy:
        return u"Zbirko receptov ima zaklenjeno drug program, zato dela ni bilo mogoče "
               u"shraniti.\r\n\r\nPočakajte, da drug program konča, in poskusite znova."_s;
    case AppError::Cause::FileGone:
        // A file replaced under the program is opened anew, so that later work goes to it
        // instead of failing on the old one; a removed file leaves nothing to open.
        if (modDatabase::ReopenReplacedFile())
            return u"Datoteko zbirke receptov je medtem zamenjal drug program. Zbirka je zdaj "
                   u"odprta znova; zadnje delo ni shranjeno, zato ga ponovite."_s;
        return u"Datoteka zbirke receptov je bila med delom odstranjena ali premaknjena, zato "
               u"dela ni bilo mogoče shraniti.\r\n\r\nZaprite program in ga znova zaženite."_s;
    case AppError::Cause::Unexpected:
        break;
    }
    return QString::fromUtf8(kFixedMessage);
}

} // namespace

bool reportCurrentException(const char *tag)
{
    // Tagging the error as an inner procedure would gives exactly the handler's entry:
    // "tag->source->description", whatever kind of exception arrived.
    QString message;
    AppError::Cause cause = AppError::Cause::Unexpected;
    try {
        rethrowTagged(tag);
    } catch (const AppError &error) {
        message = error.source() + QStringLiteral("->") + error.description();
        cause = error.cause();
    } catch (...) {
        message = QString::fromUtf8(tag) + QStringLiteral("->");
    }
    // A guard around the handler may still hold the wait pointer; the box must not show it.
    ui::RestoreScreenPointer();
    LogError(message);
    try {
        ui::inform(QApplication::activeWindow(), MessageFor(cause), ui::Icon::Exclamation);
    } catch (...) {
        // Nothing may leave an event handler; the entry is in the log already.
    }
    return false;
}
