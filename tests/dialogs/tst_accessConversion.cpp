#include "../access/JetCookbook.h"
#include "dialogs/AccessConversion.h"
#include "dialogs/frmConvert.h"
#include "dialogs/frmSettings.h"
#include "support/FolderContents.h"
#include "support/LeakCheck.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString absolute(const QString &name)
{
    return QDir::current().absoluteFilePath(name);
}

// The report of converting JetCookbook::Small().
QString smallReport(const QString &target)
{
    conversion::Report report;
    for (const QString &table : { u"Group"_s, u"Type"_s, u"Source"_s, u"Unit"_s, u"Ingredient"_s,
             u"Recipe"_s, u"Section"_s, u"RecipeSection"_s, u"SectionIngredient"_s })
        report.tables << conversion::TableRows { table, 1 };
    return accessConversion::ReportText(target, report);
}

enum class Cancel { No, Button, Escape, WindowFrame };

// Runs the progress dialog as the program would, optionally cancelling it at the first step it
// shows.
std::function<int(QDialog &)> runConversion(Cancel cancel = Cancel::No)
{
    return [cancel](QDialog &dlg) {
        auto *convert = qobject_cast<frmConvert *>(&dlg);
        if (!convert)
            return int(QDialog::Rejected);
        QObject::connect(convert, &frmConvert::progressed, convert, [convert, cancel] {
            switch (cancel) {
            case Cancel::No:
                break;
            case Cancel::Button:
                convert->findChild<QPushButton *>(u"cmdCancel"_s)->click();
                break;
            case Cancel::Escape:
                QTest::keyClick(convert->findChild<QPushButton *>(u"cmdCancel"_s), Qt::Key_Escape);
                break;
            case Cancel::WindowFrame:
                convert->close();
                break;
            }
        });
        return convert->exec();
    };
}

} // namespace

Q_DECLARE_METATYPE(Cancel)

class tst_accessConversion : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_folders = std::make_unique<TestFolders>(); }
    void cleanup();

    void theProgressDialogsFirstState();
    void otherFilesAreNotOffered_data();
    void otherFilesAreNotOffered();
    void noChangesNothing();
    void yesConvertsAndReports();
    void repairsAreReported();
    void aCancelLeavesNothing_data();
    void aCancelLeavesNothing();
    void theWindowWaitsButItsCancelDoesNot();
    void aFailureIsReported();
    void theSettingsDialogOffersAChosenFile_data();
    void okOnAnAccessFileSaysHowToConvertIt();
    void theSettingsDialogOffersAChosenFile();
    void theSettingsDialogFindsAccessFiles_data();
    void theSettingsDialogFindsAccessFiles();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void tst_accessConversion::cleanup()
{
    m_folders.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void tst_accessConversion::theProgressDialogsFirstState()
{
    frmConvert dlg(nullptr, u"mapa/Jedilko.mdb"_s, u"mapa/Jedilko (pretvorjeno).mdb"_s);
    QCOMPARE(dlg.windowTitle(), u"Pretvorba"_s);
    QCOMPARE(dlg.findChild<QLabel *>(u"lblConvert"_s)->text(),
        u"Kuharsko knjigo »Jedilko.mdb« pretvarjam v novo datoteko »Jedilko (pretvorjeno).mdb«."_s);
    QCOMPARE(dlg.findChild<QProgressBar *>(u"prgConvert"_s)->value(), 0);
    const auto *cancel = dlg.findChild<QPushButton *>(u"cmdCancel"_s);
    QCOMPARE(cancel->text(), u"P&rekliči"_s);
    QVERIFY(cancel->isDefault());
}

void tst_accessConversion::otherFilesAreNotOffered_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("an SQLite cookbook") << u"sqlite"_s;
    QTest::newRow("a missing file") << u"missing"_s;
    QTest::newRow("no name") << u"empty"_s;
}

void tst_accessConversion::otherFilesAreNotOffered()
{
    QFETCH(QString, kind);
    QString path;
    if (kind == u"sqlite")
        path = m_folders->makeDatabase();
    else if (kind == u"missing")
        path = u"Jedilko.mdb"_s;
    UiScript script; // nothing may be shown
    QCOMPARE(accessConversion::Offer(nullptr, path), QString());
    QVERIFY2(script.finished(), qPrintable(script.problems()));
}

