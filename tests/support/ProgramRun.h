#pragma once

#include <QString>
#include <QStringList>
#include <sys/resource.h>

// What a command-line program left behind; exitCode stays -1 when it crashed or never finished.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
    QStringList outLines() const;
};

// Runs program in the working directory with the event loop turning, so that a server of the
// test's own can answer it. fileSizeLimit, when set, caps the size of every file it writes.
ProgramRun RunProgram(
    const QString &program, const QStringList &arguments, rlim_t fileSizeLimit = RLIM_INFINITY);
