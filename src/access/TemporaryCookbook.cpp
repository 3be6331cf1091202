#include "access/TemporaryCookbook.h"

#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUuid>

namespace {

const QString kMark = QStringLiteral(".pretvorba-");

// One lock per conversion, named by its id alone, so that every file of that conversion (the
// cookbook in the making, its journal, the file database's own temporary file) finds it.
QString lockPath(const QString &folder, const QString &id)
{
    return folder + u'/' + kMark + id + QStringLiteral(".lock");
}

// A lock that only the death of its owner makes stale, however long the conversion runs.
void neverStaleByAge(QLockFile &lock)
{
    lock.setStaleLockTime(0);
}

// The files of conversions whose process is gone, lock files included.
void clearStale(const QString &folder)
{
    static const QRegularExpression ours(
        QStringLiteral(R"(^\.(.*\.)?pretvorba-(?<id>[0-9a-f]{12})([-.].*)?$)"));
    QHash<QString, QStringList> filesOf;
    const QStringList names = QDir(folder).entryList(
        { QStringLiteral(".*") }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = ours.match(name);
        if (match.hasMatch())
            filesOf[match.captured(u"id")] << name;
    }
    for (auto it = filesOf.cbegin(); it != filesOf.cend(); ++it) {
        QLockFile owner(lockPath(folder, it.key()));
        neverStaleByAge(owner);
        if (!owner.tryLock(0))
            continue; // a conversion that still runs
        for (const QString &name : it.value())
            if (folder + u'/' + name != owner.fileName())
                QFile::remove(folder + u'/' + name);
        owner.unlock();
    }
}

} // namespace

TemporaryCookbook::TemporaryCookbook(const QFileInfo &target)
    : m_folder(target.absolutePath())
    , m_id(QUuid::createUuid().toString(QUuid::Id128).left(12))
    , m_lock(lockPath(m_folder, m_id))
{
    clearStale(m_folder);
    neverStaleByAge(m_lock);
    if (!m_lock.tryLock(0))
        throw AppError::fromProgram(
            QStringLiteral("Nove zbirke ni mogoče zapisati v mapo ") + m_folder);
    m_path = m_folder + QStringLiteral("/.") + target.fileName() + kMark + m_id;
}

TemporaryCookbook::~TemporaryCookbook()
{
    if (!m_kept)
        QFile::remove(m_path);
}
