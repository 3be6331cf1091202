#include "safety/Restore.h"

#include "core/Errors.h"
#include "safety/Backups.h"
#include "safety/OnlineCopy.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace restore {

namespace {

// A journal left by a program killed in the middle of its work belongs to the old file: renamed
// over, it would be played back into the restored one.
void settleJournal(const QString &cookbook)
{
    onlineCopy::PlayBackJournal(cookbook);
    if (QFileInfo::exists(cookbook + u"-journal"_s) || QFileInfo::exists(cookbook + u"-wal"_s))
        throw AppError(u"Jedilko"_s,
            u"Zbirko receptov ima odprto drug program, zato je ni mogoče obnoviti: "_s + cookbook,
            AppError::Cause::Busy);
}

} // namespace

QString Restore(const QString &backup, const QString &cookbook, const QString &folder)
{
    return passOn("restore:Restore", [&] {
        const QFileInfo from(backup);
        if (!from.isFile())
            throw AppError::fromProgram(u"Varnostna kopija ne obstaja: "_s + backup);
        if (from.canonicalFilePath() == QFileInfo(cookbook).canonicalFilePath())
            throw AppError::fromProgram(u"Varnostna kopija je zbirka receptov sama: "_s + backup);
        const QStringList problems = onlineCopy::QuickCheck(backup);
        if (!problems.isEmpty())
            throw AppError::fromProgram(
                u"Varnostna kopija je poškodovana: "_s % problems.join(u"; "_s));
        if (backups::CountRecipes(backup) < 0)
            throw AppError::fromProgram(u"Datoteka ni zbirka receptov: "_s + backup);

        // What an earlier restore, killed half-way, left beside the cookbook.
        onlineCopy::RemoveAbandoned(
            QFileInfo(cookbook).absolutePath(), QFileInfo(cookbook).fileName());
        QString kept;
        if (QFileInfo::exists(cookbook)) {
            settleJournal(cookbook);
            kept = backups::KeepBeforeRestore(folder, cookbook, QDateTime::currentDateTime());
        }
        onlineCopy::Copy(backup, cookbook);
        return kept;
    });
}

} // namespace restore
