#pragma once

#include <QString>
#include <QStringList>

// Copies of a cookbook file made while the program may be using it.
namespace onlineCopy {

// Copies the SQLite file at source to dest with SQLite's online backup, into a temporary name
// beside dest that is renamed to dest only once the copy is complete, on the disk, and the state
// it copied has passed PRAGMA quick_check: dest is either the old file or a whole, sound copy.
// Replaces dest when it exists. Throws AppError (with the cause a user can mend: full disk, no
// write access, locked).
void Copy(const QString &source, const QString &dest);

// Copies the file byte for byte the same way (temporary name, synced, renamed); for a file that
// SQLite may not be able to read, such as a damaged cookbook.
void CopyBytes(const QString &source, const QString &dest);

// What PRAGMA quick_check finds wrong with the file, one line each; empty when it is sound. A
// file that SQLite cannot open or read counts as damaged and says why.
QStringList QuickCheck(const QString &path);

// A journal that a program killed in the middle of a save left beside the file is played back,
// as the next program to open the file would do: the file is then in its last committed state,
// which connections that only read cannot bring about themselves. Nothing happens when there is
// no journal, or when it belongs to a program still writing.
void PlayBackJournal(const QString &path);

// The temporary name of a copy into dest; such files are never listed as copies.
QString TemporaryNameFor(const QString &dest);
bool IsTemporaryName(const QString &fileName);
// Removes what copies killed half-way left in the folder: temporary files of processes that no
// longer run; with fileName, only those of copies into that file (a folder of the user's may hold
// other programs' files named alike).
void RemoveAbandoned(const QString &folder, const QString &fileName = {});

} // namespace onlineCopy
