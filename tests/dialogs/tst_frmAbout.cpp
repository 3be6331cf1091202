// Mouse moves go through the window system, so enter and leave happen as for a real pointer.
#define QTEST_QPA_MOUSE_HANDLING

#include "core/Version.h"
#include "dialogs/frmAbout.h"
#include "support/FakeDesktop.h"
#include "support/LeakCheck.h"
#include "support/OpenedUrls.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A name that matches no label ends the whole test program through qFatal, so callers may use the
// returned pointer without a null check.
QLabel *label(const QWidget &form, const QString &name)
{
    QLabel *found = form.findChild<QLabel *>(name);
    if (!found)
        qFatal("no label %s", qPrintable(name));
    return found;
}

bool underlined(const QWidget &form, const QString &name)
{
    return label(form, name)->font().underline();
}

// A point of the box that no control covers.
QPoint background(const QWidget &form)
{
    // With a form 380 wide this gives x = 378, y = 2, close to the upper right corner.
    // hasItsDefaultValues checks that the web label stays clear of this point.
    return QPoint(form.width() - 2, 2);
}

} // namespace

// Each test row gets its own visible dialog from init, so a moved pointer, an underline or a
// collected URL cannot carry over to the next row. The tests reach the controls by object name,
// which makes those names part of what the dialog must keep.
class tst_frmAbout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void versionLine_data();
    void versionLine();
    void hasItsDefaultValues();
    void underlineFollowsThePointer_data();
    void underlineFollowsThePointer();
    void backgroundRemovesBothUnderlines();
    void clickOpensTheAddress_data();
    void clickOpensTheAddress();
    void clickWithoutAProgramSaysSo_data();
    void clickWithoutAProgramSaysSo();
    void linkByKeyboard();
    void closes_data();
    void closes();

private:
    std::unique_ptr<TestFolders> m_folders;
    // Collects the URLs the dialog asks to open while it exists. A test that wants the request to
    // reach the desktop has to reset it first.
    std::unique_ptr<OpenedUrls> m_catcher;
    std::unique_ptr<UiScript> m_script;
    std::unique_ptr<frmAbout> m_dlg;
};

void tst_frmAbout::init()
{
    m_folders = std::make_unique<TestFolders>();
    m_catcher = std::make_unique<OpenedUrls>();
    m_script = std::make_unique<UiScript>();
    m_dlg = std::make_unique<frmAbout>();
    m_dlg->show();
    // Mouse moves travel through the window system and need a window that is really on the screen.
    // Activating it afterwards gives one of its controls the focus, which closes() relies on.
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    QApplication::setActiveWindow(m_dlg.get());
}

void tst_frmAbout::cleanup()
{
    // The dialog goes first, while the helpers it may still use exist; the others follow in
    // reverse order of their creation. The check for left-over windows has to come after this
    // reset, or the dialog itself would be reported as a leak.
    m_dlg.reset();
    QVERIFY2(m_script->finished(), qPrintable(m_script->problems()));
    m_script.reset();
    m_catcher.reset();
    m_folders.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

// The rows pin down plain number formatting: 10 keeps both digits, a zero is still written, and
// 1204 appears without a thousands separator.
void tst_frmAbout::versionLine_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("comments");
    QTest::addColumn<QString>("line");
    QTest::newRow("two digits") << 2 << 10 << 4 << u"15.06.2010"_s
                                << u"Različica 2.10.4 - 15.06.2010"_s;
    QTest::newRow("zeros") << 1 << 0 << 0 << u"01.02.2026"_s << u"Različica 1.0.0 - 01.02.2026"_s;
    QTest::newRow("long revision")
        << 3 << 1 << 1204 << u"31.12.2030"_s << u"Različica 3.1.1204 - 31.12.2030"_s;
}

void tst_frmAbout::versionLine()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, comments);
    QFETCH(QString, line);
    QCOMPARE(frmAbout::VersionLine(major, minor, revision, comments), line);
}

