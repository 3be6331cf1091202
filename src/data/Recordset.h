#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class Connection;
class QSqlQuery;

// A client-side snapshot of one query: all rows read at once, positioned on the first.
// A snapshot of "SELECT * FROM [T] ..." on one table is updatable: addNew, setField, update
// (store: an INSERT, or an UPDATE by key that first checks the original values of the columns
// it changes), deleteCurrent. Every store and delete reaches the database at once. A row that
// someone else changed or deleted in the meantime makes update and deleteCurrent throw; moving
// or adding with unstored changes throws too, so that nothing is dropped unnoticed.
// A forward-only recordset (RecordsetLoader::open) reads its rows one at a time as it moves on
// and keeps none: it cannot be changed, counted or moved back to the first row.
class Recordset
{
public:
    Recordset() = default;

    bool isEOF() const;
    void moveNext();
    void moveFirst();
    int recordCount() const;

    int fieldCount() const;
    QString fieldName(int position) const;
    // Null-aware; names are matched without regard to case. An unknown name or position throws.
    QVariant field(const QString &name) const;
    QVariant field(int position) const;

    // Only on an updatable recordset.
    void setField(const QString &name, const QVariant &value);
    void addNew();
    void update();
    void deleteCurrent();

    void close();
    bool isUpdatable() const;

private:
    friend class RecordsetLoader;
    const QVariant *currentRow() const;
    QVariant *currentRow();
    int columnIndex(const QString &name) const;
    void requireUpdatable() const;
    void requireNoPendingChanges() const;
    void skipDeleted();
    void fetchNext();
    void insertNewRow();
    void updateCurrentRow();
    QString exactly(const QVariant &value) const;

    std::shared_ptr<Connection> m_connection;
    QString m_table; // empty when not updatable
    QString m_keyColumn; // e.g. "groupID" for [Group]
    QStringList m_columns;
    // All rows in one block, row after row: a snapshot of many rows is one allocation, not one
    // per row.
    QVector<QVariant> m_values;
    QVector<QVariant> m_originals; // as read, for the optimistic check; shares until a write
    int m_rowCount = 0;
    int m_position = 0;
    bool m_adding = false;
    QVector<QVariant> m_newRow;
    QVector<bool> m_changed;
    QVector<bool> m_deleted;
    bool m_open = false;
    bool m_forwardOnly = false;
    std::shared_ptr<QSqlQuery> m_cursor; // forward-only: on a row while set
};
