#include "safety/Retention.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using retention::Kind;
using retention::Made;

class tst_retention : public QObject
{
    Q_OBJECT
private slots:
    void aYearOfDailyCopies();
    void newestOfADayIsKept();
    void copiesBeforeWork_data();
    void copiesBeforeWork();
    void daysWithoutStartsDoNotShortenTheHistory();
};

namespace {

const QDateTime kFirstDay(QDate(2026, 1, 1), QTime(8, 0));

QString NameOf(const QDateTime &when, Kind kind = Kind::Daily)
{
    return (kind == Kind::Daily ? u"d-"_s : u"w-"_s) + when.toString(u"yyyy-MM-dd-HHmmss"_s);
}

// Removes what retention lets go, as every start of the program does after its copy.
void Prune(QList<Made> &copies, const QDateTime &now)
{
    const QStringList expired = retention::Expired(copies, now);
    const QSet<QString> gone(expired.begin(), expired.end());
    copies.removeIf([&](const Made &copy) { return gone.contains(copy.path); });
}

} // namespace

// A start every day for a year, each making its daily copy and pruning: the last 7 days, one
// copy in each of the last 5 weeks and one in each of the last 12 months remain, and nothing
// else piles up.
void tst_retention::aYearOfDailyCopies()
{
    QList<Made> copies;
    QDateTime now = kFirstDay;
    for (int day = 0; day < 366; ++day, now = now.addDays(1)) {
        copies.append({ NameOf(now), Kind::Daily, now });
        Prune(copies, now);
        QVERIFY2(copies.size() <= 7 + 5 + 12, qPrintable(QString::number(copies.size())));
    }
    const QDateTime last = now.addDays(-1);
    QSet<QDate> days;
    QSet<int> weeks;
    QSet<int> months;
    for (const Made &copy : copies) {
        days.insert(copy.made.date());
        weeks.insert(int(copy.made.date().daysTo(last.date()) / 7));
        months.insert(copy.made.date().year() * 12 + copy.made.date().month());
    }
    for (int back = 0; back < 7; ++back)
        QVERIFY2(days.contains(last.date().addDays(-back)), qPrintable(QString::number(back)));
    for (int week = 0; week < 5; ++week)
        QVERIFY2(weeks.contains(week), qPrintable(QString::number(week)));
    for (int back = 0; back < 12; ++back) {
        const QDate month = last.date().addMonths(-back);
        QVERIFY2(months.contains(month.year() * 12 + month.month()),
            qPrintable(month.toString(u"yyyy-MM"_s)));
    }
    // The oldest copy kept is from the month a year back, no older.
    QDate oldest = last.date();
    for (const Made &copy : copies)
        oldest = std::min(oldest, copy.made.date());
    QVERIFY(
        oldest >= QDate(last.date().addMonths(-11).year(), last.date().addMonths(-11).month(), 1));
}

void tst_retention::newestOfADayIsKept()
{
    const QDateTime morning(QDate(2026, 5, 4), QTime(7, 0));
    const QList<Made> copies { { u"early"_s, Kind::Daily, morning },
        { u"late"_s, Kind::Daily, morning.addSecs(3600) } };
    QCOMPARE(retention::Expired(copies, morning.addSecs(7200)), QStringList { u"early"_s });
}

void tst_retention::copiesBeforeWork_data()
{
    QTest::addColumn<QList<int>>("ageInDays"); // of each copy before work, in order made
    QTest::addColumn<QList<int>>("kept"); // their positions

    QTest::newRow("all of the last week")
        << QList<int> { 6, 5, 5, 4, 1, 0 } << QList<int> { 0, 1, 2, 3, 4, 5 };
    QTest::newRow("old ones go, the 3 newest stay")
        << QList<int> { 90, 60, 40, 30, 20 } << QList<int> { 2, 3, 4 };
    QTest::newRow("old and new") << QList<int> { 40, 30, 20, 2 } << QList<int> { 1, 2, 3 };
}

void tst_retention::copiesBeforeWork()
{
    QFETCH(QList<int>, ageInDays);
    QFETCH(QList<int>, kept);
    const QDateTime now(QDate(2026, 8, 1), QTime(12, 0));
    QList<Made> copies;
    for (qsizetype i = 0; i < ageInDays.size(); ++i) {
        const QDateTime made = now.addDays(-ageInDays.at(i)).addSecs(-60 * (10 - i));
        copies.append({ QString::number(i), Kind::BeforeWork, made });
    }
    // Daily copies never push out a copy made before work.
    copies.append({ u"daily"_s, Kind::Daily, now });
    const QStringList expired = retention::Expired(copies, now);
    for (qsizetype i = 0; i < ageInDays.size(); ++i)
        QCOMPARE(!expired.contains(QString::number(i)), kept.contains(int(i)));
    QVERIFY(!expired.contains(u"daily"_s));
}

// A cook who starts the program only on some days still keeps 7 days that have copies.
void tst_retention::daysWithoutStartsDoNotShortenTheHistory()
{
    QList<Made> copies;
    QDateTime now = kFirstDay;
    QStringList made;
    for (int start = 0; start < 30; ++start, now = now.addDays(10)) {
        made << NameOf(now);
        copies.append({ made.last(), Kind::Daily, now });
        Prune(copies, now);
    }
    QStringList left;
    for (const Made &copy : copies)
        left << copy.path;
    for (const QString &recent : made.mid(made.size() - 7))
        QVERIFY2(left.contains(recent), qPrintable(recent));
}

QTEST_GUILESS_MAIN(tst_retention)
#include "tst_retention.moc"
