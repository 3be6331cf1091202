/*
 * Turns the bytes of a hive file into keys and values, looks values up and changes them in memory,
 * and turns the whole back into bytes. parse reads line by line, handing value lines to
 * ReadValueLine and its helpers, and format writes with the same escape table, so each can read
 * what the other made. Keys and entries sit in lists in file order, while hashes map their names
 * to list positions. Those positions stay right because entries are only appended or changed in
 * place; removing or reordering any would require rebuilding the hashes.
 */
#include "core/Hive.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

constexpr QStringView kHeader = u"REGEDIT4";
constexpr QStringView kDwordPrefix = u"dword:";
constexpr QStringView kHexType = u"hex";
constexpr QStringView kHexTypeOpen = u"hex(";

// Each character that a quoted text cannot hold as it is, with the letter of its escape.
struct Escape
{
    char16_t character;
    char16_t letter;
};

// Both directions use this table, so a new escape is needed here only. Line breaks must be escaped
// because parse splits the text into lines before it looks at quotes.
constexpr Escape kEscapes[] = {
    { u'\\', u'\\' },
    { u'"', u'"' },
    { u'\0', u'0' },
    { u'\r', u'r' },
    { u'\n', u'n' },
};

const Escape *EscapeOfCharacter(char16_t character)
{
    const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
        [&](const Escape &candidate) { return candidate.character == character; });
    return escape == std::end(kEscapes) ? nullptr : escape;
}

const Escape *EscapeOfLetter(char16_t letter)
{
    const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
        [&](const Escape &candidate) { return candidate.letter == letter; });
    return escape == std::end(kEscapes) ? nullptr : escape;
}

// Runs of plain characters are copied whole: a large file is mostly plain text.
void AppendQuoted(QString &out, QStringView text)
{
    // For a"b the loop copies the run a, adds \" and sets done to 2; the copy after the loop adds
    // the last run, b.
    out += u'"';
    qsizetype done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Escape *escape = EscapeOfCharacter(text[i].unicode());
        if (!escape)
            continue;
        out += text.sliced(done, i - done);
        out += u'\\';
        out += QChar(escape->letter);
        done = i + 1;
    }
    out += text.sliced(done);
    out += u'"';
}

// Reads a quoted text that starts at pos; leaves pos after its closing quote.
std::optional<QString> ReadQuoted(QStringView line, qsizetype &pos)
{
    if (pos >= line.size() || line[pos] != u'"')
        return std::nullopt;
    QString text;
    // done marks the start of the plain run not yet copied; it begins just after the opening quote
    // and moves past each escape.
    qsizetype done = ++pos;
    for (; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c != u'"' && c != u'\\')
            continue;
        text += line.sliced(done, pos - done);
        if (c == u'"') {
            ++pos;
            return text;
        }
        // A backslash at the very end has no letter to go with it, so the text is unclosed.
        if (++pos == line.size())
            return std::nullopt;
        const Escape *escape = EscapeOfLetter(line[pos].unicode());
        // An unknown escape such as \t is refused rather than guessed at, because a rewrite could
        // not give it back as written.
        if (!escape)
            return std::nullopt;
        text += QChar(escape->character);
        done = pos + 1;
    }
    return std::nullopt;
}

std::optional<qint32> ReadDword(QStringView digits)
{
    // Eight hex digits fill 32 bits; a ninth could not be held.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    bool ok = false;
    const uint number = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Keeps the bit pattern: ffffffff becomes -1, and format casts back to unsigned to write
    // ffffffff again.
    return static_cast<qint32>(number);
}

bool IsHexDigits(QStringView digits)
{
    return std::all_of(digits.begin(), digits.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    });
}

// A value line of a type the program does not use: hex: or hex(<type>): and its bytes.
std::optional<QStringView> OtherTypeBytes(QStringView data)
{
    // For hex(2):61,00 the type is hex(2), the number inside is 2 and the returned bytes are
    // 61,00. Plain hex skips the check of the number. The result is a view into the line, not a
    // copy.
    const qsizetype colon = data.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const QStringView type = data.first(colon);
    if (type.compare(kHexType, Qt::CaseInsensitive) != 0) {
        if (!type.startsWith(kHexTypeOpen, Qt::CaseInsensitive) || !type.endsWith(u')'))
            return std::nullopt;
        const QStringView number = type.sliced(kHexTypeOpen.size()).chopped(1);
        if (number.isEmpty() || number.size() > 8 || !IsHexDigits(number))
            return std::nullopt;
    }
    return data.sliced(colon + 1);
}

