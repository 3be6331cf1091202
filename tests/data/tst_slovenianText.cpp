// The Slovenian text rules of the file database, through the program's own queries.

#include "DataFixture.h"
#include "core/Errors.h"
#include "data/modDatabase.h"
#include "support/TestFolders.h"

#include <QCollator>
#include <QTest>
#include <algorithm>
#include <random>

using namespace modDatabase;

// Each test starts with a new file database, puts names into [Ingredient] or binds texts directly,
// and reads the answer of an SQL query through Column(). Three things are covered: order (ORDER
// BY, < and COLLATE NOCASE), equality, and LIKE. SQLite's built-in NOCASE and LIKE fold only ASCII
// letters, so the rows with č, š and ž fail if the connection falls back to them. The later LIKE
// tests compare two patterns of the same meaning with each other, on chosen and on random bytes.
class tst_SlovenianText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void orderByFollowsSlovenianAlphabet();
    void orderOfPairs_data();
    void orderOfPairs();
    void comparisonIsTheCollatorsOrder_data();
    void comparisonIsTheCollatorsOrder();
    void equalityIgnoresCase_data();
    void equalityIgnoresCase();
    void likeMatches_data();
    void likeMatches();
    void likeEscapeMustBeOneCharacter();
    void likeReadsMalformedText();
    void likeServesAViewOfAnUntrustedSchema();
    void likeContainsAgreesWithGeneralMatch_data();
    void likeContainsAgreesWithGeneralMatch();
    void likeContainsAgreesOnRandomTexts_data();
    void likeContainsAgreesOnRandomTexts();

private:
    void insertIngredients(const QStringList &names);
    void compareContainsWithGeneralMatch(const QByteArray &text, const QByteArray &word);

    // Holds the folders of the open database, so it is released only after CloseConnection().
    std::unique_ptr<TestFolders> m_folders;
};

void tst_SlovenianText::init()
{
    m_folders = std::make_unique<TestFolders>();
    UseFileDatabase(m_folders->makeDatabase());
    // A failure here makes Qt Test skip the test itself, so no query runs without a connection.
    QVERIFY2(IsConnectionOpen(), qPrintable(LastConnectionError()));
}

void tst_SlovenianText::cleanup()
{
    CloseConnection();
    m_folders.reset();
}

// Inserts in the order of the list, which callers use to store names in the wrong order first. The
// names are bound, so quotes in them need no care.
void tst_SlovenianText::insertIngredients(const QStringList &names)
{
    for (const QString &name : names)
        Run(QStringLiteral("INSERT INTO [Ingredient] (name) VALUES (?)"), { name });
}

void tst_SlovenianText::orderByFollowsSlovenianAlphabet()
{
    // Capitals and small letters are mixed: sorting by bytes would put DATLJI and Moka first and
    // the words with č after zelje.
    const QStringList sorted = QString::fromUtf8(
        "cimet Čaj čebula čokolada DATLJI drobnjak jajca Moka orehi sol Špinača šunka "
        "timijan zelje žafran Žganci")
                                   .split(u' ');
    QStringList shuffled = sorted;
    std::reverse(shuffled.begin(), shuffled.end());
    // Swaps Žganci and orehi. A plain reversal would already be the expected descending order, and
    // the DESC query could pass without sorting.
    shuffled.swapItemsAt(0, 7);
    insertIngredients(shuffled);
    // The query names no collation, so this is the order the column itself carries.
    QCOMPARE(Column(QStringLiteral("SELECT name FROM [Ingredient] ORDER BY name")), sorted);
    QStringList descending = sorted;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(
        Column(QStringLiteral("SELECT name FROM [Ingredient] ORDER BY name DESC")), descending);
}

