#include "support/FolderContents.h"
#include "support/ProgramRun.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

ProgramRun runTool(const QStringList &arguments, rlim_t fileSizeLimit = RLIM_INFINITY)
{
    return RunProgram(QStringLiteral(JEDILKO_DB_PATH), arguments, fileSizeLimit);
}

// Through the plain sqlite3 shell, so that the file is checked as any SQLite tool sees it.
QByteArray sqliteShell(const QString &file, const QString &command)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), file, command });
    if (!process.waitForFinished(60'000) || process.exitCode() != 0) {
        qWarning("sqlite3 failed on %s: %s", qPrintable(command),
            process.readAllStandardError().constData());
        // Not a number, not "ok" and not empty, so a failed query cannot pass for a clean
        // integrity check, an empty foreign key check or a count of zero.
        return "<sqlite3 failed>";
    }
    return process.readAllStandardOutput();
}

// Trimming removes the newline the shell puts after the last row; newlines between rows stay, so a
// result of several rows can be compared as one text.
QString sql(const QString &file, const char *statement)
{
    return QString::fromUtf8(sqliteShell(file, QString::fromUtf8(statement))).trimmed();
}

// Gives -1 for output that is not a number. No count can be negative, so checks such as == 0 or >=
// 4 then fail instead of passing on a broken query.
int number(const QString &file, const char *statement)
{
    bool ok = false;
    const int value = sql(file, statement).toInt(&ok);
    return ok ? value : -1;
}

// A rule holds when its query counts zero rows. For the places of a recipe, 1, 2, 4 gives high 4
// against n 3 and is counted; 1, 1, 3 has low 1, high 3 and n 3, and only the distinct count d = 2
// gives it away. The line break rule first removes every CR LF pair and then looks for a CR or LF
// left over, so "a CR LF b LF c" is counted because of its second break.
struct Rule
{
    const char *what;
    const char *offenders; // counts the rows that break the rule
};

