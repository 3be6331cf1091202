#include "app/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

bool InstallTranslations(QCoreApplication &app)
{
    // Qt 6 ships no qtbase_sl.qm; qt_sl.qm carries the texts of the standard dialogs.
    auto *translator = new QTranslator(&app);
    if (!translator->load(
            QStringLiteral("qt_sl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace ui
