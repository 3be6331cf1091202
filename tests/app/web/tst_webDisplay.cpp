#include "app/web/webDisplay.h"
#include "core/Errors.h"
#include "support/LeakCheck.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"
#include "support/WriteFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDate>
#include <QFile>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringConverter>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Builds a page whose bytes really are in the charset its meta tag names. The title and body go in
// as HTML, so the caller has to escape an ampersand. The charset must be a name that
// QStringEncoder knows.
QByteArray PageBytes(
    const QString &title, const QString &body, const char *charset = "windows-1250")
{
    const QString html = u"<html><head><title>"_s + title
        + u"</title><meta http-equiv=\"Content-Type\" content=\"text/html; charset="_s
        + QLatin1StringView(charset)
        + u"\"><style type=\"text/css\"><!--body{font-family:verdana;font-size:12px;}--></style>"
          u"</head><body>"_s
        + body + u"</body></html>"_s;
    QStringEncoder encoder(charset);
    return encoder(html);
}

// The text of a PDF, one entry per page, as pdftotext lays it out.
QStringList PdfPages(const QString &pdfPath)
{
    QProcess process;
    process.start(u"pdftotext"_s, { u"-layout"_s, pdfPath, u"-"_s });
    // A program that is absent, times out or reports an error gives an empty list, which callers
    // notice as a wrong number of pages.
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {};
    // Compatibility decomposition turns the font's "fi" ligature back into two letters.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput())
                            .normalized(QString::NormalizationForm_KC)
                            .split(u'\f');
    // pdftotext ends each page with a form feed, so two pages split into three parts, the last one
    // empty. It is dropped to make the list's size the page count.
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Where a PDF's pages put their words, in points from the paper's top left corner.
struct PdfLayout
{
    QSizeF paper;
    QList<QRectF> words;
};

// Reads the page and word tags of pdftotext's -bbox output in document order, so each word belongs
// to the page tag last seen. Gives an empty list when the program fails.
QList<PdfLayout> PdfWordBoxes(const QString &pdfPath)
{
    QProcess process;
    process.start(u"pdftotext"_s, { u"-bbox"_s, pdfPath, u"-"_s });
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // Pages and words, each with its four numbers.
    static const QRegularExpression tag(uR"re(<(page) width="([\d.]+)" height="([\d.]+)")re"
                                        uR"re(|<(word) xMin="([\d.]+)" yMin="([\d.]+)")re"
                                        uR"re( xMax="([\d.]+)" yMax="([\d.]+)")re"_s);
    QList<PdfLayout> pages;
    for (const QRegularExpressionMatch &match : tag.globalMatch(html)) {
        const auto number = [&](int group) { return match.captured(group).toDouble(); };
        if (!match.captured(1).isEmpty())
            pages.append({ QSizeF(number(2), number(3)), {} });
        else if (!pages.isEmpty())
            pages.last().words.append(
                QRectF(QPointF(number(5), number(6)), QPointF(number(7), number(8))));
    }
    return pages;
}

// Drops blank lines but leaves the others untrimmed, so callers trim before comparing starts and
// ends.
QStringList NonEmptyLines(const QString &page)
{
    QStringList lines;
    for (const QString &line : page.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines.append(line);
    return lines;
}

// A page of numbered paragraphs that fills one and a half A4 sheets.
QString NumberedLines(int count)
{
    QString body;
    // Numbers start at 1, so a count of 100 gives "Vrstica 1 opis" to "Vrstica 100 opis", and
    // tests can recognise a single line by its number.
    for (int i = 1; i <= count; ++i)
        body += u"<div>Vrstica %1 opis</div>"_s.arg(i);
    return body;
}

// A subgroup's page listing that many recipes, or a recipe's page for none.
QByteArray ListPageBytes(int recipes)
{
    if (recipes == 0)
        return PageBytes(u"Golaž"_s, u"<h1>Golaž</h1><h3>Sestavine:</h3>1 kg govedine<br>"_s);
    QString body = u"<h1>Enolončnice</h1><table width=\"100%\" border=\"0\">"_s;
    // Row i pairs the title "Golaž i" with the number i + 1 in the two-cell layout that
    // longRecipeListsShowAsLines also uses.
    for (int i = 0; i < recipes; ++i)
        body += u"<tr><td>Golaž "_s + QString::number(i) + u"</td><td align=\"right\">"_s
            + QString::number(1 + i) + u"</td></tr>"_s;
    return PageBytes(u"Enolončnice"_s, body + u"</table>"_s);
}

} // namespace

class tst_webDisplay : public QObject
{
    Q_OBJECT

private slots:
    // Each test and data row gets its own folder, so no page or PDF is left over from an earlier
    // one.
    void init() { m_folders = std::make_unique<TestFolders>(); }
    void cleanup()
    {
        // The folder is let go before the window check, whose failure would leave the function
        // early.
        m_folders.reset();
        QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
    }

    void navigateShowsPresentContentOfSameFile();
    void aboutBlankEmptiesView();
    void navigateDecodesMetaCharset_data();
    void navigateDecodesMetaCharset();
    void unreadableFileKeepsPageAndThrows();
    void longRecipeListsShowAsLines_data();
    void longRecipeListsShowAsLines();
    void pageAfterPageShowsAsAlone_data();
    void pageAfterPageShowsAsAlone();
    void noContextMenu();
    void windowShortcutsWinOverView_data();
    void windowShortcutsWinOverView();
    void viewHasNoCopyOrSelectAllOfItsOwn();
    void expandPageSetupCodes_data();
    void expandPageSetupCodes();
    void pdfCarriesHeaderAndFooterOnEveryPage_data();
    void pdfCarriesHeaderAndFooterOnEveryPage();
    void printedPagesKeepTheirMargins_data();
    void printedPagesKeepTheirMargins();
    void pageRangeAndOrderFromPrinter_data();
    void pageRangeAndOrderFromPrinter();
    void teardownFollowsJobLater();
    void failedJobThrowsAndHasNoTeardown();
    void printDialogCancelPrintsNothing();
    void printDialogAcceptedPrints();
    void printWithoutPrinterThrows();

private:
    // Tests reuse this one path for successive pages, so loading a page often means loading a
    // changed file under the same address.
    QString pagePath() const { return m_folders->root() + u"/tmpRecipeDB.html"_s; }
    void showSoupPage(webDisplay &view) const
    {
        WriteFile(pagePath(), PageBytes(u"Juhe"_s, u"<p>Goveja juha</p>"_s));
        view.navigate(pagePath());
    }
    // A page of a hundred numbered lines: two A4 sheets.
    void showLongPage(webDisplay &view) const
    {
        WriteFile(pagePath(), PageBytes(u"Ajdovi žganci"_s, NumberedLines(100)));
        view.navigate(pagePath());
    }
    // A printer that prints into the file of that name in the test's folder.
    void printIntoFile(QPrinter &printer, const QString &name, QPageSize::PageSizeId paper) const
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_folders->root() + u'/' + name);
        printer.setPageSize(QPageSize(paper));
    }

    // Holds a folder only between init() and cleanup(), so the helpers above can be used only
    // inside a test.
    std::unique_ptr<TestFolders> m_folders;
};

