#pragma once

#include <QString>

namespace exchange {

// The subgroup that imported recipes go into: one of the cookbook's, or one named here that is
// made, with its group when that is named too, by the import that first needs it.
struct ImportTarget
{
    qint64 typeID = -1; // an existing subgroup; -1: the names below
    qint64 groupID = -1; // an existing group for a new subgroup; -1: groupName
    QString groupName {};
    QString typeName {};
};

// The group and subgroup that an import makes when it is told of no other.
QString ImportedGroupName();
QString ImportedTypeName();

// The subgroup's key: the existing one, or the one of that name in the group, found by the
// name column's own rule, made when missing in the caller's transaction.
qint64 SubgroupOf(const ImportTarget &target);

} // namespace exchange
