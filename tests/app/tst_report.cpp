/*
 * Checks report(), the outermost wrapper round a handler's body: it returns true when the body
 * ends normally, and when something is thrown it shows a box, logs the error and returns false.
 * GetRecordset and RefreshTreeView wrap their bodies in passOn(), which adds the procedure's name
 * to the error on its way out. TestFolders has to come first in a test, because errors.log is
 * looked for in the working folder. UiScript or PointerAtBox must be in place before report()
 * runs, to take the box.
 */
#include "support/LeakCheck.h"
#include "core/Errors.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Gives an empty string when there is no readable log, so the checks on its content fail instead
// of passing unnoticed.
QString readLog()
{
    QFile file(u"errors.log"_s);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Records the screen pointer at the moment the box is shown.
class PointerAtBox : public ui::Backend
{
public:
    // Serves as the backend for exactly as long as it lives; the destructor has to unregister it,
    // or a later box would go to a destroyed object.
    PointerAtBox() { ui::SetBackend(this); }
    ~PointerAtBox() override { ui::SetBackend(nullptr); }
    bool ask(QWidget *, const QString &) override { return false; }
    void inform(QWidget *, const QString &, ui::Icon) override
    {
        ++boxes;
        // Qt keeps override pointers on a stack, so null means that every one of them has been
        // taken off.
        overriddenAtBox = QGuiApplication::overrideCursor() != nullptr;
    }
    int runModal(QDialog &) override { return 0; }

    int boxes = 0;
    // Starts as true, so the test can pass only if inform() really ran and found no override.
    bool overriddenAtBox = true;
};

void GetRecordset()
{
    passOn("modDatabase:GetRecordset", [] { throw AppError(u"QSQLITE"_s, u"no such table: X"_s); });
}

void RefreshTreeView()
{
    passOn("frmMain:RefreshTreeView", [] { GetRecordset(); });
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void errorThreeProceduresDeep();
    void kindsOfError_data();
    void kindsOfError();
    void bodyWithoutErrorShowsNothing();
    void unwritableLogStillShowsTheBox();
    void workBeforeTheErrorStaysDone();
    void screenPointerRestoredBeforeTheBox();
    void windowPointerRestoredByTheBody();
};

void TestReport::cleanup()
{
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void TestReport::errorThreeProceduresDeep()
{
    TestFolders folders;
    UiScript script;
    script.expectErrorMessage();

    QVERIFY(!report("frmMain:Form_Load", [] { RefreshTreeView(); }));

    QVERIFY2(script.finished(), qPrintable(script.problems()));
    const QString log = readLog();
    // One occurrence means one entry: the error is logged once, not once for each of the three
    // procedures it passes.
    QCOMPARE(log.count(u" (v"_s), 1);
    // The path runs from the outermost procedure to the innermost, followed by the error's source
    // and its description.
    QVERIFY2(log.endsWith(u"\r\n\r\nfrmMain:Form_Load->frmMain:RefreshTreeView->"
                          "modDatabase:GetRecordset->QSQLITE->no such table: X\r\n\r\n"_s),
        qPrintable(log));
}

void TestReport::kindsOfError_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expectedStart");

    QTest::newRow("program's own") << 0 << u"frmMain:cmdOK_Click->Jedilko->Napaka"_s;
    QTest::newRow("standard exception") << 1 << u"frmMain:cmdOK_Click->Jedilko->boom"_s;
    // An int carries no text, so only the procedure's name is checked for this row.
    QTest::newRow("anything else") << 2 << u"frmMain:cmdOK_Click->"_s;
}

void TestReport::kindsOfError()
{
    QFETCH(int, kind);
    QFETCH(QString, expectedStart);
    TestFolders folders;
    UiScript script;
    script.expectErrorMessage();

    report("frmMain:cmdOK_Click", [kind] {
        if (kind == 0)
            throw AppError::fromProgram(u"Napaka"_s);
        if (kind == 1)
            throw std::runtime_error("boom");
        // Not derived from std::exception, so only a catch-all handler can stop it.
        throw 42;
    });

    QVERIFY2(script.finished(), qPrintable(script.problems()));
    const QString log = readLog();
    QCOMPARE(log.count(u" (v"_s), 1);
    QVERIFY2(log.contains(u"\r\n\r\n"_s + expectedStart), qPrintable(log));
}

void TestReport::bodyWithoutErrorShowsNothing()
{
    TestFolders folders;
    UiScript script;
    QVERIFY(report("frmMain:Form_Resize", [] {}));
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(!QFile::exists(u"errors.log"_s));
}

void TestReport::unwritableLogStillShowsTheBox()
{
    TestFolders folders;
    // A folder in the log's place cannot be opened for writing, not even by root.
    QVERIFY(QDir().mkdir(u"errors.log"_s));
    UiScript script;
    script.expectErrorMessage();
    QVERIFY(!report("frmMain:Form_Load", [] { RefreshTreeView(); }));
    QVERIFY2(script.finished(), qPrintable(script.problems()));
}

void TestReport::workBeforeTheErrorStaysDone()
{
    TestFolders folders;
    UiScript script;
    script.expectErrorMessage();
    int done = 0;
    // The throw ends the body before the second increment, and what was done earlier is not rolled
    // back, so done is 1.
    report("frmMain:mnuDocumentDelete_Click", [&] {
        ++done;
        throw AppError::fromProgram(u"Napaka"_s);
        ++done;
    });
    QCOMPARE(done, 1);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
}

void TestReport::screenPointerRestoredBeforeTheBox()
{
    TestFolders folders;
    PointerAtBox box;
    {
        // As a handler does: the guard outside the body still holds the pointer at the report.
        ui::ScreenWaitPointer wait;
        // Two pointers are set when the error is thrown. Unwinding removes the inner one, but the
        // outer guard is still alive, so report() has to clear its pointer before showing the box.
        report("frmMain:tvRecipes_NodeClick", [] {
            ui::ScreenWaitPointer inner;
            RefreshTreeView();
        });
        QCOMPARE(box.boxes, 1);
        QVERIFY(!box.overriddenAtBox);
        QVERIFY(!QGuiApplication::overrideCursor());
    }
    // The outer guard's destructor has now run with its pointer already gone, and must not have
    // left another behind.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestReport::windowPointerRestoredByTheBody()
{
    TestFolders folders;
    UiScript script;
    script.expectErrorMessage();
    QWidget window;
    report("frmMain:mnuFilePrint_Click", [&] {
        ui::WindowWaitPointer wait(&window);
        RefreshTreeView();
    });
    // Unwinding the body destroys the guard, which gives the window back the arrow, a widget's
    // default pointer.
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
