#include "ListsFixture.h"
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/modGeneral.h"
#include "core/Settings.h"
#include "data/Connection.h"
#include "data/ServerDriver.h"
#include "data/modDatabase.h"
#include "lists/frmChangeLink.h"
#include "lists/frmEditList.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(RecordType)

namespace {

// Expected first for a deletion, whether the entry is in use or not. The text below it is expected
// when the replacement dialog is confirmed with nothing chosen.
const QString kDeleteQuestion = u"Ali res želite izbrisati zapis?"_s;
const QString kChooseReplacement = u"Izbrati morate nadomestni zapis."_s;

// Builds the label expected in the replacement dialog. The count is written as plain digits
// without a group separator, so 40001 uses must read "40001".
QString InUse(qint64 count)
{
    return u"Izbrani zapis je uporabljen v "_s + QString::number(count)
        + u" nadrejenih zapisih. Izberite zapis, s katerim želite izbrisanega v teh nadrejenih "
          u"zapisih nadomestiti."_s;
}

// Finds a control by type and object name. A missing one ends the whole run through qFatal() with
// the name in the output, so callers can use the reference without a check.
template <typename T> T &Child(const QWidget &form, const QString &name)
{
    T *found = form.findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return *found;
}

// Keeps the order of the choice, so comparing the result with a list also checks the sorting.
QStringList ComboTexts(const ComboBox &combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.append(combo.itemText(i));
    return texts;
}

// Picks the replacement by its text, as the user does, and confirms.
int ConfirmReplacement(QDialog &dlg, const QString &replacement)
{
    auto &combo = Child<ComboBox>(dlg, u"cmbReplacement"_s);
    // findText() gives -1 for a text that is not offered, so the replacement has to be spelled
    // exactly as in the list.
    combo.selectIndex(combo.findText(replacement));
    QTest::mouseClick(&Child<QPushButton>(dlg, u"cmdOK"_s), Qt::LeftButton);
    // Says Accepted without looking at what the click did. A test in which confirming fails has to
    // ignore this value and return its own.
    return QDialog::Accepted;
}

} // namespace

class tst_frmEditList : public ListsTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hasItsDefaultValues_data();
    void hasItsDefaultValues();
    void filter_data();
    void filter();
    void filterKeepsTheSelection();
    void serverMatchesByItsOwnRule_data();
    void serverMatchesByItsOwnRule();
    void apostropheDisappearsAtOnce();
    void add_data();
    void add();
    void editReselectsAtTheNewPlace();
    void changeShowsUnderTheNextFilter_data();
    void changeShowsUnderTheNextFilter();
    void doubleClick();
    void deleteUnused_data();
    void deleteUnused();
    void deleteInUseCancelled_data();
    void deleteInUseCancelled();
    void deleteInUseReplaced_data();
    void deleteInUseReplaced();
    void onlyEntryCanOnlyBeCancelled();
    void failingReplacementChangesNothing_data();
    void failingReplacementChangesNothing();
    void cancelAfterConfirmationIsFalse();
    void moreUsesThanSixteenBits();
    void byKeyboardAlone();
    void replacementByKeyboardAlone();
    void longNameIsShownWhole();
    void accessKeys_data();
    void accessKeys();
    void enterOnAButtonPressesIt();

private:
    frmEditList &open(RecordType rtMode);
    // The controls are looked up at each call in the current m_dlg, so these helpers need open()
    // to have been called first.
    ListView &list() { return Child<ListView>(*m_dlg, u"lstRecords"_s); }
    TextBox &filterBox() { return Child<TextBox>(*m_dlg, u"txtFilter"_s); }
    QPushButton &button(const QString &name) { return Child<QPushButton>(*m_dlg, name); }
    QStringList items();
    QString selected() const;
    void selectText(const QString &text);
    // The uses of the ingredient, unit or source; the counting column names the table.
    qint64 usesOf(const QString &column, qint32 id);

    std::unique_ptr<frmEditList> m_dlg;
    // By the lines that init() adds, moka is used twice, čebula and Sol once, cimet and Koruzna
    // moka not at all.
    qint32 m_moka = 0, m_cebula = 0, m_sol = 0, m_cimet = 0, m_koruzna = 0;
    // Here g is used twice, žlica and dag once each.
    qint32 m_g = 0, m_zlica = 0, m_dag = 0;
    // Babica is the source of both recipes, and Mamin zvezek of none.
    qint32 m_babica = 0, m_zvezek = 0;
};

