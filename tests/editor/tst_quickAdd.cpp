/*
 * Presses the add buttons of the recipe window and checks what the list, its selection and the
 * focus become. Each button opens a record dialog that runs inside the click, so expectDialog()
 * has to hand over its answer beforehand. RecordDialog() builds that answer and checks that the
 * dialog was opened for the right kind of entry. The new row's key comes back in
 * modGeneral::lngReturnID, which is -1 after a cancel.
 */
#include "EditorTest.h"
#include "app/RecordType.h"
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "editor/frmNew.h"
#include "lists/frmAddRecord.h"
#include "support/LeakCheck.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The record dialog answered by the user: a name typed and "Potrdi", or "Prekliči" when empty.
std::function<int(QDialog &)> RecordDialog(
    const QString &name, RecordType expectedMode, qint32 expectedGroupID = -1)
{
    // Captured by copy: the handler runs during a later click, when the arguments it was built
    // from may be gone.
    return [=](QDialog &dialog) {
        auto &record = static_cast<frmAddRecord &>(dialog);
        // An lngID of -1 means a new record. The group is compared only for rtType, so callers for
        // other kinds can leave expectedGroupID out. A mismatch ends the run with qFatal, as the
        // QtTest checks leave by a plain return, which a handler returning int cannot use.
        if (record.rtMode != expectedMode || record.lngID != -1
            || (expectedMode == rtType && record.lngGroupID != expectedGroupID))
            qFatal("record dialog opened for the wrong entry");
        if (name.isEmpty()) {
            Click(dialog, u"cmdCancel"_s);
        } else {
            SetText(dialog, u"txtName"_s, name);
            Click(dialog, u"cmdOK"_s);
        }
        return dialog.result();
    };
}

} // namespace

class tst_quickAdd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addsAndSelects_data();
    void addsAndSelects();
    void cancelKeepsTheChoice_data();
    void cancelKeepsTheChoice();
    void newGroupEmptiesTheSubgroups();
    void cancelledGroupKeepsItsSubgroup();
    void newSubgroupBelongsToTheChosenGroup();
    void newIngredientIsChosen();
    void newIngredientOutsideTheFilterIsNotShown();

private:
    frmNew &open();
    std::unique_ptr<EditorSession> m_session;
    std::unique_ptr<frmNew> m_dlg;
};

void tst_quickAdd::init()
{
    m_session = std::make_unique<EditorSession>();
}

void tst_quickAdd::cleanup()
{
    // The window goes first: it works on the session's cookbook and would count as leaked in the
    // last check.
    m_dlg.reset();
    QVERIFY2(m_session->script->finished(), qPrintable(m_session->script->problems()));
    m_session.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

frmNew &tst_quickAdd::open()
{
    m_dlg = std::make_unique<frmNew>();
    m_dlg->show();
    return *m_dlg;
}

void tst_quickAdd::addsAndSelects_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("focus");
    // The last column is where the focus goes after adding, which is on to another field and not
    // back to the combo box: from the source to the recipe title, from the unit to the ingredient
    // list.
    QTest::newRow("source") << u"cmdSourceAdd"_s << int(rtSource) << u"cmbSource"_s
                            << u"txtRecipeTitle"_s;
    QTest::newRow("unit") << u"cmdUnitAdd"_s << int(rtUnit) << u"cmbUnit"_s << u"lstIngredient"_s;
}

void tst_quickAdd::addsAndSelects()
{
    QFETCH(QString, button);
    QFETCH(int, mode);
    QFETCH(QString, combo);
    QFETCH(QString, focus);
    frmNew &dlg = open();
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    // With an old entry chosen first, the check below shows that the selection really moved to the
    // new one.
    Choose(dlg, combo, Find<ComboBox>(dlg, combo)->itemText(0));
    m_session->script->expectDialog(
        u"frmAddRecord"_s, RecordDialog(u"Čisto nov vnos"_s, RecordType(mode)));
    Click(dlg, button);
    ComboBox *list = Find<ComboBox>(dlg, combo);
    QCOMPARE(list->currentText(), u"Čisto nov vnos"_s);
    // The text alone could belong to another row; the key ties the entry to the record just
    // stored.
    QCOMPARE(list->itemDataAt(list->currentIndex()), modGeneral::lngReturnID);
    QCOMPARE(dlg.focusWidget()->objectName(), focus);
}

void tst_quickAdd::cancelKeepsTheChoice_data()
{
    // Same buttons and lists as above; the focus column is simply not read here.
    addsAndSelects_data();
}

void tst_quickAdd::cancelKeepsTheChoice()
{
    QFETCH(QString, button);
    QFETCH(int, mode);
    QFETCH(QString, combo);
    frmNew &dlg = open();
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    ComboBox *list = Find<ComboBox>(dlg, combo);
    // The second entry, not the first, so a list that was refilled and fell back to its first
    // entry would fail.
    const QString chosen = list->itemText(1);
    Choose(dlg, combo, chosen);
    m_session->script->expectDialog(u"frmAddRecord"_s, RecordDialog({}, RecordType(mode)));
    Click(dlg, button);
    QCOMPARE(list->currentText(), chosen);
    QCOMPARE(modGeneral::lngReturnID, -1);
}

