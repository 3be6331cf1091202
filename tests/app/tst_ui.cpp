#include "app/ui/Translations.h"
#include "app/ui/Ui.h"
#include "support/LeakCheck.h"

#include <QDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestUi : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void screenGuardsNest();
    void restoreClearsOnlyTheGuardsPointers();
    void guardAfterRestoreStillRestores();
    void windowGuardPutsBackThePointerItHad_data();
    void windowGuardPutsBackThePointerItHad();
    void windowGuardSurvivesItsWindow();
    void slovenianQtTexts();
    void realQuestion_data();
    void realQuestion();
    void realMessage_data();
    void realMessage();
    void boxShowsTheNormalPointer_data();
    void boxShowsTheNormalPointer();
    void ownerIsActiveAgainWhenClosed_data();
    void ownerIsActiveAgainWhenClosed();
};

namespace {

// What the real box looked like when it came up, and how it was answered.
struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    Qt::CursorShape pointer = Qt::BlankCursor;
};

Qt::CursorShape screenShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// Once the box's own event loop runs, records it and answers with the key.
void answerNextBox(SeenBox &seen, Qt::Key key)
{
    QTimer::singleShot(0, [&seen, key] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            seen.buttons.append(button->text().remove(u'&'));
        seen.buttons.sort();
        seen.defaultButton
            = box->defaultButton() ? box->defaultButton()->text().remove(u'&') : QString();
        seen.pointer = screenShape();
        QTest::keyClick(box, key);
    });
}

} // namespace

