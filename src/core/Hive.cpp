#include "core/Hive.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

constexpr QStringView kHeader = u"REGEDIT4";
constexpr QStringView kDwordPrefix = u"dword:";

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Each character that a quoted text cannot hold as it is, with the letter of its escape.
struct Escape
{
    char16_t character;
    char16_t letter;
};

constexpr Escape kEscapes[] = {
    { u'\\', u'\\' },
    { u'"', u'"' },
    { u'\0', u'0' },
    { u'\r', u'r' },
    { u'\n', u'n' },
};

QString Quoted(const QString &text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
            [&](const Escape &candidate) { return candidate.character == c.unicode(); });
        if (escape != std::end(kEscapes))
            quoted += u'\\' + QChar(escape->letter);
        else
            quoted += c;
    }
    return quoted + u'"';
}

// Reads a quoted text that starts at pos; leaves pos after its closing quote.
std::optional<QString> ReadQuoted(QStringView line, qsizetype &pos)
{
    if (pos >= line.size() || line[pos] != u'"')
        return std::nullopt;
    QString text;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return text;
        }
        if (c != u'\\') {
            text += c;
            continue;
        }
        if (++pos == line.size())
            return std::nullopt;
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
            [&](const Escape &candidate) { return candidate.letter == line[pos].unicode(); });
        if (escape == std::end(kEscapes))
            return std::nullopt;
        text += QChar(escape->character);
    }
    return std::nullopt;
}

std::optional<qint32> ReadDword(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    bool ok = false;
    const uint number = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return static_cast<qint32>(number);
}

std::optional<HiveValue> ReadValueLine(QStringView line)
{
    qsizetype pos = 0;
    std::optional<QString> name = ReadQuoted(line, pos);
    if (!name || pos >= line.size() || line[pos] != u'=')
        return std::nullopt;
    ++pos;
    const QStringView data = line.mid(pos);
    if (data.startsWith(kDwordPrefix, Qt::CaseInsensitive)) {
        const std::optional<qint32> number = ReadDword(data.mid(kDwordPrefix.size()));
        if (!number)
            return std::nullopt;
        return HiveValue { *name, *number };
    }
    std::optional<QString> text = ReadQuoted(line, pos);
    if (!text || pos != line.size())
        return std::nullopt;
    return HiveValue { *name, *text };
}

} // namespace

const HiveValue *Hive::find(const QString &keyPath, const QString &valueName) const
{
    for (const HiveKey &key : m_keys) {
        if (!SameName(key.path, keyPath))
            continue;
        for (const HiveValue &value : key.values) {
            if (SameName(value.name, valueName))
                return &value;
        }
    }
    return nullptr;
}

bool Hive::set(const QString &keyPath, const QString &valueName, const HiveData &data)
{
    auto key = std::find_if(m_keys.begin(), m_keys.end(),
        [&](const HiveKey &candidate) { return SameName(candidate.path, keyPath); });
    if (key == m_keys.end())
        key = m_keys.insert(m_keys.end(), HiveKey { keyPath, {} });
    for (HiveValue &value : key->values) {
        if (!SameName(value.name, valueName))
            continue;
        if (value.data == data)
            return false;
        value.data = data;
        return true;
    }
    key->values.append(HiveValue { valueName, data });
    return true;
}

std::optional<Hive> Hive::parse(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder(bytes);
    // Text that is not UTF-8 would come back changed after a rewrite.
    if (decoder.hasError())
        return std::nullopt;

    Hive hive;
    bool headerSeen = false;
    HiveKey *key = nullptr;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (!headerSeen) {
            if (line != kHeader)
                return std::nullopt;
            headerSeen = true;
        } else if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString path = line.mid(1, line.size() - 2).toString();
            auto existing = std::find_if(hive.m_keys.begin(), hive.m_keys.end(),
                [&](const HiveKey &candidate) { return SameName(candidate.path, path); });
            key = existing != hive.m_keys.end() ? &*existing : &hive.m_keys.emplaceBack(path);
        } else {
            std::optional<HiveValue> value = ReadValueLine(line);
            if (!value || !key)
                return std::nullopt;
            auto same = std::find_if(key->values.begin(), key->values.end(),
                [&](const HiveValue &candidate) { return SameName(candidate.name, value->name); });
            if (same != key->values.end())
                same->data = value->data;
            else
                key->values.append(*value);
        }
    }
    return hive;
}

QByteArray Hive::format() const
{
    QString text = kHeader.toString() + u'\n';
    for (const HiveKey &key : m_keys) {
        text += QStringLiteral("\n[") + key.path + QStringLiteral("]\n");
        for (const HiveValue &value : key.values) {
            text += Quoted(value.name) + u'=';
            if (const QString *string = std::get_if<QString>(&value.data))
                text += Quoted(*string);
            else
                text += QStringLiteral("dword:%1")
                            .arg(static_cast<quint32>(std::get<qint32>(value.data)), 8, 16,
                                QChar(u'0'));
            text += u'\n';
        }
    }
    return text.toUtf8();
}
