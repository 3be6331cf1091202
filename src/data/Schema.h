#pragma once

#include <QString>

// The nine tables of the recipe database, for each database kind, as SQL files in the
// repository (built in as resources).
namespace schema {

QString SqliteSchema();
QString SqlServerSchema();

// Makes a new, empty file database at path from the schema. Refuses (throws) when anything
// exists at path already; never overwrites.
void CreateDatabaseFile(const QString &path);

// Fills the empty file database at path with the small Slovenian sample cookbook, in one
// transaction on a connection of its own.
void FillSampleCookbook(const QString &path);

} // namespace schema
