#include "core/modRegistry.h"

#include "core/Errors.h"
#include "core/Folders.h"
#include "core/Hive.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <sys/stat.h>

namespace modRegistry {

namespace {

// Long enough for another copy of the program to finish its own write.
constexpr int kLockWaitMs = 5000;

enum class HiveState { Missing, Unreadable, Unparsable, Read };

struct LoadedHive
{
    HiveState state;
    Hive hive;
};

LoadedHive LoadHive(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { file.exists() ? HiveState::Unreadable : HiveState::Missing, {} };
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return { HiveState::Unreadable, {} };
    std::optional<Hive> hive = Hive::parse(bytes);
    if (!hive)
        return { HiveState::Unparsable, {} };
    return { HiveState::Read, std::move(*hive) };
}

// What tells one version of the file from the next. Every write of ours replaces the file, so
// the inode changes too; a change by hand changes the time.
struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};

    bool operator==(const FileStamp &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec
            && modified.tv_nsec == other.modified.tv_nsec;
    }
};

std::optional<FileStamp> StampOf(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileStamp { info.st_dev, info.st_ino, info.st_size, info.st_mtim };
}

// The last version read of a root's file, so that start-up reading six values parses a large
// file once, not six times.
struct CachedHive
{
    QString path;
    FileStamp stamp;
    LoadedHive loaded;
};

std::optional<CachedHive> &CacheOf(bool booLocalMachine)
{
    static std::optional<CachedHive> machine;
    static std::optional<CachedHive> user;
    return booLocalMachine ? machine : user;
}

const LoadedHive &CurrentHive(bool booLocalMachine)
{
    static const LoadedHive missing { HiveState::Missing, {} };
    const QString path = HiveFilePath(booLocalMachine);
    std::optional<CachedHive> &cache = CacheOf(booLocalMachine);
    // Taken before the read: a change during the read shows as a new stamp next time.
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!stamp) {
        cache.reset();
        return missing;
    }
    if (!cache || cache->path != path || !(cache->stamp == *stamp))
        cache = CachedHive { path, *stamp, LoadHive(path) };
    return cache->loaded;
}

std::optional<HiveData> ReadValue(
    const QString &strKey, const QString &strValueName, bool booLocalMachine)
{
    const HiveValue *value = CurrentHive(booLocalMachine).hive.find(strKey, strValueName);
    if (!value)
        return std::nullopt;
    return value->data;
}

// Keeps what the user had: the file that could not be read back stays beside the new one.
bool MoveAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    return QFile::rename(path, path + QStringLiteral(".bad-") + stamp);
}

// Re-reads the file under the lock so that values another running copy wrote in the meantime
// survive, then replaces the file whole.
void WriteValue(
    const QString &strKey, const QString &strValueName, const HiveData &data, bool booLocalMachine)
{
    // Most writes store what the file already holds (the window's place at every start): those
    // need neither the lock, which is synced to disk, nor a new file.
    if (const std::optional<HiveData> stored = ReadValue(strKey, strValueName, booLocalMachine);
        stored && *stored == data)
        return;
    const QString path = HiveFilePath(booLocalMachine);
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return;
    LoadedHive loaded = LoadHive(path);
    if (loaded.state == HiveState::Unreadable)
        return;
    if (loaded.state == HiveState::Unparsable && !MoveAside(path))
        return;
    if (!loaded.hive.set(strKey, strValueName, data))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(loaded.hive.format());
    if (!file.commit())
        return;
    // Still under the lock, so the stamp is that of the version just written.
    if (const std::optional<FileStamp> stamp = StampOf(path))
        CacheOf(booLocalMachine)
            = CachedHive { path, *stamp, { HiveState::Read, std::move(loaded.hive) } };
}

} // namespace

QString GetRegistryString(const QString &strKey, const QString &strValueName,
    const QString &strDefault, bool booLocalMachine)
{
    return passOn("modRegistry:GetRegistryString", [&] {
        const std::optional<HiveData> data = ReadValue(strKey, strValueName, booLocalMachine);
        const QString *text = data ? std::get_if<QString>(&*data) : nullptr;
        if (!text)
            return strDefault;
        const qsizetype end = text->indexOf(QChar(u'\0'));
        return end < 0 ? *text : text->left(end);
    });
}

void SetRegistryString(const QString &strKey, const QString &strValueName, const QString &strValue,
    bool booLocalMachine)
{
    passOn("modRegistry:SetRegistryString", [&] {
        // Empty text is stored as a single NUL; a read cuts at the NUL and gives empty text back.
        const QString text = strValue.isEmpty() ? QString(QChar(u'\0')) : strValue;
        WriteValue(strKey, strValueName, text, booLocalMachine);
    });
}

qint32 GetRegistryLong(
    const QString &strKey, const QString &strValueName, qint32 lngDefault, bool booLocalMachine)
{
    return passOn("modRegistry:GetRegistryLong", [&] {
        const std::optional<HiveData> data = ReadValue(strKey, strValueName, booLocalMachine);
        const qint32 *number = data ? std::get_if<qint32>(&*data) : nullptr;
        return number ? *number : lngDefault;
    });
}

void SetRegistryLong(
    const QString &strKey, const QString &strValueName, qint32 lngValue, bool booLocalMachine)
{
    passOn("modRegistry:SetRegistryLong",
        [&] { WriteValue(strKey, strValueName, lngValue, booLocalMachine); });
}

QString HiveFilePath(bool booLocalMachine)
{
    return folders::ConfigFolder()
        + (booLocalMachine ? QStringLiteral("/system.reg") : QStringLiteral("/user.reg"));
}

} // namespace modRegistry