void tst_webDisplay::navigateShowsPresentContentOfSameFile()
{
    webDisplay view;
    WriteFile(pagePath(), PageBytes(u"Prva"_s, u"<h1>Golaž</h1>"_s));
    view.navigate(pagePath());
    QVERIFY(view.toPlainText().contains(u"Golaž"_s));
    QCOMPARE(view.pageTitle(), u"Prva"_s);

    WriteFile(pagePath(), PageBytes(u"Druga"_s, u"<h1>Štruklji</h1>"_s));
    // The address is the same as before, so the view must read the file again and not treat this
    // as the page it already shows.
    view.navigate(pagePath());
    QVERIFY(view.toPlainText().contains(u"Štruklji"_s));
    QVERIFY(!view.toPlainText().contains(u"Golaž"_s));
    QCOMPARE(view.pageTitle(), u"Druga"_s);
    QCOMPARE(view.address(), pagePath());
}

void tst_webDisplay::longRecipeListsShowAsLines_data()
{
    // rows: of the page's two recipe tables together; odd: one row of another layout.
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("odd");
    QTest::addColumn<bool>("lines");
    // The limit counts both tables together: 999 rows are split into 499 and 500, and 1000 into
    // 500 and 500, so neither table comes near it alone.
    QTest::newRow("short list stays a table") << 999 << false << false;
    QTest::newRow("long list becomes lines") << 1000 << false << true;
    QTest::newRow("a table of another layout stays") << 3000 << true << false;
}

