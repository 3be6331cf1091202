#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class AppError;

// The copies a file cookbook keeps of itself in $XDG_DATA_HOME/jedilko/varnostne-kopije. An
// automatic copy's name holds the cookbook's stem, a key from its canonical path, the kind and
// the time; retention, the daily copy and the restore list go by stem and key together.
namespace backups {

// The folder of the copies; created when missing.
QString Folder();

// The name a copy made by hand is offered under: "Jedilko-kopija-2027-01-03.mdb".
QString HandName(const QString &cookbook, const QDate &day);

// One copy as the restore command lists it.
struct Copy
{
    QString path;
    QDateTime made; // from its name when the program made it, else the file's time
    qint64 size = 0;
    qint64 recipes = -1; // -1 when the copy cannot be read
    bool automatic = false; // made by the program itself, so retention may remove it
};

// Every copy in the folder, newest first: the program's own and any cookbook the user put there.
// Files that a copy killed half-way left behind are never listed. Recipes are counted only when
// countRecipes is set.
QList<Copy> List(const QString &folder, bool countRecipes = true);

// The same without the automatic copies of other cookbooks, also those named as this one in
// another folder: what the cookbook may be restored from.
QList<Copy> ListFor(const QString &folder, const QString &cookbook, bool countRecipes = true);

// True when the folder holds no daily copy of the cookbook made on that day.
bool DailyDue(const QString &folder, const QString &cookbook, const QDate &day);

// The daily copy of the cookbook into the folder, then retention over its automatic copies.
// Returns the copy's path. Throws AppError when the copy fails; then nothing was added.
QString MakeDaily(const QString &folder, const QString &cookbook, const QDateTime &now);

// A copy before work that changes many rows at once (what: "zamenjavo", "uvoz", "obnovo",
// ...), then retention. Returns the copy's path.
QString MakeBeforeWork(
    const QString &folder, const QString &cookbook, const QString &what, const QDateTime &now);

// The same for a cookbook that SQLite may not read (damaged): copied byte for byte.
QString KeepBeforeRestore(const QString &folder, const QString &cookbook, const QDateTime &now);

// Removes the automatic copies of the cookbook that retention no longer keeps, and what killed
// copies left behind.
void Prune(const QString &folder, const QString &cookbook, const QDateTime &now);

// Why a copy failed, in words a user can act on; empty when the cause was unexpected.
QString FailureCause(const AppError &error);

// The number of recipes in the cookbook file; -1 when it cannot be read or holds no recipes table.
qint64 CountRecipes(const QString &path);

// The newest of the cookbook's own automatic copies that passes quick_check; its path is empty
// when there is none. Copies made by hand name no cookbook for sure and are never offered here.
Copy NewestSound(const QString &folder, const QString &cookbook);

} // namespace backups
