#include "Fixture.h"
#include "app/controls/ListView.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "browser/frmMain.h"
#include "data/modDatabase.h"
#include "dialogs/frmConvert.h"
#include "dialogs/frmFetch.h"
#include "dialogs/frmImportFiles.h"
#include "dialogs/frmImportProgress.h"
#include "dialogs/frmImportReport.h"
#include "support/AccessibleNames.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Every window of the program, each reached from the main window as a user reaches it; those
// that do their work while they show (the conversion, a page's fetch, the import of many files
// and the choice before it) are only built.
enum class Window {
    Main,
    Editor,
    SectionPicker,
    EditorRecord,
    ListEditor,
    ListRecord,
    Replacement,
    Group,
    Subgroup,
    Search,
    Settings,
    Restore,
    Conversion,
    Import,
    Fetch,
    ImportFiles,
    ImportProgress,
    ImportReport,
    Export,
    About,
};

void Press(const QWidget &dialog, const QString &button)
{
    QPushButton *found = Control<QPushButton>(dialog, button);
    if (!found->isEnabled())
        qFatal("%s is disabled", qPrintable(button));
    found->click();
}

} // namespace

class tst_accessibleNames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyControlHasAName_data();
    void everyControlHasAName();

private:
    // Finds what is wrong with the dialog's names, then closes it unchanged.
    std::function<int(QDialog &)> examine();
    void examineBuilt(const QDialog &dlg);
    void trigger(const QString &action);
    // The recipe editor on the stored recipe, and what the test does inside; the dialogs it opens
    // from there are expected next, then openEditor opens it.
    void expectEditor(const std::function<void(QDialog &)> &inside);
    void openEditor();
    // The list editor of units, the same way.
    void expectUnitList(const std::function<void(QDialog &)> &inside);

    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<frmMain> m_window;
    std::unique_ptr<UiScript> m_script;
    QStringList m_problems;
    bool m_examined = false;
    QString m_recipeKey;
};

void tst_accessibleNames::init()
{
    m_folders = std::make_unique<TestFolders>();
    const QString path = m_folders->makeDatabase();
    {
        Fixture db(path);
        const qint64 sweets = db.group(u"Sladice"_s);
        const qint64 cakes = db.type(sweets, u"Torte"_s);
        const qint64 recipe = db.recipe(cakes, u"Sirova torta"_s);
        db.section(recipe, 1, 3);
        db.section(recipe, 2, 2);
        m_recipeKey = u"R"_s + QString::number(recipe);
    }
    UseDatabase(*m_folders, path);
    m_window = std::make_unique<frmMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_script = std::make_unique<UiScript>();
    m_problems.clear();
    m_examined = false;
}