void tst_webDisplay::longRecipeListsShowAsLines()
{
    QFETCH(int, rows);
    QFETCH(bool, odd);
    QFETCH(bool, lines);
    QString body = u"<h1>Sladice</h1>"_s;
    // Kolači: a subgroup without recipes, its table empty.
    for (const QString &type : { u"Piškoti"_s, u"Kolači"_s, u"Torte"_s }) {
        body += u"<h2>"_s + type + u"</h2><table width=\"100%\" border=\"0\">"_s;
        // Halves the rows and gives the odd one to Torte: for 999, Piškoti gets 499 and Torte 499
        // + 1 = 500.
        const int count = type == u"Kolači" ? 0 : rows / 2 + (type == u"Torte" ? rows % 2 : 0);
        for (int i = 0; i < count; ++i)
            body += u"<tr><td>"_s + type + u" &amp; čaj "_s + QString::number(i)
                + u"</td><td align=\"right\">"_s + QString::number(1000 + i) + u"</td></tr>"_s;
        // Adds a row of three cells to each table, even the otherwise empty one. Such a table must
        // stay a table however long it is.
        if (odd)
            body += u"<tr><td>a</td><td>b</td><td>c</td></tr>"_s;
        body += u"</table>"_s;
    }
    WriteFile(pagePath(), PageBytes(u"Sladice"_s, body));
    webDisplay view;
    view.resize(600, 400);
    view.show();
    // Line positions are checked below, so the view has to be on screen with its real size before
    // the page is loaded.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.navigate(pagePath());

    // In a QTextDocument tables are child frames of the root frame, so an empty list means no
    // table is left.
    const QList<QTextFrame *> frames = view.document()->rootFrame()->childFrames();
    QCOMPARE(frames.isEmpty(), lines);
    const QString text = view.toPlainText();
    QVERIFY(text.contains(u"Sladice\nPiškoti\n"_s));
    QVERIFY(text.contains(u"\nTorte\n"_s));
    if (!lines)
        return;
    // Title and number on one line, the numbers in one column at the right edge.
    QVERIFY(text.contains(u"\nTorte & čaj 0\t1000\n"_s));
    QVERIFY(text.contains(u"\nKolači\nTorte\n"_s)); // no empty line for the empty subgroup
    // Gives the x at which a row's number starts, or -1 when the row wraps onto a second line. In
    // "Piškoti & čaj 1" the 15 characters of the title take positions 0 to 14, the tab is at 15
    // and the number begins at 16, which is title.size() + 1.
    const auto numberAt = [&](const QString &title) {
        const QTextBlock row = view.document()->findBlock(text.indexOf(title));
        const QTextLine line = row.layout()->lineAt(0);
        return row.layout()->lineCount() == 1 ? line.cursorToX(title.size() + 1) : -1.0;
    };
    // Rows at the top: the view lays out only what it shows.
    const qreal column = numberAt(u"Piškoti & čaj 1"_s);
    // The numbers are 1001 and 1010, both of four digits, so when aligned to the right they also
    // start at the same x.
    QCOMPARE(numberAt(u"Piškoti & čaj 10"_s), column);
    // The column must start in the right half and still leave room for four digits inside the
    // viewport.
    QVERIFY2(column > view.viewport()->width() / 2
            && column < view.viewport()->width() - view.fontMetrics().horizontalAdvance(u"1000"_s),
        qPrintable(QString::number(column)));
    // It follows the width of the view.
    view.resize(400, 400);
    // Lets the resize and the layout it causes take place before measuring again.
    QApplication::processEvents();
    const qreal narrower = numberAt(u"Piškoti & čaj 10"_s);
    // The view lost 200 pixels of width, and the column must have moved left by more than 150 of
    // them. The check against 0 rejects the -1 of a wrapped row.
    QVERIFY2(narrower > 0 && narrower < column - 150, qPrintable(QString::number(narrower)));
}

void tst_webDisplay::pageAfterPageShowsAsAlone_data()
{
    // first, then: the recipes each page lists; none is a recipe's page.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("then");
    // 2000, 3000 and 1500 recipes are past the 1000 rows at which a list is shown as lines, 10 is
    // well below it, and 0 asks ListPageBytes for a recipe. The rows so cover changes into and out
    // of that form, and a list followed by another.
    QTest::newRow("recipe after a long list") << 2000 << 0;
    QTest::newRow("long list after a recipe") << 0 << 2000;
    QTest::newRow("short list after a long list") << 2000 << 10;
    QTest::newRow("long list after a long list") << 3000 << 1500;
}