// Two hex digits between commas, as many as there are; none is an empty value.
bool IsByteList(QStringView bytes)
{
    bytes = bytes.trimmed();
    if (bytes.isEmpty())
        return true;
    // An empty part fails the size test, so "01,,02" and a trailing comma are both refused.
    for (QStringView byte : bytes.split(u',')) {
        byte = byte.trimmed();
        if (byte.size() != 2 || !IsHexDigits(byte))
            return false;
    }
    return true;
}

// otherBytes points into the text being parsed, so a ValueLine must not outlive that text.
struct ValueLine
{
    QString name;
    // Empty for a value of another type, whose bytes follow.
    std::optional<HiveData> data;
    QStringView otherBytes;
};

// Splits "name"=data and picks the form by how the data begins: dword:, a quote, or else one of
// the hex types. nullopt makes parse refuse the whole file, since a line that was skipped would be
// lost at the next rewrite.
std::optional<ValueLine> ReadValueLine(QStringView line)
{
    qsizetype pos = 0;
    std::optional<QString> name = ReadQuoted(line, pos);
    if (!name || pos >= line.size() || line[pos] != u'=')
        return std::nullopt;
    ++pos;
    const QStringView data = line.sliced(pos);
    if (data.startsWith(kDwordPrefix, Qt::CaseInsensitive)) {
        const std::optional<qint32> number = ReadDword(data.sliced(kDwordPrefix.size()));
        if (!number)
            return std::nullopt;
        return ValueLine { std::move(*name), HiveData(*number), {} };
    }
    if (data.startsWith(u'"')) {
        std::optional<QString> text = ReadQuoted(line, pos);
        // pos indexes the whole line, so anything left after the closing quote shows here and is
        // refused.
        if (!text || pos != line.size())
            return std::nullopt;
        return ValueLine { std::move(*name), HiveData(std::move(*text)), {} };
    }
    const std::optional<QStringView> bytes = OtherTypeBytes(data);
    if (!bytes)
        return std::nullopt;
    return ValueLine { std::move(*name), std::nullopt, *bytes };
}

QStringView WithoutCarriageReturn(QStringView line)
{
    return line.endsWith(u'\r') ? line.chopped(1) : line;
}

} // namespace

// Must agree with HiveName's comparison: names that are equal without regard to case need equal
// hashes, or lookups would miss them. "A" and "a" both go in as the code point of "a".
size_t qHash(const HiveName &name, size_t seed) noexcept
{
    // FNV-1a over the case-folded code points, the folding that QString::compare uses.
    size_t hash = seed ^ 0xcbf29ce484222325U;
    const QStringView text = name.text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t point = text[i].unicode();
        // A surrogate pair is joined first, because case folding works on the whole code point; a
        // lone surrogate goes in as it is.
        if (QChar::isHighSurrogate(point) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        hash = (hash ^ QChar::toCaseFolded(point)) * 0x100000001b3U;
    }
    return hash;
}

// The pointer leads into this hive's own lists, so use it before the hive is changed or destroyed.
const HiveValue *Hive::find(const QString &keyPath, const QString &valueName) const
{
    const auto key = m_byPath.constFind(HiveName { keyPath });
    if (key == m_byPath.cend())
        return nullptr;
    const Key &found = m_keys.at(*key);
    const auto entry = found.byName.constFind(HiveName { valueName });
    // A kept value has a name in the hash but no data the program can read, so it counts as
    // missing.
    if (entry == found.byName.cend() || found.entries.at(*entry).kept())
        return nullptr;
    return &found.entries.at(*entry).value;
}

// The reference points into m_keys and may dangle once another key is added, as the list can move
// its elements.
Hive::Key &Hive::keyFor(const QString &path)
{
    const HiveName name { path };
    if (const auto existing = m_byPath.constFind(name); existing != m_byPath.cend())
        return m_keys[*existing];
    // The size before the append is the position that the new key is about to get.
    m_byPath.insert(name, m_keys.size());
    Key &key = m_keys.emplaceBack();
    key.path = path;
    return key;
}

Hive::Entry *Hive::entryFor(Key &key, const QString &name)
{
    const auto existing = key.byName.constFind(HiveName { name });
    return existing == key.byName.cend() ? nullptr : &key.entries[*existing];
}

