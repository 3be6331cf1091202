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
    : m_find(
        u"SELECT "_s % KeyOf(list) % u", name FROM ["_s % TableOf(list) % u"] WHERE name = ?;"_s)
    , m_add(TableOf(list), { u"name"_s }, KeyOf(list))
{ }

qint64 ListEntries::find(const QString &name, QString *storedName)
{
    const QString trimmed = name.trimmed();
    auto known = m_known.constFind(trimmed);
    if (known == m_known.constEnd()) {
        QSqlQuery &query = m_find.run({ trimmed });
        if (!query.next()) {
            query.finish();
            return -1;
        }
        known = m_known.insert(trimmed, { query.value(0).toLongLong(), query.value(1).toString() });
        query.finish();
    }
    if (storedName)
        *storedName = known->name;
    return known->id;
}

qint64 ListEntries::idOf(const QString &name)
{
    const qint64 found = find(name);
    if (found > 0)
        return found;
    const QString trimmed = name.trimmed();
    const qint64 id = m_add.insert({ trimmed });
    m_known.insert(trimmed, { id, trimmed });
    return id;
}

} // namespace exchange
