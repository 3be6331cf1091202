#include "exchange/PlainText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <libxml/HTMLparser.h>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

// The character of a reference's name or number (without "&" and ";"), or 0.
char32_t referencedCharacter(QStringView name)
{
    if (name.isEmpty())
        return 0;
    if (name.front() == u'#') {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return 0;
        return code;
    }
    const QByteArray latin = name.toLatin1();
    const htmlEntityDesc *entity
        = htmlEntityLookup(reinterpret_cast<const xmlChar *>(latin.constData()));
    if (entity != nullptr)
        return entity->value;
    return 0;
}

bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x200B) || c == QChar(0xFEFF);
}

QString foldBlanks(QStringView decoded)
{
    QString out;
    out.reserve(decoded.size());
    bool blank = false;
    for (const QChar c : decoded) {
        if (isBlank(c)) {
            blank = true;
            continue;
        }
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            continue;
        if (blank && !out.isEmpty())
            out += u' ';
        blank = false;
        out += c;
    }
    return out;
}

enum class Formatting { None, LineBreak, Blank, Style };

Formatting formattingOf(QStringView name)
{
    static const QStringList kLineBreaks { u"br"_s, u"p"_s, u"div"_s, u"li"_s, u"ul"_s, u"ol"_s,
        u"h1"_s, u"h2"_s, u"h3"_s, u"h4"_s, u"h5"_s, u"h6"_s, u"tr"_s, u"table"_s, u"section"_s,
        u"blockquote"_s, u"hr"_s, u"dd"_s, u"dt"_s };
    static const QStringList kStyles { u"a"_s, u"abbr"_s, u"b"_s, u"em"_s, u"font"_s, u"i"_s,
        u"mark"_s, u"small"_s, u"span"_s, u"strong"_s, u"sub"_s, u"sup"_s, u"u"_s };
    if (kLineBreaks.contains(name, Qt::CaseInsensitive))
        return Formatting::LineBreak;
    if (name.compare(u"td"_s, Qt::CaseInsensitive) == 0
        || name.compare(u"th"_s, Qt::CaseInsensitive) == 0)
        return Formatting::Blank;
    if (kStyles.contains(name, Qt::CaseInsensitive))
        return Formatting::Style;
    return Formatting::None;
}

// The end of the tag that starts at "<", past its ">", with its name; -1 where none starts there.
qsizetype tagEnd(QStringView text, qsizetype at, QStringView *name)
{
    qsizetype i = at + 1;
    if (i < text.size() && text[i] == u'/')
        ++i;
    const qsizetype nameStart = i;
    while (i < text.size() && text[i].isLetterOrNumber() && text[i].unicode() < 0x80)
        ++i;
    if (i == nameStart || !text[nameStart].isLetter() || i >= text.size()
        || !(text[i] == u'>' || text[i] == u'/' || text[i].isSpace()))
        return -1;
    *name = text.mid(nameStart, i - nameStart);
    QChar quote;
    for (; i < text.size(); ++i) {
        if (!quote.isNull()) {
            if (text[i] == quote)
                quote = QChar();
        } else if (text[i] == u'"' || text[i] == u'\'') {
            quote = text[i];
        } else if (text[i] == u'>') {
            return i + 1;
        } else if (text[i] == u'<') {
            return -1;
        }
    }
    return -1;
}

} // namespace

QString formattingAsText(const QString &text)
{
    if (!text.contains(u'<') && !text.contains(u"&lt;"_s, Qt::CaseInsensitive))
        return text;
    const QString decoded = decodeEntities(text);
    QString out;
    out.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size();) {
        QStringView name;
        const qsizetype end = decoded[i] == u'<' ? tagEnd(decoded, i, &name) : -1;
        const Formatting formatting = end < 0 ? Formatting::None : formattingOf(name);
        if (formatting == Formatting::None) {
            out += decoded[i++];
            continue;
        }
        if (formatting == Formatting::LineBreak)
            out += u'\n';
        else if (formatting == Formatting::Blank)
            out += u' ';
        i = end;
    }
    return out;
}

QString decodeEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'&') {
            const qsizetype semicolon = text.indexOf(u';', i + 1);
            if (semicolon > i + 1 && semicolon - i <= 12) {
                const char32_t decoded
                    = referencedCharacter(QStringView(text).mid(i + 1, semicolon - i - 1));
                if (decoded != 0) {
                    out += QString::fromUcs4(&decoded, 1);
                    i = semicolon + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    // A page that escaped its JSON twice leaves "&amp;#39;"; one more pass gives the character.
    if (out.contains(u'&') && out != text && out.size() < text.size())
        return decodeEntities(out);
    return out;
}

QString repairDoubleEncoding(const QString &text)
{
    // UTF-8 read as Windows-1252 and written out again: "Â½" for "½", "Ã¨" for "è".
    if (!text.contains(u'Â') && !text.contains(u'Ã'))
        return text;
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return text;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString repaired = decoder.decode(bytes);
    return decoder.hasError() ? text : repaired;
}

QString cleanLine(const QString &text)
{
    return foldBlanks(repairDoubleEncoding(decodeEntities(text)));
}

QStringList cleanLines(const QString &text)
{
    QStringList lines;
    const QString decoded = decodeEntities(text);
    for (const QStringView line : QStringView(decoded).split(u'\n')) {
        QString cleaned = foldBlanks(repairDoubleEncoding(line.toString()));
        if (!cleaned.isEmpty())
            lines.append(cleaned);
    }
    return lines;
}

} // namespace exchange