void tst_frmAbout::hasItsDefaultValues()
{
    const frmAbout &dlg = *m_dlg;
    QCOMPARE(dlg.windowTitle(), u"Vizitka programa Jedilko"_s);
    QVERIFY(!(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal minimum and maximum sizes are how a fixed size shows itself; the next check only sets
    // a lower bound for it.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QVERIFY(dlg.width() >= 380 && dlg.height() >= 230);

    QCOMPARE(label(dlg, u"lblTitle"_s)->text(), u"Jedilko"_s);
    QVERIFY(label(dlg, u"lblTitle"_s)->font().bold());
    // The number is written out here, while the text after the dash comes from Version.h. A new
    // version number therefore needs an edit in this line too.
    QCOMPARE(label(dlg, u"lblVersion"_s)->text(),
        u"Različica 1.0.0 - "_s + QString::fromUtf8(version::kComments));
    QCOMPARE(label(dlg, u"lblCopyright"_s)->text(), QString::fromUtf8(version::kLegalNotice));
    QCOMPARE(label(dlg, u"lblWebLabel"_s)->text(), u"Splet:"_s);
    QCOMPARE(label(dlg, u"lblEmailLabel"_s)->text(), u"E-pošta:"_s);
    QCOMPARE(label(dlg, u"lblWeb"_s)->text(), u"https://jedilko.example.org"_s);
    QCOMPARE(label(dlg, u"lblEmail"_s)->text(), u"jedilko@example.org"_s);
    QVERIFY(label(dlg, u"lblWeb"_s)->font().bold());
    QVERIFY(label(dlg, u"lblEmail"_s)->font().bold());
    QVERIFY(!underlined(dlg, u"lblWeb"_s) && !underlined(dlg, u"lblEmail"_s));
    QVERIFY(!label(dlg, u"lblDisclaimer"_s)->text().isEmpty());
    QCOMPARE(dlg.findChild<QPushButton *>(u"cmdOK"_s)->text(), u"OK"_s);

    const QPixmap icon = label(dlg, u"picIcon"_s)->pixmap();
    QVERIFY(!icon.isNull());
    // The size is compared in device-independent units, so a 72 x 72 pixmap with a pixel ratio of
    // 2 passes just as a 36 x 36 one with a ratio of 1 does.
    QCOMPARE(icon.deviceIndependentSize().toSize(), QSize(36, 36));

    // Controls may be nested, so each position is mapped to the dialog's coordinates before the
    // test that its whole rectangle lies inside. A text that outgrows the fixed size fails here
    // with the control's name.
    for (QWidget *w : dlg.findChildren<QWidget *>()) {
        const QRect inDialog(w->mapTo(&dlg, QPoint(0, 0)), w->size());
        QVERIFY2(dlg.rect().contains(inDialog), qPrintable(w->objectName()));
    }
    QVERIFY(!label(dlg, u"lblWeb"_s)->geometry().contains(background(dlg)));
}

void tst_frmAbout::underlineFollowsThePointer_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("other");
    // The same walk is done once from each label, so neither link can depend on being the first
    // one visited.
    for (const auto &[link, other] :
        { std::pair { "lblWeb", "lblEmail" }, std::pair { "lblEmail", "lblWeb" } })
        QTest::newRow(link) << QString::fromLatin1(link) << QString::fromLatin1(other);
}

void tst_frmAbout::underlineFollowsThePointer()
{
    QFETCH(QString, link);
    QFETCH(QString, other);
    QLabel *lbl = label(*m_dlg, link);

    QTest::mouseMove(lbl, lbl->rect().center());
    QVERIFY(underlined(*m_dlg, link));
    QVERIFY(!underlined(*m_dlg, other));

    // The label's own first row and column count as outside.
    QTest::mouseMove(lbl, QPoint(0, lbl->height() / 2));
    QVERIFY(!underlined(*m_dlg, link));
    // Together with the move before it this fixes the border: x = 0 is outside, (1, 1) is already
    // inside.
    QTest::mouseMove(lbl, QPoint(1, 1));
    QVERIFY(underlined(*m_dlg, link));

    // The pointer jumps from one label straight to the other without touching the background, so
    // the first label has to lose its underline without a background move in between.
    QTest::mouseMove(label(*m_dlg, other), label(*m_dlg, other)->rect().center());
    QVERIFY(!underlined(*m_dlg, link));
    QVERIFY(underlined(*m_dlg, other));

    QTest::mouseMove(m_dlg.get(), background(*m_dlg));
    QVERIFY(!underlined(*m_dlg, link));
    QVERIFY(!underlined(*m_dlg, other));
}

// The pointer never visits the e-mail label here, so no leave event can clear its underline. Only
// the move over the background can, and it must do so for both labels.
void tst_frmAbout::backgroundRemovesBothUnderlines()
{
    QLabel *web = label(*m_dlg, u"lblWeb"_s);
    QLabel *email = label(*m_dlg, u"lblEmail"_s);
    QTest::mouseMove(web, web->rect().center());
    QVERIFY(web->font().underline());
    // A label that kept its underline from before must lose it too.
    QFont f = email->font();
    f.setUnderline(true);
    email->setFont(f);
    QTest::mouseMove(m_dlg.get(), background(*m_dlg));
    QVERIFY(!web->font().underline());
    QVERIFY(!email->font().underline());
}

void tst_frmAbout::clickOpensTheAddress_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QUrl>("url");
    QTest::newRow("web") << u"lblWeb"_s << QUrl(u"https://jedilko.example.org"_s);
    // The label shows the bare address; the mailto: scheme has to be added by the dialog when it
    // opens the link.
    QTest::newRow("e-mail") << u"lblEmail"_s << QUrl(u"mailto:jedilko@example.org"_s);
}