void tst_accessConversion::noChangesNothing()
{
    QVERIFY(JetCookbook::Small().write(u"Jedilko.mdb"_s));
    UiScript script;
    script.expectQuestion(accessConversion::Question(u"Jedilko.mdb"_s), false);
    QCOMPARE(accessConversion::Offer(nullptr, u"Jedilko.mdb"_s), QString());
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(FolderContents(), QStringList({ u"Jedilko.mdb"_s }));
}

void tst_accessConversion::yesConvertsAndReports()
{
    QVERIFY(JetCookbook::Small().write(u"Jedilko.mdb"_s));
    const QString target = absolute(u"Jedilko (pretvorjeno).mdb"_s);
    UiScript script;
    script.expectQuestion(accessConversion::Question(u"Jedilko.mdb"_s), true)
        .expectDialog(u"frmConvert"_s, runConversion())
        .expectMessage(smallReport(target));
    QCOMPARE(accessConversion::Offer(nullptr, u"Jedilko.mdb"_s), target);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(FolderContents(), QStringList({ u"Jedilko (pretvorjeno).mdb"_s, u"Jedilko.mdb"_s }));
}

void tst_accessConversion::repairsAreReported()
{
    JetCookbook book = JetCookbook::Small();
    book.line(2, 1, 1, 9, 5).line(3, 1, 1, 9, 6);
    QVERIFY(book.write(u"Jedilko.mdb"_s));
    UiScript script;
    script.expectQuestion(accessConversion::Question(u"Jedilko.mdb"_s), true)
        .expectDialog(u"frmConvert"_s, runConversion())
        .expectMessageStartingWith(u"Kuharska knjiga je pretvorjena v novo datoteko:"_s);
    accessConversion::Offer(nullptr, u"Jedilko.mdb"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY2(script.shown().value(1).endsWith(u"\r\nVrstice sestavin: 3\r\n\r\nPopravljeno:\r\n"
                                              "Vrstice sestavin brez enote, z enoto "
                                              "»(neznano)«: 2"_s),
        qPrintable(script.shown().value(1)));
}

void tst_accessConversion::aCancelLeavesNothing_data()
{
    QTest::addColumn<Cancel>("cancel");
    QTest::newRow("Prekliči") << Cancel::Button;
    QTest::newRow("Esc") << Cancel::Escape;
    QTest::newRow("the window's frame") << Cancel::WindowFrame;
}

void tst_accessConversion::aCancelLeavesNothing()
{
    QFETCH(Cancel, cancel);
    QVERIFY(JetCookbook::Generated(2000).write(u"Jedilko.mdb"_s));
    UiScript script;
    script.expectQuestion(accessConversion::Question(u"Jedilko.mdb"_s), true)
        .expectDialog(u"frmConvert"_s, runConversion(cancel));
    QCOMPARE(accessConversion::Offer(nullptr, u"Jedilko.mdb"_s), QString());
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(FolderContents(), QStringList({ u"Jedilko.mdb"_s }));
}

void tst_accessConversion::theWindowWaitsButItsCancelDoesNot()
{
    QVERIFY(JetCookbook::Small().write(u"Jedilko.mdb"_s));
    frmConvert dlg(nullptr, u"Jedilko.mdb"_s, u"Nova.mdb"_s);
    const auto *cancel = dlg.findChild<QPushButton *>(u"cmdCancel"_s);
    const Qt::CursorShape before = dlg.cursor().shape();
    QList<Qt::CursorShape> whileWorking;
    connect(&dlg, &frmConvert::progressed, this, [&] {
        whileWorking = { dlg.cursor().shape(), cancel->cursor().shape() };
    });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(whileWorking, QList<Qt::CursorShape>({ Qt::WaitCursor, Qt::ArrowCursor }));
    QCOMPARE(dlg.cursor().shape(), before);
}

void tst_accessConversion::aFailureIsReported()
{
    QVERIFY(JetCookbook::Small().write(
        u"Jedilko.mdb"_s, JetWriter::Compression::Compressed, { u"Section"_s }));
    UiScript script;
    script.expectQuestion(accessConversion::Question(u"Jedilko.mdb"_s), true)
        .expectDialog(u"frmConvert"_s, runConversion())
        .expectMessage(accessConversion::FailureText(
                           u"Datoteka ni kuharska knjiga Jedilka za Windows: Jedilko.mdb\n"
                           "Manjka: »Section«."_s),
            ui::Icon::Exclamation);
    QCOMPARE(accessConversion::Offer(nullptr, u"Jedilko.mdb"_s), QString());
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QFile log(u"errors.log"_s);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll())
                .contains(u"accessConversion:Offer->Jedilko->Datoteka ni kuharska knjiga"_s));
    QCOMPARE(FolderContents(), QStringList({ u"errors.log"_s, u"Jedilko.mdb"_s }));
}

