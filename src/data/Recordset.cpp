/*
 * Runs queries and offers their rows one at a time, in two forms. load copies all rows into
 * memory, where they can be revisited and, for a whole single table with a recognised key, edited;
 * open keeps a live query that only moves forward. Edits collect in the current row or in a
 * separate new row, with flags for the changed columns, and reach the database when update is
 * called. While flags or a new row are pending, moving throws, so changes are not dropped
 * silently.
 */
#include "data/Recordset.h"

#include "core/Errors.h"
#include "data/Connection.h"
#include "data/RecordsetLoader.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

AppError programError(const char *text)
{
    return AppError::fromProgram(QString::fromUtf8(text));
}

// Doubles each closing bracket so that it cannot end the name early: a]b becomes [a]]b].
QString bracketed(const QString &name)
{
    QString inner = name;
    inner.replace(u']', QStringLiteral("]]"));
    return u'[' + inner + u']';
}

// A null of no particular type cannot be bound by every driver; a null text can.
QVariant bindable(const QVariant &value)
{
    return value.isValid() ? value : QVariant(QMetaType::fromType<QString>());
}

// The table of "SELECT * FROM [T] ..." when the query reads that one table whole.
QString singleTable(const QString &sql)
{
    // Most queries name their columns; those need no pattern matching at all.
    QStringView head = QStringView(sql).trimmed();
    // The slice of six characters is reached only when the text starts with SELECT, so it stays
    // within bounds.
    if (!head.startsWith(u"SELECT", Qt::CaseInsensitive)
        || !head.sliced(6).trimmed().startsWith(u'*'))
        return {};
    // After the table name only WHERE, ORDER BY or the end may follow, so a join, a comma or an
    // alias gives no match. "SELECT * FROM [Recipe] WHERE typeID = ?" yields Recipe.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+\[?(\w+)\]?(?:\s+(?:WHERE|ORDER\s+BY)\b.*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString text = sql.trimmed();
    if (text.endsWith(u';'))
        text.chop(1);
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

QSqlQuery execute(Connection &connection, const QString &sql, const QVariantList &params)
{
    QSqlQuery query(connection.database());
    // Lets the driver avoid keeping rows already passed; Qt needs it set before the query is
    // executed.
    query.setForwardOnly(true);
    // Without parameters there is nothing to bind; preparing would only scan the text for
    // placeholders.
    if (params.isEmpty()) {
        if (!query.exec(sql))
            throw connection.error(query.lastError());
        return query;
    }
    if (!query.prepare(sql))
        throw connection.error(query.lastError());
    // Values fill the question marks from left to right, so the list must follow their order in
    // the SQL.
    for (const QVariant &value : params)
        query.addBindValue(bindable(value));
    if (!query.exec())
        throw connection.error(query.lastError());
    return query;
}

void requirePosition(int position, qsizetype columns)
{
    if (position < 0 || position >= columns)
        throw AppError::fromProgram(
            QStringLiteral("Polja ni v zapisu: ") + QString::number(position));
}

const char *const changedByOthers = "Zapis je medtem spremenil ali izbrisal nekdo drug.";

} // namespace

// Builds the snapshot. Rows lie end to end in one flat list, so with 3 columns the value in row 2,
// column 1 (both from zero) sits at 2 * 3 + 1 = 7.
Recordset RecordsetLoader::load(
    const std::shared_ptr<Connection> &connection, const QString &sql, const QVariantList &params)
{
    Recordset rs;
    QSqlQuery query = execute(*connection, sql, params);
    const QSqlRecord record = query.record();
    const int columns = record.count();
    rs.m_columns.reserve(columns);
    for (int i = 0; i < columns; ++i)
        rs.m_columns.append(record.fieldName(i));
    while (query.next()) {
        for (int i = 0; i < columns; ++i)
            rs.m_values.append(query.value(i));
        ++rs.m_rowCount;
    }
    // next() gives false both at the end and on an error; without this check a broken read would
    // pass for a shorter result.
    if (query.lastError().isValid())
        throw connection->error(query.lastError());

    const QString table = singleTable(sql);
    if (!table.isEmpty()) {
        // The key column is expected to be the table's name with a small first letter plus ID:
        // RecipeSection gives recipeSectionID. If the query returns no such column, m_table stays
        // empty and the set is read-only.
        const QString key = table.left(1).toLower() + table.mid(1) + QStringLiteral("ID");
        const int keyIndex = rs.columnIndex(key);
        if (keyIndex >= 0) {
            rs.m_table = table;
            rs.m_keyColumn = rs.m_columns.at(keyIndex);
        }
    }
    rs.m_connection = connection;
    // The two lists share their data until the first write, so rows that are only read are not
    // stored twice.
    rs.m_originals = rs.m_values;
    rs.m_deleted = QVector<bool>(rs.m_rowCount, false);
    rs.m_changed = QVector<bool>(rs.m_columns.size(), false);
    rs.m_open = true;
    return rs;
}

