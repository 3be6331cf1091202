#include "ListsFixture.h"
#include "app/controls/TextBox.h"
#include "app/modGeneral.h"
#include "data/modDatabase.h"
#include "lists/frmAddRecord.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using modGeneral::lngReturnID;

// Registers the enum with the meta-type system, through which addColumn<RecordType>() and QFETCH
// store and hand back a table value. The macro has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(RecordType)

namespace {

// Expected when nothing is left of the name once blanks and tabs are taken off; the text below it
// is expected when another entry already has the name.
const QString kNoName = u"Vnesite naziv!"_s;
const QString kNameExists = u"Naziv že obstaja!"_s;

// Gives the bare table name. Callers add the square brackets themselves, which Group needs because
// it is an SQL keyword, and KeyOf() builds the key column from the same word.
QString TableOf(RecordType rtMode)
{
    switch (rtMode) {
    case rtGroup:
        return u"Group"_s;
    case rtType:
        return u"Type"_s;
    case rtSource:
        return u"Source"_s;
    case rtUnit:
        return u"Unit"_s;
    // Leaves the switch for the return below it, so a value outside the listed cases would also
    // give Ingredient.
    case rtIngredient:
        break;
    }
    return u"Ingredient"_s;
}

// Lowers just the first letter of the table name and appends ID: Ingredient becomes "i" +
// "ngredient" + "ID", which is ingredientID.
QString KeyOf(RecordType rtMode)
{
    const QString table = TableOf(rtMode);
    return table.left(1).toLower() + table.mid(1) + u"ID"_s;
}

} // namespace

class tst_frmAddRecord : public ListsTest
{
    Q_OBJECT

private slots:
    // Qt Test finds init() and cleanup() by name and runs them around each test function, and
    // around each data row of it, so no row sees the entries of another.
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name without the ending,
    // which then runs once for each row.
    void hasItsDefaultValues_data();
    void hasItsDefaultValues();
    void loadsTheEntry();
    void storesANewEntry_data();
    void storesANewEntry();
    void nameCheck_data();
    void nameCheck();
    void emptyNameIsRefused_data();
    void emptyNameIsRefused();
    void editKeepsTheKeyAndMovesTheSubgroup();
    void blankDescriptionIsNull();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
    void failingStoreKeepsTheDialogOpen();
    void byKeyboardAlone();
    void accessKeys_data();
    void accessKeys();
    void enterOnCancelStoresNothing();

private:
    // Shows the dialog as a caller does: mode, key and group set before it is shown.
    frmAddRecord &open(RecordType rtMode, qint32 lngID = -1, qint32 lngGroupID = -1);
    // The accessors look the control up again in the current m_dlg. They need open() to have run,
    // and a reference kept from before a second open() would point into a destroyed dialog.
    TextBox &txtName() { return *m_dlg->findChild<TextBox *>(u"txtName"_s); }
    MultiLineTextBox &txtDescription()
    {
        return *m_dlg->findChild<MultiLineTextBox *>(u"txtDescription"_s);
    }
    QPushButton &button(const QString &name) { return *m_dlg->findChild<QPushButton *>(name); }
    qint64 rows(RecordType rtMode)
    {
        return m_db->number(u"SELECT COUNT(*) FROM ["_s + TableOf(rtMode) + u']');
    }
    // The key of a new row of the mode's table, in the group for a subgroup.
    qint32 insert(RecordType rtMode, const QString &name, qint32 groupID = 0);

    // Owns the dialog beyond its closing, so that result(), isVisible() and the texts can still be
    // read after it was confirmed or cancelled.
    std::unique_ptr<frmAddRecord> m_dlg;
    // Keys of the two groups that init() creates. Two are needed to tell a subgroup that stays in
    // its group from one that is moved or added elsewhere.
    qint32 m_sladice = 0;
    qint32 m_juhe = 0;
};

void tst_frmAddRecord::init()
{
    startSession();
    m_sladice = qint32(m_db->group(u"Sladice"_s));
    m_juhe = qint32(m_db->group(u"Juhe"_s));
    // Neither -1 nor a key the checks expect, so a dialog that leaves lngReturnID untouched fails
    // the comparisons.
    lngReturnID = 12345;
}

