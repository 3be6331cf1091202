/*
 * Checks how an error gathers the names of the procedures it passes through, and how the resulting
 * message is written to the log. The small functions at the top imitate a call chain: the
 * innermost one runs a thrower, each level wraps the next in passOn(), and the outermost turns the
 * caught error into the text a handler would log. The log tests compare exact bytes where the time
 * is given and a pattern where the clock is used. Each test runs in fresh folders, whose work
 * folder is the current directory and receives errors.log.
 */
#include "FileBytes.h"
#include "core/Errors.h"
#include "core/LogError.h"
#include "core/Version.h"
#include "support/RootObeysPermissions.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using Thrower = std::function<void()>;

// Three procedures deep, as a query failing under the tree's refresh under the window's load.
void GetRecordset(const Thrower &origin)
{
    // passOn() runs the body and, if something is thrown, throws an AppError on with this tag put
    // in front of the chain.
    passOn("modDatabase:GetRecordset", origin);
}

void RefreshTreeView(const Thrower &origin)
{
    passOn("frmMain:RefreshTreeView", [&] { GetRecordset(origin); });
}

// What a handler writes to the log: its tag, "->", the source and the description it caught.
QString HandlerMessage(const Thrower &origin)
{
    // Only AppError is caught. Any other exception type must have been converted by the innermost
    // passOn(), or it would escape here and fail the test.
    try {
        passOn("frmMain:Form_Load", [&] { RefreshTreeView(origin); });
    } catch (const AppError &error) {
        return error.source() + u"->"_s + error.description();
    }
    // Reached only when the origin throws nothing.
    return u"(no error)"_s;
}

QString VersionText()
{
    return u"(v%1.%2.%3)"_s.arg(version::kMajor).arg(version::kMinor).arg(version::kRevision);
}

} // namespace

class tst_errors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chainReadsFromTheOutsideIn_data();
    void chainReadsFromTheOutsideIn();
    void passOnGivesTheBodysResult();
    void fromProgramNamesTheProgram();

    void logEntryBytes_data();
    void logEntryBytes();
    void firstErrorCreatesTheLog();
    void entriesAreAppended();
    void unwritableLogLosesTheEntry_data();
    void unwritableLogLosesTheEntry();

private:
    std::optional<TestFolders> m_folders;
};

void tst_errors::init()
{
    m_folders.emplace();
}

void tst_errors::cleanup()
{
    m_folders.reset();
}

void tst_errors::chainReadsFromTheOutsideIn_data()
{
    QTest::addColumn<Thrower>("origin");
    QTest::addColumn<QString>("message");

    // The part common to all rows: the outermost procedure first, the place of the failure last.
    const QString inner
        = u"frmMain:Form_Load->frmMain:RefreshTreeView->modDatabase:GetRecordset->"_s;
    QTest::newRow("driver error") << Thrower([] {
        throw AppError(u"QSQLITE"_s, u"no such table: Group"_s);
    }) << inner + u"QSQLITE->no such table: Group"_s;
    QTest::newRow("program's own error")
        << Thrower([] { throw AppError::fromProgram(u"Polja ni v zapisu: naziv"_s); })
        << inner + u"Jedilko->Polja ni v zapisu: naziv"_s;
    // The text of a standard exception is read as UTF-8, so its "č" must survive, and the program
    // is named as the source.
    QTest::newRow("standard exception")
        << Thrower([] { throw std::out_of_range("vector index čez mejo"); })
        << inner + u"Jedilko->vector index čez mejo"_s;
    // A thrown int carries no text, so a fixed description stands in for it.
    QTest::newRow("anything else")
        << Thrower([] { throw 42; }) << inner + u"Jedilko->Neznana napaka"_s;
}

void tst_errors::chainReadsFromTheOutsideIn()
{
    QFETCH(Thrower, origin);
    QFETCH(QString, message);
    QCOMPARE(HandlerMessage(origin), message);
}

void tst_errors::passOnGivesTheBodysResult()
{
    int calls = 0;
    const QString result = passOn("modGeneral:RemoveQuotes", [&] {
        // Counted to show that the body runs exactly once and its result is handed through.
        ++calls;
        return u"Čebula"_s;
    });
    QCOMPARE(result, u"Čebula"_s);
    QCOMPARE(calls, 1);
}

void tst_errors::fromProgramNamesTheProgram()
{
    const AppError error = AppError::fromProgram(u"Strani ni mogoče zapisati."_s);
    QCOMPARE(error.source(), u"Jedilko"_s);
    QCOMPARE(error.description(), u"Strani ni mogoče zapisati."_s);
    QCOMPARE(QString::fromUtf8(error.what()), u"Jedilko->Strani ni mogoče zapisati."_s);
}

