#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// Which of the program's own copies of a cookbook to keep.
namespace retention {

enum class Kind {
    Daily, // made at the first start of a day
    BeforeWork, // made before work that changes many rows at once
};

struct Made
{
    QString path;
    Kind kind;
    QDateTime made;
};

// The copies to remove, given all automatic copies of one cookbook. Daily copies: the newest of
// each of the last 7 days that have one, of each of the last 5 weeks and of each of the last 12
// months. Copies before work: those of the last 7 days, and the 3 newest whatever their age.
// Copies the user made by hand never come here.
QStringList Expired(const QList<Made> &copies, const QDateTime &now);

} // namespace retention