// What the program relies on in every database it opens, made here or by hand.
constexpr Rule kRules[] = {
    { "a recipe without sections",
        "SELECT count(*) FROM [Recipe] WHERE recipeID NOT IN (SELECT recipeID FROM "
        "[RecipeSection])" },
    { "a section not in exactly one recipe",
        "SELECT count(*) FROM [Section] s WHERE (SELECT count(*) FROM [RecipeSection] rs WHERE "
        "rs.sectionID = s.sectionID) <> 1" },
    { "places that are not 1 to n",
        "SELECT count(*) FROM (SELECT min(place) AS low, max(place) AS high, count(*) AS n, "
        "count(DISTINCT place) AS d FROM [RecipeSection] GROUP BY recipeID) WHERE low <> 1 OR "
        "high <> n OR d <> n" },
    { "a titled section of a one-section recipe",
        "SELECT count(*) FROM [Section] s JOIN [RecipeSection] rs ON rs.sectionID = s.sectionID "
        "WHERE s.title IS NOT NULL AND (SELECT count(*) FROM [RecipeSection] o WHERE o.recipeID "
        "= rs.recipeID) = 1" },
    { "an untitled section of a recipe with several",
        "SELECT count(*) FROM [Section] s JOIN [RecipeSection] rs ON rs.sectionID = s.sectionID "
        "WHERE (s.title IS NULL OR trim(s.title) = '') AND (SELECT count(*) FROM [RecipeSection] "
        "o WHERE o.recipeID = rs.recipeID) > 1" },
    { "two sections of one recipe with the same title",
        "SELECT count(*) FROM (SELECT 1 FROM [Section] s JOIN [RecipeSection] rs ON rs.sectionID "
        "= s.sectionID WHERE s.title IS NOT NULL GROUP BY rs.recipeID, s.title HAVING count(*) > "
        "1)" },
    { "empty instructions",
        "SELECT count(*) FROM [Section] WHERE instructions IS NULL OR trim(instructions) = ''" },
    { "a line break other than CR LF",
        "SELECT count(*) FROM [Section] WHERE instr(replace(instructions, char(13, 10), ''), "
        "char(10)) > 0 OR instr(replace(instructions, char(13, 10), ''), char(13)) > 0" },
    { "a section without ingredient lines",
        "SELECT count(*) FROM [Section] WHERE sectionID NOT IN (SELECT sectionID FROM "
        "[SectionIngredient])" },
    { "an amount that is not a whole number of at most four digits",
        "SELECT count(*) FROM [SectionIngredient] WHERE typeof(amount) <> 'integer' OR amount < "
        "1 OR amount > 9999" },
    { "a recipe title that is empty, too long or untrimmed",
        "SELECT count(*) FROM [Recipe] WHERE title = '' OR length(title) > 50 OR title <> "
        "trim(title)" },
    { "a section title that is too long or untrimmed",
        "SELECT count(*) FROM [Section] WHERE length(title) > 50 OR title <> trim(title)" },
    { "a list name that is empty, too long or untrimmed",
        "SELECT count(*) FROM (SELECT name FROM [Group] UNION ALL SELECT name FROM [Type] UNION "
        "ALL SELECT name FROM [Source] UNION ALL SELECT name FROM [Unit] UNION ALL SELECT name "
        "FROM [Ingredient]) WHERE name = '' OR length(name) > 50 OR name <> trim(name)" },
    { "an empty description instead of NULL",
        "SELECT count(*) FROM (SELECT description FROM [Group] UNION ALL SELECT description FROM "
        "[Type] UNION ALL SELECT description FROM [Source] UNION ALL SELECT description FROM "
        "[Unit] UNION ALL SELECT description FROM [Ingredient]) WHERE trim(description) = ''" },
    { "two groups, sources, units or ingredients with one name",
        "SELECT count(*) FROM (SELECT 1 FROM [Group] GROUP BY lower(name) HAVING count(*) > 1 "
        "UNION ALL SELECT 1 FROM [Source] GROUP BY lower(name) HAVING count(*) > 1 UNION ALL "
        "SELECT 1 FROM [Unit] GROUP BY lower(name) HAVING count(*) > 1 UNION ALL SELECT 1 FROM "
        "[Ingredient] GROUP BY lower(name) HAVING count(*) > 1)" },
    { "two subgroups of one group with one name",
        "SELECT count(*) FROM (SELECT 1 FROM [Type] GROUP BY groupID, lower(name) HAVING count(*) "
        "> 1)" },
    { "a key that is not positive",
        "SELECT count(*) FROM (SELECT groupID AS k FROM [Group] UNION ALL SELECT typeID FROM "
        "[Type] UNION ALL SELECT recipeID FROM [Recipe] UNION ALL SELECT sectionID FROM [Section] "
        "UNION ALL SELECT recipeSectionID FROM [RecipeSection] UNION ALL SELECT "
        "sectionIngredientID FROM [SectionIngredient] UNION ALL SELECT sourceID FROM [Source] "
        "UNION ALL SELECT unitID FROM [Unit] UNION ALL SELECT ingredientID FROM [Ingredient]) "
        "WHERE k < 1" },
};

// A failed check returns from this function only, not from the test that called it, so callers
// have to ask QTest::currentTestFailed() before they go on.
void verifyCookbook(const QString &file)
{
    QCOMPARE(sql(file, "PRAGMA integrity_check;"), QStringLiteral("ok"));
    QCOMPARE(sql(file, "PRAGMA foreign_key_check;"), QString());
    // Stops at the first broken rule and reports its description; later rules are then not tried.
    for (const Rule &rule : kRules)
        QVERIFY2(number(file, rule.offenders) == 0, rule.what);
}

