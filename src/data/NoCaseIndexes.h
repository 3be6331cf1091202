#pragma once

#include <QStringList>

struct sqlite3;

// Indexes (and UNIQUE or PRIMARY KEY constraints) whose keys sort by NOCASE. A file made by
// another tool built them under SQLite's own ASCII rule; read under the Slovenian rule they would
// give wrong rows and let duplicates past, so such a file keeps SQLite's own NOCASE.
namespace noCaseIndexes {

// The names of such indexes, as "table.index", in the order of the schema. Returns SQLITE_OK or
// the failing SQLite result code (for a file that is not a database, for example).
int Find(sqlite3 *db, QStringList &indexes);

// Registers the Slovenian text rules the file can take: all of them, or LIKE alone when it has
// such indexes, whose names are put into keptIndexes. Returns SQLITE_OK or the failing code.
int RegisterTextRules(sqlite3 *db, QStringList &keptIndexes);

// The entry for errors.log when a file keeps SQLite's own NOCASE.
QString LogEntry(const QString &path, const QStringList &indexes);

} // namespace noCaseIndexes