void tst_frmEditList::init()
{
    startSession();
    ListsFixture &db = *m_db;
    // The entries go in out of alphabetical order, so a list that merely followed the keys would
    // not match the expected order.
    m_moka = db.entry(u"Ingredient"_s, u"moka"_s);
    m_cebula = db.entry(u"Ingredient"_s, u"čebula"_s);
    m_sol = db.entry(u"Ingredient"_s, u"Sol"_s);
    m_cimet = db.entry(u"Ingredient"_s, u"cimet"_s);
    m_koruzna = db.entry(u"Ingredient"_s, u"Koruzna moka"_s);
    m_g = db.entry(u"Unit"_s, u"g"_s);
    m_zlica = db.entry(u"Unit"_s, u"žlica"_s);
    m_dag = db.entry(u"Unit"_s, u"dag"_s);
    m_babica = db.entry(u"Source"_s, u"Babica"_s);
    m_zvezek = db.entry(u"Source"_s, u"Mamin zvezek"_s);
    // The rows build on one another: a recipe needs its subgroup and source, a section its recipe,
    // and a use its section.
    const qint64 type = db.type(db.group(u"Sladice"_s), u"Torte"_s);
    const qint32 torta = qint32(db.recipe(type, m_babica, u"Sirova torta"_s));
    db.recipe(type, m_babica, u"Jabolčna torta"_s);
    const qint32 section = qint32(db.section(torta, 1, {}, u"Zmešaj."_s));
    db.use(section, m_g, m_moka, 200);
    db.use(section, m_zlica, m_sol, 1);
    // The amount 5 is what the trigger in failingReplacementChangesNothing_data() looks for. It
    // belongs to the second of the two moka lines, so a failure there can come after the first was
    // changed.
    db.use(section, m_dag, m_moka, 5);
    db.use(section, m_g, m_cebula, 50);
}

void tst_frmEditList::cleanup()
{
    // Destroyed ahead of the session's end and of the check for windows left over, which would
    // otherwise find this one.
    m_dlg.reset();
    const QString problems = endSession();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

frmEditList &tst_frmEditList::open(RecordType rtMode)
{
    m_dlg = std::make_unique<frmEditList>();
    m_dlg->rtMode = rtMode;
    m_dlg->show();
    QApplication::setActiveWindow(m_dlg.get());
    // check() takes the place of QVERIFY here and in the dialog functions, because QVERIFY returns
    // without a value and these functions have to return one.
    check(QTest::qWaitForWindowActive(m_dlg.get()), u"the list editor did not become active"_s);
    return *m_dlg;
}

QStringList tst_frmEditList::items()
{
    QStringList texts;
    for (int i = 0; i < list().topLevelItemCount(); ++i)
        texts.append(list().topLevelItem(i)->text(0));
    return texts;
}

QString tst_frmEditList::selected() const
{
    // list() is not const, so this const method searches for the control itself.
    const QTreeWidgetItem *item = m_dlg->findChild<ListView *>(u"lstRecords"_s)->selectedItem();
    // Gives a null string when nothing is selected, which compares equal to entries.value(0) of an
    // empty list in filter().
    return item ? item->text(0) : QString();
}

void tst_frmEditList::selectText(const QString &text)
{
    // The whole text has to match, so "moka" does not find "Koruzna moka".
    const auto found = list().findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    // Scrolled into view first, since a click can hit only what the viewport shows.
    list().scrollToItem(found.first());
    // An item view receives its mouse events in the viewport, and visualItemRect() is given in the
    // viewport's coordinates.
    QTest::mouseClick(
        list().viewport(), Qt::LeftButton, {}, list().visualItemRect(found.first()).center());
    QCOMPARE(selected(), text);
}

qint64 tst_frmEditList::usesOf(const QString &column, qint32 id)
{
    // A source is used by recipes, an ingredient or a unit by the lines of a section.
    const QString table = column == u"sourceID" ? u"[Recipe]"_s : u"[SectionIngredient]"_s;
    return m_db->count(table + u" WHERE "_s + column + u" = "_s + QString::number(id));
}

void tst_frmEditList::hasItsDefaultValues_data()
{
    QTest::addColumn<RecordType>("rtMode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("sources") << rtSource << u"Urejanje seznama virov"_s
                             << QStringList { u"Babica"_s, u"Mamin zvezek"_s };
    QTest::newRow("units") << rtUnit << u"Urejanje seznama enot"_s
                           << QStringList { u"dag"_s, u"g"_s, u"žlica"_s };
    // Letter case does not count and č follows c. Ordering by character code would put Koruzna
    // moka and Sol first and čebula last.
    QTest::newRow("ingredients") << rtIngredient << u"Urejanje seznama sestavin"_s
                                 << QStringList { u"cimet"_s, u"čebula"_s, u"Koruzna moka"_s,
                                        u"moka"_s, u"Sol"_s };
}

void tst_frmEditList::hasItsDefaultValues()
{
    QFETCH(RecordType, rtMode);
    QFETCH(QString, caption);
    QFETCH(QStringList, entries);
    const frmEditList &dlg = open(rtMode);
    QCOMPARE(dlg.windowTitle(), caption);
    QCOMPARE(items(), entries);
    QCOMPARE(selected(), entries.first());
    QCOMPARE(list().columnCount(), 1);
    // A lower bound only, as the column may have to be wider for a long name; see
    // longNameIsShownWhole().
    QVERIFY(list().columnWidth(0) >= modGeneral::TwipsToPixels(3500));
    QVERIFY(list().isHeaderHidden());
    QCOMPARE(Child<QLabel>(dlg, u"lblFilter"_s).text().remove(u'&'), u"Filter:"_s);
    QCOMPARE(filterBox().maxLength(), 50);
    QCOMPARE(button(u"cmdAdd"_s).text().remove(u'&'), u"Dodaj..."_s);
    QCOMPARE(button(u"cmdEdit"_s).text().remove(u'&'), u"Uredi..."_s);
    QCOMPARE(button(u"cmdDelete"_s).text().remove(u'&'), u"Izbriši"_s);
    QVERIFY(button(u"cmdEdit"_s).isEnabled() && button(u"cmdDelete"_s).isEnabled());
    // The button exists but is not shown.
    QVERIFY(!button(u"cmdCancel"_s).isVisible());
    // No button may answer Enter on behalf of another control, so Enter in the filter box presses
    // nothing.
    for (const QString &name : { u"cmdAdd"_s, u"cmdEdit"_s, u"cmdDelete"_s, u"cmdCancel"_s })
        QVERIFY2(!button(name).autoDefault() && !button(name).isDefault(), qPrintable(name));
    QCOMPARE(QApplication::focusWidget(), &filterBox());
    QCOMPARE(ListView::keyOf(list().topLevelItem(0)).at(0), u'I');
}

void tst_frmEditList::filter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // what the box holds afterwards
    QTest::addColumn<QStringList>("entries");
    // The letters lie inside the word, m-ok-a, so the filter looks anywhere in the name and not
    // just at its start.
    QTest::newRow("part of a word")
        << u"ok"_s << u"ok"_s << QStringList { u"Koruzna moka"_s, u"moka"_s };
    QTest::newRow("letter case") << u"MOKA"_s << u"MOKA"_s
                                 << QStringList { u"Koruzna moka"_s, u"moka"_s };
    QTest::newRow("Č finds č") << u"Č"_s << u"Č"_s << QStringList { u"čebula"_s };
    // Would list čebula if the accent were dropped in the comparison.
    QTest::newRow("c is not č") << u"ce"_s << u"ce"_s << QStringList {};
    QTest::newRow("apostrophes removed")
        << u"m'o'k"_s << u"mok"_s << QStringList { u"Koruzna moka"_s, u"moka"_s };
    // Once the apostrophes are gone the filter is empty, and an empty filter shows all five
    // entries.
    QTest::newRow("only apostrophes")
        << u"''"_s << QString()
        << QStringList { u"cimet"_s, u"čebula"_s, u"Koruzna moka"_s, u"moka"_s, u"Sol"_s };
    // In the filter, percent stands for any run of characters and underscore for exactly one, as
    // in LIKE: m%a fits moka, and s_l fits Sol. The name check of the record dialog takes the
    // underscore literally.
    QTest::newRow("percent is a wildcard")
        << u"m%a"_s << u"m%a"_s << QStringList { u"Koruzna moka"_s, u"moka"_s };
    QTest::newRow("underscore is a wildcard") << u"s_l"_s << u"s_l"_s << QStringList { u"Sol"_s };
    QTest::newRow("nothing matches") << u"xyz"_s << u"xyz"_s << QStringList {};
}

void tst_frmEditList::filter()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QStringList, entries);
    open(rtIngredient);
    TypeText(&filterBox(), typed);
    QCOMPARE(filterBox().text(), shown);
    QCOMPARE(items(), entries);
    // The first match is selected; with no match both sides are empty strings, and there is
    // nothing for the two buttons to work on.
    QCOMPARE(selected(), entries.value(0));
    QCOMPARE(button(u"cmdEdit"_s).isEnabled(), !entries.isEmpty());
    QCOMPARE(button(u"cmdDelete"_s).isEnabled(), !entries.isEmpty());
}

