#pragma once

#include "access/Conversion.h"

#include <QString>

class QWidget;

// What the program does with a cookbook of Jedilko for Windows, at start-up and when one is
// chosen in the settings.
namespace accessConversion {

// The question asked before converting the file at path.
QString Question(const QString &path);
// The message that reports a finished conversion into target.
QString ReportText(const QString &target, const conversion::Report &report);
// The message after a conversion that failed with that description.
QString FailureText(const QString &description);

// When path is an Access file: asks whether to convert it; on "Da" converts it into a new file
// beside it, under a name no file has, with the progress dialog, and tells what it did. Returns
// the new file's path; empty text when path is no Access file, the user said "Ne" or cancelled,
// or the conversion failed (its message shown).
QString Offer(QWidget *parent, const QString &path);

} // namespace accessConversion
