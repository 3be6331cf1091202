#include "support/ProgramRun.h"
#include "support/TestFolders.h"
#include "support/WriteFile.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// The tool's output comes one entry a line.
struct Run
{
    int exitCode = -1;
    QStringList out;
    QString err;
};

Run RunTool(const QStringList &arguments)
{
    const ProgramRun run = RunProgram(QStringLiteral(JEDILKO_DB_PATH), arguments);
    return { run.exitCode, run.outLines(), run.err };
}

// The first column of a query, read on a connection of the test's own.
QStringList Column(const QString &file, const QString &sql)
{
    QStringList values;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(sql);
            while (query.next())
                values.append(query.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase(name);
    return values;
}

// Two recipes as the export writes them.
const QByteArray kTwoRecipes
    = "[\n"
      " {\"@context\": \"https://schema.org\", \"@type\": \"Recipe\", \"name\": \"Kruh\",\n"
      "  \"publisher\": {\"@type\": \"Organization\", \"name\": \"Pekarna\"},\n"
      "  \"recipeIngredient\": [\"500 g moka\"],\n"
      "  \"supply\": [{\"@type\": \"HowToSupply\", \"name\": \"moka\",\n"
      "              \"requiredQuantity\": {\"@type\": \"QuantitativeValue\", \"value\": 500, "
      "\"unitText\": \"g\"}}],\n"
      "  \"recipeInstructions\": \"Spečemo.\"},\n"
      " {\"@context\": \"https://schema.org\", \"@type\": \"Recipe\", \"name\": \"Žemlje\",\n"
      "  \"recipeIngredient\": [], \"recipeInstructions\": \"Oblikujemo.\"}\n"
      "]\n";

} // namespace