void tst_frmEditList::filterKeepsTheSelection()
{
    open(rtIngredient);
    selectText(u"moka"_s);
    // The filter "mo" leaves Koruzna moka first and moka second. That moka stays selected shows
    // that the selection follows the entry and is not reset to the first row.
    TypeText(&filterBox(), u"mo"_s);
    QCOMPARE(items(), (QStringList { u"Koruzna moka"_s, u"moka"_s }));
    QCOMPARE(selected(), u"moka"_s);
    filterBox().clear();
    QCOMPARE(items().size(), 5);
    QCOMPARE(selected(), u"moka"_s);
}

void tst_frmEditList::serverMatchesByItsOwnRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("letter case") << u"MOKA"_s << QStringList { u"Koruzna moka"_s, u"moka"_s };
    QTest::newRow("č as it stands") << u"č"_s << QStringList { u"čebula"_s };
    QTest::newRow("Č by the server's rule") << u"Č"_s << QStringList {};
}

// A server's LIKE follows its own collation, so the filter runs there on every key. The SQLite
// ODBC driver stands in for the server; its LIKE ignores the case of ASCII letters only.
void tst_frmEditList::serverMatchesByItsOwnRule()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, entries);
    Settings &settings = CurrentSettings();
    settings.DatabaseType = 2;
    settings.DatabaseName = modDatabase::SharedConnection()->filePath();
    const QString kept = serverDriver::Current().connectionTemplate;
    const auto restore = qScopeGuard([&] { serverDriver::Current().connectionTemplate = kept; });
    serverDriver::Current().connectionTemplate
        = u"DRIVER={SQLite3};Database="_s + settings.DatabaseName + u';';
    modDatabase::CloseConnection();
    modDatabase::OpenConnection();
    QVERIFY2(modDatabase::IsConnectionOpen(), qPrintable(modDatabase::LastConnectionError()));
    QCOMPARE(modDatabase::SharedConnection()->kind(), Connection::Kind::Server);
    open(rtIngredient);
    TypeText(&filterBox(), typed);
    QCOMPARE(items(), entries);
    QCOMPARE(selected(), entries.value(0));
}