// Loads two pages in one view and only the second in a fresh one; the two views must then be
// alike, so nothing done for the first page may linger.
void tst_webDisplay::pageAfterPageShowsAsAlone()
{
    QFETCH(int, first);
    QFETCH(int, then);
    // Gives both views the same size, since the place of the number column depends on the width.
    const auto shown = [](webDisplay &view) {
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    };
    webDisplay view;
    shown(view);
    WriteFile(pagePath(), ListPageBytes(first));
    view.navigate(pagePath());
    WriteFile(pagePath(), ListPageBytes(then));
    view.navigate(pagePath());
    webDisplay alone;
    shown(alone);
    alone.navigate(pagePath());

    // The tab distance is a setting of the view, so it is compared apart from the document's HTML.
    // One left over from a long list would move the tabs of the next page.
    QCOMPARE(view.tabStopDistance(), alone.tabStopDistance());
    QCOMPARE(view.toHtml(), alone.toHtml());
    QCOMPARE(view.pageTitle(), then == 0 ? u"Golaž"_s : u"Enolončnice"_s);
}

void tst_webDisplay::aboutBlankEmptiesView()
{
    webDisplay view;
    // A page is loaded first, since a new view would be empty anyway. Title and text must go,
    // while the address becomes about:blank itself.
    showSoupPage(view);
    view.navigate(u"about:blank"_s);
    QCOMPARE(view.toPlainText(), QString());
    QCOMPARE(view.pageTitle(), QString());
    QCOMPARE(view.address(), u"about:blank"_s);
}

void tst_webDisplay::navigateDecodesMetaCharset_data()
{
    QTest::addColumn<QByteArray>("charset");
    QTest::newRow("windows-1250, as the page file is") << QByteArray("windows-1250");
    QTest::newRow("utf-8") << QByteArray("utf-8");
    QTest::newRow("iso-8859-2") << QByteArray("iso-8859-2");
}

void tst_webDisplay::navigateDecodesMetaCharset()
{
    QFETCH(QByteArray, charset);
    // In windows-1250 and iso-8859-2 the letter č has the same byte, but š and ž have different
    // ones, so a view that ignores the page's charset and assumes one of them fails in another
    // row.
    const QString letters = u"čšž ČŠŽ"_s;
    webDisplay view;
    WriteFile(pagePath(), PageBytes(u"Kruh z "_s + letters, letters, charset.constData()));
    view.navigate(pagePath());
    QCOMPARE(view.toPlainText().trimmed(), letters);
    QCOMPARE(view.pageTitle(), u"Kruh z "_s + letters);
}

void tst_webDisplay::unreadableFileKeepsPageAndThrows()
{
    webDisplay view;
    showSoupPage(view);
    const QString missing = m_folders->root() + u"/ni.html"_s;
    try {
        view.navigate(missing);
        // Reached only if navigate() returns normally; it records the failure and leaves the test.
        QFAIL("navigating to a missing file did not fail");
    } catch (const AppError &error) {
        QCOMPARE(error.source(), u"Jedilko"_s);
        QVERIFY2(error.description().contains(missing), qPrintable(error.description()));
    }
    // The failed load must leave both the text and the address of the earlier page, so the two
    // still belong together.
    QVERIFY(view.toPlainText().contains(u"Goveja juha"_s));
    QCOMPARE(view.address(), pagePath());
}

void tst_webDisplay::noContextMenu()
{
    // The parent would get the event if the view passed it on.
    class Parent : public QWidget
    {
    public:
        bool asked = false;

    protected:
        void contextMenuEvent(QContextMenuEvent *) override { asked = true; }
    } parent;
    auto *view = new webDisplay(&parent);
    showSoupPage(*view);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    // Sent to the viewport, the child widget that receives mouse events in a scrolling view.
    // sendEvent delivers it before returning, so a menu or a call to the parent would already show
    // in the checks below.
    QApplication::sendEvent(view->viewport(), &event);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QVERIFY(!parent.asked);
}

void tst_webDisplay::windowShortcutsWinOverView_data()
{
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("print Ctrl+P") << QKeySequence(u"Ctrl+P"_s);
    // QTextEdit handles select all and copy itself when it has the focus, so these two rows need
    // the view to give way to the window's action; Ctrl+P is the program's own shortcut.
    QTest::newRow("select all Ctrl+A") << QKeySequence(QKeySequence::SelectAll);
    QTest::newRow("copy Ctrl+C") << QKeySequence(QKeySequence::Copy);
}

