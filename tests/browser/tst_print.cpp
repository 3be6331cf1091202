#include "Fixture.h"
#include "app/web/webDisplay.h"
#include "browser/frmMain.h"
#include "core/Settings.h"
#include "core/modRegistry.h"
#include "data/modDatabase.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kPdfQuestion
    = u"Ni nameščenega tiskalnika. Ali želite recept shraniti kot datoteko PDF?"_s;
// Passed as the default on reading, so a value that was never stored can be told from one stored
// as empty text. The footer really is empty while a job runs.
const QString kNotStored = u"(not stored)"_s;

QString PageSetupValue(const QString &name)
{
    return modRegistry::GetRegistryString(
        QString::fromUtf8(modRegistry::kPageSetupKey), name, kNotStored, false);
}

void StorePageSetup(const QString &name, const QString &value)
{
    modRegistry::SetRegistryString(
        QString::fromUtf8(modRegistry::kPageSetupKey), name, value, false);
}

// Answers the file dialog with path; seen gets its title and filter, proposed the file it
// offered.
std::function<int(QDialog &)> SaveAs(
    const QString &path, QString *seen = nullptr, QString *proposed = nullptr)
{
    // The pointers are copied into the returned function, so the strings they point to must live
    // until the script has run. The reference cast throws if the dialog is of another class.
    return [path, seen, proposed](QDialog &dlg) {
        auto &files = dynamic_cast<QFileDialog &>(dlg);
        if (seen)
            *seen = files.windowTitle() + u'|' + files.nameFilters().join(u';');
        // The proposal has to be read before selectFile() below replaces it. With nothing
        // selected, value(0) gives an empty string.
        if (proposed)
            *proposed = files.selectedFiles().value(0);
        files.selectFile(path);
        return QDialog::Accepted;
    };
}

QString PdfText(const QString &path)
{
    // The "-" sends the text to standard output, and -layout keeps the two ends of the page header
    // on one line. A missing tool or a timeout gives an empty string, which the caller reports as
    // a failure.
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, { u"-layout"_s, path, u"-"_s });
    if (!pdftotext.waitForFinished(30000))
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

class tst_print : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void printWithoutPrinterMakesAPdf_data();
    void printWithoutPrinterMakesAPdf();
    void pdfDialogProposesDocumentsAndTitle_data();
    void pdfDialogProposesDocumentsAndTitle();
    void secondPrintKeepsTheUsersValues();
    void declinedOrCancelledPdfChangesNothing_data();
    void declinedOrCancelledPdfChangesNothing();
    void cancelledPrintDialogRestores();
    void printDialogsFileGoesToTheDocuments();

private:
    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<frmMain> m_window;
};

void tst_print::initTestCase()
{
    // A skip in initTestCase() skips every test of the class.
    if (webDisplay::hasPrinter())
        QSKIP("these tests need a machine without a printer");
}

void tst_print::init()
{
    m_folders = std::make_unique<TestFolders>();
    const QString path = m_folders->makeDatabase();
    {
        // The block ends the fixture's use of the database before the window is built on it.
        Fixture db(path);
        db.recipe(db.type(db.group(u"Juhe"_s), u"Mesne"_s), u"Goveja juha"_s);
    }
    UseDatabase(*m_folders, path);
    m_window = std::make_unique<frmMain>();
    m_window->show();
}

void tst_print::cleanup()
{
    // The order matters: the window goes before the connection it works with, and the folder
    // holding the database file goes last. Only then can a top-level window still alive be counted
    // as leaked.
    m_window.reset();
    modDatabase::CloseConnection();
    m_folders.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void tst_print::printWithoutPrinterMakesAPdf_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    QTest::newRow("none stored") << kNotStored << kNotStored;
    QTest::newRow("the user's own") << u"&bmoja glava"_s << u"&d"_s;
}