void tst_frmEditList::apostropheDisappearsAtOnce()
{
    open(rtUnit);
    // Pasted text arrives whole; the cursor stays where the paste ended.
    filterBox().insert(u"d'a'"_s);
    QCOMPARE(filterBox().text(), u"da"_s);
    // The paste ends at position 4; with the two apostrophes before it removed the cursor has to
    // be at 2. Put anywhere else, the g typed next would not complete "dag".
    QCOMPARE(filterBox().cursorPosition(), 2);
    QCOMPARE(items(), QStringList { u"dag"_s });
    TypeText(&filterBox(), u"'g"_s);
    QCOMPARE(filterBox().text(), u"dag"_s);
}

void tst_frmEditList::add_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name"); // empty: the record dialog is cancelled
    QTest::addColumn<QString>("selectedAfter");
    QTest::newRow("shown and selected") << QString() << u"dcl"_s << u"dcl"_s;
    // The filter "a" shows dag and žlica. The new ml does not contain it, so it is stored but not
    // listed, and the selection falls to the first row, dag.
    QTest::newRow("outside the filter") << u"a"_s << u"ml"_s << u"dag"_s;
    QTest::newRow("cancelled") << QString() << QString() << u"g"_s;
}

void tst_frmEditList::add()
{
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(QString, selectedAfter);
    open(rtUnit);
    filterBox().setText(filter);
    // g is chosen so that the cancelled row can show an unchanged selection. Under the filter "a"
    // it is not listed and could not be clicked.
    if (filter.isEmpty())
        selectText(u"g"_s);
    // Capturing by reference works because the function runs during the click below, while the
    // locals of this test still exist.
    m_script->expectDialog(u"frmAddRecord"_s, [&](QDialog &dlg) {
        // The title tells the mode and the empty name tells a new entry from an edited one.
        check(dlg.windowTitle() == u"Vnos merske enote"
                && Child<TextBox>(dlg, u"txtName"_s).text().isEmpty(),
            u"the record dialog opened for the wrong entry"_s);
        if (name.isEmpty()) {
            QTest::keyClick(&dlg, Qt::Key_Escape);
            return QDialog::Rejected;
        }
        Child<TextBox>(dlg, u"txtName"_s).setText(name);
        QTest::mouseClick(&Child<QPushButton>(dlg, u"cmdOK"_s), Qt::LeftButton);
        return QDialog::Accepted;
    });
    QTest::mouseClick(&button(u"cmdAdd"_s), Qt::LeftButton);
    // Three units come from init(); a confirmed dialog adds the fourth.
    QCOMPARE(m_db->count(u"[Unit]"_s), name.isEmpty() ? 3 : 4);
    QCOMPARE(selected(), selectedAfter);
}

void tst_frmEditList::editReselectsAtTheNewPlace()
{
    open(rtIngredient);
    // cimet is the first row and Zimet sorts last, so the selection can be right only if it was
    // found again after the list was refilled.
    selectText(u"cimet"_s);
    m_script->expectDialog(u"frmAddRecord"_s, [&](QDialog &dlg) {
        auto &name = Child<TextBox>(dlg, u"txtName"_s);
        check(name.text() == u"cimet", u"the record dialog opened for the wrong entry"_s);
        name.setText(u"Zimet"_s);
        QTest::mouseClick(&Child<QPushButton>(dlg, u"cmdOK"_s), Qt::LeftButton);
        return QDialog::Accepted;
    });
    QTest::mouseClick(&button(u"cmdEdit"_s), Qt::LeftButton);
    QCOMPARE(items().last(), u"Zimet"_s);
    QCOMPARE(selected(), u"Zimet"_s);
    // The same key under the new name: the row was changed in place and not replaced by another.
    QCOMPARE(ListView::keyOf(list().selectedItem()), u"I"_s + QString::number(m_cimet));
}

void tst_frmEditList::changeShowsUnderTheNextFilter_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("entry"); // the one changed or deleted
    QTest::addColumn<QString>("name"); // what the record dialog is given
    QTest::addColumn<QString>("filter"); // while the command runs
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("nextFilter");
    QTest::addColumn<QStringList>("nextShown");
    QTest::newRow("added outside the filter")
        << u"cmdAdd"_s << QString() << u"Ajdova moka"_s << u"ci"_s << QStringList { u"cimet"_s }
        << u"mo"_s << QStringList { u"Ajdova moka"_s, u"Koruzna moka"_s, u"moka"_s };
    QTest::newRow("renamed out of the filter")
        << u"cmdEdit"_s << u"cimet"_s << u"Zimet"_s << u"ci"_s << QStringList {} << u"ZI"_s
        << QStringList { u"Zimet"_s };
    QTest::newRow("renamed within the filter")
        << u"cmdEdit"_s << u"moka"_s << u"Ajdova moka"_s << u"moka"_s
        << QStringList { u"Ajdova moka"_s, u"Koruzna moka"_s } << QString()
        << QStringList { u"Ajdova moka"_s, u"cimet"_s, u"čebula"_s, u"Koruzna moka"_s, u"Sol"_s };
    QTest::newRow("deleted") << u"cmdDelete"_s << u"Koruzna moka"_s << QString() << u"mo"_s
                             << QStringList { u"moka"_s } << u"o"_s
                             << QStringList { u"moka"_s, u"Sol"_s };
}

