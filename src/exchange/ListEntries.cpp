#include "exchange/ListEntries.h"

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

QString TableOf(ListEntries::List list)
{
    switch (list) {
    case ListEntries::Source:
        return u"Source"_s;
    case ListEntries::Unit:
        return u"Unit"_s;
    case ListEntries::Ingredient:
        break;
    }
    return u"Ingredient"_s;
}

QString KeyOf(ListEntries::List list)
{
    QString table = TableOf(list);
    table[0] = table.at(0).toLower();
    return table % u"ID"_s;
}

} // namespace

ListEntries::ListEntries(List list)
    : m_find(u"SELECT "_s % KeyOf(list) % u" FROM ["_s % TableOf(list) % u"] WHERE name = ?;"_s)
    , m_add(TableOf(list), { u"name"_s }, KeyOf(list))
{
}

qint64 ListEntries::find(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (const auto known = m_known.constFind(trimmed); known != m_known.constEnd())
        return known.value();
    QSqlQuery &query = m_find.run({ trimmed });
    const qint64 id = query.next() ? query.value(0).toLongLong() : -1;
    query.finish();
    if (id > 0)
        m_known.insert(trimmed, id);
    return id;
}

qint64 ListEntries::idOf(const QString &name)
{
    const qint64 found = find(name);
    if (found > 0)
        return found;
    const QString trimmed = name.trimmed();
    const qint64 id = m_add.insert({ trimmed });
    m_known.insert(trimmed, id);
    return id;
}

} // namespace exchange