void tst_print::printWithoutPrinterMakesAPdf()
{
    QFETCH(QString, header);
    QFETCH(QString, footer);
    if (header != kNotStored) {
        StorePageSetup(u"header"_s, header);
        StorePageSetup(u"footer"_s, footer);
    }
    const QString pdf = m_folders->root() + u"/juhe.pdf"_s;
    UiScript script;
    script.expectQuestion(kPdfQuestion, true);
    QString dialog;
    script.expectDialog(u"QFileDialog"_s, SaveAs(pdf, &dialog));
    Trigger(*m_window, u"printRecipe"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(dialog, u"Shrani kot PDF|Dokument PDF (*.pdf)"_s);

    // While the job runs, the program's own header and no footer.
    QCOMPARE(PageSetupValue(u"header"_s), u"&w&bStran &p od &P"_s);
    QCOMPARE(PageSetupValue(u"footer"_s), QString());
    QTRY_COMPARE(
        PageSetupValue(u"header"_s), header == kNotStored ? u"&w&bPage &p of &P"_s : header);
    QCOMPARE(PageSetupValue(u"footer"_s), footer == kNotStored ? u"&u&b&d"_s : footer);

    const QString text = PdfText(pdf);
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
    const QString first = text.section(u'\n', 0, 0);
    const QString title = WebOf(*m_window)->pageTitle();
    QVERIFY(!title.isEmpty());
    QVERIFY2(first.trimmed().startsWith(title), qPrintable(first));
    QVERIFY2(first.trimmed().endsWith(u"Stran 1 od 1"_s), qPrintable(first));
    QVERIFY(text.contains(u"Juhe"_s));
    // No footer: neither the date nor the page's address.
    QVERIFY(!text.contains(QDate::currentDate().toString(u"dd.MM.yyyy"_s)));
    QVERIFY(!text.contains(u"file:"_s));
    QVERIFY(!text.contains(u"tmpRecipeDB"_s));
}

void tst_print::pdfDialogProposesDocumentsAndTitle_data()
{
    QTest::addColumn<bool>("documentsExist");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("documents folder") << true << u"Goveja juha"_s << u"Goveja juha.pdf"_s;
    QTest::newRow("no documents folder: home") << false << u"Goveja juha"_s << u"Goveja juha.pdf"_s;
    // The slash, the colon and both quotation marks each become an underscore, while spaces stay.
    QTest::newRow("a title no file name can hold")
        << true << u"Kruh/pecivo: \"Mamin\""_s << u"Kruh_pecivo_ _Mamin_.pdf"_s;
}

void tst_print::pdfDialogProposesDocumentsAndTitle()
{
    QFETCH(bool, documentsExist);
    QFETCH(QString, title);
    QFETCH(QString, fileName);
    const QString documents = m_folders->root() + u"/Dokumenti"_s;
    if (documentsExist)
        QVERIFY(QDir().mkpath(documents));
    QFile dirs(m_folders->configDir() + u"/user-dirs.dirs"_s);
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(documents) + "\"\n");
    dirs.close();
    {
        Fixture db(CurrentSettings().DatabaseName);
        db.exec(
            u"UPDATE [Group] SET name = '"_s + QString(title).replace(u"'"_s, u"''"_s) + u"'"_s);
    }
    m_window->RefreshTreeView();
    QCOMPARE(WebOf(*m_window)->pageTitle(), title);

    UiScript script;
    script.expectQuestion(kPdfQuestion, true);
    QString proposed;
    script.expectDialog(
        u"QFileDialog"_s, SaveAs(m_folders->root() + u"/a.pdf"_s, nullptr, &proposed));
    Trigger(*m_window, u"printRecipe"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    const QString folder = documentsExist ? documents : QDir::homePath();
    QCOMPARE(proposed, QDir(folder).filePath(fileName));
}

void tst_print::secondPrintKeepsTheUsersValues()
{
    StorePageSetup(u"header"_s, u"glava"_s);
    StorePageSetup(u"footer"_s, u"noga"_s);
    UiScript script;
    // The answers are used in order: question and dialog for a.pdf, then the same pair for b.pdf.
    for (const QString &name : { u"/a.pdf"_s, u"/b.pdf"_s }) {
        script.expectQuestion(kPdfQuestion, true);
        script.expectDialog(u"QFileDialog"_s, SaveAs(m_folders->root() + name));
    }
    // Both jobs start before either has ended.
    m_window->PrintDisplay(false);
    // The second job finds the program's own header in the page setup. Were that taken for the
    // user's value, the last restore would leave it there instead of "glava".
    m_window->PrintDisplay(false);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(PageSetupValue(u"header"_s), u"&w&bStran &p od &P"_s);
    QTRY_COMPARE(PageSetupValue(u"header"_s), u"glava"_s);
    QCOMPARE(PageSetupValue(u"footer"_s), u"noga"_s);
    QVERIFY(QFile::exists(m_folders->root() + u"/b.pdf"_s));
}

void tst_print::declinedOrCancelledPdfChangesNothing_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("no") << false;
    QTest::newRow("file dialog cancelled") << true;
}

void tst_print::declinedOrCancelledPdfChangesNothing()
{
    QFETCH(bool, answerYes);
    StorePageSetup(u"header"_s, u"glava"_s);
    UiScript script;
    script.expectQuestion(kPdfQuestion, answerYes);
    if (answerYes)
        script.expectDialog(u"QFileDialog"_s, [](QDialog &) { return QDialog::Rejected; });
    Trigger(*m_window, u"printRecipe"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(PageSetupValue(u"header"_s), u"glava"_s);
    QCOMPARE(PageSetupValue(u"footer"_s), kNotStored);
    QCOMPARE(QDir(m_folders->root()).entryList({ u"*.pdf"_s }, QDir::Files), QStringList());
}

void tst_print::cancelledPrintDialogRestores()
{
    StorePageSetup(u"header"_s, u"glava"_s);
    StorePageSetup(u"footer"_s, u"noga"_s);
    UiScript script;
    script.expectDialog(u"QPrintDialog"_s, [](QDialog &) { return QDialog::Rejected; });
    Trigger(*m_window, u"mnuDocumentPrint"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(PageSetupValue(u"header"_s), u"glava"_s);
    QCOMPARE(PageSetupValue(u"footer"_s), u"noga"_s);
}

void tst_print::printDialogsFileGoesToTheDocuments()
{
    const QString documents = m_folders->root() + u"/Dokumenti"_s;
    QVERIFY(QDir().mkpath(documents));
    QFile dirs(m_folders->configDir() + u"/user-dirs.dirs"_s);
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(documents) + "\"\n");
    dirs.close();
    const QString pdf = QDir(documents).filePath(WebOf(*m_window)->pageTitle() + u".pdf"_s);
    UiScript script;
    QString proposed;
    script.expectDialog(u"QPrintDialog"_s, [&proposed](QDialog &dlg) {
        // No printer here: printing to a file is the one choice the dialog has.
        if (auto *file = dlg.findChild<QLineEdit *>(u"filename"_s))
            proposed = file->text();
        dlg.accept();
        return dlg.result();
    });
    Trigger(*m_window, u"mnuDocumentPrint"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(proposed, pdf);
    QVERIFY(QFile::exists(pdf));
    QVERIFY(PdfText(pdf).contains(u"Juhe"_s));
    QTRY_COMPARE(PageSetupValue(u"header"_s), u"&w&bPage &p of &P"_s);
}

QTEST_MAIN(tst_print)
#include "tst_print.moc"