// The list read anew after each command, so that the next filter narrows the new state.
void tst_frmEditList::changeShowsUnderTheNextFilter()
{
    QFETCH(QString, command);
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    QFETCH(QString, nextFilter);
    QFETCH(QStringList, nextShown);
    open(rtIngredient);
    filterBox().setText(filter);
    if (!entry.isEmpty())
        selectText(entry);
    if (command == u"cmdDelete") {
        m_script->expectQuestion(kDeleteQuestion, true);
    } else {
        m_script->expectDialog(u"frmAddRecord"_s, [&](QDialog &dlg) {
            Child<TextBox>(dlg, u"txtName"_s).setText(name);
            QTest::mouseClick(&Child<QPushButton>(dlg, u"cmdOK"_s), Qt::LeftButton);
            return QDialog::Accepted;
        });
    }
    QTest::mouseClick(&button(command), Qt::LeftButton);
    QCOMPARE(items(), shown);
    filterBox().setText(nextFilter);
    QCOMPARE(items(), nextShown);
}

void tst_frmEditList::doubleClick()
{
    open(rtSource);
    // The second row, as the first is selected from the start: the double click has to select the
    // row it hits before opening it.
    const QTreeWidgetItem *zvezek = list().topLevelItem(1);
    m_script->expectDialog(u"frmAddRecord"_s, [&](QDialog &dlg) {
        check(Child<TextBox>(dlg, u"txtName"_s).text() == u"Mamin zvezek",
            u"the record dialog opened for the wrong entry"_s);
        return QDialog::Rejected;
    });
    QTest::mouseDClick(
        list().viewport(), Qt::LeftButton, {}, list().visualItemRect(zvezek).center());
    QCOMPARE(selected(), u"Mamin zvezek"_s);

    // With nothing listed a double click opens nothing.
    filterBox().setText(u"xyz"_s);
    // Aimed near the top left corner, where the first row would be. No dialog is announced to
    // m_script this time.
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(selected(), QString());
}

void tst_frmEditList::deleteUnused_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void tst_frmEditList::deleteUnused()
{
    QFETCH(bool, yes);
    open(rtIngredient);
    // No line uses this entry, so the question alone is announced and no replacement dialog is
    // expected.
    selectText(u"Koruzna moka"_s);
    m_script->expectQuestion(kDeleteQuestion, yes);
    QTest::mouseClick(&button(u"cmdDelete"_s), Qt::LeftButton);
    QCOMPARE(m_db->count(u"[Ingredient] WHERE name = 'Koruzna moka'"_s), yes ? 0 : 1);
    QCOMPARE(items().contains(u"Koruzna moka"_s), !yes);
    // After the deletion the selection falls to the first row; a refused question leaves it where
    // it was.
    QCOMPARE(selected(), yes ? u"cimet"_s : u"Koruzna moka"_s);
}

void tst_frmEditList::deleteInUseCancelled_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << u"button"_s;
    QTest::newRow("Esc") << u"Esc"_s;
    QTest::newRow("close box") << u"close box"_s;
}

void tst_frmEditList::deleteInUseCancelled()
{
    QFETCH(QString, how);
    open(rtIngredient);
    selectText(u"moka"_s);
    m_script->expectQuestion(kDeleteQuestion, true);
    m_script->expectDialog(u"frmChangeLink"_s, [&](QDialog &dlg) {
        auto &combo = Child<ComboBox>(dlg, u"cmbReplacement"_s);
        combo.selectIndex(0);
        if (how == u"button")
            QTest::mouseClick(&Child<QPushButton>(dlg, u"cmdCancel"_s), Qt::LeftButton);
        else if (how == u"Esc")
            QTest::keyClick(&combo, Qt::Key_Escape);
        else if (how == u"close box")
            dlg.close();
        else
            check(false, u"no such way: "_s + how);
        return QDialog::Rejected;
    });
    QTest::mouseClick(&button(u"cmdDelete"_s), Qt::LeftButton);
    QCOMPARE(usesOf(u"ingredientID"_s, m_moka), 2);
    QCOMPARE(m_db->count(u"[Ingredient]"_s), 5);
    QCOMPARE(items().size(), 5);
}

void tst_frmEditList::deleteInUseReplaced_data()
{
    QTest::addColumn<RecordType>("rtMode");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("column");
    // The deleted entry itself must be missing from the choice, as its uses cannot move to the
    // entry that goes away.
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("uses");
    QTest::newRow("ingredient") << rtIngredient << u"moka"_s << u"ingredientID"_s
                                << QStringList { u"cimet"_s, u"čebula"_s, u"Koruzna moka"_s,
                                       u"Sol"_s }
                                << u"Koruzna moka"_s << 2;
    // This replacement already has a use of its own, so žlica has to end with 1 + 2 = 3. The other
    // two replacements start from none.
    QTest::newRow("unit") << rtUnit << u"g"_s << u"unitID"_s << QStringList { u"dag"_s, u"žlica"_s }
                          << u"žlica"_s << 2;
    QTest::newRow("source") << rtSource << u"Babica"_s << u"sourceID"_s
                            << QStringList { u"Mamin zvezek"_s } << u"Mamin zvezek"_s << 2;
}