void tst_webDisplay::windowShortcutsWinOverView()
{
    QFETCH(QKeySequence, shortcut);
    QMainWindow window;
    auto *view = new webDisplay(&window);
    window.setCentralWidget(view);
    auto *action = new QAction(u"Ukaz"_s, &window);
    action->setShortcut(shortcut);
    window.addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);
    showSoupPage(*view);
    window.show();
    // Shortcuts of an action work only in the active window, and the view must have the focus for
    // the key to pass through it first.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    view->setFocus();
    QVERIFY(view->hasFocus());

    // These shortcuts are single chords, so the first combination is the whole shortcut.
    const QKeyCombination key = shortcut[0];
    QTest::keyClick(view, key.key(), key.keyboardModifiers());
    QCOMPARE(triggered.count(), 1);
    // Matters for Ctrl+A: the action must run instead of the view's own select all, not beside it.
    QVERIFY(!view->textCursor().hasSelection());
}

// Here the window has no action for the keys, so nothing else takes them and an effect could only
// come from the view.
void tst_webDisplay::viewHasNoCopyOrSelectAllOfItsOwn()
{
    webDisplay view;
    showSoupPage(view);
    view.show();
    QApplication::setActiveWindow(&view);
    QVERIFY(QTest::qWaitForWindowActive(&view));

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!view.textCursor().hasSelection());

    // Selecting from code still works and gives Ctrl+C something to copy. The clipboard must keep
    // the text put there beforehand.
    view.selectAll();
    QApplication::clipboard()->setText(u"prej"_s);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), u"prej"_s);
}

// The expected texts follow from the fixed values the test passes in: title "Ribja juha", page 2
// of 7 and 5 March 2026. In the rows &w gives the title, &u the address, &d the date, &p the page
// and &P the page count, while &b starts the right-hand part and && stands for one ampersand.
void tst_webDisplay::expandPageSetupCodes_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("the program's header")
        << u"&w&bStran &p od &P"_s << u"Ribja juha"_s << u"Stran 2 od 7"_s;
    QTest::newRow("the browser's default header")
        << u"&w&bPage &p of &P"_s << u"Ribja juha"_s << u"Page 2 of 7"_s;
    QTest::newRow("the browser's default footer")
        << u"&u&b&d"_s << u"file:///tmp/stran.html"_s << u"05.03.2026"_s;
    // The second && comes after &b, so the ampersand it stands for lands in the right part.
    QTest::newRow("literal ampersand") << u"Kruh && sol&b&&"_s << u"Kruh & sol"_s << u"&"_s;
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("right part only") << u"&bStran &p"_s << QString() << u"Stran 2"_s;
    QTest::newRow("ampersand at the end") << u"A&"_s << u"A&"_s << QString();
    // &x has no meaning and stays as written, and the &w right after it is still expanded.
    QTest::newRow("unknown code kept") << u"&x&w"_s << u"&xRibja juha"_s << QString();
    QTest::newRow("codes inside text") << u"(&p/&P)"_s << u"(2/7)"_s << QString();
}

void tst_webDisplay::expandPageSetupCodes()
{
    QFETCH(QString, codes);
    QFETCH(QString, left);
    QFETCH(QString, right);
    // Called without a view: page number, count and date are arguments, so the result does not
    // depend on the day of the test.
    const webDisplay::HeaderLine line = webDisplay::expandPageSetupCodes(
        codes, u"Ribja juha"_s, u"file:///tmp/stran.html"_s, 2, 7, QDate(2026, 3, 5));
    QCOMPARE(line.left, left);
    QCOMPARE(line.right, right);
}

void tst_webDisplay::pdfCarriesHeaderAndFooterOnEveryPage_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QString>("pageWord"); // "Stran %1 od %2" in the header's language
    QTest::newRow("the program's page setup")
        << u"&w&bStran &p od &P"_s << QString() << u"Stran %1 od %2"_s;
    QTest::newRow("the browser's defaults")
        << u"&w&bPage &p of &P"_s << u"&u&b&d"_s << u"Page %1 of %2"_s;
}

