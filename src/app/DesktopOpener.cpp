#include "app/DesktopOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace desktopOpener {
namespace {

// xdg-open's exit code when it found no program for the address.
constexpr int kNoProgramFound = 3;

Opener &ReplacedOpener()
{
    static Opener opener;
    return opener;
}

void OpenWithXdgOpen(const QUrl &url, const Refused &refused)
{
    const QString program = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (program.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            refused(Refusal::NoProgram);
        return;
    }
    // Without a desktop xdg-open runs the browser itself and ends with it; the process stays a
    // child of the program until then.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
        [process, refused](int exitCode, QProcess::ExitStatus status) {
            process->deleteLater();
            // A process ended with the program is no refusal.
            if (status != QProcess::NormalExit || exitCode == 0)
                return;
            refused(exitCode == kNoProgramFound ? Refusal::NoProgram : Refusal::Failed);
        });
    QObject::connect(
        process, &QProcess::errorOccurred, process, [process, refused](QProcess::ProcessError e) {
            if (e != QProcess::FailedToStart)
                return;
            process->deleteLater();
            refused(Refusal::NoProgram);
        });
    process->start(program, { url.isLocalFile() ? url.toLocalFile() : url.toString() });
}

} // namespace

void Open(const QUrl &url, const Refused &refused)
{
    if (ReplacedOpener())
        ReplacedOpener()(url, refused);
    else
        OpenWithXdgOpen(url, refused);
}

void SetOpener(Opener opener)
{
    ReplacedOpener() = std::move(opener);
}

} // namespace desktopOpener