// Names without brackets: rows() adds them.
const QStringList kTables {
    QStringLiteral("Group"),
    QStringLiteral("Type"),
    QStringLiteral("Recipe"),
    QStringLiteral("Section"),
    QStringLiteral("RecipeSection"),
    QStringLiteral("SectionIngredient"),
    QStringLiteral("Source"),
    QStringLiteral("Unit"),
    QStringLiteral("Ingredient"),
};

// The brackets quote the table name, which Group needs because it is an SQL keyword.
int rows(const QString &file, const QString &table)
{
    return QString::fromUtf8(
        sqliteShell(file, QStringLiteral("SELECT count(*) FROM [") + table + u']'))
        .trimmed()
        .toInt();
}

} // namespace

class tst_jedilkoDb : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so files made for one row are never seen
    // by the next.
    void init() { m_folders = std::make_unique<TestFolders>(); }
    // The old folders must go before init() makes new ones. Assigning over them would build the
    // new object first, and the old one's destructor would then move the working directory and the
    // variables away from the new folders.
    void cleanup() { m_folders.reset(); }

    void badArguments_data();
    void badArguments();
    void helpExplainsTheCommands();
    void fileProblems_data();
    void fileProblems();
    void aCookbookThatCannotBeWrittenLeavesNoFile();
    void createMakesAnEmptyDatabase();
    void sampleIsASmallRealCookbook();
    void generateIsRepeatable();
    void generateKeepsTheShape_data();
    void generateKeepsTheShape();
    void largerCookbooksHaveMoreGroups();

private:
    std::unique_ptr<TestFolders> m_folders;
};

// Each row gives the arguments and a fragment of the message that must appear on standard error.
void tst_jedilkoDb::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QString file = QStringLiteral("nova.db");
    const QString generate = QStringLiteral("generate");
    const QString recipes = QStringLiteral("--recipes");
    const QString seed = QStringLiteral("--seed");
    QTest::newRow("no arguments") << QStringList() << QStringLiteral("Uporaba:");
    QTest::newRow("unknown command")
        << QStringList { QStringLiteral("delete"), file } << QStringLiteral("Neznan ukaz »delete«");
    QTest::newRow("create without a file")
        << QStringList { QStringLiteral("create") } << QStringLiteral("Manjka ime datoteke");
    QTest::newRow("sample without a file")
        << QStringList { QStringLiteral("sample") } << QStringLiteral("Manjka ime datoteke");
    QTest::newRow("generate without a file") << QStringList { generate, recipes,
        QStringLiteral("5") } << QStringLiteral("Manjka ime datoteke");
    QTest::newRow("generate without --recipes")
        << QStringList { generate, file } << QStringLiteral("potrebuje možnost --recipes");
    QTest::newRow("--recipes without a value")
        << QStringList { generate, file, recipes } << QStringLiteral("manjka vrednost");
    QTest::newRow("--seed without a value") << QStringList { generate, file, recipes,
        QStringLiteral("5"), seed } << QStringLiteral("manjka vrednost");
    const QString notACount = QStringLiteral("Število receptov mora biti celo število");
    // 0 and 10000001 are whole numbers and are refused for their size; the others are negative, a
    // word, a fraction or no text at all. All of them must give the same message.
    for (const char *value : { "0", "-3", "pet", "2.5", "", "10000001" })
        QTest::addRow("--recipes %s", value)
            << QStringList { generate, file, recipes, QString::fromUtf8(value) } << notACount;
    // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit number can hold, so it
    // must be refused and not wrapped round to 0.
    for (const char *value : { "-1", "abc", "4294967296" })
        QTest::addRow("--seed %s", value) << QStringList { generate, file, recipes,
            QStringLiteral("5"), seed, QString::fromUtf8(value) }
                                          << QStringLiteral("Seme mora biti celo število");
    // A shortened name must not be taken for --recipes, even though it is an unambiguous beginning
    // of it.
    QTest::newRow("misspelt option") << QStringList { generate, file, QStringLiteral("--recipe"),
        QStringLiteral("5") } << QStringLiteral("Neznana možnost »--recipe«");
    // An option that is valid for generate is still unknown to create.
    QTest::newRow("--recipes with create") << QStringList { QStringLiteral("create"), file, recipes,
        QStringLiteral("5") } << QStringLiteral("Neznana možnost »--recipes«");
    QTest::newRow("two files") << QStringList { QStringLiteral("sample"), file,
        QStringLiteral("druga.db") }
                               << QStringLiteral("Odvečen argument »druga.db«");
}