void tst_accessibleNames::cleanup()
{
    m_script.reset();
    m_window.reset();
    modDatabase::CloseConnection();
    m_folders.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

std::function<int(QDialog &)> tst_accessibleNames::examine()
{
    return [this](QDialog &dlg) {
        m_problems = UnnamedControls(dlg);
        m_examined = true;
        return QDialog::Rejected;
    };
}

void tst_accessibleNames::examineBuilt(const QDialog &dlg)
{
    m_problems = UnnamedControls(dlg);
    m_examined = true;
}

void tst_accessibleNames::trigger(const QString &action)
{
    Trigger(*m_window, action);
}

void tst_accessibleNames::expectEditor(const std::function<void(QDialog &)> &inside)
{
    m_script->expectDialog(u"frmNew"_s, [inside](QDialog &dlg) {
        inside(dlg);
        return QDialog::Rejected;
    });
}

void tst_accessibleNames::openEditor()
{
    modGeneral::SelectTreeViewItem(*TreeOf(*m_window), m_recipeKey);
    m_window->EnableControls();
    trigger(u"mnuDocumentEdit"_s);
}

void tst_accessibleNames::expectUnitList(const std::function<void(QDialog &)> &inside)
{
    m_script->expectDialog(u"frmEditList"_s, [inside](QDialog &dlg) {
        inside(dlg);
        return QDialog::Rejected;
    });
}

void tst_accessibleNames::everyControlHasAName_data()
{
    QTest::addColumn<Window>("window");
    QTest::newRow("main window") << Window::Main;
    QTest::newRow("recipe editor") << Window::Editor;
    QTest::newRow("section picker") << Window::SectionPicker;
    QTest::newRow("record dialog of the editor") << Window::EditorRecord;
    QTest::newRow("list editor") << Window::ListEditor;
    QTest::newRow("record dialog of the list editor") << Window::ListRecord;
    QTest::newRow("reference replacement") << Window::Replacement;
    QTest::newRow("group dialog") << Window::Group;
    QTest::newRow("subgroup dialog") << Window::Subgroup;
    QTest::newRow("search window") << Window::Search;
    QTest::newRow("settings") << Window::Settings;
    QTest::newRow("restore from a backup") << Window::Restore;
    QTest::newRow("conversion") << Window::Conversion;
    QTest::newRow("import") << Window::Import;
    QTest::newRow("page fetch") << Window::Fetch;
    QTest::newRow("import of many files") << Window::ImportFiles;
    QTest::newRow("import progress") << Window::ImportProgress;
    QTest::newRow("import report") << Window::ImportReport;
    QTest::newRow("export") << Window::Export;
    QTest::newRow("about box") << Window::About;
}

void tst_accessibleNames::everyControlHasAName()
{
    QFETCH(Window, window);
    switch (window) {
    case Window::Main:
        m_problems = UnnamedControls(*m_window);
        m_examined = true;
        break;
    case Window::Editor:
        expectEditor([this](QDialog &dlg) { examine()(dlg); });
        openEditor();
        break;
    case Window::SectionPicker:
        expectEditor([](QDialog &dlg) { Press(dlg, u"cmdSectionSelect"_s); });
        m_script->expectDialog(u"frmSelectSection"_s, examine());
        openEditor();
        break;
    case Window::EditorRecord:
        expectEditor([](QDialog &dlg) { Press(dlg, u"cmdSourceAdd"_s); });
        m_script->expectDialog(u"frmAddRecord"_s, examine());
        openEditor();
        break;
    case Window::ListEditor:
        expectUnitList([this](QDialog &dlg) { examine()(dlg); });
        trigger(u"mnuEditUnits"_s);
        break;
    case Window::ListRecord:
        expectUnitList([](QDialog &dlg) { Press(dlg, u"cmdAdd"_s); });
        m_script->expectDialog(u"frmAddRecord"_s, examine());
        trigger(u"mnuEditUnits"_s);
        break;
    case Window::Replacement:
        // Every unit is in use: deleting one asks for a replacement.
        expectUnitList([](QDialog &dlg) {
            auto *list = Control<ListView>(dlg, u"lstRecords"_s);
            list->selectItem(list->topLevelItem(0));
            Press(dlg, u"cmdDelete"_s);
        });
        m_script->expectQuestion(u"Ali res želite izbrisati zapis?"_s, true);
        m_script->expectDialog(u"frmChangeLink"_s, examine());
        trigger(u"mnuEditUnits"_s);
        break;
    case Window::Group:
        m_script->expectDialog(u"frmAddRecord"_s, examine());
        trigger(u"mnuEditGroupNew"_s);
        break;
    case Window::Subgroup:
        m_script->expectDialog(u"frmAddRecord"_s, examine());
        trigger(u"mnuEditTypeNew"_s);
        break;
    case Window::Search: {
        trigger(u"mnuToolsFind"_s);
        auto *search = Control<QDialog>(*m_window, u"frmFind"_s);
        m_problems = UnnamedControls(*search);
        m_examined = true;
        search->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        break;
    }
    case Window::Settings:
        m_script->expectDialog(u"frmSettings"_s, examine());
        trigger(u"mnuToolsSettings"_s);
        break;
    case Window::Restore:
        m_script->expectDialog(u"frmRestore"_s, examine());
        trigger(u"mnuDocumentRestore"_s);
        break;
    case Window::Conversion:
        examineBuilt(frmConvert(m_window.get(), m_folders->root() + u"/Jedilko.mdb"_s,
            m_folders->root() + u"/Jedilko (pretvorjeno).mdb"_s));
        break;
    case Window::Import:
        m_script->expectDialog(u"frmImport"_s, examine());
        trigger(u"mnuDocumentImport"_s);
        break;
    case Window::Fetch:
        examineBuilt(frmFetch(u"https://kuhinja.example.org/recept"_s, m_window.get()));
        break;
    case Window::ImportFiles:
        examineBuilt(frmImportFiles(3, -1, -1, m_window.get()));
        break;
    case Window::ImportProgress:
        examineBuilt(
            frmImportProgress(
                { m_folders->root() + u"/recept.json"_s }, { .typeID = 1 }, m_window.get()));
        break;
    case Window::ImportReport:
        examineBuilt(frmImportReport(u"Uvoženih receptov: 1."_s,
            { { u"recept.json"_s, u"1"_s, u"0"_s, QString() },
                { u"slika.html"_s, u"0"_s, QString(), u"Na strani ni recepta."_s } },
            m_window.get()));
        break;
    case Window::Export:
        m_script->expectDialog(u"frmExport"_s, examine());
        trigger(u"mnuDocumentExport"_s);
        break;
    case Window::About:
        m_script->expectDialog(u"frmAbout"_s, examine());
        trigger(u"mnuHelpAbout"_s);
        break;
    }
    QVERIFY2(m_script->finished(), qPrintable(m_script->problems()));
    QVERIFY(m_examined);
    QVERIFY2(m_problems.isEmpty(), qPrintable(u"\n"_s + m_problems.join(u'\n')));
}

QTEST_MAIN(tst_accessibleNames)
#include "tst_accessibleNames.moc"
