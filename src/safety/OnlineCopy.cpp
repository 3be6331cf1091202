#include "safety/OnlineCopy.h"

#include "core/Errors.h"
#include "data/SqliteFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace onlineCopy {

namespace {

// How long a copy waits for a writer that holds the cookbook, in all.
constexpr int kBusyWaitMs = 10'000;

class Handle
{
public:
    Handle(const QString &path, int flags)
    {
        m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (m_db)
            sqlite3_busy_timeout(m_db, 5000);
    }
    ~Handle() { sqlite3_close_v2(m_db); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    sqlite3 *db() const { return m_db; }
    int rc() const { return m_rc; }

private:
    sqlite3 *m_db = nullptr;
    int m_rc = SQLITE_OK;
};

[[noreturn]] void fail(int rc, const QString &what, const QString &text)
{
    throw AppError(u"SQLite"_s, what % u": "_s % text, sqliteFile::CauseOf(rc));
}

AppError::Cause causeOfErrno(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return AppError::Cause::DiskFull;
    if (error == EACCES || error == EPERM || error == EROFS)
        return AppError::Cause::NotWritable;
    return AppError::Cause::Unexpected;
}

[[noreturn]] void failErrno(int error, const QString &what, const QString &path)
{
    throw AppError(u"Jedilko"_s,
        what % u' ' % path % u": "_s % QString::fromLocal8Bit(std::strerror(error)),
        causeOfErrno(error));
}

// A rename reaches the disk only with its folder.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void putInPlace(const QString &temporary, const QString &source, const QString &dest)
{
    // A replaced file keeps who may read it, a new copy is as private as what it copies.
    QFile::setPermissions(temporary, QFile::permissions(QFileInfo::exists(dest) ? dest : source));
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(dest).constData())
        != 0) {
        const int error = errno;
        QFile::remove(temporary);
        failErrno(error, u"Kopije ni mogoče preimenovati v"_s, dest);
    }
    syncFolder(QFileInfo(dest).absolutePath());
}

void removeTemporary(const QString &temporary)
{
    QFile::remove(temporary);
    QFile::remove(temporary + u"-journal"_s);
}

QStringList quickCheckOn(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    QStringList problems;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(statement)) != SQLITE_ROW)
            break;
        const QString row
            = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        if (row != u"ok"_s)
            problems << row;
    }
    if (rc != SQLITE_DONE)
        problems << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return problems;
}

// Both connections start reading at once, before any long work, so that they see one state of
// the file: while they read, no writer can commit. A writer already waiting to commit would wait
// for them while they waited for it, so on a lock both let go and try again.
void beginReads(sqlite3 *first, sqlite3 *second)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        int rc = SQLITE_OK;
        for (sqlite3 *db : { first, second }) {
            if (rc == SQLITE_OK)
                rc = sqlite3_exec(
                    db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK)
            return;
        const QString text = QString::fromUtf8(sqlite3_errmsg(first));
        for (sqlite3 *db : { first, second })
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited.elapsed() > kBusyWaitMs)
            fail(rc, u"Zbirke ni mogoče brati"_s, text);
        sqlite3_sleep(20);
    }
}

// The copy through SQLite's online backup, and beside it, on a thread of its own, quick_check of
// the very state being copied: the copy is page for page what the check read, and the two take
// the time of one. Returns what the check found.
QStringList backUp(const QString &source, const QString &temporary)
{
    PlayBackJournal(source);
    const Handle from(source, SQLITE_OPEN_READONLY);
    const Handle checked(source, SQLITE_OPEN_READONLY);
    for (const Handle *handle : { &from, &checked }) {
        if (handle->rc() != SQLITE_OK)
            fail(handle->rc(), u"Zbirke ni mogoče odpreti"_s,
                QString::fromUtf8(sqlite3_errmsg(handle->db())));
    }
    const Handle to(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (to.rc() != SQLITE_OK)
        fail(to.rc(), u"Kopije ni mogoče narediti"_s, QString::fromUtf8(sqlite3_errmsg(to.db())));
    beginReads(from.db(), checked.db());

    QStringList problems;
    std::thread checker([&] { problems = quickCheckOn(checked.db()); });
    auto joined = qScopeGuard([&] { checker.join(); });
    sqlite3_backup *backup = sqlite3_backup_init(to.db(), "main", from.db(), "main");
    if (!backup)
        fail(sqlite3_extended_errcode(to.db()), u"Kopije ni mogoče začeti"_s,
            QString::fromUtf8(sqlite3_errmsg(to.db())));
    QElapsedTimer waited;
    waited.start();
    int rc = SQLITE_OK;
    // One step takes the whole file under the read begun above: a copy never mixes two states.
    while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (waited.elapsed() > kBusyWaitMs)
            break;
        sqlite3_sleep(20);
    }
    const int pages = sqlite3_backup_pagecount(backup);
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        fail(rc, u"Kopija ni dokončana"_s, QString::fromUtf8(sqlite3_errstr(rc)));
    if (finished != SQLITE_OK)
        fail(finished, u"Kopija ni dokončana"_s, QString::fromUtf8(sqlite3_errmsg(to.db())));
    sqlite3_stmt *count = nullptr;
    int written = -1;
    if (sqlite3_prepare_v2(to.db(), "PRAGMA page_count", -1, &count, nullptr) == SQLITE_OK
        && sqlite3_step(count) == SQLITE_ROW)
        written = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    if (written != pages)
        throw AppError::fromProgram(u"Kopija nima vseh strani zbirke."_s);
    checker.join();
    joined.dismiss();
    return problems;
}