// In each row the first text must come strictly before the second. In the letter pairs the
// following letters point the other way: if č counted as c, then cz against ča would be decided by
// z and a, and the pair would turn round.
void tst_SlovenianText::orderOfPairs_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("c < č") << QStringLiteral("cz") << QStringLiteral("ča");
    QTest::newRow("č < d") << QStringLiteral("čz") << QStringLiteral("da");
    QTest::newRow("s < š") << QStringLiteral("sz") << QStringLiteral("ša");
    QTest::newRow("š < t") << QStringLiteral("šz") << QStringLiteral("ta");
    QTest::newRow("z < ž") << QStringLiteral("zz") << QStringLiteral("ža");
    QTest::newRow("capital Č after c") << QStringLiteral("cz") << QStringLiteral("Ča");
    QTest::newRow("capital Ž after z") << QStringLiteral("Zz") << QStringLiteral("ža");
    QTest::newRow("č < ć < d") << QStringLiteral("čz") << QStringLiteral("ća");
    QTest::newRow("shorter first") << QStringLiteral("moka") << QStringLiteral("mokasta");
    QTest::newRow("shorter first, č further on")
        << QStringLiteral("Kuhan") << QStringLiteral("kuhan čaj");
    // The texts part at the sixth character, a blank against a, so the č later on must not matter.
    QTest::newRow("plain start decides, č further on")
        << QStringLiteral("Kuhan pire") << QStringLiteral("kuhana čežana");
    QTest::newRow("same start with č, then plain letters decide")
        << QStringLiteral("Sočen krof") << QStringLiteral("sočen rižoto");
    // Once case is ignored, the shared start ends at the blank; č then comes before k.
    QTest::newRow("same start with č, then č decides")
        << QStringLiteral("sočen čaj") << QStringLiteral("Sočen krof");
    // Skipping the mark as a mere accent would leave z against a and reverse the pair.
    QTest::newRow("c with a combining caron is č")
        << QStringLiteral("cz") << QStringLiteral("c\u030Ca");
    // The first characters already differ, c against d, but that c is only half of a letter. The
    // comparison has to take the mark with it, and č still precedes d.
    QTest::newRow("caron after the first difference")
        << QStringLiteral("c\u030Ca") << QStringLiteral("d");
    // On its own the dot is punctuation and would sort before a, putting the second text first.
    // Joined to the l, it leaves a against b to decide.
    QTest::newRow("l and a middle dot are one letter")
        << QStringLiteral("la") << QStringLiteral("l\u00B7b");
    // U+0001 has no weight in the order, so c is compared with č.
    QTest::newRow("ignored character before č")
        << QStringLiteral("a\u0001c") << QStringLiteral("ač");
}

void tst_SlovenianText::orderOfPairs()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // Stored in reverse, so the order of insertion cannot pass for a sorted result.
    insertIngredients({ second, first });
    QCOMPARE(Column(QStringLiteral("SELECT name FROM [Ingredient] ORDER BY name")),
        (QStringList { first, second }));
    // The < operator must agree with ORDER BY; second is not less than itself, so just one name
    // comes back.
    QCOMPARE(Column(QStringLiteral("SELECT name FROM [Ingredient] WHERE name < ?"), { second }),
        QStringList { first });
}

void tst_SlovenianText::comparisonIsTheCollatorsOrder_data()
{
    // Random texts of up to six characters from the letters of each row, between the row's
    // start and end if it has them: many ties, shared starts and case-only differences.
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("around"); // the start and the end of every text
    QString ascii;
    for (char16_t c = 1; c < 128; ++c)
        ascii += QChar(c);
    QTest::newRow("plain ASCII, control characters included") << ascii << QString();
    QTest::newRow("Slovenian letters")
        << QStringLiteral("aAbcCčČćĆdDđĐsSšŠzZžŽ -'.0129") << QString();
    QTest::newRow("accents and other scripts")
        << QStringLiteral("aeEÉéèêë\u0301ßæÆøΩω日本🍰 ,x") << QString();
    QTest::newRow("ASCII beside other letters") << QStringLiteral("aAcčeé-. 1") << QString();
    QString printable;
    for (char16_t c = 32; c < 127; ++c)
        printable += QChar(c);
    QTest::newRow("plain ASCII start, letters beyond it later")
        << printable + QStringLiteral("čŠžé\u030C\u00B7") << QString();
    QTest::newRow("shared starts with Slovenian letters")
        << QStringLiteral("aAčČcs\u030C ") << QString();
    QTest::newRow("combining marks and contractions after ASCII")
        << QStringLiteral("cCsSlLzZa \u0001\u030C\u0301\u00B7") << QString();
    // Long titles alike but for a few letters, as a sort of recipes compares them.
    QTest::newRow("long titles") << QStringLiteral("aAcčČsšS -.'1\u030C")
                                 << QStringLiteral("Kuhan kompot iz pečice ");
    QTest::newRow("eight bytes around") << QStringLiteral("aAbBčČ -") << QStringLiteral("Kompot, ");
}

