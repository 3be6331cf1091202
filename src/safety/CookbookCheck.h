#pragma once

#include <QString>
#include <QStringList>

namespace cookbookCheck {

// Everything found wrong with the cookbook file, one Slovenian line each; empty when it is sound:
// SQLite's integrity check and foreign key check, then the cookbook's own rules (every recipe has
// a section, a recipe's sections have the places 1 to n, no ingredient line lacks its unit or its
// ingredient). Reads only, once a journal that a killed save left is played back; a file that
// cannot be read says so.
QStringList Check(const QString &path);

} // namespace cookbookCheck