Recordset RecordsetLoader::open(
    const std::shared_ptr<Connection> &connection, const QString &sql, const QVariantList &params)
{
    Recordset rs;
    rs.m_cursor = std::make_shared<QSqlQuery>(execute(*connection, sql, params));
    const QSqlRecord record = rs.m_cursor->record();
    rs.m_columns.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        rs.m_columns.append(record.fieldName(i));
    rs.m_connection = connection;
    rs.m_forwardOnly = true;
    rs.m_open = true;
    // Steps onto the first row at once, so fields can be read without a move, and an empty result
    // is at its end from the start.
    rs.fetchNext();
    return rs;
}

void Recordset::fetchNext()
{
    if (m_cursor->next())
        return;
    // The error is copied first, because the reset destroys the query that holds it. An empty
    // m_cursor is also what marks the end for isEOF and field.
    const QSqlError error = m_cursor->lastError();
    // Done with: a server connection runs no other statement while this one has rows pending.
    m_cursor.reset();
    if (error.isValid())
        throw m_connection->error(error);
}

bool Recordset::isEOF() const
{
    if (m_forwardOnly)
        return !m_cursor;
    // A row being added counts as current, even when the snapshot is empty or the position is past
    // its end.
    return !m_adding && m_position >= m_rowCount;
}

void Recordset::moveNext()
{
    requireNoPendingChanges();
    if (m_forwardOnly) {
        if (m_cursor)
            fetchNext();
        return;
    }
    // The position stops at m_rowCount, one past the last row, so further calls at the end change
    // nothing.
    if (m_position < m_rowCount)
        ++m_position;
    skipDeleted();
}

void Recordset::moveFirst()
{
    if (m_forwardOnly)
        throw programError("Zapisi te poizvedbe se berejo le naprej.");
    requireNoPendingChanges();
    m_position = 0;
    skipDeleted();
}

// Leaves the position on the next row still present, or at m_rowCount when there is none, which
// isEOF reports as the end.
void Recordset::skipDeleted()
{
    while (m_position < m_rowCount && m_deleted.at(m_position))
        ++m_position;
}

// Counts the rows not marked as deleted. A row begun with addNew is included only after update has
// stored it.
int Recordset::recordCount() const
{
    if (m_forwardOnly)
        throw programError("Število zapisov te poizvedbe ni znano vnaprej.");
    return int(std::count(m_deleted.cbegin(), m_deleted.cend(), false));
}

int Recordset::fieldCount() const
{
    return int(m_columns.size());
}

QString Recordset::fieldName(int position) const
{
    requirePosition(position, m_columns.size());
    return m_columns.at(position);
}

