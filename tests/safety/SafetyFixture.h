#pragma once

#include <QString>

// Cookbook files for the safety tests.
namespace safetyFixture {

// The sample cookbook at path; with extraKiB, sections with that much more text, so that the
// file is big enough to fill a small disk or to be caught half-copied.
void MakeCookbook(const QString &path, int extraKiB = 0);

// Overwrites the middle of one of the file's pages deep in a table, as a failing disk would:
// the file still opens, but quick_check finds the damage.
void Damage(const QString &path);

// The number of recipes, -1 when the file cannot be read.
qint64 Recipes(const QString &path);

} // namespace safetyFixture
