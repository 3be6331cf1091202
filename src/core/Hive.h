#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

// One root of the registry store as it lies in its REGEDIT4-style file: keys in the order of the
// file, each with its values in order. Text values (REG_SZ) may hold NUL characters; numbers
// are REG_DWORD.
using HiveData = std::variant<QString, qint32>;

struct HiveValue
{
    QString name;
    HiveData data;
};

struct HiveKey
{
    QString path;
    QList<HiveValue> values;
};

class Hive
{
public:
    // Key paths and value names match without regard to letter case. nullptr when missing.
    const HiveValue *find(const QString &keyPath, const QString &valueName) const;

    // Creates the key or the value when missing; an existing key or value keeps its spelling.
    // False when the value already held exactly this data.
    bool set(const QString &keyPath, const QString &valueName, const HiveData &data);

    // nullopt when the bytes are not a hive file that this store can read back whole.
    static std::optional<Hive> parse(const QByteArray &bytes);
    QByteArray format() const;

private:
    QList<HiveKey> m_keys;
};