// Qt Test calls this after each test function and each data row, also after a failed one.
void TestUi::cleanup()
{
    // Override cursors form a stack, so one restore may uncover another; the loop pops until none
    // is left, and a failed test can't hand its pointer to the next.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void TestUi::screenGuardsNest()
{
    {
        ui::ScreenWaitPointer outer;
        {
            ui::ScreenWaitPointer inner;
            QCOMPARE(screenShape(), Qt::WaitCursor);
        }
        // The end of the inner guard must not take the wait pointer away from the outer one.
        QCOMPARE(screenShape(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestUi::restoreClearsOnlyTheGuardsPointers()
{
    // A pointer that something else set before the command stays after it.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        // Both guards are still alive when the pointer is restored, so their destructors run
        // afterwards with the cross on top of the stack. One pop too many there would remove the
        // cross, which the last check would show as an arrow.
        ui::ScreenWaitPointer outer;
        ui::ScreenWaitPointer inner;
        ui::RestoreScreenPointer();
        QCOMPARE(screenShape(), Qt::CrossCursor);
    }
    // Neither guard restores a second time.
    QCOMPARE(screenShape(), Qt::CrossCursor);
}

void TestUi::guardAfterRestoreStillRestores()
{
    ui::ScreenWaitPointer outer;
    // The restore leaves outer alive but without its pointer. A later guard must still set the
    // wait pointer and take it back, not count itself as nested in outer.
    ui::RestoreScreenPointer();
    {
        ui::ScreenWaitPointer later;
        QCOMPARE(screenShape(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestUi::windowGuardPutsBackThePointerItHad_data()
{
    QTest::addColumn<bool>("hadCursor");
    // A window without a cursor of its own reports the arrow, so this row expects Qt::ArrowCursor
    // after the guard.
    QTest::newRow("default pointer") << false;
    QTest::newRow("own pointer") << true;
}

void TestUi::windowGuardPutsBackThePointerItHad()
{
    QFETCH(bool, hadCursor);
    QWidget window;
    if (hadCursor)
        window.setCursor(Qt::PointingHandCursor);
    {
        ui::WindowWaitPointer wait(&window);
        QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
    }
    QCOMPARE(window.cursor().shape(), hadCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TestUi::windowGuardSurvivesItsWindow()
{
    auto *window = new QWidget;
    ui::WindowWaitPointer wait(window);
    delete window; // the guard ends after its window; it must not touch it
}

void TestUi::slovenianQtTexts()
{
    const QString file
        = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qt_sl.qm");
    if (!QFileInfo::exists(file))
        QSKIP("Qt's Slovenian translation is not installed");
    QVERIFY(ui::InstallTranslations(*QCoreApplication::instance()));
    // translate() returns the source text when no translator knows it, so a text other than
    // "&Open" proves that Qt's own file was loaded and not just the program's.
    QVERIFY(QCoreApplication::translate("QFileDialog", "&Open") != QStringLiteral("&Open"));
}

void TestUi::realQuestion_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter answers Yes") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc answers No") << int(Qt::Key_Escape) << false;
    QTest::newRow("D answers Yes") << int(Qt::Key_D) << true;
    QTest::newRow("N answers No") << int(Qt::Key_N) << false;
}

void TestUi::realQuestion()
{
    QFETCH(int, key);
    QFETCH(bool, yes);
    SeenBox seen;
    // Must stand before ask(), which returns only once the box is answered.
    answerNextBox(seen, Qt::Key(key));
    QCOMPARE(ui::ask(nullptr, QStringLiteral("Ali res želite izbrisati recept?")), yes);
    QCOMPARE(seen.title, QStringLiteral("Jedilko"));
    QCOMPARE(seen.text, QStringLiteral("Ali res želite izbrisati recept?"));
    QCOMPARE(seen.icon, QMessageBox::Question);
    // Sorted by answerNextBox, so "Da" comes before "Ne" wherever the style puts them.
    QCOMPARE(seen.buttons, (QStringList { QStringLiteral("Da"), QStringLiteral("Ne") }));
    QCOMPARE(seen.defaultButton, QStringLiteral("Da"));
}

void TestUi::realMessage_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("boxIcon");
    QTest::newRow("information") << int(ui::Icon::Information) << int(QMessageBox::Information);
    // The program's Exclamation corresponds to Qt's Warning icon, so the two enums are listed side
    // by side and not compared by value.
    QTest::newRow("exclamation") << int(ui::Icon::Exclamation) << int(QMessageBox::Warning);
}

void TestUi::realMessage()
{
    QFETCH(int, icon);
    QFETCH(int, boxIcon);
    SeenBox seen;
    // Esc closes a QMessageBox that has a single button.
    answerNextBox(seen, Qt::Key_Escape);
    ui::inform(nullptr, QStringLiteral("Vpišite naslov recepta."), ui::Icon(icon));
    QCOMPARE(seen.title, QStringLiteral("Jedilko"));
    QCOMPARE(seen.text, QStringLiteral("Vpišite naslov recepta."));
    QCOMPARE(int(seen.icon), boxIcon);
    QCOMPARE(seen.buttons, QStringList { QStringLiteral("V redu") });
}

void TestUi::boxShowsTheNormalPointer_data()
{
    QTest::addColumn<bool>("question");
    QTest::newRow("question") << true;
    QTest::newRow("message") << false;
}

// A command shows the wait pointer; its question or message waits for the user with the arrow.
void TestUi::boxShowsTheNormalPointer()
{
    QFETCH(bool, question);
    ui::ScreenWaitPointer wait;
    SeenBox seen;
    answerNextBox(seen, Qt::Key_Escape);
    if (question)
        ui::ask(nullptr, QStringLiteral("Ali res želite izbrisati skupino?"));
    else
        ui::inform(nullptr, QStringLiteral("Najprej morate izbrisati vse pripadajoče recepte."));
    QCOMPARE(seen.pointer, Qt::ArrowCursor);
    QCOMPARE(screenShape(), Qt::WaitCursor);
}

void TestUi::ownerIsActiveAgainWhenClosed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("ownerGiven");
    for (const bool given : { true, false }) {
        const char *owner = given ? "owner given" : "no owner given";
        for (const char *kind : { "question", "message", "dialog" })
            QTest::addRow("%s, %s", kind, owner) << QString::fromLatin1(kind) << given;
    }
}

// The window that a dialog or box was opened over has the keyboard again once it closes,
// whether the dialog named it as its owner or not.
void TestUi::ownerIsActiveAgainWhenClosed()
{
    QFETCH(QString, kind);
    QFETCH(bool, ownerGiven);
    QWidget owner;
    auto *box = new QLineEdit(&owner);
    owner.show();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    box->setFocus();
    QWidget *parent = ownerGiven ? &owner : nullptr;
    SeenBox seen;
    if (kind == u"question") {
        answerNextBox(seen, Qt::Key_Escape);
        ui::ask(parent, QStringLiteral("Ali res?"));
    } else if (kind == u"message") {
        answerNextBox(seen, Qt::Key_Return);
        ui::inform(parent, QStringLiteral("Sporočilo."));
    } else if (kind == u"dialog") {
        QDialog dialog(parent);
        QTimer::singleShot(0, &dialog, [&dialog] {
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            dialog.reject();
        });
        ui::runModal(dialog);
    } else {
        QFAIL(qPrintable(QStringLiteral("no such kind: ") + kind));
    }
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    QCOMPARE(QApplication::focusWidget(), box);
}

// Creates the QApplication and runs the private slots as tests. The class is declared in a source
// file, so its moc output has to be included below it.
QTEST_MAIN(TestUi)
#include "tst_ui.moc"