// Gives the first match, so when a query returns two columns of the same name, the later one can
// be reached only by position. A result of -1 means no match.
int Recordset::columnIndex(const QString &name) const
{
    // Callers nearly always spell the name as the query does; that match is the cheap one.
    if (const qsizetype exact = m_columns.indexOf(name); exact >= 0)
        return int(exact);
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Points at the first value of the row, with the others following in column order. The pointer
// must not be kept across a change to the lists, which may move their storage.
const QVariant *Recordset::currentRow() const
{
    if (m_adding)
        return m_newRow.constData();
    if (m_position >= m_rowCount)
        throw programError("Ni trenutnega zapisa.");
    if (m_deleted.at(m_position))
        throw programError("Trenutni zapis je izbrisan.");
    return m_values.constData() + qsizetype(m_position) * m_columns.size();
}

// The const version does the checks; this one then gives a writable pointer to the same row.
QVariant *Recordset::currentRow()
{
    std::as_const(*this).currentRow(); // throws when there is no current row
    // Through the non-const data(), so that the values detach from the originals they share.
    return m_adding ? m_newRow.data() : m_values.data() + qsizetype(m_position) * m_columns.size();
}

QVariant Recordset::field(const QString &name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw AppError::fromProgram(QStringLiteral("Polja ni v zapisu: ") + name);
    return field(index);
}

QVariant Recordset::field(int position) const
{
    requirePosition(position, m_columns.size());
    // Snapshots read from memory, where currentRow makes its own checks; a forward-only set reads
    // straight from the live query.
    if (!m_forwardOnly)
        return currentRow()[position];
    if (!m_cursor)
        throw programError("Ni trenutnega zapisa.");
    return m_cursor->value(position);
}

void Recordset::requireUpdatable() const
{
    if (!isUpdatable())
        throw programError("Zapisov te poizvedbe ni mogoče spreminjati.");
}

void Recordset::requireNoPendingChanges() const
{
    if (m_adding || m_changed.contains(true))
        throw programError("Spremembe zapisa niso shranjene.");
}

// The flag is set last, so a call that throws for a wrong name or a missing row leaves nothing
// pending. Only the local copy changes until update runs.
void Recordset::setField(const QString &name, const QVariant &value)
{
    requireUpdatable();
    const int index = columnIndex(name);
    if (index < 0)
        throw AppError::fromProgram(QStringLiteral("Polja ni v zapisu: ") + name);
    currentRow()[index] = value;
    m_changed[index] = true;
}

// The position is left as it was, so abandoning the new row through deleteCurrent returns to the
// row that was current before.
void Recordset::addNew()
{
    requireUpdatable();
    requireNoPendingChanges();
    m_newRow = QVector<QVariant>(m_columns.size());
    m_adding = true;
}

void Recordset::update()
{
    requireUpdatable();
    if (m_adding)
        insertNewRow();
    else if (m_changed.contains(true))
        updateCurrentRow();
    // Reached only when the write did not throw; after a failure the flags remain and the same
    // changes are still pending.
    m_changed.fill(false);
}

// Names only the columns that were set, so the database supplies its defaults for the rest. With
// title set on Recipe, SQL Server gets INSERT INTO [Recipe] ([title]) OUTPUT INSERTED.[recipeID]
// VALUES (?), and SQLite the same without the OUTPUT part.
void Recordset::insertNewRow()
{
    const QString key = bracketed(m_keyColumn);
    QStringList names;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_changed.at(i)) {
            names.append(bracketed(m_columns.at(i)));
            values.append(m_newRow.at(i));
        }
    }
    const bool sqlServer = m_connection->dialect() == Connection::Dialect::SqlServer;
    QString sql = QStringLiteral("INSERT INTO ") + bracketed(m_table);
    if (!names.isEmpty())
        sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + u')';
    // SQL Server accepts OUTPUT only at this point, between the column list and the values.
    if (sqlServer)
        sql += QStringLiteral(" OUTPUT INSERTED.") + key;
    if (names.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList markers(names.size(), QStringLiteral("?"));
        sql += QStringLiteral(" VALUES (") + markers.join(QStringLiteral(", ")) + u')';
    }

    QSqlQuery query = execute(*m_connection, sql, values);
    // SQLite reached through ODBC gives no rows back from INSERT ... RETURNING; the rowid of
    // the last insert on this same connection is the new key.
    if (!sqlServer) {
        query.finish();
        query = execute(*m_connection, QStringLiteral("SELECT last_insert_rowid()"), {});
    }
    if (!query.next()) {
        throw query.lastError().isValid() ? m_connection->error(query.lastError())
                                          : programError("Zbirka podatkov ni vrnila ključa.");
    }
    // The key the database assigned replaces whatever the new row held there, so a later update or
    // delete can find the row.
    m_newRow[columnIndex(m_keyColumn)] = query.value(0);
    query.finish();

    m_values.append(m_newRow);
    m_originals.append(m_newRow);
    m_deleted.append(false);
    // The new row goes to the end, whatever order the query asked for, and becomes current: with 5
    // rows before, the position is 5 and the count 6.
    m_position = m_rowCount++;
    m_adding = false;
}

