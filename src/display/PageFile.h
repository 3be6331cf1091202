#pragma once

#include <QByteArray>
#include <QString>

// The page file is Windows-1250 without a byte-order mark, as its meta element says. A character
// that Windows-1250 cannot hold is written as a numeric character reference (&#8364; style), a
// control character other than tab, CR and LF as the replacement character's (&#65533;).
namespace pagefile {

QByteArray EncodeWindows1250(const QString &page);

// Writes the bytes to a temporary file beside path and renames it over path, so the view never
// reads half a page and a link planted at path is replaced, not followed. Throws AppError.
void WritePageFile(const QString &path, const QString &page);

} // namespace pagefile