void tst_webDisplay::pdfCarriesHeaderAndFooterOnEveryPage()
{
    QFETCH(QString, header);
    QFETCH(QString, footer);
    QFETCH(QString, pageWord);
    const int lineCount = 100;
    const QString title = u"Ajdovi žganci"_s;
    webDisplay view;
    WriteFile(pagePath(), PageBytes(title, NumberedLines(lineCount)));
    view.navigate(pagePath());
    const QString pdf = m_folders->root() + u"/recept.pdf"_s;
    view.printToPdf(pdf, header, footer);

    const QStringList pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 2);
    const QString url = QUrl::fromLocalFile(pagePath()).toString();
    const QString date = QDate::currentDate().toString(u"dd.MM.yyyy"_s);
    // Counts how often each numbered line is printed. Lines are numbered from 1, so slot 0 stands
    // for none of them.
    QList<int> seen(lineCount + 1, 0);
    for (int i = 0; i < pages.size(); ++i) {
        const QStringList lines = NonEmptyLines(pages.at(i));
        // Requires a header, a last line and something between them, so that constFirst and
        // constLast are different lines.
        QVERIFY(lines.size() > 2);
        const QString top = lines.constFirst().trimmed();
        QVERIFY2(top.startsWith(title), qPrintable(top));
        // On the first page this asks for "Stran 1 od 2": the title starts the header line and the
        // page number ends it.
        QVERIFY2(top.endsWith(pageWord.arg(i + 1).arg(2)), qPrintable(top));
        const QString bottom = lines.constLast().trimmed();
        if (footer.isEmpty()) {
            // Without a footer the last thing on the page must be a line of the page's own text.
            QVERIFY2(bottom.startsWith(u"Vrstica"_s), qPrintable(bottom));
        } else {
            QVERIFY2(bottom.startsWith(url), qPrintable(bottom));
            QVERIFY2(bottom.endsWith(date), qPrintable(bottom));
        }
        for (const QString &line : lines) {
            const QString text = line.trimmed();
            // For "Vrstica 7 opis" the section between the first and the second space is "7", so
            // slot 7 goes up by one.
            if (text.startsWith(u"Vrstica "_s))
                ++seen[text.section(u' ', 1, 1).toInt()];
        }
    }
    // Every line lands on exactly one page: none cut away at a page break, none printed twice.
    for (int number = 1; number <= lineCount; ++number)
        QVERIFY2(
            seen.at(number) == 1, qPrintable(u"Vrstica %1: %2"_s.arg(number).arg(seen.at(number))));
}

// The expected margin of each side is the larger of the chosen one and 15 mm. For "one side
// wider", 5, 40, 5, 5 becomes 15, 40, 15, 15, in the order left, top, right, bottom.
void tst_webDisplay::printedPagesKeepTheirMargins_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<QMarginsF>("chosen"); // mm; negative: as the printer comes
    QTest::addColumn<QMarginsF>("expected"); // mm
    const QMarginsF asItComes(-1, -1, -1, -1);
    const QMarginsF fifteen(15, 15, 15, 15);
    QTest::newRow("as a printer comes")
        << QPageSize::A4 << QPageLayout::Portrait << asItComes << fifteen;
    QTest::newRow("landscape letter")
        << QPageSize::Letter << QPageLayout::Landscape << asItComes << fifteen;
    QTest::newRow("narrow ones chosen")
        << QPageSize::A4 << QPageLayout::Portrait << QMarginsF(5, 0, 5, 0) << fifteen;
    QTest::newRow("wider ones chosen") << QPageSize::A5 << QPageLayout::Portrait
                                       << QMarginsF(30, 20, 25, 22) << QMarginsF(30, 20, 25, 22);
    QTest::newRow("one side wider") << QPageSize::A4 << QPageLayout::Portrait
                                    << QMarginsF(5, 40, 5, 5) << QMarginsF(15, 40, 15, 15);
}