void tst_quickAdd::newGroupEmptiesTheSubgroups()
{
    frmNew &dlg = open();
    Choose(dlg, u"cmbGroup"_s, u"Sladice"_s);
    Choose(dlg, u"cmbType"_s, u"Torte"_s);
    m_session->script->expectDialog(u"frmAddRecord"_s, RecordDialog(u"Zelenjava"_s, rtGroup));
    Click(dlg, u"cmdGroupAdd"_s);
    QCOMPARE(Find<ComboBox>(dlg, u"cmbGroup"_s)->currentText(), u"Zelenjava"_s);
    ComboBox *types = Find<ComboBox>(dlg, u"cmbType"_s);
    // The new group has no subgroups yet, so "Torte" must vanish along with the rest of the list.
    // The box and its add button stay enabled, so the first subgroup can be added at once.
    QCOMPARE(types->count(), 0);
    QVERIFY(types->isEnabled());
    QVERIFY(Find<QPushButton>(dlg, u"cmdTypeAdd"_s)->isEnabled());
    QCOMPARE(dlg.focusWidget(), types);
}

void tst_quickAdd::cancelledGroupKeepsItsSubgroup()
{
    frmNew &dlg = open();
    m_session->script->expectDialog(u"frmAddRecord"_s, RecordDialog({}, rtGroup));
    Click(dlg, u"cmdGroupAdd"_s);
    // First with no group chosen: a cancel leaves the box empty and the focus on it.
    QCOMPARE(Find<ComboBox>(dlg, u"cmbGroup"_s)->currentIndex(), -1);
    QCOMPARE(dlg.focusWidget()->objectName(), u"cmbGroup"_s);
    Choose(dlg, u"cmbGroup"_s, u"Sladice"_s);
    Choose(dlg, u"cmbType"_s, u"Piškoti"_s);
    m_session->script->expectDialog(u"frmAddRecord"_s, RecordDialog({}, rtGroup));
    Click(dlg, u"cmdGroupAdd"_s);
    QCOMPARE(Find<ComboBox>(dlg, u"cmbGroup"_s)->currentText(), u"Sladice"_s);
    QCOMPARE(Find<ComboBox>(dlg, u"cmbType"_s)->currentText(), u"Piškoti"_s);
    // Both subgroups of "Sladice" are still there, neither emptied as after a new group nor listed
    // twice.
    QCOMPARE(Find<ComboBox>(dlg, u"cmbType"_s)->count(), 2);
}

void tst_quickAdd::newSubgroupBelongsToTheChosenGroup()
{
    frmNew &dlg = open();
    Choose(dlg, u"cmbGroup"_s, u"Juhe"_s);
    // The handler gets the key of "Juhe" and stops the run if the dialog was opened for another
    // group.
    m_session->script->expectDialog(u"frmAddRecord"_s,
        RecordDialog(u"Zelenjavne juhe"_s, rtType, qint32(m_session->db->soups)));
    Click(dlg, u"cmdTypeAdd"_s);
    ComboBox *types = Find<ComboBox>(dlg, u"cmbType"_s);
    QCOMPARE(types->currentText(), u"Zelenjavne juhe"_s);
    // Read from the table, since the combo box would look the same if the row were stored under
    // the wrong group.
    QCOMPARE(m_session->db->number(
                 u"SELECT groupID FROM [Type] WHERE typeID = %1"_s.arg(modGeneral::lngReturnID)),
        m_session->db->soups);
    QCOMPARE(dlg.focusWidget()->objectName(), u"cmbSource"_s);
}

void tst_quickAdd::newIngredientIsChosen()
{
    frmNew &dlg = open();
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    m_session->script->expectDialog(u"frmAddRecord"_s, RecordDialog(u"Čokolada"_s, rtIngredient));
    Click(dlg, u"cmdIngredientAdd"_s);
    ListView *ingredients = Find<ListView>(dlg, u"lstIngredient"_s);
    // Keys in this list are "I" and the row's number, so a returned 7 is expected as "I7".
    QCOMPARE(ingredients->selectedKey(), u"I"_s % QString::number(modGeneral::lngReturnID));
    QCOMPARE(ingredients->selectedItem()->text(0), u"Čokolada"_s);
    QCOMPARE(dlg.focusWidget(), ingredients);
    // Cancelled: the former choice stays.
    m_session->script->expectDialog(u"frmAddRecord"_s, RecordDialog({}, rtIngredient));
    Click(dlg, u"cmdIngredientAdd"_s);
    QCOMPARE(ingredients->selectedItem()->text(0), u"Čokolada"_s);
}

void tst_quickAdd::newIngredientOutsideTheFilterIsNotShown()
{
    frmNew &dlg = open();
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    SetText(dlg, u"txtFilter"_s, u"mo"_s);
    m_session->script->expectDialog(u"frmAddRecord"_s, RecordDialog(u"Sol"_s, rtIngredient));
    Click(dlg, u"cmdIngredientAdd"_s);
    ListView *ingredients = Find<ListView>(dlg, u"lstIngredient"_s);
    // "Sol" is stored but has no "mo" in it, so the filtered list and its selection stay on
    // "Moka".
    QCOMPARE(Items(*ingredients), QStringList({ u"Moka"_s }));
    QCOMPARE(ingredients->selectedItem()->text(0), u"Moka"_s);
    // Shows that the new row was only hidden: the filter "so" finds "Sol", whatever the case of
    // the letters.
    SetText(dlg, u"txtFilter"_s, u"so"_s);
    QCOMPARE(Items(*ingredients), QStringList({ u"Sol"_s }));
}

QTEST_MAIN(tst_quickAdd)
#include "tst_quickAdd.moc"