bool processRuns(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

const QRegularExpression &temporaryPattern()
{
    // The name of the copy's file, the process's number.
    static const QRegularExpression pattern(uR"(^\.(.+)\.(\d+)\.part(-journal)?$)"_s);
    return pattern;
}

} // namespace

void Copy(const QString &source, const QString &dest)
{
    passOn("onlineCopy:Copy", [&] {
        const QString temporary = TemporaryNameFor(dest);
        removeTemporary(temporary);
        try {
            const QStringList problems = backUp(source, temporary);
            if (!problems.isEmpty())
                throw AppError::fromProgram(
                    u"Kopija ni prestala preverjanja: "_s % problems.join(u"; "_s));
        } catch (...) {
            removeTemporary(temporary);
            throw;
        }
        QFile::remove(temporary + u"-journal"_s);
        putInPlace(temporary, source, dest);
    });
}

void CopyBytes(const QString &source, const QString &dest)
{
    passOn("onlineCopy:CopyBytes", [&] {
        const QString temporary = TemporaryNameFor(dest);
        const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
        if (in < 0)
            failErrno(errno, u"Datoteke ni mogoče brati:"_s, source);
        const int out = ::open(QFile::encodeName(temporary).constData(),
            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out < 0) {
            const int error = errno;
            ::close(in);
            failErrno(error, u"Kopije ni mogoče narediti:"_s, temporary);
        }
        int error = 0;
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        for (;;) {
            const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                error = got < 0 ? errno : 0;
                break;
            }
            for (ssize_t done = 0; done < got && !error;) {
                const ssize_t put = ::write(out, buffer.constData() + done, size_t(got - done));
                if (put < 0 && errno != EINTR)
                    error = errno;
                else if (put > 0)
                    done += put;
            }
            if (error)
                break;
        }
        if (!error && ::fsync(out) != 0)
            error = errno;
        ::close(in);
        if (::close(out) != 0 && !error)
            error = errno;
        if (error) {
            QFile::remove(temporary);
            failErrno(error, u"Kopije ni mogoče narediti:"_s, dest);
        }
        putInPlace(temporary, source, dest);
    });
}

QStringList QuickCheck(const QString &path)
{
    const Handle handle(path, SQLITE_OPEN_READONLY);
    if (handle.rc() != SQLITE_OK)
        return { QString::fromUtf8(sqlite3_errmsg(handle.db())) };
    return quickCheckOn(handle.db());
}

void PlayBackJournal(const QString &path)
{
    if (!QFileInfo::exists(path + u"-journal"_s) && !QFileInfo::exists(path + u"-wal"_s))
        return;
    // Its first read plays a journal back that no program holds; one being written is not
    // touched.
    const Handle handle(path, SQLITE_OPEN_READWRITE);
    if (handle.rc() == SQLITE_OK)
        sqlite3_exec(handle.db(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

QString TemporaryNameFor(const QString &dest)
{
    const QFileInfo info(dest);
    return info.absolutePath() % u"/."_s % info.fileName() % u'.'
        % QString::number(QCoreApplication::applicationPid()) % u".part"_s;
}

bool IsTemporaryName(const QString &fileName)
{
    return temporaryPattern().match(fileName).hasMatch();
}

void RemoveAbandoned(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = temporaryPattern().match(name);
        if (match.hasMatch() && (fileName.isEmpty() || match.captured(1) == fileName)
            && !processRuns(match.captured(2).toLongLong()))
            QFile::remove(dir.filePath(name));
    }
}

} // namespace onlineCopy
