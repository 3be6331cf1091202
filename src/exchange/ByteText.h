#pragma once

#include <QByteArray>
#include <QString>

// The text of a file or a page whose bytes may be UTF-8, UTF-16 or a Windows code page.
namespace exchange {

// The charset a page declares in its <meta> ("windows-1250"), in small letters; empty for none.
QByteArray declaredCharset(const QByteArray &bytes);

// The bytes as text: by their byte order mark, as UTF-8 where they are valid UTF-8 (whatever a
// page declares), else in the declared code page, else in Windows-1250 where they hold š or ž,
// else in Windows-1252.
// NUL and other control characters but tab and line breaks are dropped.
QString decodeText(const QByteArray &bytes, const QByteArray &declared = {});

// Whether the bytes look like no text at all (an image, an archive, a program).
bool looksBinary(const QByteArray &bytes);

} // namespace exchange
