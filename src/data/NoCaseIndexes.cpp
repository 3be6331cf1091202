#include "data/NoCaseIndexes.h"

#include "data/SlovenianText.h"

#include <QDir>
#include <sqlite3.h>

namespace noCaseIndexes {

// Appends to the list without clearing it, and a failure midway leaves the names found so far, so
// the result code must be checked first.
int Find(sqlite3 *db, QStringList &indexes)
{
    // index_xinfo names each key column's collation, whether the index comes from CREATE INDEX,
    // from a column's own COLLATE or from a constraint.
    static const char sql[] = "SELECT m.name, il.name FROM sqlite_master AS m, "
                              "pragma_index_list(m.name) AS il WHERE m.type = 'table' AND EXISTS "
                              "(SELECT 1 FROM pragma_index_xinfo(il.name) AS ix "
                              "WHERE ix.key = 1 AND upper(ix.coll) = 'NOCASE') ORDER BY m.rowid";
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // The step overwrites rc, so the body sets it back to SQLITE_OK to let the loop go on. It ends
    // with SQLITE_DONE after the last row or with an error code.
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto text = [&](int column) {
            return QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
        };
        // Both names are copied into QStrings here, because SQLite's text pointers last only until
        // the next step.
        indexes.append(text(0) + u'.' + text(1));
        rc = SQLITE_OK;
    }
    // Finalizing a null statement is harmless, so a failed prepare needs no path of its own.
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int RegisterTextRules(sqlite3 *db, QStringList &keptIndexes)
{
    if (const int rc = Find(db, keptIndexes); rc != SQLITE_OK)
        return rc;
    return keptIndexes.isEmpty() ? slovenianText::Register(db) : slovenianText::RegisterLike(db);
}

QString LogEntry(const QString &path, const QStringList &indexes)
{
    return QStringLiteral("Datoteka ") + QDir::toNativeSeparators(path)
        + QStringLiteral(" ima kazala, urejena po pravilu NOCASE orodja SQLite (")
        + indexes.join(QStringLiteral(", "))
        + QStringLiteral("). Program zato v njej primerja in ureja imena po pravilu SQLite, ne "
                         "po slovenskem: č, š in ž stojijo za z, velike in male šumnike loči. "
                         "Ko kazala odstranite, velja spet slovensko pravilo.");
}

} // namespace noCaseIndexes
