/*
 * Puts a temporary folder, holding at most one shell script, in place of the whole PATH and brings
 * the earlier value back on destruction.
 */
#include "support/FakeDesktop.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;

FakeDesktop::FakeDesktop(const QString &body)
    : m_path(qgetenv("PATH"))
{
    if (!body.isEmpty()) {
        QFile script(m_folder.filePath(u"xdg-open"_s));
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\n" + body.toUtf8() + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    // Replaces PATH instead of extending it, so an installed xdg-open is not found.
    qputenv("PATH", m_folder.path().toLocal8Bit());
}

FakeDesktop::~FakeDesktop()
{
    qputenv("PATH", m_path);
}

bool FakeDesktop::NothingRunning()
{
    return QCoreApplication::instance()->findChildren<QProcess *>().isEmpty();
}
