#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

// One root of the registry store as it lies in its REGEDIT4-style file: keys in the order of the
// file, each with its values in order. Text values (REG_SZ) may hold NUL characters; numbers
// are REG_DWORD. Comments and values of the types the program does not use (hex:, hex(2):, ...)
// are kept as they were written, so that a rewrite loses none of them.
using HiveData = std::variant<QString, qint32>;

struct HiveValue
{
    QString name;
    HiveData data;
};

// A key path or value name as the store matches it: without regard to letter case. Hashed as it
// stands, without a folded copy, since a large file holds many of them.
struct HiveName
{
    QString text;
    bool operator==(const HiveName &other) const
    {
        return text.compare(other.text, Qt::CaseInsensitive) == 0;
    }
};
size_t qHash(const HiveName &name, size_t seed = 0) noexcept;

class Hive
{
public:
    // Key paths and value names match without regard to letter case. nullptr when missing or
    // of a type the program does not use.
    const HiveValue *find(const QString &keyPath, const QString &valueName) const;

    // Creates the key or the value when missing; an existing key or value keeps its spelling, a
    // value of another type takes the new one. False when the value already held exactly this
    // data.
    bool set(const QString &keyPath, const QString &valueName, const HiveData &data);

    // nullopt when the bytes are not a hive file that this store can read back whole.
    static std::optional<Hive> parse(const QByteArray &bytes);
    QByteArray format() const;

private:
    struct Entry
    {
        HiveValue value;
        // The lines as written, for a comment or a value of another type; empty for a value
        // the program reads.
        QStringList keptLines;
        bool kept() const { return !keptLines.isEmpty(); }
    };

    struct Key
    {
        QString path;
        QList<Entry> entries;
        QHash<HiveName, qsizetype> byName;
    };

    Key &keyFor(const QString &path);
    static Entry *entryFor(Key &key, const QString &name);
    static void append(Key &key, Entry entry);

    QStringList m_leadingLines;
    QList<Key> m_keys;
    QHash<HiveName, qsizetype> m_byPath;
};