void tst_frmEditList::deleteInUseReplaced()
{
    QFETCH(RecordType, rtMode);
    QFETCH(QString, deleted);
    QFETCH(QString, column);
    QFETCH(QStringList, offered);
    QFETCH(QString, replacement);
    QFETCH(int, uses);
    // The key column tells the table of the entry; usesOf() tells the table of its uses from the
    // same column.
    const QString table = column == u"sourceID" ? u"Source"_s
        : column == u"unitID"                   ? u"Unit"_s
                                                : u"Ingredient"_s;
    // The data rows hold names, so both keys are read before the editor opens; afterwards the old
    // name can no longer be looked up.
    const qint32 oldID = qint32(m_db->number(
        u"SELECT "_s + column + u" FROM ["_s + table + u"] WHERE name = '"_s + deleted + u'\''));
    const qint32 newID = qint32(m_db->number(u"SELECT "_s + column + u" FROM ["_s + table
        + u"] WHERE name = '"_s + replacement + u'\''));
    const qint64 replacementUses = usesOf(column, newID);
    open(rtMode);
    selectText(deleted);
    m_script->expectQuestion(kDeleteQuestion, true);
    m_script->expectDialog(u"frmChangeLink"_s, [&](QDialog &dlg) {
        check(Child<QLabel>(dlg, u"lblRecordInUse"_s).text() == InUse(uses),
            u"label: "_s + Child<QLabel>(dlg, u"lblRecordInUse"_s).text());
        auto &combo = Child<ComboBox>(dlg, u"cmbReplacement"_s);
        check(ComboTexts(combo) == offered, u"offered: "_s + ComboTexts(combo).join(u", "_s));
        // Nothing may be chosen at first, so that Enter alone cannot replace an entry by whichever
        // stands on top.
        check(combo.currentIndex() == -1, u"an entry is chosen at first"_s);
        check(dlg.focusWidget() == &combo, u"the focus is not in the choice"_s);
        return ConfirmReplacement(dlg, replacement);
    });
    QTest::mouseClick(&button(u"cmdDelete"_s), Qt::LeftButton);
    QCOMPARE(usesOf(column, oldID), 0);
    // The uses the replacement had before must be kept and the moved ones added to them.
    QCOMPARE(usesOf(column, newID), replacementUses + uses);
    QCOMPARE(
        m_db->count(u"["_s + table + u"] WHERE "_s + column + u" = "_s + QString::number(oldID)),
        0);
    QVERIFY(!items().contains(deleted));
    QCOMPARE(selected(), items().first());
}

void tst_frmEditList::onlyEntryCanOnlyBeCancelled()
{
    // Leaves Babica as the only source, with one recipe using it. It cannot be deleted, since no
    // other source could take its place.
    m_db->exec(u"DELETE FROM [Recipe] WHERE title = 'Jabolčna torta'"_s);
    m_db->exec(u"UPDATE [Recipe] SET sourceID = "_s + QString::number(m_babica));
    m_db->exec(u"DELETE FROM [Source] WHERE sourceID = "_s + QString::number(m_zvezek));
    open(rtSource);
    m_script->expectQuestion(kDeleteQuestion, true);
    m_script->expectDialog(u"frmChangeLink"_s, [&](QDialog &dlg) {
        check(Child<ComboBox>(dlg, u"cmbReplacement"_s).count() == 0, u"something is offered"_s);
        // Return with nothing chosen brings the message announced below and must leave the dialog
        // open. The message is announced after the dialog because it appears while the dialog is
        // being worked.
        QTest::keyClick(&dlg, Qt::Key_Return);
        check(dlg.isVisible(), u"confirmed without a replacement"_s);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        return QDialog::Rejected;
    });
    m_script->expectMessage(kChooseReplacement);
    QTest::mouseClick(&button(u"cmdDelete"_s), Qt::LeftButton);
    QCOMPARE(usesOf(u"sourceID"_s, m_babica), 1);
    QCOMPARE(items(), QStringList { u"Babica"_s });
}

void tst_frmEditList::failingReplacementChangesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    // Fails on the moka line with the amount 5, when the line with 200 may already have been
    // changed. That change has to be undone too.
    QTest::newRow("while moving the uses")
        << u"CREATE TRIGGER Fail AFTER UPDATE ON [SectionIngredient] WHEN NEW.amount = 5 "
           u"BEGIN SELECT RAISE(ABORT, 'odpoved'); END"_s;
    // Fails one step later, when the uses have been moved and the old entry is about to go. The
    // lines must point to moka again.
    QTest::newRow("while deleting the entry")
        << u"CREATE TRIGGER Fail BEFORE DELETE ON [Ingredient] "
           u"BEGIN SELECT RAISE(ABORT, 'odpoved'); END"_s;
}

