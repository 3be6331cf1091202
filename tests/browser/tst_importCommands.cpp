#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "browser/frmMain.h"
#include "data/modDatabase.h"
#include "dialogs/frmFetch.h"
#include "support/AccessibleNames.h"
#include "support/Cookbook.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"
#include "support/UnwritableFolder.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"
#include "support/WriteFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kSaveQuestion = u"Ali res želite shraniti recept?"_s;
const QString kCancelQuestion = u"Ali res želite preklicati vnešene podatke?"_s;
const QString kLongTitle
    = u"Babičina najboljša čokoladna torta z lešniki in malinami iz domačega vrta"_s;

// A recipe as the export writes it: one line the cookbook has, one with a new unit and a new
// ingredient, and one that cannot be held exactly.
QByteArray RecipeFile(const QString &title, const QString &source)
{
    const auto supply = [](const QString &name, int amount, const QString &unit) {
        return QJsonObject { { u"@type"_s, u"HowToSupply"_s }, { u"name"_s, name },
            { u"requiredQuantity"_s,
                QJsonObject { { u"value"_s, amount }, { u"unitText"_s, unit } } } };
    };
    const QJsonObject recipe { { u"@type"_s, u"Recipe"_s }, { u"name"_s, title },
        { u"publisher"_s, QJsonObject { { u"name"_s, source } } },
        { u"recipeIngredient"_s,
            QJsonArray { u"250 g moka"_s, u"3 kos jajce"_s, u"10000 g sol"_s } },
        { u"supply"_s,
            QJsonArray { supply(u"moka"_s, 250, u"g"_s), supply(u"jajce"_s, 3, u"kos"_s),
                supply(u"sol"_s, 10000, u"g"_s) } },
        { u"recipeInstructions"_s, u"Zmešamo in spečemo."_s } };
    return QJsonDocument(QJsonArray { recipe }).toJson();
}

void Click(QWidget &dialog, const QString &button)
{
    auto *found = dialog.findChild<QPushButton *>(button);
    if (!found)
        qFatal("no button %s", qPrintable(button));
    QTest::mouseClick(found, Qt::LeftButton);
}

// The import dialog with the file or address typed in and confirmed.
std::function<int(QDialog &)> Source(const QString &source)
{
    return [source](QDialog &dialog) {
        dialog.findChild<TextBox *>(u"txtSource"_s)->setText(source);
        Click(dialog, u"cmdOK"_s);
        return dialog.result();
    };
}

