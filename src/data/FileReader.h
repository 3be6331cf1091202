#pragma once

#include "core/Errors.h"

#include <QString>
#include <functional>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A read-only connection of its own on a cookbook file, with the same text rules as the shared
// connection: for a long read on another thread, beside the shared connection, which SQLite lets
// read the file at the same time. Used on one thread at a time.
class FileReader
{
public:
    // Throws AppError when the file cannot be opened or its text rules not registered.
    explicit FileReader(const QString &path);
    ~FileReader();
    FileReader(const FileReader &) = delete;
    FileReader &operator=(const FileReader &) = delete;

    // One row of a query, valid while its callback runs.
    class Row
    {
    public:
        QString text(int column) const;
        // The text's UTF-8 bytes as the file holds them.
        std::string_view utf8(int column) const;
        qint64 number(int column) const;

    private:
        friend class FileReader;
        explicit Row(sqlite3_stmt *statement)
            : m_statement(statement)
        { }
        sqlite3_stmt *m_statement;
    };

    // Compares as NOCASE does on this connection: the Slovenian order, or SQLite's own for a
    // file whose indexes keep it.
    int compareNoCase(std::string_view left, std::string_view right) const;

    // Runs the query and calls row for each of its rows in turn. Throws AppError when it fails.
    void forEachRow(const QString &sql, const std::function<void(const Row &)> &row);

private:
    AppError error() const;

    sqlite3 *m_db = nullptr;
    bool m_sqliteNoCase = false;
};
