#include "safety/Retention.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace retention {

namespace {

constexpr int kDays = 7;
constexpr int kWeeks = 5;
constexpr int kMonths = 12;
constexpr int kBeforeWorkDays = 7;
constexpr int kBeforeWorkNewest = 3;

// Keeps the newest copy of each of the first `count` periods that hold a copy; copies come
// newest first.
void keepNewestPer(const QList<const Made *> &copies, int count,
    const std::function<qint64(const QDate &)> &period, QSet<QString> &kept)
{
    QSet<qint64> periods;
    for (const Made *copy : copies) {
        const qint64 key = period(copy->made.date());
        if (periods.contains(key))
            continue;
        if (periods.size() == count)
            break;
        periods.insert(key);
        kept.insert(copy->path);
    }
}

} // namespace

QStringList Expired(const QList<Made> &copies, const QDateTime &now)
{
    QList<const Made *> daily;
    QList<const Made *> beforeWork;
    for (const Made &copy : copies)
        (copy.kind == Kind::Daily ? daily : beforeWork).append(&copy);
    const auto newestFirst = [](const Made *a, const Made *b) { return a->made > b->made; };
    std::sort(daily.begin(), daily.end(), newestFirst);
    std::sort(beforeWork.begin(), beforeWork.end(), newestFirst);

    QSet<QString> kept;
    keepNewestPer(
        daily, kDays, [](const QDate &day) { return day.toJulianDay(); }, kept);
    keepNewestPer(
        daily, kWeeks,
        [](const QDate &day) {
            int year = 0;
            const int week = day.weekNumber(&year);
            return qint64(year) * 100 + week;
        },
        kept);
    keepNewestPer(
        daily, kMonths, [](const QDate &day) { return qint64(day.year()) * 100 + day.month(); },
        kept);
    for (qsizetype i = 0; i < beforeWork.size(); ++i) {
        if (i < kBeforeWorkNewest || beforeWork.at(i)->made >= now.addDays(-kBeforeWorkDays))
            kept.insert(beforeWork.at(i)->path);
    }

    QStringList expired;
    for (const Made &copy : copies) {
        if (!kept.contains(copy.path))
            expired << copy.path;
    }
    return expired;
}

} // namespace retention