void tst_webDisplay::printedPagesKeepTheirMargins()
{
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(QMarginsF, chosen);
    QFETCH(QMarginsF, expected);
    webDisplay view;
    showLongPage(view);
    QPrinter printer(QPrinter::HighResolution);
    printIntoFile(printer, u"robovi.pdf"_s, paper);
    printer.setPageOrientation(orientation);
    // A negative left margin marks a row that leaves the printer's margins as they are. Margins
    // are set after paper and orientation, as they apply to the sheet then in force.
    if (chosen.left() >= 0)
        QVERIFY(printer.setPageMargins(chosen, QPageLayout::Millimeter));
    view.paintPages(printer, u"&w&bStran &p od &P"_s, u"&u&b&d"_s);

    const QSizeF paperSize = QPageSize(paper).size(QPageSize::Point);
    // QPageSize describes the sheet upright, so width and height change places for landscape.
    const QSizeF expectedPaper
        = orientation == QPageLayout::Landscape ? paperSize.transposed() : paperSize;
    // An inch is 72 points or 25.4 mm, so 15 mm is about 42.5 points. On A4, 595 by 842 points,
    // the area inside such margins runs from 42.5 to 552.5 across and from 42.5 to 799.5 down.
    constexpr qreal pointsPerMm = 72 / 25.4;
    const QRectF inside
        = QRectF(QPointF(), expectedPaper)
              .adjusted(expected.left() * pointsPerMm, expected.top() * pointsPerMm,
                  -expected.right() * pointsPerMm, -expected.bottom() * pointsPerMm);
    const QList<PdfLayout> pages = PdfWordBoxes(printer.outputFileName());
    // Without this check a failed pdftotext would give no pages, and the loop below would pass
    // without testing a thing.
    QVERIFY(!pages.isEmpty());
    for (const PdfLayout &page : pages) {
        QVERIFY2(qAbs(page.paper.width() - expectedPaper.width()) < 1
                && qAbs(page.paper.height() - expectedPaper.height()) < 1,
            qPrintable(u"%1 x %2"_s.arg(page.paper.width()).arg(page.paper.height())));
        // Grows into the smallest rectangle around the words of the page, header and footer
        // included; a null rectangle united with a word gives that word's rectangle.
        QRectF used;
        for (const QRectF &word : page.words)
            used = used.united(word);
        const QString where
            = u"text at %1,%2 to %3,%4; margins end at %5,%6 to %7,%8"_s.arg(used.left())
                  .arg(used.top())
                  .arg(used.right())
                  .arg(used.bottom())
                  .arg(inside.left())
                  .arg(inside.top())
                  .arg(inside.right())
                  .arg(inside.bottom());
        // Within the margins, header and footer too, and reaching them: the header starts at the
        // top one, its page number ends at the right one, the footer sits on the lower one.
        QVERIFY2(inside.adjusted(-0.5, -0.5, 0.5, 0.5).contains(used), qPrintable(where));
        // The check above sets the outer limit and this one the inner: text shrunk into the middle
        // of the sheet would pass the first but fail here.
        QVERIFY2(used.left() - inside.left() < 2 && used.top() - inside.top() < 4
                && inside.right() - used.right() < 2 && inside.bottom() - used.bottom() < 4,
            qPrintable(where));
    }
}

void tst_webDisplay::pageRangeAndOrderFromPrinter_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("lastFirst");
    QTest::addColumn<QList<int>>("printed");
    // For a QPrinter a range of 0 to 0 means no range is set, so the whole two-page document is
    // printed.
    QTest::newRow("all") << 0 << 0 << false << QList<int> { 1, 2 };
    QTest::newRow("second only") << 2 << 2 << false << QList<int> { 2 };
    // Page 9 does not exist; the range ends with the document and no blank sheets follow.
    QTest::newRow("range past the end") << 2 << 9 << false << QList<int> { 2 };
    QTest::newRow("last page first") << 0 << 0 << true << QList<int> { 2, 1 };
}

void tst_webDisplay::pageRangeAndOrderFromPrinter()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, lastFirst);
    QFETCH(QList<int>, printed);
    webDisplay view;
    showLongPage(view);
    QPrinter printer(QPrinter::HighResolution);
    printIntoFile(printer, u"izbor.pdf"_s, QPageSize::A4);
    printer.setFromTo(from, to);
    printer.setPageOrder(lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    view.paintPages(printer, u"&w&bStran &p od &P"_s, QString());

    QList<int> numbers;
    for (const QString &page : PdfPages(printer.outputFileName())) {
        const QString top = NonEmptyLines(page).value(0).trimmed();
        // Fields are counted from the end, because the title may contain spaces. In "Ajdovi žganci
        // Stran 2 od 2" the last field is "2", the one before it "od", and the third from the end
        // is the page number.
        numbers.append(top.section(u' ', -3, -3).toInt());
        // The total stays that of the whole document even when a single page is printed.
        QVERIFY2(top.endsWith(u" od 2"_s), qPrintable(top));
    }
    // The numbers are in the order of the PDF's sheets, so this checks the order as well as the
    // choice of pages.
    QCOMPARE(numbers, printed);
}

void tst_webDisplay::teardownFollowsJobLater()
{
    webDisplay view;
    showSoupPage(view);
    QSignalSpy teardown(&view, &webDisplay::printTemplateTeardown);
    const QString pdf = m_folders->root() + u"/recept.pdf"_s;
    view.printToPdf(pdf, u"&w&bStran &p od &P"_s, QString());
    QVERIFY(QFile::exists(pdf));
    // The file is finished when printToPdf returns, but the signal must not have come yet; it
    // arrives when the event loop runs, which wait() does. Code that cleans up after printing can
    // therefore connect to it and rely on the call having returned.
    QCOMPARE(teardown.count(), 0);
    QVERIFY(teardown.wait());
    QCOMPARE(teardown.count(), 1);
}

