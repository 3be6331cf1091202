#pragma once

#include <QString>

// Texts as the pages give them, made into the plain text a recipe holds.
namespace exchange {

// Character references (&amp;, &#39;, &#x2013;, &frac12; …) made into their characters; an
// ampersand that starts no known reference stays as it is.
QString decodeEntities(const QString &text);

// Text that was UTF-8, read as Windows-1252 and written out as UTF-8 again ("Â½"), as it was.
QString repairDoubleEncoding(const QString &text);

// One line of text: entities decoded, text encoded twice repaired, NUL and control characters
// dropped, every run of blanks (line breaks and non-breaking spaces included) made one space, none
// at either end.
QString cleanLine(const QString &text);

// Lines of text, each cleaned as cleanLine does; empty lines are left out.
QStringList cleanLines(const QString &text);

} // namespace exchange