void tst_frmEditList::failingReplacementChangesNothing()
{
    QFETCH(QString, trigger);
    m_db->exec(trigger);
    open(rtIngredient);
    selectText(u"moka"_s);
    m_script->expectQuestion(kDeleteQuestion, true);
    m_script->expectDialog(u"frmChangeLink"_s, [&](QDialog &dlg) {
        // The returned Accepted is ignored: the store fails, so the dialog is still open and is
        // cancelled below.
        ConfirmReplacement(dlg, u"Sol"_s);
        check(dlg.isVisible(), u"the failed replacement closed the dialog"_s);
        // The script hands over a plain QDialog; it was announced as frmChangeLink, which is what
        // makes the cast to that class valid.
        auto &link = static_cast<frmChangeLink &>(dlg);
        check(!link.booDelete, u"a failed replacement allows the deletion"_s);
        QTest::mouseClick(&Child<QPushButton>(dlg, u"cmdCancel"_s), Qt::LeftButton);
        return QDialog::Rejected;
    });
    m_script->expectErrorMessage();
    QTest::mouseClick(&button(u"cmdDelete"_s), Qt::LeftButton);
    QCOMPARE(usesOf(u"ingredientID"_s, m_moka), 2);
    // Sol keeps its single use. A move only partly undone would show here as 2 or 3.
    QCOMPARE(usesOf(u"ingredientID"_s, m_sol), 1);
    QCOMPARE(m_db->count(u"[Ingredient]"_s), 5);
    QVERIFY(ErrorLog(*m_folders).contains(u"frmChangeLink:cmdOK_Click->"_s));
    QVERIFY(ErrorLog(*m_folders).contains(u"odpoved"_s));
}

void tst_frmEditList::cancelAfterConfirmationIsFalse()
{
    // Works the replacement dialog directly, without the list editor, and shows the same object
    // twice. The caller has to fill in its fields before each showing.
    frmChangeLink dlg;
    dlg.intCount = 2;
    dlg.lngID = m_moka;
    // The tables are passed in brackets and the key column without them.
    dlg.strTable = u"[Ingredient]"_s;
    dlg.strFieldID = u"ingredientID"_s;
    dlg.strRelTable = u"[SectionIngredient]"_s;
    m_script->expectDialog(
        u"frmChangeLink"_s, [](QDialog &shown) { return ConfirmReplacement(shown, u"cimet"_s); });
    QCOMPARE(ui::runModal(dlg), int(QDialog::Accepted));
    QVERIFY(dlg.booDelete);

    dlg.intCount = 1;
    dlg.lngID = m_sol;
    m_script->expectDialog(u"frmChangeLink"_s, [&](QDialog &shown) {
        // Sol is left out as the entry to be replaced, and moka because the first confirmation
        // deleted it. A choice kept from the first showing would offer Sol and lack cimet or moka
        // in other places.
        check(ComboTexts(Child<ComboBox>(shown, u"cmbReplacement"_s))
                == QStringList { u"cimet"_s, u"čebula"_s, u"Koruzna moka"_s },
            u"the choice was not filled again"_s);
        shown.close();
        return QDialog::Rejected;
    });
    QCOMPARE(ui::runModal(dlg), int(QDialog::Rejected));
    // The first showing left this flag true, so a cancelled second one has to reset it or its
    // caller would go on to delete.
    QVERIFY(!dlg.booDelete);
    QCOMPARE(usesOf(u"ingredientID"_s, m_sol), 1);
}

void tst_frmEditList::moreUsesThanSixteenBits()
{
    // A signed sixteen-bit number ends at 32767, so a count held in one could not show this many
    // uses.
    const int lines = 40000;
    // The recursive query counts from 1 to 40000 and one INSERT adds a line for each number, with
    // the number as its amount. The lines go into section 1, the first one of the fresh database.
    m_db->exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "_s
        + QString::number(lines)
        + u") INSERT INTO [SectionIngredient] (sectionID, ingredientID, "
          u"unitID, amount) SELECT 1, "_s
        + QString::number(m_cebula) + u", "_s + QString::number(m_g) + u", i FROM n"_s);
    open(rtIngredient);
    selectText(u"čebula"_s);
    m_script->expectQuestion(kDeleteQuestion, true);
    m_script->expectDialog(u"frmChangeLink"_s, [&](QDialog &dlg) {
        // One more than was inserted here, as init() already gave čebula a line of 50 g.
        check(Child<QLabel>(dlg, u"lblRecordInUse"_s).text() == InUse(lines + 1),
            u"label: "_s + Child<QLabel>(dlg, u"lblRecordInUse"_s).text());
        return ConfirmReplacement(dlg, u"cimet"_s);
    });
    QTest::mouseClick(&button(u"cmdDelete"_s), Qt::LeftButton);
    QCOMPARE(usesOf(u"ingredientID"_s, m_cimet), lines + 1);
    QCOMPARE(usesOf(u"ingredientID"_s, m_cebula), 0);
    QVERIFY(!items().contains(u"čebula"_s));
}