void tst_accessConversion::theSettingsDialogOffersAChosenFile_data()
{
    QTest::addColumn<bool>("convert");
    QTest::newRow("Da: the new file") << true;
    QTest::newRow("Ne: the chosen file") << false;
}

void tst_accessConversion::theSettingsDialogOffersAChosenFile()
{
    QFETCH(bool, convert);
    QVERIFY(JetCookbook::Small().write(u"Stara.mdb"_s));
    const QString chosen = absolute(u"Stara.mdb"_s);
    const QString target = absolute(u"Stara (pretvorjeno).mdb"_s);
    UiScript script;
    script.expectDialog(u"QFileDialog"_s, [&](QDialog &shown) {
        qobject_cast<QFileDialog *>(&shown)->selectFile(chosen);
        return int(QDialog::Accepted);
    });
    script.expectQuestion(accessConversion::Question(chosen), convert);
    if (convert)
        script.expectDialog(u"frmConvert"_s, runConversion()).expectMessage(smallReport(target));
    frmSettings dlg;
    dlg.findChild<QPushButton *>(u"cmdDatabase"_s)->click();
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(dlg.findChild<QLineEdit *>(u"txtDatabase"_s)->text(), convert ? target : chosen);
}

void tst_accessConversion::theSettingsDialogFindsAccessFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Jet") << u"Jedilko.mdb"_s;
    QTest::newRow("Jet, as Windows spells it") << u"JEDILKO.MDB"_s;
    QTest::newRow("ACE") << u"Recepti.accdb"_s;
    QTest::newRow("SQLite") << u"recepti.sqlite"_s;
}

// The file dialog's first filter shows the file; the last one shows every file.
void tst_accessConversion::theSettingsDialogFindsAccessFiles()
{
    QFETCH(QString, name);
    QStringList filters;
    UiScript script;
    script.expectDialog(u"QFileDialog"_s, [&](QDialog &shown) {
        filters = qobject_cast<QFileDialog *>(&shown)->nameFilters();
        return int(QDialog::Rejected);
    });
    frmSettings dlg;
    dlg.findChild<QPushButton *>(u"cmdDatabase"_s)->click();
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(filters.value(filters.size() - 1), u"Vse datoteke (*)"_s);
    const QString first = filters.value(0);
    const qsizetype open = first.indexOf(u'(');
    const QStringList patterns
        = first.mid(open + 1, first.indexOf(u')') - open - 1).split(u' ', Qt::SkipEmptyParts);
    QVERIFY2(QDir::match(patterns, name), qPrintable(first));
}

void tst_accessConversion::okOnAnAccessFileSaysHowToConvertIt()
{
    QVERIFY(JetCookbook::Small().write(u"Stara.mdb"_s));
    UiScript script;
    script.expectMessage(u"Povezava z zbirko podatkov ni bila vzpostavljena.\r\n\r\n"
                         "Datoteka je zbirka podatkov Access, kakršno uporablja Jedilko za "
                         "Windows: Stara.mdb\r\nV novo kuharsko knjigo jo pretvorite tako, da jo "
                         "izberete z gumbom »...«."_s);
    frmSettings dlg;
    dlg.findChild<QLineEdit *>(u"txtDatabase"_s)->setText(u"Stara.mdb"_s);
    dlg.findChild<QPushButton *>(u"cmdOK"_s)->click();
    QVERIFY2(script.finished(), qPrintable(script.problems()));
}

QTEST_MAIN(tst_accessConversion)
#include "tst_accessConversion.moc"
