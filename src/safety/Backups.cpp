#include "safety/Backups.h"

#include "core/Errors.h"
#include "core/Folders.h"
#include "safety/InstanceLock.h"
#include "safety/OnlineCopy.h"
#include "safety/Retention.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace backups {

namespace {

const QString kTimeFormat = u"yyyy-MM-dd-HHmmss"_s;
const QString kDaily = u"dnevna"_s;

// "Jedilko-3fa9c2d1-dnevna-2027-01-03-083000.mdb",
// "Jedilko-3fa9c2d1-pred-zamenjavo-2027-01-03-091512.mdb": the stem, the cookbook's key, the
// kind and the time.
const QRegularExpression &automaticPattern()
{
    static const QRegularExpression pattern(
        uR"(^(.+)-([0-9a-f]{8})-(dnevna|pred-[a-zčšž]+)-(\d{4}-\d\d-\d\d-\d{6})\.mdb$)"_s);
    return pattern;
}

QString stemOf(const QString &cookbook)
{
    return QFileInfo(cookbook).completeBaseName();
}

// Every cookbook is "Jedilko.mdb" unless the user names it otherwise, so the stem alone does not
// tell whose a copy is: the key comes from the file's canonical path.
QString keyOf(const QString &cookbook)
{
    return QString::fromLatin1(QCryptographicHash::hash(
        InstanceLock::FileKey(cookbook).toUtf8(), QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(8));
}

QString automaticName(const QString &cookbook, const QString &kind, const QDateTime &when)
{
    return stemOf(cookbook) % u'-' % keyOf(cookbook) % u'-' % kind % u'-'
        % when.toString(kTimeFormat) % u".mdb"_s;
}

// A second copy within the same second gets the next free second.
QString freePath(
    const QString &folder, const QString &cookbook, const QString &kind, const QDateTime &when)
{
    const QDir dir(folder);
    QDateTime at = when;
    while (QFileInfo::exists(dir.filePath(automaticName(cookbook, kind, at))))
        at = at.addSecs(1);
    return dir.filePath(automaticName(cookbook, kind, at));
}

QList<retention::Made> automaticCopies(const QString &folder, const QString &cookbook)
{
    QList<retention::Made> copies;
    const QDir dir(folder);
    const QString stem = stemOf(cookbook);
    const QString key = keyOf(cookbook);
    for (const QString &name : dir.entryList({ u"*.mdb"_s }, QDir::Files)) {
        // Copies named by the stem alone (older builds) name no cookbook for sure: never pruned.
        const QRegularExpressionMatch match = automaticPattern().match(name);
        if (!match.hasMatch() || match.captured(1) != stem || match.captured(2) != key)
            continue;
        const QDateTime made = QDateTime::fromString(match.captured(4), kTimeFormat);
        if (!made.isValid())
            continue;
        copies.append({ dir.filePath(name),
            match.captured(3) == kDaily ? retention::Kind::Daily : retention::Kind::BeforeWork,
            made });
    }
    return copies;
}

// The copies in the folder, newest first; another cookbook's automatic copies are left out when
// a cookbook is named.
QList<Copy> listOf(const QString &folder, const QString &cookbook, bool withRecipes)
{
    QList<Copy> copies;
    const QDir dir(folder);
    const QString stem = cookbook.isEmpty() ? QString() : stemOf(cookbook);
    const QString key = cookbook.isEmpty() ? QString() : keyOf(cookbook);
    for (const QFileInfo &file : dir.entryInfoList({ u"*.mdb"_s }, QDir::Files)) {
        if (onlineCopy::IsTemporaryName(file.fileName()))
            continue;
        Copy copy;
        copy.path = file.absoluteFilePath();
        copy.size = file.size();
        const QRegularExpressionMatch match = automaticPattern().match(file.fileName());
        if (match.hasMatch())
            copy.made = QDateTime::fromString(match.captured(4), kTimeFormat);
        copy.automatic = copy.made.isValid();
        if (copy.automatic && !cookbook.isEmpty()
            && (match.captured(1) != stem || match.captured(2) != key))
            continue;
        if (!copy.automatic)
            copy.made = file.lastModified();
        if (withRecipes)
            copy.recipes = CountRecipes(copy.path);
        copies.append(copy);
    }
    std::sort(
        copies.begin(), copies.end(), [](const Copy &a, const Copy &b) { return a.made > b.made; });
    return copies;
}

} // namespace

QString Folder()
{
    const QString folder = folders::DataFolder() + u"/varnostne-kopije"_s;
    QDir().mkpath(folder);
    return folder;
}

QString HandName(const QString &cookbook, const QDate &day)
{
    return stemOf(cookbook) % u"-kopija-"_s % day.toString(u"yyyy-MM-dd"_s) % u".mdb"_s;
}

QString FailureCause(const AppError &error)
{
    switch (error.cause()) {
    case AppError::Cause::DiskFull:
        return u"na disku ni več prostora"_s;
    case AppError::Cause::NotWritable:
        return u"v mapo varnostnih kopij ni mogoče pisati"_s;
    case AppError::Cause::Busy:
        return u"zbirko ima zaklenjeno drug program"_s;
    default:
        return {};
    }
}

qint64 CountRecipes(const QString &path)
{
    sqlite3 *db = nullptr;
    qint64 count = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM [Recipe]", -1, &statement, nullptr)
                == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return count;
}

QList<Copy> List(const QString &folder, bool withRecipes)
{
    return listOf(folder, QString(), withRecipes);
}

QList<Copy> ListFor(const QString &folder, const QString &cookbook, bool withRecipes)
{
    return listOf(folder, cookbook, withRecipes);
}

bool DailyDue(const QString &folder, const QString &cookbook, const QDate &day)
{
    for (const retention::Made &copy : automaticCopies(folder, cookbook)) {
        if (copy.kind == retention::Kind::Daily && copy.made.date() == day)
            return false;
    }
    return true;
}

QString MakeDaily(const QString &folder, const QString &cookbook, const QDateTime &now)
{
    return passOn("backups:MakeDaily", [&] {
        const QString path = freePath(folder, cookbook, kDaily, now);
        onlineCopy::Copy(cookbook, path);
        Prune(folder, cookbook, now);
        return path;
    });
}

QString MakeBeforeWork(
    const QString &folder, const QString &cookbook, const QString &what, const QDateTime &now)
{
    return passOn("backups:MakeBeforeWork", [&] {
        const QString path = freePath(folder, cookbook, u"pred-"_s % what, now);
        onlineCopy::Copy(cookbook, path);
        Prune(folder, cookbook, now);
        return path;
    });
}

QString KeepBeforeRestore(const QString &folder, const QString &cookbook, const QDateTime &now)
{
    return passOn("backups:KeepBeforeRestore", [&] {
        const QString path = freePath(folder, cookbook, u"pred-obnovo"_s, now);
        onlineCopy::CopyBytes(cookbook, path);
        return path;
    });
}

void Prune(const QString &folder, const QString &cookbook, const QDateTime &now)
{
    onlineCopy::RemoveAbandoned(folder);
    for (const QString &path : retention::Expired(automaticCopies(folder, cookbook), now))
        QFile::remove(path);
}

Copy NewestSound(const QString &folder, const QString &cookbook)
{
    // Only the cookbook's own copies: another cookbook's would put strange recipes in its place.
    for (const Copy &copy : ListFor(folder, cookbook, false)) {
        if (copy.automatic && onlineCopy::QuickCheck(copy.path).isEmpty())
            return copy;
    }
    return {};
}

} // namespace backups