// A later value of the same name takes the place of the earlier one, as a registry import does.
void Hive::append(Key &key, Entry entry)
{
    // The earlier entry keeps its place and the spelling of its name. Taking keptLines over as
    // well lets a readable value replace a kept one, and the other way round.
    const HiveName name { entry.value.name };
    if (const auto existing = key.byName.constFind(name); existing != key.byName.cend()) {
        Entry &same = key.entries[*existing];
        same.value.data = std::move(entry.value.data);
        same.keptLines = std::move(entry.keptLines);
        return;
    }
    key.byName.insert(name, key.entries.size());
    key.entries.append(std::move(entry));
}

bool Hive::set(const QString &keyPath, const QString &valueName, const HiveData &data)
{
    Key &key = keyFor(keyPath);
    if (Entry *same = entryFor(key, valueName)) {
        // The kept() test matters because a kept value holds an empty text as placeholder; without
        // it, storing empty text there would look like no change.
        if (!same->kept() && same->value.data == data)
            return false;
        same->value.data = data;
        // With no kept lines left, format writes the new data instead of the old lines.
        same->keptLines.clear();
        return true;
    }
    append(key, Entry { HiveValue { valueName, data }, {} });
    return true;
}

// Empty or blank input gives an empty hive; otherwise the first line that is not blank must be the
// header. Blank lines are dropped and CR LF becomes LF on a rewrite, as format sets its own line
// ends.
std::optional<Hive> Hive::parse(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder(bytes);
    // Text that is not UTF-8 would come back changed after a rewrite.
    if (decoder.hasError())
        return std::nullopt;

    Hive hive;
    bool headerSeen = false;
    Key *key = nullptr;
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView raw = WithoutCarriageReturn(lines.at(i));
        const QStringView line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (!headerSeen) {
            if (line != kHeader)
                return std::nullopt;
            headerSeen = true;
        } else if (line.startsWith(u';')) {
            // A comment becomes an entry without a place in byName: it keeps its position among
            // the values, yet no lookup can reach it, not even one for an empty name.
            if (key)
                key->entries.append(Entry { {}, { raw.toString() } });
            else
                hive.m_leadingLines.append(raw.toString());
        } else if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A section that appears twice goes on filling the first one, so its values are merged
            // there. The pointer is set anew for each section, so growth of the key list does not
            // leave it stale.
            key = &hive.keyFor(line.sliced(1, line.size() - 2).toString());
        } else {
            std::optional<ValueLine> value = ReadValueLine(line);
            if (!value || !key)
                return std::nullopt;
            Entry entry { HiveValue { std::move(value->name), QString() }, {} };
            if (value->data) {
                entry.value.data = std::move(*value->data);
            } else {
                // Bytes go on over the next lines while a line ends with a backslash.
                QString byteList = value->otherBytes.toString();
                entry.keptLines.append(raw.toString());
                while (byteList.endsWith(u'\\') && i + 1 < lines.size()) {
                    byteList.chop(1);
                    const QStringView next = WithoutCarriageReturn(lines.at(++i));
                    byteList += next.trimmed();
                    entry.keptLines.append(next.toString());
                }
                if (!IsByteList(byteList))
                    return std::nullopt;
            }
            append(*key, std::move(entry));
        }
    }
    return hive;
}

// Writes keys and entries in list order, with a blank line before each key. Kept lines go out as
// they were read.
QByteArray Hive::format() const
{
    QString text = kHeader.toString() + u'\n';
    for (const QString &line : m_leadingLines)
        text += line + u'\n';
    for (const Key &key : m_keys) {
        text += QStringLiteral("\n[") + key.path + QStringLiteral("]\n");
        for (const Entry &entry : key.entries) {
            if (entry.kept()) {
                for (const QString &line : entry.keptLines)
                    text += line + u'\n';
                continue;
            }
            AppendQuoted(text, entry.value.name);
            text += u'=';
            if (const QString *string = std::get_if<QString>(&entry.value.data))
                AppendQuoted(text, *string);
            else
                text += QStringLiteral("dword:%1")
                            .arg(static_cast<quint32>(std::get<qint32>(entry.value.data)), 8, 16,
                                QChar(u'0'));
            text += u'\n';
        }
    }
    return text.toUtf8();
}
