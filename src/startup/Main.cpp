#include "startup/Main.h"

#include "app/IconTheme.h"
#include "app/ProgramIcon.h"
#include "app/ui/Report.h"
#include "app/ui/Translations.h"
#include "app/ui/Ui.h"
#include "browser/frmMain.h"
#include "core/Settings.h"
#include "core/Version.h"
#include "data/modDatabase.h"
#include "dialogs/AccessConversion.h"
#include "dialogs/frmSettings.h"
#include "safety/Background.h"
#include "safety/InstanceLock.h"
#include "startup/SingleWindow.h"
#include "startup/StartCheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace startup {

namespace {

// Off unless asked for (QT_LOGGING_RULES="jedilko.startup.info=true"): when the window is on the
// screen and when the program is first idle.
Q_LOGGING_CATEGORY(lcStartUp, "jedilko.startup", QtWarningMsg)

// Waits until the window system shows the window, a second at most, and paints it at once.
// A minimised window is never shown.
void PaintNow(QWidget &window)
{
    if (window.isMinimized())
        return;
    const auto exposed
        = [&] { return !window.windowHandle() || window.windowHandle()->isExposed(); };
    QElapsedTimer waited;
    waited.start();
    while (!exposed() && waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The exposure, handled just now, painted the whole window.
        if (exposed())
            return;
        QThread::msleep(1);
    }
    window.repaint();
}

} // namespace

std::unique_ptr<frmMain> StartUp(int &exitCode)
{
    std::unique_ptr<frmMain> window;
    exitCode = 1;
    report("modGeneral:Main", [&] {
        // The default page file is worked out by ReadSettings itself.
        CurrentSettings() = ReadSettings();
        // A cookbook of Jedilko for Windows is offered for conversion; "Ne" goes on as after
        // any connection that failed.
        if (CurrentSettings().DatabaseType == 1) {
            const QString converted
                = accessConversion::Offer(nullptr, CurrentSettings().DatabaseName);
            if (!converted.isEmpty()) {
                CurrentSettings().DatabaseName = converted;
                StoreSettings(CurrentSettings());
            }
        }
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
        std::unique_ptr<InstanceLock> lock = singleWindow::Take();
        if (!lock) {
            exitCode = 0;
            return;
        }
        // The window is on the screen first; a big cookbook's tree then fills under the wait
        // pointer.
        window = std::make_unique<frmMain>(nullptr, frmMain::Load::FrameFirst);
        singleWindow::Keep(std::move(lock), *window);
        window->show();
        PaintNow(*window);
        qCInfo(lcStartUp) << "window shown";
        window->FillTree();
        startCheck::SayWhenReadOnly(*window);
        QTimer::singleShot(0, window.get(), [target = window.get()] {
            qCInfo(lcStartUp) << "idle";
            startCheck::Start(*target);
        });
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
    // Before the first question of the start, so that its box shows the same pictures as later.
    UseFallbackIconTheme();
    ui::InstallTranslations(app);

    int exitCode = 0;
    const std::unique_ptr<frmMain> window = StartUp(exitCode);
    if (!window)
        return exitCode;
    const int ended = QApplication::exec();
    background::WaitForAll();
    return ended;
}

} // namespace startup