void tst_frmAbout::clickOpensTheAddress()
{
    QFETCH(QString, link);
    QFETCH(QUrl, url);
    QLabel *lbl = label(*m_dlg, link);
    const QPoint inside = lbl->rect().center();
    QTest::mouseMove(lbl, inside);
    // The underline must be on before the click, otherwise the later check that it is off would
    // prove nothing about the click.
    QVERIFY(lbl->font().underline());
    QTest::mouseClick(lbl, Qt::LeftButton, {}, inside);

    // Comparing the whole list also catches a click that opens the address twice.
    QCOMPARE(m_catcher->urls, QList<QUrl> { url });
    QVERIFY(m_dlg->isVisible());
    // The underline stays off while the pointer rests, and comes back with the next move.
    QVERIFY(!lbl->font().underline());
    QTest::mouseMove(lbl, inside + QPoint(1, 0));
    QVERIFY(lbl->font().underline());
}

void tst_frmAbout::clickWithoutAProgramSaysSo_data()
{
    clickOpensTheAddress_data();
}

// A desktop without a browser or mail program: the click is not lost without a word.
void tst_frmAbout::clickWithoutAProgramSaysSo()
{
    QFETCH(QString, link);
    QFETCH(QUrl, url);
    // With the catcher gone the request goes on to the desktop, where FakeDesktop answers with
    // exit code 3. Keeping the catcher would swallow the URL and no message would appear.
    m_catcher.reset();
    const FakeDesktop desktop(u"exit 3"_s); // xdg-open finds no program for it
    // The message names the full URL, so in the e-mail row it includes the mailto: prefix that the
    // label does not show.
    m_script->expectMessage(u"Naslova "_s + url.toString()
            + u" ni bilo mogoče odpreti, ker na računalniku ni programa, ki bi ga odprl."_s,
        ui::Icon::Exclamation);
    QLabel *lbl = label(*m_dlg, link);
    QTest::mouseClick(lbl, Qt::LeftButton, {}, lbl->rect().center());

    // The message comes only after the started program has reported its failure, so both checks
    // poll. The second one waits until no process is left, before the fake desktop goes out of
    // scope.
    QTRY_VERIFY2(m_script->finished(), qPrintable(m_script->problems()));
    QTRY_VERIFY(FakeDesktop::NothingRunning());
    QVERIFY(m_dlg->isVisible());
    QVERIFY(!lbl->font().underline());
}

void tst_frmAbout::linkByKeyboard()
{
    QLabel *web = label(*m_dlg, u"lblWeb"_s);
    QVERIFY(web->focusPolicy() & Qt::TabFocus);
    web->setFocus();
    // Return on a focused link must open the address and nothing more: if it also reached the OK
    // button, the dialog would be closed at the last check.
    QTest::keyClick(web, Qt::Key_Return);
    QCOMPARE(m_catcher->urls, QList<QUrl> { QUrl(u"https://jedilko.example.org"_s) });
    QVERIFY(m_dlg->isVisible());
}

void tst_frmAbout::closes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << u"OK"_s;
    QTest::newRow("Enter") << u"Enter"_s;
    QTest::newRow("Esc") << u"Esc"_s;
    QTest::newRow("close box") << u"close box"_s;
}

void tst_frmAbout::closes()
{
    QFETCH(QString, how);
    // Keys go where the user's keys go: to the control that has the focus.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    if (how == u"OK")
        QTest::mouseClick(m_dlg->findChild<QPushButton *>(u"cmdOK"_s), Qt::LeftButton);
    else if (how == u"Enter")
        QTest::keyClick(focus, Qt::Key_Return);
    else if (how == u"Esc")
        QTest::keyClick(focus, Qt::Key_Escape);
    else if (how == u"close box")
        m_dlg->close();
    else
        QFAIL(qPrintable(u"no such way: "_s + how));
    QVERIFY(!m_dlg->isVisible());
    QVERIFY(m_catcher->urls.isEmpty());
}

QTEST_MAIN(tst_frmAbout)
#include "tst_frmAbout.moc"