void tst_jedilkoDb::badArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const ProgramRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(FolderContents(m_folders->workDir()), QStringList());
}

void tst_jedilkoDb::helpExplainsTheCommands()
{
    const ProgramRun run = runTool({ QStringLiteral("--help") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    for (const char *command :
        { "create DATOTEKA", "sample DATOTEKA", "generate DATOTEKA --recipes N [--seed S]" })
        QVERIFY2(run.out.contains(QString::fromUtf8(command)), command);
}

// Three commands with two kinds of problem make six rows. The arguments leave out the file name,
// because it depends on the problem and the test puts it in.
void tst_jedilkoDb::fileProblems_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("existing");

    const QStringList generate { QStringLiteral("--recipes"), QStringLiteral("3") };
    for (const bool existing : { true, false }) {
        const char *problem = existing ? "existing file" : "unwritable folder";
        QTest::addRow("create, %s", problem)
            << QStringList { QStringLiteral("create") } << existing;
        QTest::addRow("sample, %s", problem)
            << QStringList { QStringLiteral("sample") } << existing;
        QTest::addRow("generate, %s", problem)
            << QStringList { QStringLiteral("generate") } + generate << existing;
    }
}

// An existing file is never touched; a path that cannot be written is reported, and no
// half-made file stays behind.
void tst_jedilkoDb::fileProblems()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, existing);

    const QString work = m_folders->workDir();
    const QByteArray content = "moji recepti, ne prepisati\n";
    QFile blocker(work + (existing ? QStringLiteral("/Jedilko.mdb") : QStringLiteral("/mapa")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write(content);
    blocker.close();
    // A path inside a plain file cannot be written, not even by root.
    const QString target
        = existing ? QStringLiteral("Jedilko.mdb") : QStringLiteral("mapa/nova.db");
    arguments.insert(1, target);

    const ProgramRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("jedilko-db: ")) && run.err.size() > 20,
        qPrintable(run.err));
    QVERIFY2(!run.err.contains(QStringLiteral("->")), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QVERIFY(blocker.open(QIODevice::ReadOnly));
    QCOMPARE(blocker.readAll(), content);
    QCOMPARE(FolderContents(work), QStringList { QFileInfo(blocker).fileName() });
}

void tst_jedilkoDb::aCookbookThatCannotBeWrittenLeavesNoFile()
{
    // Room for the empty database, not for two thousand recipes.
    const ProgramRun run = runTool({ QStringLiteral("generate"), QStringLiteral("polna.db"),
                                       QStringLiteral("--recipes"), QStringLiteral("2000") },
        512 * 1024);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("jedilko-db: ")), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(FolderContents(m_folders->workDir()), QStringList());
}

