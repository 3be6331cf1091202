#include "exchange/ImportTarget.h"

#include "core/Errors.h"
#include "data/modDatabase.h"

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

qint64 FindOrAdd(
    const QString &table, const QString &keyColumn, const QString &name, qint64 groupID = -1)
{
    const bool inGroup = groupID > 0;
    Recordset rs = modDatabase::GetRecordset(u"SELECT * FROM ["_s % table % u"] WHERE name = ?"_s
            % (inGroup ? u" AND groupID = ?;"_s : u";"_s),
        inGroup ? QVariantList { name, groupID } : QVariantList { name });
    if (rs.isEOF()) {
        rs.addNew();
        rs.setField(u"name"_s, name);
        if (inGroup)
            rs.setField(u"groupID"_s, groupID);
        rs.update();
    }
    return rs.field(keyColumn).toLongLong();
}

} // namespace

QString ImportedGroupName()
{
    return u"Uvoženi recepti"_s;
}

QString ImportedTypeName()
{
    return u"Uvoženo"_s;
}

qint64 SubgroupOf(const ImportTarget &target)
{
    return passOn("ImportTarget:SubgroupOf", [&] {
        if (target.typeID > 0)
            return target.typeID;
        const qint64 groupID = target.groupID > 0
            ? target.groupID
            : FindOrAdd(u"Group"_s, u"groupID"_s, target.groupName);
        return FindOrAdd(u"Type"_s, u"typeID"_s, target.typeName, groupID);
    });
}

} // namespace exchange
