#pragma once

#include "access/Repairs.h"

#include <QList>
#include <QString>
#include <exception>
#include <functional>

// Converting a cookbook of Jedilko for Windows (an Access file) into a new file database.
namespace conversion {

struct TableRows
{
    QString table;
    qint64 rows;
};

struct Report
{
    QList<TableRows> tables; // the rows taken into the new file, table by table
    repairs::Repairs repairs;
};

// The lines of the report: the rows per table, then each kind of repair.
QStringList ReportLines(const Report &report);

// Called as the work goes on with the rows done so far and all there are to do; returns false
// to cancel.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Thrown when the progress asked to stop; nothing is left behind.
class Cancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "cancelled"; }
};

// Reads the Access cookbook at source, which is only read, and writes it as a new file
// database at target: keys kept, texts exact, repairs made as repairs::Mend describes. The new
// file is written under a temporary name beside target and takes its name only when it is whole
// and has passed SQLite's integrity and foreign key checks; an existing target is never
// replaced. Throws AppError (a file that is no cookbook, one libmdb cannot read, a failed write)
// or Cancelled, and then leaves nothing behind.
Report Convert(const QString &source, const QString &target, const Progress &progress = {});

// A name for the converted cookbook beside source that no file has yet: "Jedilko.mdb" becomes
// "Jedilko (pretvorjeno).mdb", or "Jedilko (pretvorjeno 2).mdb" when that exists, and so on.
QString ConvertedName(const QString &source);

} // namespace conversion