void tst_jedilkoDb::createMakesAnEmptyDatabase()
{
    const ProgramRun run = runTool({ QStringLiteral("create"), QStringLiteral("prazna.db") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out + run.err, QString());
    const QString file = m_folders->workDir() + QStringLiteral("/prazna.db");
    QCOMPARE(sql(file, "PRAGMA integrity_check;"), QStringLiteral("ok"));
    for (const QString &table : kTables)
        QVERIFY2(rows(file, table) == 0, qPrintable(table));
}

void tst_jedilkoDb::sampleIsASmallRealCookbook()
{
    const ProgramRun run = runTool({ QStringLiteral("sample"), QStringLiteral("vzorec.db") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QString file = m_folders->workDir() + QStringLiteral("/vzorec.db");

    verifyCookbook(file);
    if (QTest::currentTestFailed())
        return;
    const int recipes = rows(file, QStringLiteral("Recipe"));
    QVERIFY2(recipes >= 18 && recipes <= 25, qPrintable(QString::number(recipes)));
    QVERIFY(number(file,
                "SELECT count(*) FROM (SELECT 1 FROM [RecipeSection] GROUP BY recipeID "
                "HAVING count(*) >= 2)")
        >= 4);
    QVERIFY(number(file, "SELECT count(*) FROM [Section] WHERE title IS NULL") >= 8);
    // Every group and subgroup has something to show.
    QCOMPARE(number(file,
                 "SELECT count(*) FROM [Type] WHERE typeID NOT IN (SELECT typeID FROM "
                 "[Recipe])"),
        0);
    QCOMPARE(number(file,
                 "SELECT count(*) FROM [Group] WHERE groupID NOT IN (SELECT groupID "
                 "FROM [Type])"),
        0);
    QVERIFY(number(file,
                "SELECT count(*) FROM [Section] WHERE instr(instructions, char(13, "
                "10)) > 0")
        > 0);
    QCOMPARE(sql(file,
                 "SELECT s.title FROM [Recipe] r JOIN [RecipeSection] rs ON rs.recipeID = "
                 "r.recipeID JOIN [Section] s ON s.sectionID = rs.sectionID WHERE r.title "
                 "= 'Potica' ORDER BY rs.place;"),
        QStringLiteral("Testo\nNadev"));
    QCOMPARE(sql(file,
                 "SELECT u.name || ' ' || i.name FROM [SectionIngredient] si JOIN [Unit] u "
                 "ON u.unitID = si.unitID JOIN [Ingredient] i ON i.ingredientID = "
                 "si.ingredientID JOIN [RecipeSection] rs ON rs.sectionID = si.sectionID "
                 "JOIN [Recipe] r ON r.recipeID = rs.recipeID WHERE r.title = 'Žganci' AND "
                 "si.amount = 500;"),
        QStringLiteral("g ajdova moka"));
}

void tst_jedilkoDb::generateIsRepeatable()
{
    const auto dumpOf = [](const QString &name, const char *seed) {
        const ProgramRun run
            = runTool({ QStringLiteral("generate"), name, QStringLiteral("--recipes"),
                QStringLiteral("40"), QStringLiteral("--seed"), QString::fromUtf8(seed) });
        return run.exitCode == 0 ? sqliteShell(name, QStringLiteral(".dump")) : QByteArray();
    };
    const QByteArray first = dumpOf(QStringLiteral("a.db"), "7");
    QVERIFY(first.contains("INSERT INTO SectionIngredient")
        || first.contains("INSERT INTO \"SectionIngredient\""));
    QCOMPARE(dumpOf(QStringLiteral("b.db"), "7"), first);
    QVERIFY(dumpOf(QStringLiteral("c.db"), "8") != first);
}

// One recipe is the smallest count allowed, where rules about shape and minimum list sizes are
// most likely to fail.
void tst_jedilkoDb::generateKeepsTheShape_data()
{
    QTest::addColumn<int>("recipes");
    QTest::newRow("one recipe") << 1;
    QTest::newRow("a few") << 12;
    QTest::newRow("a few hundred") << 600;
}

void tst_jedilkoDb::generateKeepsTheShape()
{
    QFETCH(int, recipes);

    const ProgramRun run = runTool({ QStringLiteral("generate"), QStringLiteral("umetna.db"),
        QStringLiteral("--recipes"), QString::number(recipes) });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QString file = m_folders->workDir() + QStringLiteral("/umetna.db");
    verifyCookbook(file);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(rows(file, QStringLiteral("Recipe")), recipes);
    QCOMPARE(number(file,
                 "SELECT count(*) FROM (SELECT 1 FROM [RecipeSection] GROUP BY recipeID "
                 "HAVING count(*) > 5)"),
        0);
    QCOMPARE(number(file,
                 "SELECT count(*) FROM (SELECT 1 FROM [SectionIngredient] GROUP BY "
                 "sectionID HAVING count(*) < 3 OR count(*) > 15)"),
        0);
    QCOMPARE(number(file,
                 "SELECT count(*) FROM (SELECT 1 FROM [SectionIngredient] GROUP BY "
                 "sectionID, ingredientID HAVING count(*) > 1)"),
        0);
    QVERIFY(rows(file, QStringLiteral("Source")) >= 200);
    QVERIFY(rows(file, QStringLiteral("Unit")) >= 100);
    QVERIFY(rows(file, QStringLiteral("Ingredient")) >= 300);

    // The one-line summary tells the same counts as the file.
    const QRegularExpression summary(QStringLiteral("(\\d+) receptov, (\\d+) skupin, (\\d+) "
                                                    "podskupin, (\\d+) delov, (\\d+) vrstic"));
    const QRegularExpressionMatch match = summary.match(run.out);
    QVERIFY2(match.hasMatch(), qPrintable(run.out));
    QCOMPARE(run.out.count(u'\n'), 1);
    const QStringList tables { QStringLiteral("Recipe"), QStringLiteral("Group"),
        QStringLiteral("Type"), QStringLiteral("Section"), QStringLiteral("SectionIngredient") };
    for (int i = 0; i < tables.size(); ++i)
        QCOMPARE(match.captured(i + 1).toInt(), rows(file, tables.at(i)));
}

// Compares a small and a large generated cookbook, so that growth is tested as a ratio and not
// only against fixed numbers.
void tst_jedilkoDb::largerCookbooksHaveMoreGroups()
{
    struct Size
    {
        int groups;
        int types;
        int multiSection;
        int withSlovenianLetters;
    };
    // The count is part of the file name, so the two cookbooks, n20.db and n3000.db, can lie side
    // by side in the working folder.
    const auto generated = [](int recipes) {
        const QString name = QStringLiteral("n") + QString::number(recipes) + QStringLiteral(".db");
        runTool({ QStringLiteral("generate"), name, QStringLiteral("--recipes"),
            QString::number(recipes) });
        // The values follow the order of the fields in Size. SQLite's LIKE ignores case for ASCII
        // letters only, so the last query finds lower-case č, š and ž but not their capitals.
        return Size { rows(name, QStringLiteral("Group")), rows(name, QStringLiteral("Type")),
            number(name,
                "SELECT count(*) FROM (SELECT 1 FROM [RecipeSection] GROUP BY "
                "recipeID HAVING count(*) > 1)"),
            number(name,
                "SELECT count(*) FROM [Recipe] WHERE title LIKE '%č%' OR "
                "title LIKE '%š%' OR title LIKE '%ž%'") };
    };
    const Size small = generated(20);
    const Size large = generated(3000);
    // Every group needs at least one subgroup, so there cannot be fewer types than groups.
    QVERIFY(small.groups >= 1 && small.types >= small.groups);
    // With 3 groups for 20 recipes, for example, 3000 recipes need at least 6.
    QVERIFY2(large.groups >= 2 * small.groups, qPrintable(QString::number(large.groups)));
    QVERIFY2(large.types >= 4 * small.types, qPrintable(QString::number(large.types)));
    // Growth also has an upper end. Together with the doubling above, at most 15 large groups
    // means at most 7 small ones.
    QVERIFY(large.groups >= 6 && large.groups <= 15);
    // Both limits are strict: a cookbook of 3000 recipes must contain recipes with one section and
    // recipes with several.
    QVERIFY(large.multiSection > 0 && large.multiSection < 3000);
    QVERIFY(large.withSlovenianLetters > 0);
}

// Creates a QCoreApplication without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(tst_jedilkoDb)
#include "tst_jedilkoDb.moc"