class tst_exchangeCommands : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folders = std::make_unique<TestFolders>();
        m_cookbook = m_folders->makeDatabase(u"recepti.mdb"_s);
        WriteFile(u"dva.json"_s, kTwoRecipes);
        WriteFile(u"prazna.html"_s, "<html><body>Ni recepta.</body></html>");
    }

    void cleanup() { m_folders.reset(); }

    // Every recipe goes into the default subgroup, made once; one line per source; exit 1 when
    // a source gave none.
    void importsEverySource()
    {
        Run run = RunTool(
            { u"import"_s, m_cookbook, u"dva.json"_s, u"prazna.html"_s, u"manjka.json"_s });
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out.size(), 3);
        QCOMPARE(run.out.at(0), u"dva.json: receptov: 2, vrstic sestavin v poteku dela: 0"_s);
        QVERIFY2(
            run.out.at(1).startsWith(u"prazna.html: ni receptov: "_s), qPrintable(run.out.at(1)));
        QCOMPARE(run.out.at(2), u"manjka.json: ni receptov: Datoteke manjka.json ni."_s);

        run = RunTool({ u"import"_s, m_cookbook, u"dva.json"_s });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Column(m_cookbook, u"SELECT name FROM [Group]"_s), { u"Uvoženi recepti"_s });
        QCOMPARE(Column(m_cookbook, u"SELECT name FROM [Type]"_s), { u"Uvoženo"_s });
        QCOMPARE(Column(m_cookbook, u"SELECT title FROM [Recipe] ORDER BY recipeID"_s),
            QStringList({ u"Kruh"_s, u"Žemlje"_s, u"Kruh"_s, u"Žemlje"_s }));
        QCOMPARE(Column(m_cookbook, u"SELECT name FROM [Ingredient]"_s), { u"moka"_s });
    }

    void importsIntoTheNamedSubgroup()
    {
        const Run run = RunTool({ u"import"_s, m_cookbook, u"dva.json"_s, u"--group"_s, u"Peka"_s,
            u"--subgroup"_s, u"Kruh in pecivo"_s });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Column(m_cookbook,
                     u"SELECT [Group].name || '/' || [Type].name FROM [Type] INNER JOIN [Group] ON "
                     u"[Group].groupID = [Type].groupID"_s),
            { u"Peka/Kruh in pecivo"_s });
        QCOMPARE(Column(m_cookbook, u"SELECT COUNT(*) FROM [Recipe]"_s), { u"2"_s });
    }

    // An address is fetched; the test's own server on 127.0.0.1 serves it.
    void importsFromAnAddress()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, this, [&server] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/ld+json\r\n"
                              "Connection: close\r\nContent-Length: "
                    + QByteArray::number(kTwoRecipes.size()) + "\r\n\r\n" + kTwoRecipes);
                socket->disconnectFromHost();
            });
        });
        const QString address = u"http://127.0.0.1:%1/recepti"_s.arg(server.serverPort());
        const Run run = RunTool({ u"import"_s, m_cookbook, address });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, { address % u": receptov: 2, vrstic sestavin v poteku dela: 0"_s });
    }

    // As every other command: a missing cookbook is an error and is not made.
    void neverCreatesTheCookbook_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("second");
        QTest::newRow("import") << u"import"_s << u"dva.json"_s;
        QTest::newRow("export") << u"export"_s << u"izvoz.json"_s;
    }

    void neverCreatesTheCookbook()
    {
        QFETCH(QString, verb);
        QFETCH(QString, second);
        const Run run = RunTool({ verb, u"ni.mdb"_s, second });
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, u"jedilko-db: Datoteka zbirke podatkov ne obstaja: ni.mdb\n"_s);
        QVERIFY(!QFile::exists(u"ni.mdb"_s));
        QVERIFY(!QFile::exists(u"izvoz.json"_s));
    }

    void exportsWhatIsChosen_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("out");
        QTest::newRow("cookbook") << QStringList() << u"izvoz.json: receptov: 2"_s;
        QTest::newRow("recipe") << QStringList { u"--recipe"_s, u"1"_s }
                                << u"izvoz.json: receptov: 1"_s;
        QTest::newRow("subgroup") << QStringList { u"--subgroup"_s, u"1"_s }
                                  << u"izvoz.json: receptov: 2"_s;
        QTest::newRow("group") << QStringList { u"--group"_s, u"1"_s }
                               << u"izvoz.json: receptov: 2"_s;
    }

    void exportsWhatIsChosen()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, out);
        QCOMPARE(RunTool({ u"import"_s, m_cookbook, u"dva.json"_s }).exitCode, 0);
        const Run run = RunTool(QStringList { u"export"_s, m_cookbook, u"izvoz.json"_s } + options);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, { out });
        QVERIFY(QFile::exists(u"izvoz.json"_s));
    }

    void refusesToExport_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::newRow("existing file") << QStringList { u"export"_s, u"recepti.mdb"_s,
            u"dva.json"_s } << 1 << u"jedilko-db: Datoteka že obstaja: dva.json\n"_s;
        QTest::newRow("no such recipe") << QStringList { u"export"_s, u"recepti.mdb"_s, u"x.json"_s,
            u"--recipe"_s, u"7"_s } << 1 << u"jedilko-db: Recepta s ključem 7 ni v zbirki.\n"_s;
        QTest::newRow("two choices")
            << QStringList { u"export"_s, u"recepti.mdb"_s, u"x.json"_s, u"--recipe"_s, u"1"_s,
                   u"--group"_s, u"1"_s }
            << 2
            << u"jedilko-db: Izberete lahko le eno od možnosti --recipe, --subgroup in --group.\n"
               u"Za pomoč: jedilko-db --help\n"_s;
        QTest::newRow("not a key")
            << QStringList { u"export"_s, u"recepti.mdb"_s, u"x.json"_s, u"--group"_s, u"-3"_s }
            << 2
            << u"jedilko-db: Ključ za --group mora biti pozitivno celo število, ne »-3«.\n"
               u"Za pomoč: jedilko-db --help\n"_s;
        QTest::newRow("import option to export")
            << QStringList { u"export"_s, u"recepti.mdb"_s, u"x.json"_s, u"--seed"_s, u"1"_s } << 2
            << u"jedilko-db: Neznana možnost »--seed«.\nZa pomoč: jedilko-db --help\n"_s;
        QTest::newRow("no source")
            << QStringList { u"import"_s, u"recepti.mdb"_s } << 2
            << u"jedilko-db: Ukaz »import« potrebuje zbirko in vsaj en vir.\n"
               u"Za pomoč: jedilko-db --help\n"_s;
        QTest::newRow("subgroup name too long")
            << QStringList { u"import"_s, u"recepti.mdb"_s, u"dva.json"_s, u"--subgroup"_s,
                   QString(51, u'a') }
            << 2
            << u"jedilko-db: Ime za --subgroup mora imeti od 1 do 50 znakov, ne »"_s
                % QString(51, u'a') % u"«.\nZa pomoč: jedilko-db --help\n"_s;
    }

    void refusesToExport()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        const Run run = RunTool(arguments);
        QCOMPARE(run.err, err);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!QFile::exists(u"x.json"_s));
        QCOMPARE(Column(m_cookbook, u"SELECT COUNT(*) FROM [Recipe]"_s), { u"0"_s });
    }

    void helpNamesBoth()
    {
        const Run run = RunTool({ u"--help"_s });
        QCOMPARE(run.exitCode, 0);
        const QString help = run.out.join(u'\n');
        QVERIFY(help.contains(u"jedilko-db import ZBIRKA VIR... [--group IME] [--subgroup IME]"_s));
        QVERIFY(help.contains(u"jedilko-db export ZBIRKA IZHOD.json [--recipe KLJUČ"_s));
    }

private:
    std::unique_ptr<TestFolders> m_folders;
    QString m_cookbook;
};

QTEST_MAIN(tst_exchangeCommands)
#include "tst_exchangeCommands.moc"
