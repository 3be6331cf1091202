#include "exchange/ByteText.h"

#include <QStringDecoder>
#include <algorithm>
#include <cctype>

namespace exchange {

namespace {

bool isDroppedControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7F;
}

QString withoutControls(QString text)
{
    text.removeIf([](QChar c) { return isDroppedControl(c.unicode()); });
    return text;
}

// š, ž, Š and Ž stand at the same bytes in Windows-1250 and Windows-1252, where no western text
// uses them; the other Central European letters take the places of western ones (č of è).
bool looksCentralEuropean(const QByteArray &bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b == 0x8A || b == 0x8E || b == 0x9A || b == 0x9E;
    });
}

} // namespace

QByteArray declaredCharset(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(4096).toLower();
    qsizetype at = head.indexOf("charset=");
    if (at < 0)
        return {};
    at += 8;
    while (at < head.size() && (head[at] == '"' || head[at] == '\'' || head[at] == ' '))
        ++at;
    qsizetype end = at;
    while (end < head.size()
        && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-'
            || head[end] == '_'))
        ++end;
    return head.mid(at, end - at);
}

QString decodeText(const QByteArray &bytes, const QByteArray &declared)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return withoutControls(QString::fromUtf8(bytes.mid(3)));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16, QStringDecoder::Flag::ConvertInitialBom);
        return withoutControls(utf16.decode(bytes));
    }
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return withoutControls(std::move(text));
    }
    if (!declared.isEmpty() && !declared.startsWith("utf")) {
        QStringDecoder page(declared.constData());
        if (page.isValid())
            return withoutControls(page.decode(bytes));
    }
    QStringDecoder windows(looksCentralEuropean(bytes) ? "windows-1250" : "windows-1252");
    if (!windows.isValid())
        return withoutControls(QString::fromLatin1(bytes));
    return withoutControls(windows.decode(bytes));
}

bool looksBinary(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return false;
    const QByteArray sample = bytes.left(65536);
    qsizetype controls = 0;
    for (const char c : sample)
        if (isDroppedControl(static_cast<unsigned char>(c)))
            ++controls;
    // A text file with a stray NUL or two is still text; the NULs are dropped.
    return controls > 8 && controls * 100 > sample.size();
}

} // namespace exchange