void tst_frmAddRecord::cleanup()
{
    // The dialog goes first: it must not outlive the session it works on, and it would otherwise
    // be counted among the windows left over below.
    m_dlg.reset();
    // The session is ended before either check, because a failing QVERIFY2 leaves the function at
    // once.
    const QString problems = endSession();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

// Uses show(), which returns at once, so the test itself can press the buttons afterwards. A
// dialog from an earlier call is destroyed when the new one is assigned to m_dlg.
frmAddRecord &tst_frmAddRecord::open(RecordType rtMode, qint32 lngID, qint32 lngGroupID)
{
    m_dlg = std::make_unique<frmAddRecord>();
    m_dlg->rtMode = rtMode;
    m_dlg->lngID = lngID;
    m_dlg->lngGroupID = lngGroupID;
    m_dlg->show();
    QApplication::setActiveWindow(m_dlg.get());
    // Focus and key checks depend on an active window. A timeout only warns here, and the test
    // goes on.
    if (!QTest::qWaitForWindowActive(m_dlg.get()))
        qWarning("the record dialog did not become active");
    return *m_dlg;
}

qint32 tst_frmAddRecord::insert(RecordType rtMode, const QString &name, qint32 groupID)
{
    // Only a subgroup belongs to a group. The other modes ignore groupID, which lets nameCheck()
    // pass m_sladice whatever the mode.
    if (rtMode == rtType)
        return qint32(m_db->type(groupID, name));
    return m_db->entry(TableOf(rtMode), name);
}

void tst_frmAddRecord::hasItsDefaultValues_data()
{
    QTest::addColumn<RecordType>("rtMode");
    QTest::addColumn<QString>("caption");
    QTest::newRow("group") << rtGroup << u"Vnos skupine receptov"_s;
    QTest::newRow("subgroup") << rtType << u"Vnos podskupine receptov"_s;
    QTest::newRow("source") << rtSource << u"Vnos vira receptov"_s;
    QTest::newRow("unit") << rtUnit << u"Vnos merske enote"_s;
    QTest::newRow("ingredient") << rtIngredient << u"Vnos sestavine"_s;
}

void tst_frmAddRecord::hasItsDefaultValues()
{
    QFETCH(RecordType, rtMode);
    QFETCH(QString, caption);
    const frmAddRecord &dlg = open(rtMode, -1, m_sladice);
    QCOMPARE(dlg.windowTitle(), caption);
    // The ampersand marks the access key and is removed, so this compares the wording alone; the
    // keys themselves are tried in accessKeys().
    QCOMPARE(dlg.findChild<QLabel *>(u"lblName"_s)->text().remove(u'&'), u"Naziv:"_s);
    QCOMPARE(dlg.findChild<QLabel *>(u"lblDescription"_s)->text().remove(u'&'), u"Opis:"_s);
    QCOMPARE(button(u"cmdOK"_s).text().remove(u'&'), u"Potrdi"_s);
    QCOMPARE(button(u"cmdCancel"_s).text().remove(u'&'), u"Prekliči"_s);
    // The default button is the one Enter presses from the name box. With autoDefault off,
    // cmdCancel does not take that role over when it gets the focus.
    QVERIFY(button(u"cmdOK"_s).isDefault());
    QVERIFY(!button(u"cmdCancel"_s).autoDefault());
    QVERIFY(txtName().text().isEmpty());
    QVERIFY(txtDescription().text().isEmpty());
    QVERIFY(txtDescription().isVisible());
    QCOMPARE(txtName().maxLength(), 50);
    QCOMPARE(QApplication::focusWidget(), &txtName());
    // The two flags are joined before the test, so either one being set makes it fail.
    QVERIFY(!(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // findChildren() also returns nested widgets, whose positions are relative to their own
    // parents. They are mapped to the dialog first, so that a control cut off at the dialog's edge
    // is found and named.
    for (QWidget *w : dlg.findChildren<QWidget *>()) {
        const QRect inDialog(w->mapTo(&dlg, QPoint(0, 0)), w->size());
        QVERIFY2(dlg.rect().contains(inDialog), qPrintable(w->objectName()));
    }
}

void tst_frmAddRecord::loadsTheEntry()
{
    const qint32 id = qint32(m_db->type(m_sladice, u"Torte"_s, u"Z biskvitom\nin kremo"_s));
    open(rtType, id, m_sladice);
    QCOMPARE(txtName().text(), u"Torte"_s);
    QCOMPARE(txtDescription().text(), u"Z biskvitom\nin kremo"_s);

    // Entering a box selects all of its text.
    QTest::keyClick(&txtName(), Qt::Key_Tab);
    // Compares lengths, not texts: QTextCursor::selectedText() puts a paragraph separator where
    // the text has a line break. Here both sides give 11 + 1 + 8 = 20 characters.
    QTRY_COMPARE(
        txtDescription().textCursor().selectedText().size(), u"Z biskvitom\nin kremo"_s.size());
    QTest::keyClick(&txtDescription(), Qt::Key_Backtab);
    QTRY_COMPARE(txtName().selectedText(), u"Torte"_s);
}

void tst_frmAddRecord::storesANewEntry_data()
{
    QTest::addColumn<RecordType>("rtMode");
    QTest::newRow("group") << rtGroup;
    QTest::newRow("subgroup") << rtType;
    QTest::newRow("source") << rtSource;
    QTest::newRow("unit") << rtUnit;
    QTest::newRow("ingredient") << rtIngredient;
}

void tst_frmAddRecord::storesANewEntry()
{
    QFETCH(RecordType, rtMode);
    const qint64 before = rows(rtMode);
    open(rtMode, -1, m_juhe);
    // Blanks around the name, and blanks and line breaks around the description, must be gone in
    // the stored row, which is looked up below by the trimmed texts.
    txtName().setText(u"  Žličniki  "_s);
    txtDescription().setText(u"\n  iz zdroba \n"_s);
    QTest::mouseClick(&button(u"cmdOK"_s), Qt::LeftButton);

    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(m_dlg->result(), int(QDialog::Accepted));
    QCOMPARE(rows(rtMode), before + 1);
    const QString table = TableOf(rtMode);
    const QString key = KeyOf(rtMode);
    // The new row is expected to carry the highest key of its table, and the dialog must have
    // handed back exactly that key.
    QCOMPARE(
        lngReturnID, qint32(m_db->number(u"SELECT MAX("_s + key + u") FROM ["_s + table + u']')));
    // The tail of the query is kept apart from its SELECT so it can serve twice: once to count the
    // row by key, name and description, and once to read the group of a subgroup.
    const QString row = u" FROM ["_s + table + u"] WHERE "_s + key + u" = "_s
        + QString::number(lngReturnID) + u" AND name = 'Žličniki' AND description = 'iz zdroba'"_s;
    QCOMPARE(m_db->number(u"SELECT COUNT(*)"_s + row), 1);
    if (rtMode == rtType)
        QCOMPARE(m_db->number(u"SELECT groupID"_s + row), m_juhe);
}

// Each row names an entry that exists, what is typed, and whether that must be refused. The two
// flags switch to editing that same entry or to adding in the other group.
void tst_frmAddRecord::nameCheck_data()
{
    QTest::addColumn<RecordType>("rtMode");
    QTest::addColumn<QString>("existing"); // in the group Sladice for a subgroup
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("editExisting"); // the dialog edits the existing entry itself
    QTest::addColumn<bool>("otherGroup"); // a new subgroup goes into Juhe
    QTest::addColumn<bool>("refused");

    QTest::newRow("same name") << rtIngredient << u"moka"_s << u"moka"_s << false << false << true;
    QTest::newRow("capital") << rtIngredient << u"moka"_s << u"Moka"_s << false << false << true;
    QTest::newRow("blanks around")
        << rtIngredient << u"moka"_s << u" moka "_s << false << false << true;
    QTest::newRow("tab and blanks")
        << rtIngredient << u"moka"_s << u"\t MOKA"_s << false << false << true;
    // SQLite's built-in NOCASE folds only the ASCII letters, so the rows with č and š show whether
    // other letters are folded as well.
    QTest::newRow("č and Č") << rtIngredient << u"čebula"_s << u"Čebula"_s << false << false
                             << true;
    QTest::newRow("š and Š inside")
        << rtSource << u"Babičina knjiga"_s << u"BABIČINA KNJIGA"_s << false << false << true;
    // Folding the case must not strip the accent: čebula and cebula are two different names, as
    // are žlica and zlica.
    QTest::newRow("c is not č") << rtIngredient << u"čebula"_s << u"cebula"_s << false << false
                                << false;
    QTest::newRow("z is not ž") << rtUnit << u"žlica"_s << u"zlica"_s << false << false << false;
    QTest::newRow("part of a name") << rtUnit << u"žlica"_s << u"žli"_s << false << false << false;
    // An apostrophe ends a string literal in SQL unless it is doubled. These three rows cover one
    // in a taken name, in a free name, and standing alone.
    QTest::newRow("apostrophe taken")
        << rtSource << u"Mamin 'zvezek'"_s << u"mamin 'ZVEZEK'"_s << false << false << true;
    QTest::newRow("apostrophe free")
        << rtSource << u"Mamin zvezek"_s << u"Mamin 'zvezek'"_s << false << false << false;
    QTest::newRow("apostrophe alone") << rtUnit << u"g"_s << u"'"_s << false << false << false;
    // As a LIKE pattern d_g would match dag, since the underscore stands for one character. The
    // name must be accepted, so it has to be compared as plain text.
    QTest::newRow("wildcards are text")
        << rtUnit << u"dag"_s << u"d_g"_s << false << false << false;
    QTest::newRow("group") << rtGroup << u"Sladice"_s << u"sladice"_s << false << false << true;
    QTest::newRow("subgroup in the same group")
        << rtType << u"Torte"_s << u"torte "_s << false << false << true;
    // Names of subgroups have to differ within one group only: Torte exists in Sladice and may be
    // added to Juhe.
    QTest::newRow("subgroup in another group")
        << rtType << u"Torte"_s << u"Torte"_s << false << true << false;
    // An edited entry must not collide with itself, neither unchanged nor, as in the next row,
    // with a change of letter case.
    QTest::newRow("own name on edit")
        << rtIngredient << u"moka"_s << u"moka"_s << true << false << false;
    QTest::newRow("own name in capitals on edit")
        << rtGroup << u"Sladice"_s << u"SLADICE"_s << true << false << false;
    QTest::newRow("own subgroup on edit")
        << rtType << u"Torte"_s << u"Torte"_s << true << false << false;
}

void tst_frmAddRecord::nameCheck()
{
    QFETCH(RecordType, rtMode);
    QFETCH(QString, existing);
    QFETCH(QString, typed);
    QFETCH(bool, editExisting);
    QFETCH(bool, otherGroup);
    QFETCH(bool, refused);

    // init() has already created the group Sladice, so that row takes its key and does not insert
    // the name a second time.
    const qint32 existingID = rtMode == rtGroup && existing == u"Sladice"
        ? m_sladice
        : insert(rtMode, existing, m_sladice);
    // Another entry that the edited one must not collide with.
    insert(rtMode, u"Drugo"_s, m_sladice);
    // Counted after both inserts, so the difference below comes from the dialog alone: one row
    // more for an accepted new entry, none for a refusal or an edit.
    const qint64 before = rows(rtMode);
    open(rtMode, editExisting ? existingID : -1, otherGroup ? m_juhe : m_sladice);
    if (refused)
        m_script->expectMessage(kNameExists);
    txtName().setText(typed);
    QTest::mouseClick(&button(u"cmdOK"_s), Qt::LeftButton);

    QCOMPARE(m_dlg->isVisible(), refused);
    // The box keeps what was typed, blanks included; trimming affects the stored name and not the
    // text on screen.
    QCOMPARE(txtName().text(), typed);
    QCOMPARE(rows(rtMode), before + (refused || editExisting ? 0 : 1));
    if (refused) {
        // A refusal already sets the global to -1, before the dialog is cancelled.
        QCOMPARE(lngReturnID, -1);
        QTest::mouseClick(&button(u"cmdCancel"_s), Qt::LeftButton);
        return;
    }
    if (editExisting)
        QCOMPARE(lngReturnID, existingID);
    // COLLATE BINARY forces an exact comparison, so the edit to SLADICE must really be stored in
    // capitals. The typed text is trimmed as the dialog does, and its apostrophes are doubled for
    // the literal: Mamin 'zvezek' becomes Mamin ''zvezek''.
    QCOMPARE(m_db->number(u"SELECT COUNT(*) FROM ["_s + TableOf(rtMode) + u"] WHERE "_s
                 + KeyOf(rtMode) + u" = "_s + QString::number(lngReturnID) + u" AND name = '"_s
                 + typed.trimmed().replace(u'\'', u"''"_s) + u"' COLLATE BINARY"_s),
        1);
}

void tst_frmAddRecord::emptyNameIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << u"   "_s;
    QTest::newRow("tab") << u"\t"_s;
}

void tst_frmAddRecord::emptyNameIsRefused()
{
    QFETCH(QString, typed);
    open(rtUnit);
    txtName().setText(typed);
    txtDescription().setText(u"opis"_s);
    m_script->expectMessage(kNoName);
    QTest::mouseClick(&button(u"cmdOK"_s), Qt::LeftButton);
    QVERIFY(m_dlg->isVisible());
    QCOMPARE(txtName().text(), typed);
    QCOMPARE(txtDescription().text(), u"opis"_s);
    // init() adds groups only, so the table of units is still empty and a refused name must leave
    // it so.
    QCOMPARE(rows(rtUnit), 0);
    QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(lngReturnID, -1);
}

void tst_frmAddRecord::editKeepsTheKeyAndMovesTheSubgroup()
{
    const qint32 id = qint32(m_db->type(m_sladice, u"Torte"_s, u"stari opis"_s));
    // The entry lies in Sladice but the dialog is given Juhe. Confirming must store the group it
    // was given, which moves the subgroup.
    open(rtType, id, m_juhe);
    txtName().setText(u"Enolončnice"_s);
    QTest::mouseClick(&button(u"cmdOK"_s), Qt::LeftButton);
    QCOMPARE(lngReturnID, id);
    // Still one row: the entry was updated in place and not added again under the new name.
    QCOMPARE(rows(rtType), 1);
    QCOMPARE(m_db->number(u"SELECT groupID FROM [Type] WHERE typeID = "_s + QString::number(id)
                 + u" AND name = 'Enolončnice' AND description = 'stari opis'"_s),
        m_juhe);
}

void tst_frmAddRecord::blankDescriptionIsNull()
{
    const qint32 id = insert(rtIngredient, u"sol"_s);
    // insert() passes on a name only, so the description is written here directly.
    m_db->exec(u"UPDATE [Ingredient] SET description = 'morska' WHERE ingredientID = "_s
        + QString::number(id));
    open(rtIngredient, id);
    txtDescription().setText(u" \n\t "_s);
    QTest::mouseClick(&button(u"cmdOK"_s), Qt::LeftButton);
    QCOMPARE(m_db->number(u"SELECT COUNT(*) FROM [Ingredient] WHERE description IS NULL"_s), 1);

    // A second dialog on the same entry shows that a NULL description loads as empty text.
    open(rtIngredient, id);
    QCOMPARE(txtName().text(), u"sol"_s);
    QVERIFY(txtDescription().text().isEmpty());
    QTest::mouseClick(&button(u"cmdCancel"_s), Qt::LeftButton);
}

void tst_frmAddRecord::cancelStoresNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("edit");
    // Three ways of closing, each for a new and an existing entry, give six rows. The words are
    // compared literally in the test, where anything but "button" and "Esc" closes the window.
    for (const char *how : { "button", "Esc", "close box" }) {
        QTest::addRow("%s, new", how) << QString::fromLatin1(how) << false;
        QTest::addRow("%s, edit", how) << QString::fromLatin1(how) << true;
    }
}

void tst_frmAddRecord::cancelStoresNothing()
{
    QFETCH(QString, how);
    QFETCH(bool, edit);
    const qint32 id = insert(rtSource, u"Babica"_s);

    // A confirmed use first: the cancel afterwards must not hand back its key.
    open(rtSource, id);
    QTest::mouseClick(&button(u"cmdOK"_s), Qt::LeftButton);
    QCOMPARE(lngReturnID, id);

    open(rtSource, edit ? id : -1);
    txtName().setText(u"Teta"_s);
    if (how == u"button")
        QTest::mouseClick(&button(u"cmdCancel"_s), Qt::LeftButton);
    else if (how == u"Esc")
        QTest::keyClick(&txtName(), Qt::Key_Escape);
    else if (how == u"close box")
        QVERIFY(m_dlg->close());
    else
        QFAIL(qPrintable(u"no such way: "_s + how));
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
    QCOMPARE(lngReturnID, -1);
    QCOMPARE(m_db->number(u"SELECT COUNT(*) FROM [Source] WHERE name = 'Babica'"_s), 1);
    QCOMPARE(rows(rtSource), 1);
}

void tst_frmAddRecord::failingStoreKeepsTheDialogOpen()
{
    // The trigger aborts the insert inside the database, after the name itself has passed the
    // dialog's check. Its text has to turn up in the error log below.
    m_db->exec(u"CREATE TRIGGER NoUnits BEFORE INSERT ON [Unit] "
               u"BEGIN SELECT RAISE(ABORT, 'enote so zaklenjene'); END"_s);
    open(rtUnit);
    txtName().setText(u"ščepec"_s);
    m_script->expectErrorMessage();
    QTest::mouseClick(&button(u"cmdOK"_s), Qt::LeftButton);
    QVERIFY(m_dlg->isVisible());
    QCOMPARE(txtName().text(), u"ščepec"_s);
    QCOMPARE(lngReturnID, -1);
    const QString log = ErrorLog(*m_folders);
    QVERIFY2(log.contains(u"frmAddRecord:cmdOK_Click->"_s), qPrintable(log));
    QVERIFY2(log.contains(u"enote so zaklenjene"_s), qPrintable(log));

    // Once the cause is gone the same dialog stores the entry.
    m_db->exec(u"DROP TRIGGER NoUnits"_s);
    // Nothing is typed again: the name kept in the box after the failure is the one now stored.
    QTest::mouseClick(&button(u"cmdOK"_s), Qt::LeftButton);
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(
        lngReturnID, qint32(m_db->number(u"SELECT unitID FROM [Unit] WHERE name = 'ščepec'"_s)));
}

void tst_frmAddRecord::byKeyboardAlone()
{
    open(rtIngredient);
    // QTest::keyClicks() passes characters on as Latin-1, which has no č; the plain word further
    // down can go through it.
    TypeText(QApplication::focusWidget(), u"čaj"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &txtDescription());
    QTest::keyClicks(QApplication::focusWidget(), u"zeleni"_s);
    // Tab has to leave the multi-line box and must not be inserted into its text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &button(u"cmdOK"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &button(u"cmdCancel"_s));
    // Three steps back lead from cmdCancel over cmdOK and the description to the name, where
    // Return presses the default button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), &txtName());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(m_db->number(u"SELECT COUNT(*) FROM [Ingredient] WHERE name = 'čaj' "
                          u"AND description = 'zeleni' AND ingredientID = "_s
                 + QString::number(lngReturnID)),
        1);
}