void tst_SlovenianText::comparisonIsTheCollatorsOrder()
{
    QFETCH(QString, letters);
    QFETCH(QString, around);
    const QList<uint> codes = letters.toUcs4();
    QCollator collator(QLocale(QLocale::Slovenian, QLocale::Slovenia));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::mt19937 random(7);
    const auto text = [&] {
        QList<uint> picked(random() % 7);
        for (uint &code : picked)
            code = codes.at(random() % codes.size());
        QString made = around
            + QString::fromUcs4(
                reinterpret_cast<const char32_t *>(picked.constData()), picked.size())
            + around;
        return made.isNull() ? QStringLiteral("") : made; // a null text would be bound as NULL
    };
    for (int i = 0; i < 1500; ++i) {
        const QString left = text();
        const QString right = random() % 8 == 0 ? left.toUpper() : text();
        const int expected = collator.compare(left, right);
        const QStringList got
            = Column(QStringLiteral("SELECT CASE WHEN ? < ? COLLATE NOCASE THEN "
                                    "-1 WHEN ? = ? COLLATE NOCASE THEN 0 ELSE 1 END"),
                { left, right, left, right });
        QVERIFY2(got.value(0).toInt() == (expected < 0 ? -1 : (expected > 0 ? 1 : 0)),
            qPrintable(u'"' + left + QStringLiteral("\" ? \"") + right + u'"'
                + QStringLiteral(" gives ") + got.value(0)));
    }
}

void tst_SlovenianText::equalityIgnoresCase_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("equal");
    QTest::newRow("Moka = moka") << QStringLiteral("Moka") << QStringLiteral("moka") << true;
    QTest::newRow("ČOKOLADA = čokolada")
        << QStringLiteral("ČOKOLADA") << QStringLiteral("čokolada") << true;
    QTest::newRow("Žganci = žGANCI")
        << QStringLiteral("Žganci") << QStringLiteral("žGANCI") << true;
    // Only case is ignored; a caron makes another letter.
    QTest::newRow("caj != čaj") << QStringLiteral("caj") << QStringLiteral("čaj") << false;
    QTest::newRow("sol != šol") << QStringLiteral("sol") << QStringLiteral("šol") << false;
    QTest::newRow("ignored character beside č")
        << QStringLiteral("a\u0001bč") << QStringLiteral("ABČ") << true;
    // A character without weight does not count even where one text is already at its end, unlike
    // the blank in the next row.
    QTest::newRow("ignored character at the end")
        << QStringLiteral("čaj\u0001") << QStringLiteral("čaj") << true;
    QTest::newRow("trailing blank counts")
        << QStringLiteral("moka") << QStringLiteral("moka ") << false;
}

void tst_SlovenianText::equalityIgnoresCase()
{
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(bool, equal);
    // The second name shows up in the result if = matches too much.
    insertIngredients({ stored, QStringLiteral("sladkor") });
    // The name comes back in its stored spelling, not in that of the question.
    QCOMPARE(Column(QStringLiteral("SELECT name FROM [Ingredient] WHERE name = ?"), { asked }),
        equal ? QStringList { stored } : QStringList());
}

