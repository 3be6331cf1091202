#include "display/PageFile.h"

#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace pagefile {

namespace {

// The characters Windows-1250 holds, read off its own decoding table. Asking the encoder instead
// would lose U+FEFF, which it drops without complaint.
const QHash<char32_t, char> &Windows1250Bytes()
{
    static const QHash<char32_t, char> table = [] {
        QHash<char32_t, char> bytes;
        QStringDecoder decoder("windows-1250");
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char single = static_cast<char>(byte);
            const QString decoded = decoder(QByteArrayView(&single, 1));
            decoder.resetState();
            if (decoded.size() == 1 && decoded.at(0) != QChar::ReplacementCharacter)
                bytes.insert(decoded.at(0).unicode(), single);
        }
        return bytes;
    }();
    return table;
}

bool IsLineSpace(char32_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r';
}

// Control characters have no business in a page: a NUL cuts the text short for some readers, and
// a reference to one of 0x80 to 0x9F would be shown as a Windows-1252 letter. They are written as
// the replacement character, as a browser shows a NUL.
bool IsControl(char32_t c)
{
    return (c < 0x20 && !IsLineSpace(c)) || (c >= 0x7F && c <= 0x9F);
}

[[noreturn]] void ThrowNotWritten(const QString &path, const QString &reason)
{
    throw AppError::fromProgram(
        u"Datoteke "_s + QDir::toNativeSeparators(path) + u" ni mogoče zapisati: "_s + reason);
}

} // namespace

QByteArray EncodeWindows1250(const QString &page)
{
    const QHash<char32_t, char> &bytes = Windows1250Bytes();
    QByteArray encoded;
    encoded.reserve(page.size());
    const char16_t *next = QStringView(page).utf16();
    const char16_t *const end = next + page.size();
    while (next != end) {
        // A page is nearly all ASCII: copy each run of it in one step.
        const char16_t *const run = std::find_if(
            next, end, [](char16_t c) { return c >= 0x7F || (c < 0x20 && !IsLineSpace(c)); });
        if (run != next) {
            const qsizetype at = encoded.size();
            encoded.resize(at + (run - next));
            std::transform(next, run, encoded.data() + at, [](char16_t c) { return char(c); });
            next = run;
            if (next == end)
                break;
        }
        char32_t codePoint = *next++;
        if (QChar::isHighSurrogate(codePoint) && next != end && QChar::isLowSurrogate(*next))
            codePoint = QChar::surrogateToUcs4(char16_t(codePoint), *next++);
        if (IsControl(codePoint)) {
            encoded += "&#65533;";
        } else if (const auto found = bytes.constFind(codePoint); found != bytes.cend()) {
            encoded += *found;
        } else {
            encoded += "&#";
            encoded += QByteArray::number(static_cast<uint>(codePoint));
            encoded += ';';
        }
    }
    return encoded;
}

void WritePageFile(const QString &path, const QString &page)
{
    const QByteArray bytes = EncodeWindows1250(page);
    const QFileInfo target(path);
    QTemporaryFile file(target.absoluteDir().filePath(target.fileName() + u".XXXXXX"_s));
    if (!file.open())
        ThrowNotWritten(path, file.errorString());
    if (file.write(bytes) != bytes.size())
        ThrowNotWritten(path, file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        ThrowNotWritten(path, file.errorString());
    // rename() replaces a link planted at the path instead of writing through it, as QSaveFile
    // would.
    const QByteArray from = QFile::encodeName(file.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    if (std::rename(from.constData(), to.constData()) != 0) {
        const int renameError = errno;
        ThrowNotWritten(path, qt_error_string(renameError));
    }
    file.setAutoRemove(false);
}

} // namespace pagefile