void tst_frmAddRecord::accessKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focused"); // empty: the key closed the dialog
    QTest::addColumn<bool>("stored");
    QTest::newRow("Alt+N") << int(Qt::Key_N) << u"txtName"_s << false;
    QTest::newRow("Alt+O") << int(Qt::Key_O) << u"txtDescription"_s << false;
    QTest::newRow("Alt+P") << int(Qt::Key_P) << QString() << true;
    QTest::newRow("Alt+R") << int(Qt::Key_R) << QString() << false;
}

void tst_frmAddRecord::accessKeys()
{
    QFETCH(int, key);
    QFETCH(QString, focused);
    QFETCH(bool, stored);
    open(rtSource);
    txtName().setText(u"Babičina beležnica"_s);
    // The focus starts on a control that is not among the expected targets, so a key that does
    // nothing cannot pass as having moved it.
    button(u"cmdCancel"_s).setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    // A button's access key clicks it a moment later, as the button is seen pressed first.
    QTRY_COMPARE(m_dlg->isVisible(), !focused.isEmpty());
    if (!focused.isEmpty())
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    // Alt+P and Alt+R both close the dialog; the row in the table tells confirming from
    // cancelling.
    QCOMPARE(m_db->count(u"[Source] WHERE name = 'Babičina beležnica'"_s), stored ? 1 : 0);
}

// Enter on "Prekliči", reached with Tab, cancels: it does not press the default "Potrdi".
void tst_frmAddRecord::enterOnCancelStoresNothing()
{
    open(rtIngredient);
    txtName().setText(u"šetraj"_s);
    // Name to description, to cmdOK, to cmdCancel: three steps.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &button(u"cmdCancel"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(lngReturnID, -1);
    QCOMPARE(m_db->count(u"[Ingredient] WHERE name = 'šetraj'"_s), 0);
}

// The class with Q_OBJECT is declared in this source file, so its moc output is included here,
// after the class.
QTEST_MAIN(tst_frmAddRecord)
#include "tst_frmAddRecord.moc"
