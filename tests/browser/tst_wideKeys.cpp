// Every command of the main window on a cookbook whose keys lie past 32 bits, as a database
// made elsewhere (a server's, or one that has lived long) may hold them.
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "browser/frmMain.h"
#include "data/modDatabase.h"
#include "editor/EditorTest.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Where each table's keys start: far past 2^32, and apart, so that no key of one table passes
// for a key of another.
const QList<std::pair<QString, qint64>> kFirstKeys = {
    { u"Group"_s, 5'000'000'000 },
    { u"Type"_s, 5'100'000'000 },
    { u"Source"_s, 5'200'000'000 },
    { u"Unit"_s, 5'300'000'000 },
    { u"Ingredient"_s, 5'400'000'000 },
    { u"Recipe"_s, 5'500'000'000 },
    { u"Section"_s, 5'600'000'000 },
    { u"RecipeSection"_s, 5'700'000'000 },
    { u"SectionIngredient"_s, 5'800'000'000 },
};

QString N(qint64 key)
{
    return QString::number(key);
}

QString Key(QChar kind, qint64 number)
{
    return kind + QString::number(number);
}

const QString kGroups = u"SELECT groupID, name FROM [Group] ORDER BY groupID"_s;
const QString kTypes = u"SELECT typeID, groupID, name FROM [Type] ORDER BY typeID"_s;
const QString kSources = u"SELECT sourceID, name FROM [Source] ORDER BY sourceID"_s;
const QString kIngredients = u"SELECT ingredientID, name FROM [Ingredient] ORDER BY ingredientID"_s;
// The recipe with its kind, its source and its lines in order.
QString RecipeRows(qint64 recipeID)
{
    return u"SELECT r.recipeID, r.typeID, r.sourceID, r.title, rs.place, si.amount, si.unitID, "
           u"si.ingredientID FROM [Recipe] r JOIN [RecipeSection] rs ON rs.recipeID = r.recipeID "
           u"JOIN [SectionIngredient] si ON si.sectionID = rs.sectionID WHERE r.recipeID = "_s
        + N(recipeID) + u" ORDER BY rs.place, si.sectionIngredientID"_s;
}

} // namespace

class tst_wideKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyCommandFindsItsRow_data();
    void everyCommandFindsItsRow();

private:
    struct Command;
    static const QList<Command> &commands();

    void check(bool ok, const QString &problem)
    {
        if (!ok)
            m_problems.append(problem);
    }
    // The record dialog, checked to show name, stores newName.
    std::function<int(QDialog &)> record(const QString &name, const QString &newName);
    // The recipe editor, checked to show title; change runs, then "Potrdi" and "Da".
    std::function<int(QDialog &)> editor(
        const QString &title, const std::function<void(QDialog &)> &change);
    // The list editor with the entry of that key selected; act presses its buttons.
    std::function<int(QDialog &)> listEditor(qint64 key, const std::function<void(QDialog &)> &act);

    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<Kitchen> m_db;
    std::unique_ptr<UiScript> m_script;
    std::unique_ptr<frmMain> m_window;
    qint64 m_cheese = 0; // one untitled section
    qint64 m_slice = 0; // sections "Krema" and "Testo"
    qint64 m_empty = 0; // a group without subgroups
    QStringList m_problems;
};

// One command: the node selected first, the action, what the dialogs are answered, and the rows
// and the selected node afterwards.
struct tst_wideKeys::Command
{
    const char *name;
    std::function<QString(const tst_wideKeys &)> node;
    const char16_t *action;
    std::function<void(tst_wideKeys &)> answer;
    std::function<QString(const tst_wideKeys &)> query;
    std::function<QStringList(const tst_wideKeys &)> rows;
    std::function<QString(const tst_wideKeys &)> selectedAfter;
};

void tst_wideKeys::init()
{
    m_folders = std::make_unique<TestFolders>();
    const QString path = m_folders->makeDatabase();
    {
        Cookbook keys(path);
        for (const auto &[table, first] : kFirstKeys)
            keys.exec(u"INSERT INTO sqlite_sequence (name, seq) VALUES ('%1', %2)"_s.arg(table).arg(
                first));
    }
    m_db = std::make_unique<Kitchen>(path);
    m_cheese = m_db->storedRecipe(u"Sirova torta"_s, { QVariant() });
    m_slice = m_db->storedRecipe(u"Kremna rezina"_s, { u"Krema"_s, u"Testo"_s });
    m_empty = m_db->group(u"Prazna"_s);
    QVERIFY(m_db->sweets > 5'000'000'000 && m_cheese > 5'500'000'000);
    UseDatabase(*m_folders, path);
    m_script = std::make_unique<UiScript>();
    m_window = std::make_unique<frmMain>();
    m_window->show();
}

void tst_wideKeys::cleanup()
{
    m_window.reset();
    m_script.reset();
    modDatabase::CloseConnection();
    m_db.reset();
    m_folders.reset();
    m_problems.clear();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

std::function<int(QDialog &)> tst_wideKeys::record(const QString &name, const QString &newName)
{
    return [this, name, newName](QDialog &dlg) {
        auto *txtName = dlg.findChild<TextBox *>(u"txtName"_s);
        check(txtName->text() == name, u"the record dialog shows »"_s + txtName->text() + u'«');
        txtName->setText(newName);
        QTest::mouseClick(dlg.findChild<QPushButton *>(u"cmdOK"_s), Qt::LeftButton);
        return dlg.result();
    };
}

std::function<int(QDialog &)> tst_wideKeys::editor(
    const QString &title, const std::function<void(QDialog &)> &change)
{
    return [this, title, change](QDialog &dlg) {
        const QString shown = Text(dlg, u"txtRecipeTitle"_s);
        check(shown == title, u"the editor shows »"_s + shown + u'«');
        if (shown != title) {
            m_script->expectQuestion(u"Ali res želite preklicati vnešene podatke?"_s, true);
            Click(dlg, u"cmdCancel"_s);
            return dlg.result();
        }
        change(dlg);
        m_script->expectQuestion(u"Ali res želite shraniti recept?"_s, true);
        Click(dlg, u"cmdOK"_s);
        return dlg.result();
    };
}

std::function<int(QDialog &)> tst_wideKeys::listEditor(
    qint64 key, const std::function<void(QDialog &)> &act)
{
    return [this, key, act](QDialog &dlg) {
        auto *list = dlg.findChild<ListView *>(u"lstRecords"_s);
        modGeneral::SelectListItem(*list, Key(u'I', key));
        check(list->selectedKey() == Key(u'I', key), u"the list editor has no I"_s + N(key));
        act(dlg);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        return dlg.result();
    };
}

const QList<tst_wideKeys::Command> &tst_wideKeys::commands()
{
    static const QList<Command> all = {
        { "Nova skupina", [](const tst_wideKeys &t) { return Key(u'G', t.m_db->sweets); },
            u"mnuEditGroupNew",
            [](tst_wideKeys &t) {
                t.m_script->expectDialog(u"frmAddRecord"_s, t.record({}, u"Čaji"_s));
            },
            [](const tst_wideKeys &) { return kGroups; },
            [](const tst_wideKeys &t) {
                return QStringList { N(t.m_db->sweets) + u"|Sladice"_s,
                    N(t.m_db->soups) + u"|Juhe"_s, N(t.m_empty) + u"|Prazna"_s,
                    N(t.m_empty + 1) + u"|Čaji"_s };
            },
            [](const tst_wideKeys &t) { return Key(u'G', t.m_empty + 1); } },
        { "Uredi skupino", [](const tst_wideKeys &t) { return Key(u'G', t.m_db->sweets); },
            u"mnuEditGroupEdit",
            [](tst_wideKeys &t) {
                t.m_script->expectDialog(u"frmAddRecord"_s, t.record(u"Sladice"_s, u"Pecivo"_s));
            },
            [](const tst_wideKeys &) { return kGroups; },
            [](const tst_wideKeys &t) {
                return QStringList { N(t.m_db->sweets) + u"|Pecivo"_s,
                    N(t.m_db->soups) + u"|Juhe"_s, N(t.m_empty) + u"|Prazna"_s };
            },
            [](const tst_wideKeys &t) { return Key(u'G', t.m_db->sweets); } },
        { "Izbriši skupino", [](const tst_wideKeys &t) { return Key(u'G', t.m_empty); },
            u"mnuEditGroupDelete",
            [](tst_wideKeys &t) {
                t.m_script->expectQuestion(u"Ali res želite izbrisati skupino?"_s, true);
            },
            [](const tst_wideKeys &) { return kGroups; },
            [](const tst_wideKeys &t) {
                return QStringList { N(t.m_db->sweets) + u"|Sladice"_s,
                    N(t.m_db->soups) + u"|Juhe"_s };
            },
            [](const tst_wideKeys &t) { return Key(u'G', t.m_db->soups); } },
        { "Izbriši skupino s podskupinami",
            [](const tst_wideKeys &t) { return Key(u'G', t.m_db->soups); }, u"mnuEditGroupDelete",
            [](tst_wideKeys &t) {
                t.m_script->expectQuestion(u"Ali res želite izbrisati skupino?"_s, true);
                t.m_script->expectMessage(
                    u"Najprej morate izbrisati vse pripadajoče podskupine."_s);
            },
            [](const tst_wideKeys &) { return kGroups; },
            [](const tst_wideKeys &t) {
                return QStringList { N(t.m_db->sweets) + u"|Sladice"_s,
                    N(t.m_db->soups) + u"|Juhe"_s, N(t.m_empty) + u"|Prazna"_s };
            },
            [](const tst_wideKeys &t) { return Key(u'G', t.m_db->soups); } },
        { "Nova podskupina", [](const tst_wideKeys &t) { return Key(u'R', t.m_cheese); },
            u"mnuEditTypeNew",
            [](tst_wideKeys &t) {
                t.m_script->expectDialog(u"frmAddRecord"_s, t.record({}, u"Kolači"_s));
            },
            [](const tst_wideKeys &) { return kTypes; },
            [](const tst_wideKeys &t) {
                const QString sweets = N(t.m_db->sweets);
                return QStringList { N(t.m_db->cakes) + u'|' + sweets + u"|Torte"_s,
                    N(t.m_db->cookies) + u'|' + sweets + u"|Piškoti"_s,
                    N(t.m_db->meatSoups) + u'|' + N(t.m_db->soups) + u"|Mesne juhe"_s,
                    N(t.m_db->meatSoups + 1) + u'|' + sweets + u"|Kolači"_s };
            },
            [](const tst_wideKeys &t) { return Key(u'T', t.m_db->meatSoups + 1); } },
        { "Uredi podskupino", [](const tst_wideKeys &t) { return Key(u'T', t.m_db->cakes); },
            u"mnuEditTypeEdit",
            [](tst_wideKeys &t) {
                t.m_script->expectDialog(u"frmAddRecord"_s, t.record(u"Torte"_s, u"Pite"_s));
            },
            [](const tst_wideKeys &) { return kTypes; },
            [](const tst_wideKeys &t) {
                const QString sweets = N(t.m_db->sweets);
                return QStringList { N(t.m_db->cakes) + u'|' + sweets + u"|Pite"_s,
                    N(t.m_db->cookies) + u'|' + sweets + u"|Piškoti"_s,
                    N(t.m_db->meatSoups) + u'|' + N(t.m_db->soups) + u"|Mesne juhe"_s };
            },
            [](const tst_wideKeys &t) { return Key(u'T', t.m_db->cakes); } },
        { "Izbriši podskupino", [](const tst_wideKeys &t) { return Key(u'T', t.m_db->cookies); },
            u"mnuEditTypeDelete",
            [](tst_wideKeys &t) {
                t.m_script->expectQuestion(u"Ali res želite izbrisati podskupino?"_s, true);
            },
            [](const tst_wideKeys &) { return kTypes; },
            [](const tst_wideKeys &t) {
                return QStringList { N(t.m_db->cakes) + u'|' + N(t.m_db->sweets) + u"|Torte"_s,
                    N(t.m_db->meatSoups) + u'|' + N(t.m_db->soups) + u"|Mesne juhe"_s };
            },
            [](const tst_wideKeys &t) { return Key(u'G', t.m_db->soups); } },
        { "Nov recept", [](const tst_wideKeys &t) { return Key(u'T', t.m_db->cookies); },
            u"mnuDocumentNew",
            [](tst_wideKeys &t) {
                t.m_script->expectDialog(u"frmNew"_s, t.editor({}, [&t](QDialog &dlg) {
                    Choose(dlg, u"cmbGroup"_s, u"Sladice"_s);
                    Choose(dlg, u"cmbType"_s, u"Piškoti"_s);
                    // A source added from the editor is chosen by its new key.
                    t.m_script->expectDialog(u"frmAddRecord"_s, t.record({}, u"Teta"_s));
                    Click(dlg, u"cmdSourceAdd"_s);
                    SetText(dlg, u"txtRecipeTitle"_s, u"Medenjaki"_s);
                    AddLine(dlg, u"3"_s, u"dl"_s, u"Mleko"_s);
                    SetText(dlg, u"txtInstructions"_s, u"Zamesi."_s);
                }));
            },
            [](const tst_wideKeys &t) { return RecipeRows(t.m_slice + 1); },
            [](const tst_wideKeys &t) {
                return QStringList { N(t.m_slice + 1) + u'|' + N(t.m_db->cookies) + u'|'
                    + N(t.m_db->book + 1) + u"|Medenjaki|1|3|" + N(t.m_db->deciliter) + u'|'
                    + N(t.m_db->milk) };
            },
            [](const tst_wideKeys &t) { return Key(u'R', t.m_slice + 1); } },
        { "Uredi recept", [](const tst_wideKeys &t) { return Key(u'R', t.m_cheese); },
            u"mnuDocumentEdit",
            [](tst_wideKeys &t) {
                t.m_script->expectDialog(
                    u"frmNew"_s, t.editor(u"Sirova torta"_s, [&t](QDialog &dlg) {
                        t.check(Lines(dlg) == QStringList { u"100 g Moka"_s, u"1 kos Jajca"_s },
                            Lines(dlg).join(u", "_s));
                        SetText(dlg, u"txtRecipeTitle"_s, u"Skutina torta"_s);
                    }));
            },
            [](const tst_wideKeys &t) { return RecipeRows(t.m_cheese); },
            [](const tst_wideKeys &t) {
                const QString recipe = N(t.m_cheese) + u'|' + N(t.m_db->cakes) + u'|'
                    + N(t.m_db->grandma) + u"|Skutina torta|1|"_s;
                return QStringList {
                    recipe + u"100|"_s + N(t.m_db->gram) + u'|' + N(t.m_db->flour),
                    recipe + u"1|"_s + N(t.m_db->piece) + u'|' + N(t.m_db->eggs),
                };
            },
            [](const tst_wideKeys &t) { return Key(u'R', t.m_cheese); } },
        { "Uredi recept, razdelek iz drugega recepta",
            [](const tst_wideKeys &t) { return Key(u'R', t.m_cheese); }, u"editRecipe",
            [](tst_wideKeys &t) {
                t.m_script->expectDialog(
                    u"frmNew"_s, t.editor(u"Sirova torta"_s, [&t](QDialog &dlg) {
                        SetText(dlg, u"txtSectionTitle"_s, u"Torta"_s);
                        const qint64 dough = t.m_db->number(
                            u"SELECT sectionID FROM [RecipeSection] WHERE place = 2"_s);
                        t.m_script->expectDialog(u"frmSelectSection"_s,
                            [dough](QDialog &picker) { return PickSection(picker, dough); });
                        Click(dlg, u"cmdSectionSelect"_s);
                    }));
            },
            [](const tst_wideKeys &t) { return RecipeRows(t.m_cheese); },
            [](const tst_wideKeys &t) {
                const QString recipe = N(t.m_cheese) + u'|' + N(t.m_db->cakes) + u'|'
                    + N(t.m_db->grandma) + u"|Sirova torta|"_s;
                return QStringList {
                    recipe + u"1|100|"_s + N(t.m_db->gram) + u'|' + N(t.m_db->flour),
                    recipe + u"1|1|"_s + N(t.m_db->piece) + u'|' + N(t.m_db->eggs),
                    recipe + u"2|200|"_s + N(t.m_db->gram) + u'|' + N(t.m_db->flour),
                    recipe + u"2|2|"_s + N(t.m_db->piece) + u'|' + N(t.m_db->eggs),
                };
            },
            [](const tst_wideKeys &t) { return Key(u'R', t.m_cheese); } },
        { "Izbriši recept", [](const tst_wideKeys &t) { return Key(u'R', t.m_slice); },
            u"mnuDocumentDelete",
            [](tst_wideKeys &t) {
                t.m_script->expectQuestion(u"Ali res želite izbrisati recept?"_s, true);
            },
            [](const tst_wideKeys &) { return u"SELECT recipeID, title FROM [Recipe]"_s; },
            [](const tst_wideKeys &t) {
                return QStringList { N(t.m_cheese) + u"|Sirova torta"_s };
            },
            [](const tst_wideKeys &t) { return Key(u'G', t.m_db->soups); } },
        { "Uredi vir", [](const tst_wideKeys &t) { return Key(u'R', t.m_cheese); },
            u"mnuEditSources",
            [](tst_wideKeys &t) {
                t.m_script->expectDialog(
                    u"frmEditList"_s, t.listEditor(t.m_db->book, [&t](QDialog &dlg) {
                        t.m_script->expectDialog(
                            u"frmAddRecord"_s, t.record(u"Kuharska knjiga"_s, u"Knjiga"_s));
                        Click(dlg, u"cmdEdit"_s);
                    }));
            },
            [](const tst_wideKeys &) { return kSources; },
            [](const tst_wideKeys &t) {
                return QStringList { N(t.m_db->grandma) + u"|Babica"_s,
                    N(t.m_db->book) + u"|Knjiga"_s };
            },
            [](const tst_wideKeys &t) { return Key(u'R', t.m_cheese); } },
        { "Izbriši rabljeni vir", [](const tst_wideKeys &t) { return Key(u'R', t.m_cheese); },
            u"mnuEditSources",
            [](tst_wideKeys &t) {
                t.m_script->expectDialog(
                    u"frmEditList"_s, t.listEditor(t.m_db->grandma, [&t](QDialog &dlg) {
                        t.m_script->expectQuestion(u"Ali res želite izbrisati zapis?"_s, true);
                        t.m_script->expectDialog(u"frmChangeLink"_s, [](QDialog &link) {
                            Choose(link, u"cmbReplacement"_s, u"Kuharska knjiga"_s);
                            Click(link, u"cmdOK"_s);
                            return link.result();
                        });
                        Click(dlg, u"cmdDelete"_s);
                    }));
            },
            [](const tst_wideKeys &) {
                return u"SELECT sourceID, name, (SELECT group_concat(DISTINCT sourceID) "
                       u"FROM [Recipe]) FROM [Source]"_s;
            },
            [](const tst_wideKeys &t) {
                return QStringList { N(t.m_db->book) + u"|Kuharska knjiga|"_s + N(t.m_db->book) };
            },
            [](const tst_wideKeys &t) { return Key(u'R', t.m_cheese); } },
        { "Izbriši nerabljeno sestavino",
            [](const tst_wideKeys &t) { return Key(u'R', t.m_cheese); }, u"mnuEditIngredients",
            [](tst_wideKeys &t) {
                t.m_script->expectDialog(
                    u"frmEditList"_s, t.listEditor(t.m_db->milk, [&t](QDialog &dlg) {
                        t.m_script->expectQuestion(u"Ali res želite izbrisati zapis?"_s, true);
                        Click(dlg, u"cmdDelete"_s);
                    }));
            },
            [](const tst_wideKeys &) { return kIngredients; },
            [](const tst_wideKeys &t) {
                return QStringList { N(t.m_db->flour) + u"|Moka"_s,
                    N(t.m_db->sugar) + u"|Sladkor"_s, N(t.m_db->eggs) + u"|Jajca"_s };
            },
            [](const tst_wideKeys &t) { return Key(u'R', t.m_cheese); } },
    };
    return all;
}

void tst_wideKeys::everyCommandFindsItsRow_data()
{
    QTest::addColumn<int>("command");
    for (int i = 0; i < commands().size(); ++i)
        QTest::newRow(commands().at(i).name) << i;
}

void tst_wideKeys::everyCommandFindsItsRow()
{
    QFETCH(int, command);
    const Command &c = commands().at(command);
    TreeView *tree = TreeOf(*m_window);
    const QString node = c.node(*this);
    modGeneral::SelectTreeViewItem(*tree, node);
    m_window->tvRecipes_NodeClick();
    QCOMPARE(tree->selectedKey(), node);
    c.answer(*this);
    Trigger(*m_window, QString::fromUtf16(c.action));
    QVERIFY2(m_script->finished(), qPrintable(m_script->problems()));
    QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join(u'\n')));
    QCOMPARE(Rows(c.query(*this)), c.rows(*this));
    QCOMPARE(tree->selectedKey(), c.selectedAfter(*this));
}

QTEST_MAIN(tst_wideKeys)
#include "tst_wideKeys.moc"
