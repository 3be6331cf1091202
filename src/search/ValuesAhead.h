#pragma once

#include "data/Connection.h"
#include "data/LikeNarrowing.h"
#include "search/SearchStatement.h"

#include <QList>
#include <QStringList>
#include <array>
#include <future>
#include <optional>

// The values of every field of a file cookbook, read on connections of their own while the search
// window opens, so that neither a field change nor a letter of the filter waits for a query:
// narrowed in memory by the file's own LIKE, they are the values the field's statement gives, in
// its order. A server's LIKE follows its collation: there the statement runs as before.
class ValuesAhead
{
public:
    // Starts the reads when the shared connection is on a file. Throws when the connection fails.
    ValuesAhead();
    // Waits for the reads still running: the futures of std::async do.
    ~ValuesAhead() = default;
    ValuesAhead(const ValuesAhead &) = delete;
    ValuesAhead &operator=(const ValuesAhead &) = delete;

    // The values of the field that hold the filter text, as AvailableStatement gives them; waits
    // for the field's read when it has not ended. Anything written to the cookbook since the reads
    // began has them read again. None when the statement must run instead. Throws what the read
    // threw; the next call reads again.
    std::optional<QStringList> values(searchStatement::Field field, const QString &filter);

private:
    struct Values
    {
        LikeNarrowing texts; // each text once, byte for byte, by group and first key
        QList<qint64> groups; // of the texts equal under NOCASE, one number for each text
        QStringList firsts; // the first text of each group: the values with no filter
    };
    static Values read(const QString &path, searchStatement::Field field);
    static QStringList narrowed(const Values &values, const QString &filter);
    void start();

    std::optional<Connection::ChangeStamp> m_stamp; // when the reads began; none for a server
    QString m_path;
    std::array<std::shared_future<Values>, searchStatement::kFieldCount> m_reads;
};
