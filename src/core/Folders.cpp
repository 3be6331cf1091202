#include "core/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace folders {

namespace {

QString ProgramFolderIn(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location) + QStringLiteral("/jedilko");
    QDir().mkpath(path);
    return path;
}

} // namespace

QString ConfigFolder()
{
    return ProgramFolderIn(QStandardPaths::GenericConfigLocation);
}

QString DataFolder()
{
    return ProgramFolderIn(QStandardPaths::GenericDataLocation);
}

QString TemporaryFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime)) {
        const QFileInfo info(runtime);
        if (info.isDir() && info.isWritable())
            return QDir::cleanPath(runtime);
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QDir().mkpath(cache);
    // Made private from the start: the page file must not be readable or replaceable by others.
    QDir(cache).mkdir(QStringLiteral("jedilko"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return cache + QStringLiteral("/jedilko");
}

QString DefaultInstallFolder()
{
    const QDir executableFolder(QCoreApplication::applicationDirPath());
    if (executableFolder.dirName() == QStringLiteral("bin")) {
        const QString installed
            = QDir::cleanPath(executableFolder.filePath(QStringLiteral("../share/jedilko")));
        if (QFileInfo(installed).isDir())
            return installed;
    }
    const QString source = QStringLiteral(JEDILKO_SOURCE_DATA_DIR);
    if (QFileInfo(source).isDir())
        return source;
    return QStringLiteral(JEDILKO_INSTALLED_DATA_DIR);
}

} // namespace folders
