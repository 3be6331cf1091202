#pragma once

#include "access/AccessFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// An Access file opened read-only through libmdb. Texts come back whole and exact: Jet 4
// Unicode (compressed or not) and Jet 3 text read as Windows-1250, memos of any length. libmdb
// hands an empty text back as a missing one, so both read as NULL here.
namespace mdb {

class Table;

class Database
{
public:
    // Throws AppError with a message for the user when libmdb cannot read the file.
    explicit Database(const QString &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    accessFile::Format format() const { return m_format; }
    // The user's tables, in the file's own order.
    QStringList tableNames() const;
    // The table of that name (letter case aside), or null when there is none.
    std::unique_ptr<Table> table(const QString &name) const;

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    accessFile::Format m_format;
};

class Table
{
public:
    enum class Kind { Integer, Text, Other };
    struct Column
    {
        QString name;
        Kind kind;
    };

    ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    const QString &name() const { return m_name; }
    const QList<Column> &columns() const { return m_columns; }
    // The column of that name, letter case aside; -1 when there is none.
    int columnIndex(const QString &name) const;
    // The count the table's definition gives, for progress.
    qint64 rowCount() const;

    // Moves to the next row; false after the last.
    bool next();
    bool isNull(int column) const;
    // An Integer column's value; 0 when NULL.
    qint32 integer(int column) const;
    // A column's value as text (Other columns as libmdb writes them); empty when NULL.
    QString text(int column) const;
    // Null, a qint32 or a QString.
    QVariant value(int column) const;

private:
    friend class Database;
    struct Definition;
    explicit Table(std::unique_ptr<Definition> definition);

    std::unique_ptr<Definition> m_definition;
    QString m_name;
    QList<Column> m_columns;
};

} // namespace mdb