void tst_webDisplay::failedJobThrowsAndHasNoTeardown()
{
    webDisplay view;
    showSoupPage(view);
    QSignalSpy teardown(&view, &webDisplay::printTemplateTeardown);
    // The folders in this path do not exist, so the PDF cannot be created.
    const QString pdf = m_folders->root() + u"/ni/mape/recept.pdf"_s;
    QVERIFY_THROWS_EXCEPTION(AppError, view.printToPdf(pdf, u"&w"_s, QString()));
    // The signal of a good job comes through the event loop, so the loop must run once before a
    // count of 0 means anything.
    QCoreApplication::processEvents();
    QCOMPARE(teardown.count(), 0);
}

void tst_webDisplay::printDialogCancelPrintsNothing()
{
    webDisplay view;
    showSoupPage(view);
    QSignalSpy teardown(&view, &webDisplay::printTemplateTeardown);
    UiScript script;
    bool wasPrintDialog = false;
    // The print dialog is expected under its class name. The cast also confirms that it is Qt's
    // own dialog and not another one of that name.
    script.expectDialog(u"QPrintDialog"_s, [&](QDialog &dlg) {
        wasPrintDialog = qobject_cast<QPrintDialog *>(&dlg) != nullptr;
        return QDialog::Rejected;
    });
    // Passing true asks for the dialog. A cancelled dialog is not an error: printPage returns
    // false instead of throwing.
    QVERIFY(!view.printPage(true, u"&w&bStran &p od &P"_s, QString()));
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(wasPrintDialog);
    QCoreApplication::processEvents();
    QCOMPARE(teardown.count(), 0);
}

void tst_webDisplay::printDialogAcceptedPrints()
{
    webDisplay view;
    showSoupPage(view);
    QSignalSpy teardown(&view, &webDisplay::printTemplateTeardown);
    const QString pdf = m_folders->root() + u"/natisnjeno.pdf"_s;
    UiScript script;
    bool wasPrintDialog = false;
    QString proposedName;
    script.expectDialog(u"QPrintDialog"_s, [&](QDialog &dlg) {
        auto *dialog = qobject_cast<QPrintDialog *>(&dlg);
        wasPrintDialog = dialog != nullptr;
        // Rejecting here makes printPage return false, so a wrong kind of dialog fails the test
        // without a null pointer being used.
        if (!dialog)
            return QDialog::Rejected;
        proposedName = dialog->printer()->docName();
        // What choosing "print to file" in the dialog leaves in its printer.
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        // The job must use the printer as the dialog leaves it. The pages read back from this file
        // below show that it did.
        dialog->printer()->setOutputFileName(pdf);
        return QDialog::Accepted;
    });
    QVERIFY(view.printPage(true, u"&w&bStran &p od &P"_s, QString()));
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(wasPrintDialog);
    // The dialog proposes the page's title as the name of a printed file.
    QCOMPARE(proposedName, view.pageTitle());
    QVERIFY(!proposedName.isEmpty());
    const QStringList pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    const QString top = NonEmptyLines(pages.constFirst()).constFirst().trimmed();
    // The short page fills one sheet, so its header runs from the title "Juhe" to "Stran 1 od 1".
    QVERIFY2(top.startsWith(u"Juhe"_s) && top.endsWith(u"Stran 1 od 1"_s), qPrintable(top));
    QVERIFY(teardown.wait());
}

void tst_webDisplay::printWithoutPrinterThrows()
{
    // With a printer installed the call below would print on real paper, so the test runs only
    // where there is none.
    if (webDisplay::hasPrinter())
        QSKIP("this machine has a printer");
    webDisplay view;
    showSoupPage(view);
    QSignalSpy teardown(&view, &webDisplay::printTemplateTeardown);
    try {
        // Passing false skips the dialog and goes straight to the printer, so the absence of one
        // has to be reported by the exception.
        view.printPage(false, u"&w&bStran &p od &P"_s, QString());
        QFAIL("printing with no printer did not fail");
    } catch (const AppError &error) {
        QCOMPARE(error.source(), u"Jedilko"_s);
        QCOMPARE(error.description(), u"Ni nameščenega tiskalnika."_s);
    }
    // Gives a signal that was queued by mistake the chance to arrive before it is counted.
    QCoreApplication::processEvents();
    QCOMPARE(teardown.count(), 0);
}

QTEST_MAIN(tst_webDisplay)
#include "tst_webDisplay.moc"
