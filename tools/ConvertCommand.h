#pragma once

#include <QStringList>

class QTextStream;

// jedilko-db convert OLD.mdb NEW.mdb: a cookbook of Jedilko for Windows into a new file
// database. Prints the rows taken per table and what was repaired; returns the exit code.
namespace convertCommand {

int Run(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace convertCommand