// An empty escape means that the query has no ESCAPE clause at all. The pattern has to cover the
// whole text, so a search inside a text needs % on both sides.
void tst_SlovenianText::likeMatches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("escape");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::newRow("capitals find small letters")
        << QStringLiteral("%ČOK%") << QString() << QStringLiteral("čokolada") << true;
    QTest::newRow("small find capitals")
        << QStringLiteral("%žgan%") << QString() << QStringLiteral("ŽGANCI") << true;
    QTest::newRow("c is not č") << QStringLiteral("%cok%") << QString()
                                << QStringLiteral("čokolada") << false;
    QTest::newRow("_ is one letter, č included")
        << QStringLiteral("_aj") << QString() << QStringLiteral("čaj") << true;
    QTest::newRow("_ is exactly one letter")
        << QStringLiteral("_aj") << QString() << QStringLiteral("čajj") << false;
    QTest::newRow("whole text without %")
        << QStringLiteral("moka") << QString() << QStringLiteral("bela moka") << false;
    // Read as a regular expression, a.c* would match abcc.
    QTest::newRow("regular expression signs are plain")
        << QStringLiteral("a.c*") << QString() << QStringLiteral("abcc") << false;
    QTest::newRow("regular expression signs match themselves")
        << QStringLiteral("%(1+1)%") << QString() << QStringLiteral("jajca (1+1) kos") << true;
    QTest::newRow("escaped %") << QStringLiteral("%10\\%%") << QStringLiteral("\\")
                               << QStringLiteral("10% maščobe") << true;
    // The pattern asks for 10 followed by a real percent sign. If the escape were lost, 100 g moke
    // would match.
    QTest::newRow("escaped % is not a wildcard")
        << QStringLiteral("%10\\%%") << QStringLiteral("\\") << QStringLiteral("100 g moke")
        << false;
    QTest::newRow("escaped _") << QStringLiteral("a!_b") << QStringLiteral("!")
                               << QStringLiteral("a_b") << true;
    QTest::newRow("escaped _ is not a wildcard")
        << QStringLiteral("a!_b") << QStringLiteral("!") << QStringLiteral("axb") << false;
    QTest::newRow("several lines") << QStringLiteral("%korak 2%") << QString()
                                   << QStringLiteral("Korak 1.\r\nKorak 2.") << true;
    // Start and end of a pattern with % must not share letters.
    QTest::newRow("start and end do not overlap")
        << QStringLiteral("ab%ba") << QString() << QStringLiteral("aba") << false;
    QTest::newRow("start and end around nothing")
        << QStringLiteral("ab%ba") << QString() << QStringLiteral("abba") << true;
    // After jajc is found, nothing of sladk is left behind it; the pieces may not be taken out of
    // order.
    QTest::newRow("middle pieces in order")
        << QStringLiteral("%jajc%sladk%") << QString() << QStringLiteral("sladkor, jajca") << false;
    // At the first a the piece fails on its third letter. The search must go on from the second a,
    // not from behind the letters already compared.
    QTest::newRow("middle piece found after an early false start")
        << QStringLiteral("%aab%") << QString() << QStringLiteral("aaab") << true;
    QTest::newRow("_ inside a middle piece")
        << QStringLiteral("%z_jajci%") << QString() << QStringLiteral("Skuto z jajci.") << true;
    QTest::newRow("only %") << QStringLiteral("%%") << QString() << QStringLiteral("x") << true;
    // This letter takes two UTF-16 units and four UTF-8 bytes, yet a single _ covers it.
    QTest::newRow("_ is one letter outside the basic plane")
        << QStringLiteral("a_b") << QString() << QString::fromUcs4(U"a\U0001F955b") << true;
    QTest::newRow("letters outside Latin fold too")
        << QStringLiteral("%ΣΟΚ%") << QString() << QStringLiteral("σοκ") << true;
}

void tst_SlovenianText::likeMatches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, escape);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    insertIngredients({ text });
    QString sql = QStringLiteral("SELECT name FROM [Ingredient] WHERE name LIKE ?");
    QVariantList params { pattern };
    if (!escape.isEmpty()) {
        sql += QStringLiteral(" ESCAPE ?");
        params.append(escape);
    }
    QCOMPARE(Column(sql, params), matches ? QStringList { text } : QStringList());
    // The filters of the program write the pattern into the text itself.
    if (escape.isEmpty()) {
        // The pattern is pasted between apostrophes without doubling, so rows with an empty escape
        // must not contain an apostrophe.
        QCOMPARE(Column(QStringLiteral("SELECT name FROM [Ingredient] WHERE name LIKE '") + pattern
                     + u'\''),
            matches ? QStringList { text } : QStringList());
    }
}

void tst_SlovenianText::likeEscapeMustBeOneCharacter()
{
    // LIKE needs a row to work on; with an empty table it would not be called and could not
    // complain about the escape.
    insertIngredients({ QStringLiteral("moka") });
    QVERIFY_THROWS_EXCEPTION(AppError,
        Column(QStringLiteral("SELECT name FROM [Ingredient] WHERE name LIKE ? ESCAPE ?"),
            { QStringLiteral("m%"), QStringLiteral("ab") }));
}

