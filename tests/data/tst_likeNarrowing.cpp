// Narrowing an ordered list in memory against the file database's own LIKE and ORDER BY.

#include "DataFixture.h"
#include "data/LikeNarrowing.h"
#include "data/modDatabase.h"
#include "support/TestFolders.h"

#include <QTest>
#include <random>

using namespace modDatabase;
using namespace Qt::StringLiterals;

class tst_LikeNarrowing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void agreesWithTheQuery_data();
    void agreesWithTheQuery();
    void positionsPointIntoTheTexts();

private:
    std::unique_ptr<TestFolders> m_folders;
    LikeNarrowing m_names;
};

namespace {

// Names of a cookbook's lists, with Slovenian letters in both cases, blanks, apostrophes and the
// wildcard signs among them, and names that differ only in case.
QStringList GeneratedNames()
{
    static const QStringList syllables = { u"ko"_s, u"Ko"_s, u"ru"_s, u"za"_s, u"če"_s, u"Če"_s,
        u"ša"_s, u"ŠA"_s, u"žaj"_s, u"Žaj"_s, u"ce"_s, u"sa"_s, u"zo"_s, u" "_s, u"'"_s, u"%"_s,
        u"_"_s, u"lj"_s, u"100"_s, u"ž"_s, u"Š"_s };
    std::mt19937 random(7);
    QStringList names;
    for (int i = 0; i < 2000; ++i) {
        QString name;
        for (auto parts = random() % 6 + 1; parts > 0; --parts)
            name += syllables.at(random() % syllables.size());
        names.append(name);
    }
    names.append({ u"Moka"_s, u"moka"_s, u"MOKA"_s, u"Moka za peko"_s, u"Moka za peko"_s });
    return names;
}

} // namespace

void tst_LikeNarrowing::initTestCase()
{
    m_folders = std::make_unique<TestFolders>();
    UseFileDatabase(m_folders->makeDatabase());
    QVERIFY2(IsConnectionOpen(), qPrintable(LastConnectionError()));
    {
        Transaction transaction;
        for (const QString &name : GeneratedNames())
            Run(u"INSERT INTO [Ingredient] (name) VALUES (?)"_s, { name });
        transaction.commit();
    }
    m_names = LikeNarrowing(Column(u"SELECT name FROM [Ingredient] ORDER BY name"_s));
}

void tst_LikeNarrowing::cleanupTestCase()
{
    CloseConnection();
    m_folders.reset();
}

void tst_LikeNarrowing::agreesWithTheQuery_data()
{
    QTest::addColumn<QString>("pattern");
    for (const QString &filter :
        { u"k"_s, u"ko"_s, u"KO"_s, u"č"_s, u"Č"_s, u"če"_s, u"ČE"_s, u"š"_s, u"Š"_s, u"ž"_s,
            u"Ž"_s, u"žaj ko"_s, u"c"_s, u"s"_s, u"z"_s, u"%"_s, u"_"_s, u"k%ž"_s, u"k_r"_s, u"'"_s,
            u"ko'"_s, u" "_s, u"  "_s, u" %"_s, u"100%"_s, u"xyz"_s, u"moka"_s, QString() })
        QTest::newRow(qPrintable(u"contains \""_s + filter + u'"')) << u'%' + filter + u'%';
    // Patterns without a leading or trailing %, which take the general matching.
    QTest::newRow("whole name") << u"moka"_s;
    QTest::newRow("start") << u"ko%"_s;
    QTest::newRow("end with _") << u"%_a"_s;
    QTest::newRow("empty pattern") << QString();
}

void tst_LikeNarrowing::agreesWithTheQuery()
{
    QFETCH(QString, pattern);
    const QStringList expected
        = Column(u"SELECT name FROM [Ingredient] WHERE name LIKE ? ORDER BY name"_s, { pattern });
    QCOMPARE(m_names.narrowed(pattern), expected);
}

void tst_LikeNarrowing::positionsPointIntoTheTexts()
{
    const QList<qsizetype> positions = m_names.matching(u"%moka%"_s);
    QStringList texts;
    for (const qsizetype position : positions)
        texts.append(m_names.texts().at(position));
    QCOMPARE(texts, m_names.narrowed(u"%moka%"_s));
    QVERIFY(std::is_sorted(positions.begin(), positions.end()));
    QCOMPARE(LikeNarrowing().matching(u"%%"_s), QList<qsizetype>());
}

QTEST_GUILESS_MAIN(tst_LikeNarrowing)
#include "tst_likeNarrowing.moc"
