#pragma once

#include "exchange/PreparedStatement.h"

#include <QHash>
#include <QString>

namespace exchange {

// The entries of the source, unit and ingredient lists, found by name as the record dialog
// finds a name that exists already (the name column's own rule for case and letters), and made
// when missing. Made entries belong to the caller's transaction, which the object must not
// outlive: it remembers the keys it found and made.
class ListEntries
{
public:
    enum List { Source, Unit, Ingredient };

    explicit ListEntries(List list);

    // The key of the entry with this name (trimmed, not empty), made when there is none.
    qint64 idOf(const QString &name);
    // The key of the entry with this name, or -1 when there is none; makes nothing. storedName,
    // when given, receives the entry's name as the list holds it.
    qint64 find(const QString &name, QString *storedName = nullptr);

private:
    PreparedStatement m_find;
    PreparedStatement m_add;
    struct Known
    {
        qint64 id;
        QString name;
    };
    QHash<QString, Known> m_known; // by the exact name asked for
};

} // namespace exchange