// Bytes that are not UTF-8 (written by another tool) each count as one unknown letter.
void tst_SlovenianText::likeReadsMalformedText()
{
    // A QString cannot carry these bytes to the database, so they are written as a blob literal,
    // 300 stray bytes and then the word, and cast to text.
    Run(QStringLiteral("INSERT INTO [Ingredient] (name) VALUES (CAST(X'%1' AS TEXT))")
            .arg(QStringLiteral("80").repeated(300) + QStringLiteral("4D4F4B41")));
    // Counting the rows avoids reading the malformed text back.
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM [Ingredient] WHERE name LIKE '%moka'")),
        QStringList { QStringLiteral("1") });
    // The _ takes one of the stray bytes and % the other 299.
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM [Ingredient] WHERE name LIKE '_%moka'")),
        QStringList { QStringLiteral("1") });
}

// With trusted_schema off, SQLite lets a view call an application-defined function only if it was
// registered as innocuous. Finding Čebula by ČEB takes a LIKE that folds more than ASCII, so the
// replacement must carry that mark or the view stops working.
void tst_SlovenianText::likeServesAViewOfAnUntrustedSchema()
{
    insertIngredients({ QStringLiteral("Čebula"), QStringLiteral("moka") });
    Run(QStringLiteral("PRAGMA trusted_schema = OFF"));
    Run(QStringLiteral(
        "CREATE VIEW [Onions] AS SELECT name FROM [Ingredient] WHERE name LIKE '%ČEB%'"));
    QCOMPARE(Column(QStringLiteral("SELECT name FROM [Onions]")),
        QStringList { QStringLiteral("Čebula") });
}

// "%word%" is scanned without folding the whole text first; "%%word%" still takes the general
// way, so the two must always agree. Texts and words are raw bytes, malformed UTF-8 included.
void tst_SlovenianText::compareContainsWithGeneralMatch(
    const QByteArray &text, const QByteArray &word)
{
    QByteArray escaped;
    for (const char c : word) {
        // The escape sign has to be escaped too, or a ! in the word would swallow the character
        // after it. The word 0% becomes 0!%, and the two patterns are %0!%% and %%0!%%.
        if (c == '%' || c == '_' || c == '!')
            escaped += '!';
        escaped += c;
    }
    // ESCAPE is added only if something was escaped, so plain words also test LIKE without that
    // clause.
    const QString escape
        = escaped.size() != word.size() ? QStringLiteral(" ESCAPE '!'") : QString();
    // Binding bytes and casting them to TEXT gets malformed UTF-8 through unchanged. The
    // parentheses are needed because || binds tighter than LIKE.
    const QString sql = QStringLiteral("SELECT (CAST(? AS TEXT) LIKE CAST(? AS TEXT)%1) || "
                                       "(CAST(? AS TEXT) LIKE CAST(? AS TEXT)%1)")
                            .arg(escape);
    // A null text would be bound as NULL.
    const QByteArray bound = text.isNull() ? QByteArray("") : text;
    const QString got = Column(
        sql, { bound, QByteArray('%' + escaped + '%'), bound, QByteArray("%%" + escaped + '%') })
                            .value(0);
    // Each LIKE yields 0 or 1, so 00 and 11 mean agreement and 01 or 10 a difference. Which of the
    // two answers is right is not judged here. The bytes are reported in hex, as they may not be
    // printable.
    QVERIFY2(got == QStringLiteral("00") || got == QStringLiteral("11"),
        qPrintable(QStringLiteral("'%1' in '%2': %3")
                       .arg(QString::fromLatin1(word.toHex(' ')),
                           QString::fromLatin1(text.toHex(' ')), got)));
}

