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

// The file as a program killed in the middle of a save leaves it: pages of a change never
// committed written into it (every title ends in " (napol)"), and beside it the journal that
// undoes them.
void LeaveHalfSave(const QString &path);

// The number of recipes, -1 when the file cannot be read.
qint64 Recipes(const QString &path);

// A later start on the one-window lock's key, through the safety worker in a process of its
// own, while this process turns its event loop to answer: 0 once the running program answered,
// 4 when no program holds the key, -1 when the start did not end.
int LaterStart(const QString &worker, const QString &key);

} // namespace safetyFixture
