#include "startup/Main.h"

#include "app/ProgramIcon.h"
#include "app/ui/Report.h"
#include "app/ui/Translations.h"
#include "app/ui/Ui.h"
#include "browser/frmMain.h"
#include "core/Settings.h"
#include "core/Version.h"
#include "data/modDatabase.h"
#include "dialogs/frmSettings.h"

#include <QApplication>

namespace startup {

std::unique_ptr<frmMain> StartUp(int &exitCode)
{
    std::unique_ptr<frmMain> window;
    exitCode = 1;
    report("modGeneral:Main", [&] {
        // The default page file is worked out by ReadSettings itself.
        CurrentSettings() = ReadSettings();
        if (!CurrentSettings().DatabaseName.isEmpty())
            modDatabase::OpenConnection();
        if (!modDatabase::IsConnectionOpen()) {
            frmSettings dlg;
            ui::runModal(dlg);
            if (dlg.endProgram() || !modDatabase::IsConnectionOpen()) {
                exitCode = 0;
                return;
            }
        }
        window = std::make_unique<frmMain>();
        window->show();
        exitCode = 0;
    });
    if (exitCode != 0)
        window.reset();
    return window;
}

int Main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(version::kTitle));
    QApplication::setWindowIcon(ProgramIcon());
    ui::InstallTranslations(app);

    int exitCode = 0;
    const std::unique_ptr<frmMain> window = StartUp(exitCode);
    if (!window)
        return exitCode;
    return QApplication::exec();
}

} // namespace startup