void tst_frmEditList::byKeyboardAlone()
{
    open(rtUnit);
    TypeText(QApplication::focusWidget(), u"a"_s);
    QCOMPARE(items(), (QStringList { u"dag"_s, u"žlica"_s }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &list());
    // The filter "a" has left dag selected in the first row, so one step down reaches žlica.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(selected(), u"žlica"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &button(u"cmdAdd"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &button(u"cmdEdit"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &button(u"cmdDelete"_s));
    // The question is refused, so both rows must still be listed afterwards.
    m_script->expectQuestion(kDeleteQuestion, false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(items().size(), 2);
    // Escape closes the editor although its cmdCancel is not visible.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!m_dlg->isVisible());
}

void tst_frmEditList::replacementByKeyboardAlone()
{
    open(rtUnit);
    m_script->expectQuestion(kDeleteQuestion, true);
    m_script->expectDialog(u"frmChangeLink"_s, [&](QDialog &dlg) {
        // The focus checks and keys below need the dialog to be the active window, which the list
        // editor was until now.
        QApplication::setActiveWindow(&dlg);
        check(QTest::qWaitForWindowActive(&dlg), u"the dialog did not become active"_s);
        auto &combo = Child<ComboBox>(dlg, u"cmbReplacement"_s);
        check(QApplication::focusWidget() == &combo, u"the focus is not in the choice"_s);
        QTest::keyClick(&combo, Qt::Key_Tab);
        check(QApplication::focusWidget() == &Child<QPushButton>(dlg, u"cmdOK"_s),
            u"Tab to Potrdi"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        check(QApplication::focusWidget() == &Child<QPushButton>(dlg, u"cmdCancel"_s),
            u"Tab to Prekliči"_s);
        // Two steps back, over cmdOK to the choice. With nothing chosen yet, Down then takes the
        // first entry, which is g because dag, being deleted, is not offered.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(&combo, Qt::Key_Down);
        check(combo.currentText() == u"g", u"Down chose "_s + combo.currentText());
        // Return inside the choice has to confirm the dialog without a move to its button.
        QTest::keyClick(&combo, Qt::Key_Return);
        return QDialog::Accepted;
    });
    // "dag", listed first, is in use.
    button(u"cmdDelete"_s).setFocus();
    QTest::keyClick(&button(u"cmdDelete"_s), Qt::Key_Space);
    QCOMPARE(usesOf(u"unitID"_s, m_dag), 0);
    // The two lines that used g before, and the one moved from dag.
    QCOMPARE(usesOf(u"unitID"_s, m_g), 3);
    QCOMPARE(items(), (QStringList { u"g"_s, u"žlica"_s }));
}

void tst_frmEditList::longNameIsShownWhole()
{
    // Exactly 50 characters, the most that the name box of the record dialog accepts.
    const QString name = u"čičerika, kuhana in olupljena, za humus ali solato"_s;
    m_db->entry(u"Ingredient"_s, name);
    open(rtIngredient);
    selectText(name);
    const QTreeWidgetItem *item = list().selectedItem();
    // The width of the text alone in the list's font. The item has to be wider than this, not just
    // equal, to leave room around the text.
    const int needed = list().fontMetrics().horizontalAdvance(name);
    QVERIFY2(list().visualItemRect(item).width() > needed,
        qPrintable(
            u"%1 pixels for a name of %2"_s.arg(list().visualItemRect(item).width()).arg(needed)));
    // The whole row must lie inside the visible part, so that the end of the name is reached
    // without scrolling sideways.
    QVERIFY(list().viewport()->rect().contains(list().visualItemRect(item)));
}

void tst_frmEditList::accessKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opens"); // the dialog or question the key opens; empty: none
    QTest::newRow("Alt+F") << int(Qt::Key_F) << QString();
    QTest::newRow("Alt+D") << int(Qt::Key_D) << u"frmAddRecord"_s;
    QTest::newRow("Alt+U") << int(Qt::Key_U) << u"frmAddRecord"_s;
    QTest::newRow("Alt+I") << int(Qt::Key_I) << kDeleteQuestion;
}

void tst_frmEditList::accessKeys()
{
    QFETCH(int, key);
    QFETCH(QString, opens);
    open(rtUnit);
    // The column holds either the text of the question or the name of a dialog, and this
    // comparison decides which of the two is announced.
    if (opens == kDeleteQuestion)
        m_script->expectQuestion(kDeleteQuestion, false);
    else if (!opens.isEmpty())
        m_script->expectDialog(opens, [](QDialog &) { return int(QDialog::Rejected); });
    // The filter box has the focus when the editor opens, so it is moved to the list first;
    // otherwise Alt+F could do nothing and still pass.
    list().setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    // A button's access key clicks it a moment later, as the button is seen pressed first.
    QTRY_VERIFY(m_script->finished());
    if (opens.isEmpty())
        QCOMPARE(QApplication::focusWidget(), &filterBox());
    // Whatever the key opened was refused, so the three units must be listed as before.
    QCOMPARE(items(), (QStringList { u"dag"_s, u"g"_s, u"žlica"_s }));
}

// Enter on a button reached with Tab presses it; the list editor has no default button.
void tst_frmEditList::enterOnAButtonPressesIt()
{
    open(rtUnit);
    m_script->expectDialog(u"frmAddRecord"_s, [](QDialog &) { return int(QDialog::Rejected); });
    // Filter box to list, then list to cmdAdd: two steps.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &button(u"cmdAdd"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Checked without waiting, as a key press on a focused button acts at once, unlike the access
    // keys above.
    QVERIFY(m_script->finished());
    QVERIFY(m_dlg->isVisible());
}

QTEST_MAIN(tst_frmEditList)
#include "tst_frmEditList.moc"
