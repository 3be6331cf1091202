#include "ProgramRun.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <csignal>

QStringList ProgramRun::outLines() const
{
    return out.split(u'\n', Qt::SkipEmptyParts);
}

ProgramRun RunProgram(const QString &program, const QStringList &arguments, rlim_t fileSizeLimit)
{
    QProcess process;
    if (fileSizeLimit != RLIM_INFINITY)
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit { fileSizeLimit, fileSizeLimit };
            setrlimit(RLIMIT_FSIZE, &limit);
            // A write past the limit then fails with EFBIG instead of ending the process.
            signal(SIGXFSZ, SIG_IGN);
        });
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    if (process.waitForStarted())
        loop.exec();
    ProgramRun run;
    if (process.state() != QProcess::NotRunning || process.exitStatus() != QProcess::NormalExit
        || process.error() == QProcess::FailedToStart) {
        qWarning("%s did not finish: %s", qPrintable(program), qPrintable(process.errorString()));
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