void tst_SlovenianText::likeContainsAgreesWithGeneralMatch_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<bool>("found");
    // Takes C strings, which end at the first zero byte; rows that contain one are therefore
    // written out below with an explicit length.
    const auto row = [](const char *name, const char *text, const char *word, bool found) {
        QTest::newRow(name) << QByteArray(text) << QByteArray(word) << found;
    };
    row("Č finds č", "Čokolada", "čok", true);
    row("č finds Č", "ŠPINAČA", "inač", true);
    row("Ž at the start", "Žganci", "žg", true);
    row("ž at the end", "mokaŽ", "ž", true);
    row("s is not š", "šunka", "su", false);
    row("z is not ž", "žafran", "za", false);
    row("word at the start", "moka bela", "moka", true);
    row("word at the end", "bela moka", "moka", true);
    row("word is the text", "moka", "MOKA", true);
    row("word longer than the text", "mok", "moka", false);
    row("word cut by the end", "bela mok", "moka", false);
    row("empty word", "moka", "", true);
    row("empty word, empty text", "", "", true);
    row("empty text", "", "a", false);
    row("overlapping start", "aaab", "aab", true);
    row("overlapping start, not there", "aaac", "aab", false);
    row("repeated letters", "ababac", "abac", true);
    // Folding maps letter to letter, so ß does not become two letters.
    row("ß keeps its one letter", "Straße", "ss", false);
    row("ß finds itself", "STRAßE", "aße", true);
    // The Kelvin sign has three bytes and k has one, so a match may be longer in bytes than the
    // word that was searched for.
    row("Kelvin sign folds to k", "\xE2\x84\xAAosi", "ko", true);
    row("long s folds to s", "\xC5\xBFol", "sol", true);
    row("capital word, Kelvin sign in the text", "\xE2\x84\xAA", "K", true);
    row("stray continuation byte", "\x80moka", "moka", true);
    // The stray byte counts as a letter between a and b. The literal is split because b is a hex
    // digit and would otherwise be read as part of the escape.
    row("continuation byte is not a letter",
        "a\x80"
        "b",
        "ab", false);
    // A byte that is not UTF-8 is read as U+FFFD, so it equals that character written properly.
    row("malformed byte finds U+FFFD",
        "a\xFF"
        "b",
        "a\xEF\xBF\xBD"
        "b",
        true);
    row("malformed word finds malformed byte", "x\xC4y", "\xC4y", true);
    row("cut letter at the end", "čaj\xC4", "aj\xEF\xBF\xBD", true);
    // The first byte announces a letter of three bytes, but a is no continuation. Only the first
    // byte is given up, and ab stays searchable.
    row("cut letter swallows no ASCII",
        "\xE2"
        "ab",
        "ab", true);
    // The two bytes form one č. Its second byte would be an unknown letter on its own, but a match
    // may begin only where a letter begins.
    row("bytes inside a letter are not a start", "\xC4\x8D", "\x8D", false);
    row("regular expression signs", "jajca (1+1) kos", "(1+1)", true);
    row("escaped wildcards are plain", "10% maščobe", "0%", true);
    row("escaped _ is plain", "a_b", "_b", true);
    row("escaped _ is not any letter", "axb", "_b", false);
    row("lines", "Korak 1.\r\nKorak 2.", "\nkorak 2", true);
    row("Greek folds", "ΣΟΚ", "σοκ", true);
    QTest::newRow("zero byte before the word")
        << QByteArray("a\0moka", 6) << QByteArray("MOKA") << true;
    QTest::newRow("word starting with a zero byte")
        << QByteArray("a\0moka", 6) << QByteArray("\0m", 2) << true;
    QTest::newRow("word starting with č after ASCII")
        << QByteArray("xxčaj") << QByteArray("ČAJ") << true;
    // Long texts are searched sixteen bytes at a time when the word starts with two ASCII
    // letters; the word may lie across those steps or in the bytes after the last one.
    row("pair across the sixteenth byte", "xxxxxxxxxxxxxxxPokrijemo", "pokrijemo", true);
    // Here the pair opens the next step; in the row above, its two letters lie on either side of
    // the boundary.
    row("pair after the sixteenth byte", "xxxxxxxxxxxxxxxxpOKRIJEMO", "Pokrijemo", true);
    row("pair in the last two bytes", "Testo pokrijemo s prtičkom in ga pustimo, PO", "po", true);
    // Each po is a candidate that must be compared in full, rejected and passed over without
    // ending the search.
    row("pairs without the rest of the word", "Testo pokrijte, pokrijem in poKRIJEM.", "pokrijemo",
        false);
    row("capital pair after small ones", "pred peko testo POKRIJEMO s prtičkom", "o p", true);
    row("letters beyond ASCII before the pair", "čččččččččččččččč pokrijemo", "ja po", false);
    // Every p but the last is followed by č, so a p alone must not count as the pair.
    row("letters beyond ASCII between pairs", "čpčpčpčpčpčpčpčpčpčpčpo", "po", true);
    row("malformed bytes before the pair",
        "\xC4po\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\xFFpoKRIJ", "pokrij", true);
    row("pair of signs", "10 (2+1) kosov, 2 (1+1) kosa", "(1+", true);
    // The first p is followed by a zero byte, and only the last two bytes form the pair. The
    // length of 21 keeps the zero bytes in the text.
    QTest::newRow("zero bytes before the pair")
        << QByteArray("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0p\0po", 21) << QByteArray("po") << true;
    row("outside the basic plane",
        "a\xF0\x9F\xA5\x95"
        "b",
        "\xF0\x9F\xA5\x95"
        "B",
        true);
}

