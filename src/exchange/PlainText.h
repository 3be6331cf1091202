#pragma once

#include <QString>

// Texts as the pages give them, made into the plain text a recipe holds.
namespace exchange {

// Character references (&amp;, &#39;, &#x2013;, &frac12; …) made into their characters; an
// ampersand that starts no known reference stays as it is.
QString decodeEntities(const QString &text);

// Text that was UTF-8, read as Windows-1252 and written out as UTF-8 again ("Â½"), as it was.
QString repairDoubleEncoding(const QString &text);

// A text of a web page's data with the page's formatting made plain: the elements that break a
// line there (<br>, <p>, <li>, …) become line breaks, the ones that only style their words (<b>,
// <strong>, <a>, <span>, …) leave their words, whether the page wrote them as markup or as
// entities. Any other "<…>" (a script, a "<3") stays as it is, to be stored as text.
QString formattingAsText(const QString &text);

// One line of text: entities decoded, text encoded twice repaired, NUL and control characters
// dropped, every run of blanks (line breaks and non-breaking spaces included) made one space, none
// at either end.
QString cleanLine(const QString &text);

// Lines of text, each cleaned as cleanLine does; empty lines are left out.
QStringList cleanLines(const QString &text);

} // namespace exchange
