/*
 * Checks the script that stands in for the user in other tests, answering questions, messages and
 * modal dialogs without anyone at the screen. Each test creates a UiScript, queues the steps it
 * expects, calls ui::ask, ui::inform or ui::runModal as the program would, and then looks at
 * finished() and problems(). The script is not passed to those calls; it takes effect by being
 * alive, so it has to exist before them. Steps are used up in the order they were queued, and a
 * wrong, surplus or unused step makes finished() false.
 */
#include "support/LeakCheck.h"
#include "app/ui/Report.h"
#include "support/UiScript.h"

#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestUiScript : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void stepsAreUsedInOrder();
    void stepsOutOfOrderAreProblems();
    void unexpectedBoxIsAProblem();
    void unusedStepIsAProblem();
    void boxMatching_data();
    void boxMatching();
    void dialogClosedByItsButtonGivesItsResult();
    void dialogLeftOpenEndsWithTheFunctionsAnswer();
    void unexpectedDialogIsRejectedUnshown();
    void dialogOfAnotherNameIsRejectedUnshown();
    void boxFromInsideADialogTakesTheNextStep();
};

// Runs after each test and data row, so a window left behind is reported with the test that left
// it.
void TestUiScript::cleanup()
{
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void TestUiScript::stepsAreUsedInOrder()
{
    UiScript script;
    // The bool is the answer that ask() will return for that question. Each call returns the
    // script, so steps can be chained in the order they are due.
    script.expectQuestion(u"Ali res želite izbrisati recept?"_s, true)
        .expectQuestion(u"Ali res želite zapustiti program?"_s, false)
        .expectMessage(u"Vpišite naslov."_s);
    QVERIFY(ui::ask(nullptr, u"Ali res želite izbrisati recept?"_s));
    QVERIFY(!ui::ask(nullptr, u"Ali res želite zapustiti program?"_s));
    ui::inform(nullptr, u"Vpišite naslov."_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    // shown() keeps the texts in the order the boxes came, questions and messages together.
    QCOMPARE(script.shown(),
        (QStringList { u"Ali res želite izbrisati recept?"_s,
            u"Ali res želite zapustiti program?"_s, u"Vpišite naslov."_s }));
}

void TestUiScript::stepsOutOfOrderAreProblems()
{
    UiScript script;
    // The second message arrives while the first is still due. The script must not search ahead
    // for a matching step, and the report has to name the text that came.
    script.expectMessage(u"Prvo"_s).expectMessage(u"Drugo"_s);
    ui::inform(nullptr, u"Drugo"_s);
    QVERIFY(!script.finished());
    QVERIFY(script.problems().contains(u"Drugo"_s));
}

void TestUiScript::unexpectedBoxIsAProblem()
{
    UiScript script;
    // Unexpected questions are answered No, so nothing is deleted on a script's mistake.
    QVERIFY(!ui::ask(nullptr, u"Ali res želite izbrisati recept?"_s));
    QVERIFY(!script.finished());
    QVERIFY(script.problems().contains(u"Ali res želite izbrisati recept?"_s));
}

void TestUiScript::unusedStepIsAProblem()
{
    UiScript script;
    // Nothing is shown after this, so the step is still waiting when finished() is asked.
    script.expectErrorMessage();
    QVERIFY(!script.finished());
    QVERIFY(script.problems().contains(u"not shown"_s));
}

// Chooses the expect method that boxMatching calls. The values travel through the data table as
// int.
enum Expect { Question, Message, Prefix, Error };

// Each row reads as the step expected (kind, text, icon), then the box shown (question or message,
// text, icon), then whether the two match.
void TestUiScript::boxMatching_data()
{
    QTest::addColumn<int>("expect");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("expectedIcon");
    QTest::addColumn<bool>("showQuestion");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<int>("shownIcon");
    QTest::addColumn<bool>("matches");

    const int info = int(ui::Icon::Information);
    const int excl = int(ui::Icon::Exclamation);
    const QString fixed = QString::fromUtf8(kFixedMessage);
    QTest::newRow("same message") << int(Message) << u"Besedilo"_s << info << false << u"Besedilo"_s
                                  << info << true;
    QTest::newRow("other icon") << int(Message) << u"Besedilo"_s << info << false << u"Besedilo"_s
                                << excl << false;
    // The texts differ by one full stop, so the comparison must be exact and not by prefix.
    QTest::newRow("other text") << int(Message) << u"Besedilo"_s << info << false << u"Besedilo."_s
                                << info << false;
    // The row name says what was expected of what was shown: text and icon are the same, so only
    // the kind of box can make this row fail to match. The next row swaps the kinds.
    QTest::newRow("message for a question")
        << int(Message) << u"Ali?"_s << info << true << u"Ali?"_s << info << false;
    QTest::newRow("question for a message")
        << int(Question) << u"Ali?"_s << info << false << u"Ali?"_s << info << false;
    QTest::newRow("prefix") << int(Prefix) << u"Povezava ni uspela: "_s << excl << false
                            << u"Povezava ni uspela: login timeout"_s << excl << true;
    // The expected text does occur in the shown one, but at position 9, after "Povezava ". Finding
    // it anywhere is not enough; it must be at the start.
    QTest::newRow("prefix not at start") << int(Prefix) << u"ni uspela"_s << excl << false
                                         << u"Povezava ni uspela"_s << excl << false;
    // An error step takes neither text nor icon from the row, so the expected columns are only
    // filler here. It stands for the fixed message with the exclamation icon, and the next row
    // changes that icon alone.
    QTest::newRow("error message")
        << int(Error) << QString() << excl << false << fixed << excl << true;
    QTest::newRow("error text, information icon")
        << int(Error) << QString() << excl << false << fixed << info << false;
}

void TestUiScript::boxMatching()
{
    QFETCH(int, expect);
    QFETCH(QString, expectedText);
    QFETCH(int, expectedIcon);
    QFETCH(bool, showQuestion);
    QFETCH(QString, shownText);
    QFETCH(int, shownIcon);
    QFETCH(bool, matches);

    UiScript script;
    switch (expect) {
    case Question:
        // The answer given here has no effect on the result, since only finished() is compared.
        script.expectQuestion(expectedText, true);
        break;
    case Message:
        script.expectMessage(expectedText, ui::Icon(expectedIcon));
        break;
    case Prefix:
        script.expectMessageStartingWith(expectedText, ui::Icon(expectedIcon));
        break;
    // Takes the Error rows.
    default:
        script.expectErrorMessage();
    }
    // A question has no icon to choose, so shownIcon is unused on this branch.
    if (showQuestion)
        ui::ask(nullptr, shownText);
    else
        ui::inform(nullptr, shownText, ui::Icon(shownIcon));
    QCOMPARE(script.finished(), matches);
}

void TestUiScript::dialogClosedByItsButtonGivesItsResult()
{
    QDialog dlg;
    auto *ok = new QPushButton(u"V redu"_s, &dlg);
    connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    dlg.setModal(true);
    // Both flags start with the value opposite to the one checked below, so a function that never
    // ran fails the test.
    bool visibleInFunction = false;
    bool modalInFunction = true;

    UiScript script;
    // This dialog has no object name and is expected under its class name; the tests that set an
    // object name are matched by that.
    script.expectDialog(u"QDialog"_s, [&](QDialog &shown) {
        visibleInFunction = shown.isVisible();
        modalInFunction = shown.windowModality() != Qt::NonModal;
        // The click reaches accept() through the connection above, so the dialog already has its
        // result before the function returns.
        QTest::mouseClick(ok, Qt::LeftButton);
        return int(QDialog::Rejected); // ignored: the dialog closed itself
    });
    QCOMPARE(ui::runModal(dlg), int(QDialog::Accepted));
    QVERIFY(visibleInFunction);
    // The dialog was set modal, yet it is shown non-modal while the function works with it. The
    // later check of isModal() makes sure its own setting is put back.
    QVERIFY(!modalInFunction);
    QVERIFY(!dlg.isVisible());
    QVERIFY(dlg.isModal());
    QVERIFY2(script.finished(), qPrintable(script.problems()));
}

void TestUiScript::dialogLeftOpenEndsWithTheFunctionsAnswer()
{
    QDialog dlg;
    UiScript script;
    // The function neither accepts nor rejects the dialog, so its return value becomes the result
    // and the dialog is closed with it.
    script.expectDialog(u"QDialog"_s, [](QDialog &) { return int(QDialog::Accepted); });
    QCOMPARE(ui::runModal(dlg), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY2(script.finished(), qPrintable(script.problems()));
}

void TestUiScript::unexpectedDialogIsRejectedUnshown()
{
    QDialog dlg;
    dlg.setObjectName(u"frmAbout"_s);
    UiScript script;
    // No step is queued, so the dialog ends as rejected and its object name goes into the report.
    QCOMPARE(ui::runModal(dlg), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());
    QVERIFY(!script.finished());
    QVERIFY(script.problems().contains(u"frmAbout"_s));
}

void TestUiScript::dialogOfAnotherNameIsRejectedUnshown()
{
    QDialog dlg;
    dlg.setObjectName(u"frmAbout"_s);
    UiScript script;
    bool handled = false;
    script.expectDialog(u"frmSettings"_s, [&](QDialog &) {
        handled = true;
        return int(QDialog::Accepted);
    });
    QCOMPARE(ui::runModal(dlg), int(QDialog::Rejected));
    QVERIFY(!handled);
    QVERIFY(!dlg.isVisible());
    QVERIFY(!script.finished());
    // The report names both the dialog that came and the one that was due, which is what a test's
    // author needs to find the wrong step.
    QVERIFY(script.problems().contains(
        u"unexpected dialog \"frmAbout\", expected dialog \"frmSettings\""_s));
}

void TestUiScript::boxFromInsideADialogTakesTheNextStep()
{
    QDialog dlg;
    auto *del = new QPushButton(u"Izbriši"_s, &dlg);
    // Closes the dialog only after the question is answered Yes, so the dialog's result depends on
    // the nested step.
    connect(del, &QPushButton::clicked, &dlg, [&] {
        if (ui::ask(&dlg, u"Ali res želite izbrisati vnos?"_s))
            dlg.accept();
    });

    UiScript script;
    // The dialog step counts as used once its function starts, so the question asked from within
    // it meets the second step. That step answers Yes, the click handler accepts the dialog, and
    // the Rejected returned afterwards no longer counts: runModal gives Accepted.
    script
        .expectDialog(u"QDialog"_s,
            [&](QDialog &) {
                del->click();
                return int(QDialog::Rejected);
            })
        .expectQuestion(u"Ali res želite izbrisati vnos?"_s, true);
    QCOMPARE(ui::runModal(dlg), int(QDialog::Accepted));
    QVERIFY2(script.finished(), qPrintable(script.problems()));
}

QTEST_MAIN(TestUiScript)
#include "tst_uiscript.moc"
