#include "app/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {
namespace {

bool install(QCoreApplication &app, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace

bool InstallTranslations(QCoreApplication &app)
{
    // Qt's own qt_sl.qm still holds most texts of the standard dialogs, but Qt 6 ships no
    // qtbase_sl.qm: the texts it lacks come from the program, installed later so they win.
    install(app, QStringLiteral("qt_sl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return install(app, QStringLiteral("jedilko_qt_sl"), QStringLiteral(":/translations"));
}

} // namespace ui