void tst_errors::logEntryBytes_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("entry");

    // Built from the version constants, so the expected bytes follow a new version number.
    const QByteArray version = VersionText().toUtf8();
    // Seconds are dropped, not rounded: 07:04:59 is logged as 07:04. Month, day and hour are
    // padded to two digits.
    QTest::newRow("morning, padded")
        << QDateTime(QDate(2026, 3, 5), QTime(7, 4, 59)) << u"frmMain:Form_Load->Jedilko->x"_s
        << "2026-03-05 07:04 " + version + "\r\n\r\nfrmMain:Form_Load->Jedilko->x\r\n\r\n";
    QTest::newRow("afternoon, 24-hour clock") << QDateTime(QDate(2026, 12, 18),
        QTime(15, 30)) << u"a->b"_s << "2026-12-18 15:30 " + version + "\r\n\r\na->b\r\n\r\n";
    QTest::newRow("Slovenian letters in UTF-8")
        << QDateTime(QDate(2026, 1, 1), QTime(0, 0)) << u"frmNew:cmdOK_Click->Jedilko->Šifra ž"_s
        << "2026-01-01 00:00 " + version
            + "\r\n\r\nfrmNew:cmdOK_Click->Jedilko->\xc5\xa0ifra \xc5\xbe\r\n\r\n";
}

void tst_errors::logEntryBytes()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, message);
    QFETCH(QByteArray, entry);
    QCOMPARE(FormatLogEntry(message, when), entry);
}

void tst_errors::firstErrorCreatesTheLog()
{
    const QString path = QDir(m_folders->workDir()).filePath(u"errors.log"_s);
    QVERIFY(!QFile::exists(path));
    LogError(u"modGeneral:Main->QSQLITE->ne gre"_s);
    // LogError() takes the time from the clock, so only its shape can be checked. The version text
    // is escaped because its brackets and dots mean something else in a pattern.
    const QRegularExpression entry(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d "_s
        + QRegularExpression::escape(VersionText())
        + u"\r\n\r\nmodGeneral:Main->QSQLITE->ne gre\r\n\r\n$"_s);
    QVERIFY(entry.match(QString::fromUtf8(ReadAll(path))).hasMatch());
}

void tst_errors::entriesAreAppended()
{
    const QByteArray earlier = "2025-01-01 10:00 (v0.9.0)\r\n\r\nstaro\r\n\r\n";
    {
        // The relative name is the same file LogError() uses. The block closes it, so the earlier
        // entry is on disk before anything is appended.
        QFile file(u"errors.log"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    LogError(u"prva"_s);
    LogError(u"druga"_s);
    const QString log = QString::fromUtf8(ReadAll(u"errors.log"_s));
    QVERIFY(log.startsWith(QString::fromUtf8(earlier)));
    // Skipping by a byte count works on the decoded text because the earlier entry is plain ASCII.
    // Two entries hold four blank-line separators, which give five pieces.
    const QStringList entries = log.mid(earlier.size()).split(u"\r\n\r\n"_s);
    QCOMPARE(entries.size(), 5); // line, message, line, message, and nothing after the last
    QCOMPARE(entries.at(1), u"prva"_s);
    QCOMPARE(entries.at(3), u"druga"_s);
    QCOMPARE(entries.at(4), QString());
}

void tst_errors::unwritableLogLosesTheEntry_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("read-only file") << false;
    QTest::newRow("a folder in its place") << true;
}

void tst_errors::unwritableLogLosesTheEntry()
{
    QFETCH(bool, folder);
    const QString path = QDir(m_folders->workDir()).filePath(u"errors.log"_s);
    // Declared outside the branch so that it stays in force until LogError() has run. Root would
    // otherwise write to a read-only file regardless.
    std::optional<RootObeysPermissions> permissions;
    if (folder) {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("staro\r\n");
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner));
        QVERIFY(permissions.emplace().inForce());
    }
    // The entry is lost silently: an exception from here would fail the test, and whatever was at
    // the path must stay as it was.
    LogError(u"izgubljeno"_s);
    QCOMPARE(QFileInfo(path).isDir(), folder);
    if (!folder)
        QCOMPARE(ReadAll(path), QByteArray("staro\r\n"));
}

QTEST_GUILESS_MAIN(tst_errors)
#include "tst_errors.moc"