// A dialog that does its work by itself: waits until it has closed.
int WaitForClose(QDialog &dialog)
{
    if (!QTest::qWaitFor([&] { return !dialog.isVisible(); }, 20'000))
        qWarning("%s stayed open", qPrintable(dialog.objectName()));
    return dialog.result();
}

std::function<int(QDialog &)> ChooseFiles(const QStringList &files)
{
    return [files](QDialog &dlg) {
        auto &chooser = dynamic_cast<QFileDialog &>(dlg);
        QStringList quoted;
        for (const QString &file : files)
            quoted.append(u'"' % QFileInfo(file).fileName() % u'"');
        chooser.setDirectory(QFileInfo(files.first()).absolutePath());
        chooser.selectFile(quoted.join(u' '));
        return QDialog::Accepted;
    };
}

// The report at the end of an import of many files: its totals, and a "name|recipes|lines|why"
// for each file.
struct ImportReport
{
    QString totals;
    QStringList files;
};

std::function<int(QDialog &)> ReadReport(ImportReport *report)
{
    return [report](QDialog &dialog) {
        report->totals = dialog.findChild<QLabel *>(u"lblTotals"_s)->text();
        const auto *files = dialog.findChild<ListView *>(u"lstFiles"_s);
        for (int i = 0; i < files->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells << files->topLevelItem(i)->text(column);
            report->files << cells.join(u'|');
        }
        Click(dialog, u"cmdOK"_s);
        return dialog.result();
    };
}

qint64 Count(const QString &sql)
{
    return modDatabase::GetRecordset(sql).field(0).toLongLong();
}

// What the lists hold, to show that nothing was made.
QString ListRows()
{
    return QString::number(Count(u"SELECT COUNT(*) FROM [Source]"_s)) % u'/'
        % QString::number(Count(u"SELECT COUNT(*) FROM [Unit]"_s)) % u'/'
        % QString::number(Count(u"SELECT COUNT(*) FROM [Ingredient]"_s)) % u'/'
        % QString::number(Count(u"SELECT COUNT(*) FROM [Recipe]"_s));
}

} // namespace

class tst_importCommands : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folders = std::make_unique<TestFolders>();
        const QString path = m_folders->makeDatabase();
        m_path = path;
        {
            Cookbook db(path);
            m_sweets = db.group(u"Sladice"_s);
            m_cakes = db.type(m_sweets, u"Torte"_s);
            db.type(m_sweets, u"Piškoti"_s);
            const qint64 source = db.source(u"Babica"_s);
            m_cake = db.recipe(m_cakes, source, u"Sacher torta"_s);
            db.line(db.section(m_cake, 1, {}, u"Spečemo."_s), 200, u"g"_s, u"Moka"_s);
        }
        UseDatabase(*m_folders, path);
        m_file = QDir(m_folders->workDir()).filePath(u"recept.json"_s);
        WriteFile(m_file, RecipeFile(kLongTitle, u"Kuhinja.si"_s));
        m_script = std::make_unique<UiScript>();
        m_window = std::make_unique<frmMain>();
        m_window->show();
        modGeneral::SelectTreeViewItem(*TreeOf(*m_window), u"T"_s % QString::number(m_cakes));
    }

    void cleanup()
    {
        QVERIFY2(m_script->finished(), qPrintable(m_script->problems()));
        m_window.reset();
        m_script.reset();
        modDatabase::CloseConnection();
        m_folders.reset();
        QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
    }

    // The editor opens filled in, in the selected subgroup, with names the lists do not have
    // yet; nothing is stored until "Potrdi", and then the new entries are made with the recipe.
    void importOpensTheEditorFilledIn()
    {
        const QString before = ListRows();
        QString shown;
        m_script->expectDialog(u"frmImport"_s, Source(m_file));
        m_script->expectDialog(u"frmNew"_s, [&](QDialog &editor) {
            [&] {
                QCOMPARE(editor.findChild<ComboBox *>(u"cmbGroup"_s)->currentText(), u"Sladice"_s);
                QCOMPARE(editor.findChild<ComboBox *>(u"cmbType"_s)->currentText(), u"Torte"_s);
                QCOMPARE(
                    editor.findChild<ComboBox *>(u"cmbSource"_s)->currentText(), u"Kuhinja.si"_s);
                QCOMPARE(editor.findChild<TextBox *>(u"txtRecipeTitle"_s)->text(),
                    u"Babičina najboljša čokoladna torta z lešniki in"_s);
                const ListView *lines = editor.findChild<ListView *>(u"lstSectionIngredient"_s);
                QCOMPARE(lines->topLevelItemCount(), 2);
                for (int i = 0; i < 2; ++i)
                    shown += lines->topLevelItem(i)->text(0) % u' '
                        % lines->topLevelItem(i)->text(1) % u' ' % lines->topLevelItem(i)->text(2)
                        % u';';
                QCOMPARE(editor.findChild<QPlainTextEdit *>(u"txtInstructions"_s)->toPlainText(),
                    kLongTitle % u"\nSestavine:\n10000 g sol\n\nZmešamo in spečemo."_s);
                QCOMPARE(ListRows(), before);
            }();
            m_script->expectQuestion(kSaveQuestion, true);
            Click(editor, u"cmdOK"_s);
            return editor.result();
        });
        Trigger(*m_window, u"mnuDocumentImport"_s);
        // The lists' own name decides: "moka" is the cookbook's "Moka".
        QCOMPARE(shown, u"250 g Moka;3 kos jajce;"_s);
        QCOMPARE(ListRows(), u"2/2/2/2"_s);
        const qint64 id = Count(u"SELECT MAX(recipeID) FROM [Recipe]"_s);
        QCOMPARE(TreeOf(*m_window)->selectedKey(), u"R"_s % QString::number(id));
        QCOMPARE(Count(u"SELECT typeID FROM [Recipe] WHERE recipeID = "_s % QString::number(id)),
            m_cakes);
        QCOMPARE(Count(u"SELECT COUNT(*) FROM [SectionIngredient] INNER JOIN [Ingredient] ON "
                       u"[Ingredient].ingredientID = [SectionIngredient].ingredientID WHERE "
                       u"[Ingredient].name = 'jajce'"_s),
            1);
    }

    // A line with a unit and an ingredient the lists do not have yet can be changed like any
    // other: both are offered in the line editor until the save makes them.
    void newEntriesAreOfferedInTheLineEditor()
    {
        m_script->expectDialog(u"frmImport"_s, Source(m_file));
        m_script->expectDialog(u"frmNew"_s, [&](QDialog &editor) {
            [&] {
                auto *lines = editor.findChild<ListView *>(u"lstSectionIngredient"_s);
                lines->selectItem(lines->topLevelItem(1));
                Click(editor, u"cmdSectionIngredientEdit"_s);
                QCOMPARE(editor.findChild<ComboBox *>(u"cmbUnit"_s)->currentText(), u"kos"_s);
                auto *ingredients = editor.findChild<ListView *>(u"lstIngredient"_s);
                QVERIFY(ingredients->selectedItem());
                QCOMPARE(ingredients->selectedItem()->text(0), u"jajce"_s);
                editor.findChild<TextBox *>(u"txtFilter"_s)->setText(u"JA"_s);
                QCOMPARE(ingredients->topLevelItemCount(), 1);
                ingredients->selectItem(ingredients->topLevelItem(0));
                editor.findChild<TextBox *>(u"txtAmount"_s)->setText(u"4"_s);
                Click(editor, u"cmdIngredientOk"_s);
                QCOMPARE(lines->topLevelItem(1)->text(0), u"4"_s);
            }();
            m_script->expectQuestion(kSaveQuestion, true);
            Click(editor, u"cmdOK"_s);
            return editor.result();
        });
        Trigger(*m_window, u"mnuDocumentImport"_s);
        QCOMPARE(Count(u"SELECT COUNT(*) FROM [SectionIngredient] INNER JOIN [Unit] ON "
                       u"[Unit].unitID = [SectionIngredient].unitID INNER JOIN [Ingredient] ON "
                       u"[Ingredient].ingredientID = [SectionIngredient].ingredientID WHERE "
                       u"amount = 4 AND [Unit].name = 'kos' AND [Ingredient].name = 'jajce'"_s),
            1);
        QCOMPARE(ListRows(), u"2/2/2/2"_s);
    }

    // HTML and script of a page's recipe are stored as text and shown as text.
    void markupInTheRecipeIsShownAsText()
    {
        WriteFile(m_file, RecipeFile(u"<script>alert(1)</script><b>Torta</b>"_s, u"<i>Vir</i>"_s));
        m_script->expectDialog(u"frmImport"_s, Source(m_file));
        m_script->expectDialog(u"frmNew"_s, [&](QDialog &editor) {
            m_script->expectQuestion(kSaveQuestion, true);
            Click(editor, u"cmdOK"_s);
            return editor.result();
        });
        Trigger(*m_window, u"mnuDocumentImport"_s);
        QCOMPARE(Count(u"SELECT COUNT(*) FROM [Recipe] WHERE title = "
                       u"'<script>alert(1)</script><b>Torta</b>'"_s),
            1);
        QFile page(QDir(m_folders->runtimeDir()).filePath(u"tmpRecipeDB.html"_s));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray html = page.readAll();
        QVERIFY2(
            html.contains("&lt;script&gt;alert(1)&lt;/script&gt;&lt;b&gt;Torta"), html.constData());
        QVERIFY(!html.contains("<script>"));
        QVERIFY(!html.contains("<i>Vir</i>"));
    }

    // Every control of the import and export windows has a name a screen reader speaks.
    void windowsNameTheirControls()
    {
        const QString second = QDir(m_folders->workDir()).filePath(u"drugi.json"_s);
        WriteFile(second, RecipeFile(u"Kruh"_s, u"Pekarna"_s));
        QStringList unnamed;
        const auto check = [&unnamed](QDialog &dialog) {
            for (const QString &problem : UnnamedControls(dialog))
                unnamed << dialog.objectName() % u": "_s % problem;
        };
        m_script->expectDialog(u"frmImport"_s, [&](QDialog &dialog) {
            check(dialog);
            Click(dialog, u"cmdCancel"_s);
            return dialog.result();
        });
        Trigger(*m_window, u"mnuDocumentImport"_s);
        m_script->expectDialog(u"QFileDialog"_s, ChooseFiles({ m_file, second }));
        m_script->expectDialog(u"frmImportFiles"_s, [&](QDialog &dialog) {
            check(dialog);
            Click(dialog, u"cmdOK"_s);
            return dialog.result();
        });
        m_script->expectDialog(u"frmImportProgress"_s, [&](QDialog &dialog) {
            check(dialog);
            return WaitForClose(dialog);
        });
        m_script->expectDialog(u"frmImportReport"_s, [&](QDialog &dialog) {
            check(dialog);
            Click(dialog, u"cmdOK"_s);
            return dialog.result();
        });
        Trigger(*m_window, u"mnuDocumentImportMany"_s);
        m_script->expectDialog(u"frmExport"_s, [&](QDialog &dialog) {
            check(dialog);
            Click(dialog, u"cmdCancel"_s);
            return dialog.result();
        });
        Trigger(*m_window, u"mnuDocumentExport"_s);
        frmFetch fetch(u"http://127.0.0.1:1/"_s);
        check(fetch);
        QCOMPARE(unnamed, QStringList());
    }

    void cancelledImportLeavesNoTrace()
    {
        const QString before = ListRows();
        m_script->expectDialog(u"frmImport"_s, Source(m_file));
        m_script->expectDialog(u"frmNew"_s, [&](QDialog &editor) {
            m_script->expectQuestion(kCancelQuestion, true);
            Click(editor, u"cmdCancel"_s);
            return editor.result();
        });
        Trigger(*m_window, u"mnuDocumentImport"_s);
        QCOMPARE(ListRows(), before);
    }

    // The editor cannot save into a cookbook without subgroups: the cook is told so before
    // anything is read, not after filling in a recipe that cannot be kept.
    void cookbookWithoutSubgroupsIsToldFirst()
    {
        {
            Cookbook db(m_path);
            for (const QString &table : { u"SectionIngredient"_s, u"RecipeSection"_s,
                     u"Section"_s, u"Recipe"_s, u"Type"_s })
                db.exec(u"DELETE FROM ["_s % table % u']');
        }
        m_script->expectMessageStartingWith(
            u"Zbirka še nima podskupine, v katero bi shranili recept."_s, ui::Icon::Exclamation);
        Trigger(*m_window, u"mnuDocumentImport"_s);
    }

    // A file that is not there is said so while the dialog still holds the name to mend.
    void sourceWithoutARecipeSaysWhy()
    {
        m_script->expectDialog(u"frmImport"_s, [&](QDialog &dialog) {
            auto *source = dialog.findChild<TextBox *>(u"txtSource"_s);
            source->setText(u"ni.json"_s);
            m_script->expectMessage(u"Datoteke ni.json ni."_s, ui::Icon::Exclamation);
            Click(dialog, u"cmdOK"_s);
            [&] {
                QVERIFY(dialog.isVisible());
                QCOMPARE(source->text(), u"ni.json"_s);
            }();
            Click(dialog, u"cmdCancel"_s);
            return dialog.result();
        });
        Trigger(*m_window, u"mnuDocumentImport"_s);
    }

    // A file that holds no recipe, whatever it holds, is refused with the reason; nothing is
    // stored and the editor does not open.
    void badFileSaysWhyAndStoresNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("picture") << u"slika.html"_s
                                 << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18);
        QTest::newRow("50 MB of zeros") << u"ničle.json"_s << QByteArray(50 * 1024 * 1024, '\0');
        QByteArray page = "<html><head><title>Dolga stran</title></head><body>";
        while (page.size() < 50 * 1024 * 1024)
            page += "<p>Besedilo brez recepta, ki se ponavlja in ponavlja.</p>\n";
        QTest::newRow("50 MB page") << u"dolga.html"_s << (page + "</body></html>");
        QTest::newRow("broken JSON") << u"recept.json"_s << QByteArray("[{\"@type\": \"Recipe\", ");
        QTest::newRow("empty") << u"prazna.html"_s << QByteArray();
    }

    void badFileSaysWhyAndStoresNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path = QDir(m_folders->workDir()).filePath(name);
        WriteFile(path, bytes);
        const QString before = ListRows();
        m_script->expectDialog(u"frmImport"_s, Source(path));
        m_script->expectMessageStartingWith(QString(), ui::Icon::Exclamation);
        Trigger(*m_window, u"mnuDocumentImport"_s);
        QVERIFY(m_script->shown().last().size() > 10);
        QCOMPARE(ListRows(), before);
    }

    // A source that gave nothing comes back, selected, for the cook to mend; one that gave a
    // recipe does not.
    void nextImportOffersTheSourceThatFailed_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("no recipe") << true;
        QTest::newRow("recipe taken") << false;
    }

    void nextImportOffersTheSourceThatFailed()
    {
        QFETCH(bool, fails);
        const QString source
            = fails ? QDir(m_folders->workDir()).filePath(u"brez recepta.html"_s) : m_file;
        if (fails)
            WriteFile(source, "<html><body><p>Samo besedilo.</p></body></html>");
        m_script->expectDialog(u"frmImport"_s, Source(source));
        if (fails) {
            m_script->expectMessageStartingWith(QString(), ui::Icon::Exclamation);
        } else {
            m_script->expectDialog(u"frmNew"_s, [&](QDialog &editor) {
                m_script->expectQuestion(kCancelQuestion, true);
                Click(editor, u"cmdCancel"_s);
                return editor.result();
            });
        }
        Trigger(*m_window, u"mnuDocumentImport"_s);
        QVERIFY2(m_script->finished(), qPrintable(m_script->problems()));

        QString offered;
        QString selected;
        m_script->expectDialog(u"frmImport"_s, [&](QDialog &dialog) {
            auto *box = dialog.findChild<TextBox *>(u"txtSource"_s);
            offered = box->text();
            selected = box->selectedText();
            Click(dialog, u"cmdCancel"_s);
            return dialog.result();
        });
        Trigger(*m_window, u"mnuDocumentImport"_s);
        QCOMPARE(offered, fails ? source : QString());
        QCOMPARE(selected, offered);
    }

    void emptySourceIsRefused()
    {
        m_script->expectDialog(u"frmImport"_s, [&](QDialog &dialog) {
            m_script->expectMessage(u"Vpišite datoteko ali naslov spletne strani!"_s);
            Click(dialog, u"cmdOK"_s);
            [&] { QVERIFY(dialog.isVisible()); }();
            Click(dialog, u"cmdCancel"_s);
            return dialog.result();
        });
        Trigger(*m_window, u"mnuDocumentImport"_s);
    }

    // An address is fetched under its own dialog, which can be cancelled; the test's server
    // on 127.0.0.1 answers it, or keeps silent.
    void importFromAnAddress_data()
    {
        QTest::addColumn<QString>("server"); // "page", "missing" or "silent"
        QTest::newRow("page comes") << u"page"_s;
        QTest::newRow("not found") << u"missing"_s;
        QTest::newRow("cancelled") << u"silent"_s;
    }

    void importFromAnAddress()
    {
        QFETCH(QString, server);
        QTcpServer local;
        QVERIFY(local.listen(QHostAddress::LocalHost));
        const QByteArray body = server == u"page"_s ? RecipeFile(u"Kruh"_s, u"Pekarna"_s)
                                                    : QByteArray("<html>Ni strani.</html>");
        const QByteArray status = server == u"page"_s ? "200 OK" : "404 Not Found";
        const QByteArray type = server == u"page"_s ? "application/json" : "text/html";
        connect(&local, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = local.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [=] {
                socket->readAll();
                if (server == u"silent"_s)
                    return;
                socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type
                    + "\r\nContent-Length: " + QByteArray::number(body.size())
                    + "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        });
        const QString address = u"http://127.0.0.1:%1/kruh"_s.arg(local.serverPort());
        const QString before = ListRows();
        m_script->expectDialog(u"frmImport"_s, Source(address));
        if (server == u"page"_s) {
            m_script->expectDialog(u"frmFetch"_s, WaitForClose);
            m_script->expectDialog(u"frmNew"_s, [&](QDialog &editor) {
                [&] {
                    QCOMPARE(editor.findChild<TextBox *>(u"txtRecipeTitle"_s)->text(), u"Kruh"_s);
                }();
                m_script->expectQuestion(kCancelQuestion, true);
                Click(editor, u"cmdCancel"_s);
                return editor.result();
            });
        } else if (server == u"missing"_s) {
            m_script->expectDialog(u"frmFetch"_s, WaitForClose);
            m_script->expectMessage(
                u"Strani na naslovu %1 ni (napaka 404)."_s.arg(address), ui::Icon::Exclamation);
        } else {
            m_script->expectDialog(u"frmFetch"_s, [](QDialog &fetch) {
                QTest::qWait(100);
                Click(fetch, u"cmdCancel"_s);
                return WaitForClose(fetch);
            });
        }
        Trigger(*m_window, u"mnuDocumentImport"_s);
        QCOMPARE(ListRows(), before);
    }

    // Many files into one chosen subgroup, one transaction each, and the report at the end.
    void importsManyFiles()
    {
        const QString second = QDir(m_folders->workDir()).filePath(u"drugi.json"_s);
        WriteFile(second, RecipeFile(u"Kruh"_s, u"Pekarna"_s));
        const QString broken = QDir(m_folders->workDir()).filePath(u"pokvarjen.json"_s);
        WriteFile(broken, "{ ni json");
        m_script->expectDialog(u"QFileDialog"_s, ChooseFiles({ m_file, second, broken }));
        m_script->expectDialog(u"frmImportFiles"_s, [](QDialog &target) {
            [&] {
                QCOMPARE(target.findChild<ComboBox *>(u"cmbType"_s)->currentText(), u"Torte"_s);
            }();
            Click(target, u"cmdOK"_s);
            return target.result();
        });
        m_script->expectDialog(u"frmImportProgress"_s, WaitForClose);
        ImportReport report;
        m_script->expectDialog(u"frmImportReport"_s, ReadReport(&report));
        Trigger(*m_window, u"mnuDocumentImportMany"_s);
        QCOMPARE(
            Count(u"SELECT COUNT(*) FROM [Recipe] WHERE typeID = "_s % QString::number(m_cakes)),
            3);
        QCOMPARE(report.totals,
            u"Uvoženih receptov: 2. Prebranih datotek: 3. Vrstic sestavin, zapisanih v potek "
            u"dela: 2."_s);
        QCOMPARE(report.files.size(), 3);
        QCOMPARE(report.files.at(0), u"recept.json|1|1|"_s);
        QCOMPARE(report.files.at(1), u"drugi.json|1|1|"_s);
        QVERIFY2(report.files.at(2).startsWith(u"pokvarjen.json|0||"_s)
                && report.files.at(2).size() > 20,
            qPrintable(report.files.at(2)));
        QCOMPARE(TreeOf(*m_window)->selectedKey(), u"T"_s % QString::number(m_cakes));
    }

    // "Prekliči" stops before the next file: the files not reached leave nothing.
    void cancelledImportStopsBeforeTheNextFile()
    {
        const QString second = QDir(m_folders->workDir()).filePath(u"drugi.json"_s);
        WriteFile(second, RecipeFile(u"Kruh"_s, u"Pekarna"_s));
        const QString before = ListRows();
        m_script->expectDialog(u"QFileDialog"_s, ChooseFiles({ m_file, second }));
        m_script->expectDialog(u"frmImportFiles"_s, [](QDialog &target) {
            Click(target, u"cmdOK"_s);
            return target.result();
        });
        m_script->expectDialog(u"frmImportProgress"_s, [](QDialog &progress) {
            Click(progress, u"cmdCancel"_s);
            return WaitForClose(progress);
        });
        ImportReport report;
        m_script->expectDialog(u"frmImportReport"_s, ReadReport(&report));
        Trigger(*m_window, u"mnuDocumentImportMany"_s);
        QCOMPARE(report.totals,
            u"Uvoženih receptov: 0. Prebranih datotek: 0. Vrstic sestavin, zapisanih v potek "
            u"dela: 0.\nUvoz je bil preklican; neprebranih datotek: 2."_s);
        QCOMPARE(report.files, QStringList());
        QCOMPARE(ListRows(), before);
    }

    // Where the cookbook has no subgroup for the files, the import's own is offered and made
    // with the first recipes; the tree shows it.
    void offersAndMakesAMissingSubgroup_data()
    {
        QTest::addColumn<QString>("cookbook"); // "empty" or "group without subgroups"
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("made"); // group/subgroup
        QTest::newRow("no group at all")
            << u"empty"_s
            << u"Skupina »Uvoženi recepti« in podskupina »Uvoženo« bosta narejeni z uvozom."_s
            << u"Uvoženi recepti/Uvoženo"_s;
        QTest::newRow("group without subgroups")
            << u"group without subgroups"_s << u"Podskupina »Uvoženo« bo narejena z uvozom."_s
            << u"Juhe/Uvoženo"_s;
    }

    void offersAndMakesAMissingSubgroup()
    {
        QFETCH(QString, cookbook);
        QFETCH(QString, note);
        QFETCH(QString, made);
        {
            Cookbook db(m_path);
            if (cookbook == u"empty"_s)
                for (const QString &table : { u"SectionIngredient"_s, u"RecipeSection"_s,
                         u"Section"_s, u"Recipe"_s, u"Type"_s, u"Group"_s })
                    db.exec(u"DELETE FROM ["_s % table % u']');
            else
                db.group(u"Juhe"_s);
        }
        const QString second = QDir(m_folders->workDir()).filePath(u"drugi.json"_s);
        WriteFile(second, RecipeFile(u"Kruh"_s, u"Pekarna"_s));
        m_script->expectDialog(u"QFileDialog"_s, ChooseFiles({ m_file, second }));
        m_script->expectDialog(u"frmImportFiles"_s, [&](QDialog &target) {
            [&] {
                auto *groups = target.findChild<ComboBox *>(u"cmbGroup"_s);
                if (cookbook != u"empty"_s)
                    groups->setCurrentIndex(groups->findText(u"Juhe"_s));
                QCOMPARE(groups->currentText() % u'/'
                        % target.findChild<ComboBox *>(u"cmbType"_s)->currentText(),
                    made);
                QCOMPARE(target.findChild<QLabel *>(u"lblNew"_s)->text(), note);
            }();
            Click(target, u"cmdOK"_s);
            return target.result();
        });
        m_script->expectDialog(u"frmImportProgress"_s, WaitForClose);
        ImportReport report;
        m_script->expectDialog(u"frmImportReport"_s, ReadReport(&report));
        Trigger(*m_window, u"mnuDocumentImportMany"_s);
        QVERIFY2(report.totals.startsWith(u"Uvoženih receptov: 2."_s), qPrintable(report.totals));
        const qint64 typeID = Count(u"SELECT typeID FROM [Type] INNER JOIN [Group] ON "
                                    u"[Group].groupID = [Type].groupID WHERE [Group].name || '/' "
                                    u"|| [Type].name = '"_s
            % made % u'\'');
        QVERIFY(typeID > 0);
        QCOMPARE(Count(u"SELECT COUNT(*) FROM [Type]"_s), cookbook == u"empty"_s ? 1 : 3);
        QCOMPARE(
            Count(u"SELECT COUNT(*) FROM [Recipe] WHERE typeID = "_s % QString::number(typeID)),
            2);
        QCOMPARE(TreeOf(*m_window)->selectedKey(), u"T"_s % QString::number(typeID));
    }

    // "Prekliči" is heard within a file of many recipes too: nothing of that file stays, the
    // files before it stay whole.
    void cancelWithinAFileLeavesNothingOfIt()
    {
        QJsonArray many;
        for (int i = 0; i < 300; ++i)
            many.append(QJsonDocument::fromJson(RecipeFile(u"Zbirka %1"_s.arg(i), u"Zbirka"_s))
                            .array()
                            .first());
        const QString big = QDir(m_folders->workDir()).filePath(u"zbirka.json"_s);
        WriteFile(big, QJsonDocument(many).toJson());
        const QString before = ListRows();
        m_script->expectDialog(u"QFileDialog"_s, ChooseFiles({ m_file, big }));
        m_script->expectDialog(u"frmImportFiles"_s, [](QDialog &target) {
            Click(target, u"cmdOK"_s);
            return target.result();
        });
        int storedAtCancel = 0;
        m_script->expectDialog(u"frmImportProgress"_s, [&](QDialog &progress) {
            QTimer watch;
            connect(&watch, &QTimer::timeout, &progress, [&] {
                const auto *recipes = progress.findChild<QProgressBar *>(u"prgRecipes"_s);
                if (storedAtCancel == 0 && recipes->maximum() == 300 && recipes->value() > 0) {
                    storedAtCancel = recipes->value();
                    Click(progress, u"cmdCancel"_s);
                }
            });
            watch.start(0);
            return WaitForClose(progress);
        });
        ImportReport report;
        m_script->expectDialog(u"frmImportReport"_s, ReadReport(&report));
        Trigger(*m_window, u"mnuDocumentImportMany"_s);
        QVERIFY(storedAtCancel > 0 && storedAtCancel < 300);
        QCOMPARE(report.totals,
            u"Uvoženih receptov: 1. Prebranih datotek: 2. Vrstic sestavin, zapisanih v potek "
            u"dela: 1.\nUvoz je bil preklican."_s);
        QCOMPARE(report.files,
            QStringList({ u"recept.json|1|1|"_s,
                u"zbirka.json|0||Uvoz je bil preklican; shranjen ni noben recept."_s }));
        QCOMPARE(Count(u"SELECT COUNT(*) FROM [Recipe] WHERE title LIKE 'Zbirka%'"_s), 0);
        QCOMPARE(Count(u"SELECT COUNT(*) FROM [Source] WHERE name = 'Zbirka'"_s), 0);
        QCOMPARE(Count(u"SELECT COUNT(*) FROM [Recipe]"_s), 2);
        QVERIFY(ListRows() != before);
    }

    // The selection names what can be written; the file holds the chosen recipes.
    void exportsTheSelection()
    {
        modGeneral::SelectTreeViewItem(*TreeOf(*m_window), u"R"_s % QString::number(m_cake));
        const QString out = QDir(m_folders->workDir()).filePath(u"izvoz.json"_s);
        m_script->expectDialog(u"frmExport"_s, [](QDialog &dialog) {
            [&] {
                QVERIFY(dialog.findChild<QRadioButton *>(u"optRecipe"_s)->isChecked());
                QVERIFY(dialog.findChild<QRadioButton *>(u"optType"_s)->isEnabled());
                QVERIFY(dialog.findChild<QRadioButton *>(u"optGroup"_s)->isEnabled());
            }();
            dialog.findChild<QRadioButton *>(u"optGroup"_s)->setChecked(true);
            Click(dialog, u"cmdOK"_s);
            return dialog.result();
        });
        m_script->expectDialog(u"QFileDialog"_s, [out](QDialog &dlg) {
            dynamic_cast<QFileDialog &>(dlg).selectFile(out);
            return QDialog::Accepted;
        });
        m_script->expectMessage(
            u"Izvoženih receptov: 1 v datoteko %1."_s.arg(QDir::toNativeSeparators(out)));
        Trigger(*m_window, u"mnuDocumentExport"_s);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray recipes = QJsonDocument::fromJson(file.readAll()).array();
        QCOMPARE(recipes.size(), 1);
        QCOMPARE(recipes.first().toObject().value(u"name"_s).toString(), u"Sacher torta"_s);
    }

    // An export onto a full disk or into a folder of someone else's says so, not that the
    // cookbook cannot be written, and leaves no file behind.
    void exportThatCannotBeWrittenNamesItsPlace_data()
    {
        QTest::addColumn<bool>("full"); // a full disk, else a folder that cannot be written
        QTest::newRow("full disk") << true;
        QTest::newRow("read-only folder") << false;
    }

    void exportThatCannotBeWrittenNamesItsPlace()
    {
        QFETCH(bool, full);
        const QString folder = m_folders->root() + u"/usb"_s;
        const UnwritableFolder place(folder, full);
        if (!place.ready())
            QSKIP(qPrintable(place.why()));
        if (full) {
            // More than the few KiB left on the disk.
            Cookbook db(m_path);
            for (int i = 0; i < 200; ++i)
                db.section(db.recipe(m_cakes, 1, u"Torta %1"_s.arg(i)), 1, {},
                    QString(200, u'x'));
        }
        const QString out = folder + u"/izvoz.json"_s;
        m_script->expectDialog(u"frmExport"_s, [](QDialog &dialog) {
            dialog.findChild<QRadioButton *>(u"optAll"_s)->setChecked(true);
            Click(dialog, u"cmdOK"_s);
            return dialog.result();
        });
        m_script->expectDialog(u"QFileDialog"_s, [out](QDialog &dlg) {
            dynamic_cast<QFileDialog &>(dlg).selectFile(out);
            return QDialog::Accepted;
        });
        m_script->expectMessage(u"Receptov ni bilo mogoče izvoziti v datoteko "_s % out
                % (full ? u": na disku ni več prostora."_s : u": v to mapo ni mogoče pisati."_s)
                % u"\r\n\r\nIzberite drugo mapo ali disk."_s,
            ui::Icon::Exclamation);
        Trigger(*m_window, u"mnuDocumentExport"_s);
        if (!full)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(ErrorLog(*m_folders).contains(u"frmMain:mnuDocumentExport_Click->"_s));
    }

    void exportWithNothingSelectedOffersTheCookbookOnly()
    {
        TreeOf(*m_window)->clearSelection();
        TreeOf(*m_window)->setCurrentItem(nullptr);
        m_script->expectDialog(u"frmExport"_s, [](QDialog &dialog) {
            [&] {
                QVERIFY(dialog.findChild<QRadioButton *>(u"optAll"_s)->isChecked());
                QVERIFY(!dialog.findChild<QRadioButton *>(u"optRecipe"_s)->isEnabled());
                QVERIFY(!dialog.findChild<QRadioButton *>(u"optType"_s)->isEnabled());
            }();
            Click(dialog, u"cmdCancel"_s);
            return dialog.result();
        });
        Trigger(*m_window, u"mnuDocumentExport"_s);
    }

private:
    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<UiScript> m_script;
    std::unique_ptr<frmMain> m_window;
    QString m_file;
    QString m_path;
    qint64 m_sweets = 0;
    qint64 m_cakes = 0;
    qint64 m_cake = 0;
};

QTEST_MAIN(tst_importCommands)
#include "tst_importCommands.moc"