// Text compared byte for byte, whatever the column's own collation: a change of letter case by
// someone else is a change too.
QString Recordset::exactly(const QVariant &value) const
{
    // Decided by the type of the value, not of the column; numbers and other types need no
    // collation.
    if (value.metaType() != QMetaType::fromType<QString>())
        return {};
    return m_connection->dialect() == Connection::Dialect::SqlServer
        ? QStringLiteral(" COLLATE Latin1_General_BIN2")
        : QStringLiteral(" COLLATE BINARY");
}

// Writes only the changed columns, and only if they still hold what was read. A title changed from
// Juha to Golaž in row 7 gives UPDATE [Recipe] SET [title] = ? WHERE [recipeID] = ? AND [title] =
// ? plus the binary collation, with the values Golaž, 7, Juha.
void Recordset::updateCurrentRow()
{
    const qsizetype first = qsizetype(m_position) * m_columns.size();
    const QVariant *row = m_values.constData() + first;
    const QVariant *original = m_originals.constData() + first;
    QStringList assignments;
    QStringList conditions { bracketed(m_keyColumn) + QStringLiteral(" = ?") };
    QVariantList values;
    // The key comes from the originals, so the row is found even if its key column is among the
    // changes.
    QVariantList checks { original[columnIndex(m_keyColumn)] };
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_changed.at(i))
            continue;
        const QString column = bracketed(m_columns.at(i));
        assignments.append(column + QStringLiteral(" = ?"));
        values.append(row[i]);
        // The row must still hold what this snapshot read, or someone else changed it.
        if (original[i].isNull()) {
            conditions.append(column + QStringLiteral(" IS NULL"));
        } else {
            conditions.append(column + QStringLiteral(" = ?") + exactly(original[i]));
            checks.append(original[i]);
        }
    }
    const QString sql = QStringLiteral("UPDATE ") + bracketed(m_table) + QStringLiteral(" SET ")
        + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
        + conditions.join(QStringLiteral(" AND "));
    // The new values precede the checks because the SET markers stand before those of WHERE.
    QSqlQuery query = execute(*m_connection, sql, values + checks);
    if (query.numRowsAffected() == 0)
        throw programError(changedByOthers);
    // What was just stored becomes the basis for the next comparison; otherwise a second update of
    // the same column would look like someone else's change.
    std::copy(row, row + m_columns.size(), m_originals.begin() + first);
}

// For a row not yet stored this only cancels the addition. Otherwise it deletes by key alone,
// without comparing the other columns.
void Recordset::deleteCurrent()
{
    requireUpdatable();
    if (m_adding) {
        m_adding = false;
        m_changed.fill(false);
        return;
    }
    const QVariant key = std::as_const(*this).currentRow()[columnIndex(m_keyColumn)];
    QSqlQuery query = execute(*m_connection,
        QStringLiteral("DELETE FROM ") + bracketed(m_table) + QStringLiteral(" WHERE ")
            + bracketed(m_keyColumn) + QStringLiteral(" = ?"),
        { key });
    if (query.numRowsAffected() == 0)
        throw programError(changedByOthers);
    // The row is marked, not removed, so the offsets of the others stay valid. The position stays
    // here, and reading a field throws until the caller moves on.
    m_deleted[m_position] = true;
    m_changed.fill(false);
}

// Replaces the whole state with a fresh object, which lets go of the cursor and of this set's
// share in the connection. Unsaved changes are dropped without an error.
void Recordset::close()
{
    *this = Recordset();
}

// Only load fills m_table, so a set made by open is read-only whatever its query.
bool Recordset::isUpdatable() const
{
    return m_open && !m_table.isEmpty();
}
