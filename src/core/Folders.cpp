/*
 * Works out where settings, data, the page file and the installed files lie, from the environment,
 * the standard locations and the executable's own place. The config, data and cache folders are
 * made on demand; a failure to make one is not reported, and the caller gets the path either way.
 */
#include "core/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace folders {

namespace {

QString ProgramFolderIn(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location) + QStringLiteral("/jedilko");
    QDir().mkpath(path);
    return path;
}

constexpr mode_t kPrivate = S_IRWXU;

// The page file goes here, so the folder must be the user's own and closed to everyone else.
bool IsPrivateFolder(const struct stat &info)
{
    // Compares just the nine permission bits: 0700 passes, 0750 and 0500 do not, and a sticky bit
    // plays no part.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) == kPrivate;
}

bool IsPrivateRuntimeFolder(const QString &path)
{
    struct stat info
    {
    };
    // An unset variable arrives as an empty path, which is not absolute, so the caller falls back
    // to the cache folder.
    return QDir::isAbsolutePath(path) && ::stat(QFile::encodeName(path).constData(), &info) == 0
        && IsPrivateFolder(info);
}

// The fallback in the user's cache folder, made private again when something widened it.
QString PrivateCacheFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QDir().mkpath(cache);
    const QString folder = cache + QStringLiteral("/jedilko");
    const QByteArray encoded = QFile::encodeName(folder);
    ::mkdir(encoded.constData(), kPrivate);
    struct stat info
    {
    };
    // lstat looks at the entry itself: a symbolic link here does not count as a folder, and the
    // mode of its target is left alone.
    if (::lstat(encoded.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && !IsPrivateFolder(info))
        ::chmod(encoded.constData(), kPrivate);
    return folder;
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
    if (IsPrivateRuntimeFolder(runtime))
        return QDir::cleanPath(runtime);
    return PrivateCacheFolder();
}

QString DefaultInstallFolder()
{
    const QDir executableFolder(QCoreApplication::applicationDirPath());
    // An executable in /usr/bin leads to /usr/share/jedilko, provided that folder exists.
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