void tst_SlovenianText::likeContainsAgreesWithGeneralMatch()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, word);
    QFETCH(bool, found);
    compareContainsWithGeneralMatch(text, word);
    // The word goes into this pattern without escaping, so words with % or _ are left out; for
    // them the agreement above is the whole check.
    if (!word.contains('%') && !word.contains('_')) {
        QCOMPARE(Column(QStringLiteral("SELECT CAST(? AS TEXT) LIKE CAST(? AS TEXT)"),
                     { text, QByteArray('%' + word + '%') })
                     .value(0),
            found ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void tst_SlovenianText::likeContainsAgreesOnRandomTexts_data()
{
    // Pieces of bytes from which random texts and words are put together: letters in both
    // cases, whole and cut letters, stray bytes.
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<int>("longest"); // pieces in a text
    QTest::newRow("ASCII") << QByteArrayList { "a", "A", "b", "B", " ", "%", "_", "!" } << 12;
    QTest::newRow("Slovenian letters")
        << QByteArrayList { "a", "c", "C", "č", "Č", "s", "š", "Š", "ž", "Ž", "z" } << 12;
    QTest::newRow("folding to ASCII")
        << QByteArrayList { "k", "K", "\xE2\x84\xAA", "s", "S", "\xC5\xBF", "ß", "ẞ" } << 12;
    // Joined pieces can form whole letters: \xC4 followed by \x8D is č, while either one alone is
    // malformed.
    QTest::newRow("malformed bytes") << QByteArrayList { "a", "č", "\x80", "\xC4", "\x8D",
        "\xE2\x82", "\xF0\x9F", "\xFF", "\xEF\xBF\xBD" }
                                     << 12;
    // Up to 60 pieces make texts that span several steps of sixteen bytes. The zero byte needs its
    // length given, or the piece would be empty.
    QTest::newRow("long texts of few letters") << QByteArrayList { "p", "P", "o", "O", "po", "x",
        "č", " ", "\xC4", QByteArray("\0", 1) } << 60;
}

void tst_SlovenianText::likeContainsAgreesOnRandomTexts()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(int, longest);
    std::mt19937 random(11);
    // Joins 0 to most pieces, so empty texts and empty words occur as well.
    const auto made = [&](std::size_t most) {
        QByteArray bytes;
        for (std::size_t n = random() % (most + 1); n > 0; --n)
            bytes += pieces.at(random() % pieces.size());
        return bytes;
    };
    for (int i = 0; i < 400; ++i) {
        const QByteArray text = made(longest);
        // Half the words are cut from the text itself, so that many are found.
        const qsizetype from = text.isEmpty() ? 0 : random() % text.size();
        // The cut is made by bytes, up to 4 of them, so it may start or end in the middle of a
        // letter. mid() stops at the end of the text.
        const QByteArray word = random() % 2 ? text.mid(from, random() % 5) : made(3);
        compareContainsWithGeneralMatch(text, word);
        // A failed QVERIFY2 returns only from the helper. Without this check the loop would run on
        // and report failure after failure.
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_GUILESS_MAIN(tst_SlovenianText)
#include "tst_slovenianText.moc"
