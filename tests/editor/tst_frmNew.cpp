#include "EditorTest.h"
#include "app/RecordType.h"
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "display/modDisplay.h"
#include "editor/frmNew.h"
#include "support/Keyboard.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The box texts given to the script. The first three are questions answered yes or no, the others
// are messages that refuse a step.
const QString kSaveQuestion = u"Ali res želite shraniti recept?"_s;
const QString kCancelQuestion = u"Ali res želite preklicati vnešene podatke?"_s;
const QString kDeleteQuestion = u"Ali res želite izbrisati razdelek?"_s;
const QString kNeedTitle = u"Vpišite naslov razdelka!"_s;
const QString kNoTitle = u"Izbrišite naslov razdelka!"_s;
const QString kNeedLines = u"Vnesite sestavine razdelka!"_s;
const QString kBadAmount = u"Vnesite veljavno količino!"_s;

ListView *Sections(const QWidget &form)
{
    return Find<ListView>(form, u"lstSections"_s);
}

bool Enabled(const QWidget &form, const QString &name)
{
    // isEnabled() is also false when a parent is disabled, so this tells whether the user can use
    // the control at all.
    return Find<QWidget>(form, name)->isEnabled();
}

} // namespace

class tst_frmNew : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newRecipeHasItsDefaultValues();
    void controlsCarryTheirCaptions();
    void tabOrderFollowsTheForm();
    void accessKeysReachTheirControls_data();
    void accessKeysReachTheirControls();
    void loadsOneSectionInSingleMode();
    void loadsSeveralSectionsAsAList();
    void recipeWithoutSectionsOpensWithItsHead();
    void groupChangeRefillsSubgroups();
    void textBoxesSelectAllOnEntering();

    void addNeedsATitledSectionWithLines();
    void addTurnsSingleIntoList();
    void addInListModeAppendsAndShowsTheNewOne();
    void titleLinkFollowsEveryKeystroke();
    void equalTitlesStayApart();
    void leavingAnUnfinishedSectionIsRefused();
    void deleteFromTwoReturnsToSingle_data();
    void deleteFromTwoReturnsToSingle();
    void deleteFromFourShowsTheFirst();
    void declinedDeleteChangesNothing();
    void moveAtTheEndsDoesNothing();
    void movedSectionIsSavedInItsPlace_data();
    void movedSectionIsSavedInItsPlace();
    void copyTurnsSingleIntoList();
    void copyOfTheEditedRecipeTakesItsStoredContents();
    void cancelledPickerChangesNothing();
    void titleIsSelectedAfterThePicker_data();
    void titleIsSelectedAfterThePicker();

    void newLineStartsEmpty();
    void amountRule_data();
    void amountRule();
    void storedAmountIsNeverCut();
    void lineNeedsUnitAndIngredient();
    void changedLineStaysInPlace();
    void lineBeingChangedClosesWithItsSection_data();
    void lineBeingChangedClosesWithItsSection();
    void lineBeingAddedGoesToTheShownSection();
    void deleteLineAsksNothing();
    void filterDropsApostrophesAndKeepsTheChoice();
    void filterKeepsTheCaretWhenItDropsAnApostrophe();
    void enterTakesTheIngredientNamedInTheFilter_data();
    void enterTakesTheIngredientNamedInTheFilter();
    void escDropsTheLineFirst();
    void listKeysRunTheirCommands();
    void enterOnAddStartsTheNextLine();
    void longNamesAreNotCutOff_data();
    void longNamesAreNotCutOff();

    void saveAsksFirstThenChecks_data();
    void saveAsksFirstThenChecks();
    void saveTakesOverTheLineBeingWritten_data();
    void saveTakesOverTheLineBeingWritten();
    void saveStopsAtAnInvalidLineBeingWritten();
    void saveWritesSingleSectionRows();
    void saveWritesListRowsWithNewKeys();
    void savedSingleAfterDeleteHasNoTitle();
    void failedSaveLeavesNoTraceAndCanBeRepeated();
    void typedLinesAreStoredWithCrLf();
    void unchangedSaveKeepsTheInstructions_data();
    void unchangedSaveKeepsTheInstructions();
    void copiedSectionKeepsItsLineBreaks();
    void cancelAsks_data();
    void cancelAsks();
    void closeBoxAsks_data();
    void closeBoxAsks();

private:
    // The default -1 opens the form for a new recipe. The reference is good until the next open()
    // or cleanup.
    frmNew &open(qint64 recipeID = -1);
    // A new recipe's frame with a title and one line, ready to become a listed section.
    void fillFrame(const QString &title);

    // The dialog works on the session's database, so it is declared after the session and would be
    // destroyed before it.
    std::unique_ptr<EditorSession> m_session;
    std::unique_ptr<frmNew> m_dlg;
};

void tst_frmNew::init()
{
    m_session = std::make_unique<EditorSession>();
    // A value that no test expects, so a later -1 or recipe key is known to come from the form.
    modGeneral::lngReturnID = 12345;
}

void tst_frmNew::cleanup()
{
    // The dialog goes while the connection is still open; the script is asked next, before the
    // session that owns it is released.
    m_dlg.reset();
    QVERIFY2(m_session->script->finished(), qPrintable(m_session->script->problems()));
    m_session.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

frmNew &tst_frmNew::open(qint64 recipeID)
{
    // Assigning replaces a dialog opened earlier in the same test and destroys it.
    m_dlg = std::make_unique<frmNew>();
    // The key must be set before show(), because the form loads the recipe when it is shown.
    m_dlg->lngRecipeID = qint32(recipeID);
    m_dlg->show();
    return *m_dlg;
}

void tst_frmNew::fillFrame(const QString &title)
{
    SetText(*m_dlg, u"txtSectionTitle"_s, title);
    // Leaves the line "200 g Moka", which later checks use to recognise this section.
    AddLine(*m_dlg, u"200"_s, u"g"_s, u"Moka"_s);
}

void tst_frmNew::newRecipeHasItsDefaultValues()
{
    frmNew &dlg = open();
    QCOMPARE(dlg.windowTitle(), u"Urejanje recepta"_s);
    // Index -1 means nothing is chosen, so the user has to pick each entry himself.
    for (const QString &combo : { u"cmbGroup"_s, u"cmbType"_s, u"cmbSource"_s, u"cmbUnit"_s })
        QCOMPARE(Find<ComboBox>(dlg, combo)->currentIndex(), -1);
    // The counts come from Kitchen: the groups Sladice and Juhe, the sources Babica and Kuharska
    // knjiga.
    QCOMPARE(Find<ComboBox>(dlg, u"cmbGroup"_s)->count(), 2);
    QCOMPARE(Find<ComboBox>(dlg, u"cmbSource"_s)->count(), 2);
    // Subgroups depend on a group, so choosing and adding them stay off until one is chosen.
    QVERIFY(!Enabled(dlg, u"cmbType"_s));
    QVERIFY(!Enabled(dlg, u"cmdTypeAdd"_s));
    QVERIFY(Enabled(dlg, u"cmdGroupAdd"_s));
    QVERIFY(Enabled(dlg, u"cmdSourceAdd"_s));
    QVERIFY(Text(dlg, u"txtSectionTitle"_s).isEmpty());
    QVERIFY(Text(dlg, u"txtInstructions"_s).isEmpty());
    QVERIFY(Lines(dlg).isEmpty());
    QVERIFY(Items(*Sections(dlg)).isEmpty());
    // The section commands need a section list, and edit and delete need a line. The remaining
    // controls belong to the line editor, which is off until a line is started.
    for (const QString &off : { u"cmdSectionDelete"_s, u"cmdSectionUp"_s, u"cmdSectionDown"_s,
             u"cmdSectionIngredientEdit"_s, u"cmdSectionIngredientDelete"_s, u"txtAmount"_s,
             u"cmbUnit"_s, u"cmdUnitAdd"_s, u"lstIngredient"_s, u"txtFilter"_s,
             u"cmdIngredientAdd"_s, u"cmdIngredientOk"_s, u"cmdIngredientCancel"_s })
        QVERIFY2(!Enabled(dlg, off), qPrintable(off));
    // Every ingredient, by name.
    QCOMPARE(Items(*Find<ListView>(dlg, u"lstIngredient"_s)),
        QStringList({ u"Jajca"_s, u"Mleko"_s, u"Moka"_s, u"Sladkor"_s }));
    // Equal minimum and maximum sizes keep the dialog from being resized.
    QCOMPARE(dlg.size(), dlg.minimumSize());
    QCOMPARE(dlg.size(), dlg.maximumSize());
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(Find<QPushButton>(dlg, u"cmdIngredientOk"_s)->isDefault());
    // With autoDefault a focused button would take Enter away from the default button, which
    // confirms the line being written.
    for (const QPushButton *button : dlg.findChildren<QPushButton *>())
        QVERIFY2(!button->autoDefault(), qPrintable(button->objectName()));
}

void tst_frmNew::controlsCarryTheirCaptions()
{
    frmNew &dlg = open();
    const QList<std::pair<QString, QString>> captions = {
        { u"lblGroup"_s, u"Skupina receptov:"_s },
        { u"lblType"_s, u"Podsk. receptov:"_s },
        { u"lblSource"_s, u"Vir recepta:"_s },
        { u"lblRecipeTitle"_s, u"Naslov recepta:"_s },
        { u"lblSectionTitle"_s, u"Naslov razdelka:"_s },
        { u"lblAmount"_s, u"Količina:"_s },
        { u"lblUnit"_s, u"Merska enota:"_s },
        { u"lblIngredientsFilter"_s, u"Filter:"_s },
        { u"lblInstructions"_s, u"Potek dela:"_s },
        { u"lblSections"_s, u"Razdelki:"_s },
        { u"cmdGroupAdd"_s, u"Dodaj..."_s },
        { u"cmdTypeAdd"_s, u"Dodaj..."_s },
        { u"cmdSourceAdd"_s, u"Dodaj..."_s },
        { u"cmdUnitAdd"_s, u"Dodaj..."_s },
        { u"cmdIngredientAdd"_s, u"Dodaj..."_s },
        { u"cmdSectionIngredientAdd"_s, u"Dodaj"_s },
        { u"cmdSectionIngredientEdit"_s, u"Uredi"_s },
        { u"cmdSectionIngredientDelete"_s, u"Izbriši"_s },
        { u"cmdIngredientOk"_s, u"Potrdi"_s },
        { u"cmdIngredientCancel"_s, u"Prekliči"_s },
        { u"cmdOK"_s, u"Potrdi"_s },
        { u"cmdCancel"_s, u"Prekliči"_s },
        { u"cmdSectionAdd"_s, u"Dodaj"_s },
        { u"cmdSectionSelect"_s, u"Izberi..."_s },
        { u"cmdSectionDelete"_s, u"Izbriši"_s },
        { u"cmdSectionUp"_s, u"Gor"_s },
        { u"cmdSectionDown"_s, u"Dol"_s },
    };
    for (const auto &[name, caption] : captions) {
        QString text;
        // A name may be a label's or a button's. The label is tried without failing, and Find ends
        // the run if the name is neither.
        if (auto *label = dlg.findChild<QLabel *>(name))
            text = label->text();
        else
            text = Find<QPushButton>(dlg, name)->text();
        // The access key marks are removed, so the captions can be compared without them.
        QCOMPARE(text.remove(u'&'), caption);
    }
    QCOMPARE(Find<QGroupBox>(dlg, u"frmSection"_s)->title(), u"Razdelek"_s);
    QCOMPARE(Find<QGroupBox>(dlg, u"frmIngredient"_s)->title(), u"Sestavine"_s);
    // Four characters for the amount let the user type at most 9999.
    for (const auto &[box, length] : { std::pair { u"txtRecipeTitle"_s, 50 },
             { u"txtSectionTitle"_s, 50 }, { u"txtAmount"_s, 4 }, { u"txtFilter"_s, 50 } })
        QCOMPARE(Find<TextBox>(dlg, box)->maxLength(), length);
}

void tst_frmNew::tabOrderFollowsTheForm()
{
    frmNew &dlg = open();
    const QStringList order = { u"cmbGroup"_s, u"cmdGroupAdd"_s, u"cmbType"_s, u"cmdTypeAdd"_s,
        u"cmbSource"_s, u"cmdSourceAdd"_s, u"txtRecipeTitle"_s, u"txtSectionTitle"_s,
        u"lstSectionIngredient"_s, u"cmdSectionIngredientAdd"_s, u"txtAmount"_s, u"cmbUnit"_s,
        u"cmdUnitAdd"_s, u"lstIngredient"_s, u"txtFilter"_s, u"cmdIngredientAdd"_s,
        u"cmdIngredientOk"_s, u"cmdIngredientCancel"_s, u"cmdSectionIngredientEdit"_s,
        u"cmdSectionIngredientDelete"_s, u"txtInstructions"_s, u"cmdOK"_s, u"cmdCancel"_s,
        u"lstSections"_s, u"cmdSectionAdd"_s, u"cmdSectionSelect"_s, u"cmdSectionDelete"_s,
        u"cmdSectionUp"_s, u"cmdSectionDown"_s };
    // Each control is checked against the one before it: the walk starts at the previous control's
    // successor and stops at the next widget that accepts Tab. A control missing from the list
    // would therefore be noticed as well.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget *next = Find<QWidget>(dlg, order.at(i - 1))->nextInFocusChain();
        // Labels and group boxes are skipped by their focus policy. Whether a widget is enabled is
        // not asked, so the line editor's fields count although they are off in a new recipe.
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next->objectName(), order.at(i));
    }
}

void tst_frmNew::accessKeysReachTheirControls_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("control");
    QTest::newRow("Alt+S") << int(Qt::Key_S) << u"cmbGroup"_s;
    QTest::newRow("Alt+V") << int(Qt::Key_V) << u"cmbSource"_s;
    QTest::newRow("Alt+N") << int(Qt::Key_N) << u"txtRecipeTitle"_s;
    QTest::newRow("Alt+Z") << int(Qt::Key_Z) << u"txtSectionTitle"_s;
    QTest::newRow("Alt+T") << int(Qt::Key_T) << u"txtInstructions"_s;
    QTest::newRow("Alt+R") << int(Qt::Key_R) << u"lstSections"_s;
}

void tst_frmNew::accessKeysReachTheirControls()
{
    QFETCH(int, key);
    QFETCH(QString, control);
    frmNew &dlg = open();
    QApplication::setActiveWindow(&dlg);
    // Shortcuts work in the active window, so the key may not be sent before the window has become
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Focus starts on a button that no row names, so the key itself must have moved it.
    Find<QWidget>(dlg, u"cmdOK"_s)->setFocus();
    QTest::keyClick(&dlg, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(dlg.focusWidget()->objectName(), control);
}

void tst_frmNew::loadsOneSectionInSingleMode()
{
    const qint64 recipeID = m_session->db->recipe(
        m_session->db->cookies, m_session->db->book, u"Vaniljevi rogljički"_s);
    // Of the four lines two have a key 9999 that no ingredient or unit has, so two are left. The
    // empty title is stored as NULL.
    m_session->db->storedSection(recipeID, 1, {}, u"  Zgneti testo.  "_s,
        { { 250, m_session->db->gram, m_session->db->flour },
            { 2, m_session->db->piece, m_session->db->eggs },
            // Lines whose ingredient or unit is gone are left out.
            { 3, m_session->db->gram, 9999 }, { 4, 9999, m_session->db->milk } });
    frmNew &dlg = open(recipeID);
    QCOMPARE(Find<ComboBox>(dlg, u"cmbGroup"_s)->currentText(), u"Sladice"_s);
    QCOMPARE(Find<ComboBox>(dlg, u"cmbType"_s)->currentText(), u"Piškoti"_s);
    QCOMPARE(Find<ComboBox>(dlg, u"cmbSource"_s)->currentText(), u"Kuharska knjiga"_s);
    QCOMPARE(Text(dlg, u"txtRecipeTitle"_s), u"Vaniljevi rogljički"_s);
    // A single section is edited directly in the frame and not listed.
    QVERIFY(Items(*Sections(dlg)).isEmpty());
    QVERIFY(Text(dlg, u"txtSectionTitle"_s).isEmpty());
    // The blanks around the stored instructions are removed on loading.
    QCOMPARE(Text(dlg, u"txtInstructions"_s), u"Zgneti testo."_s);
    QCOMPARE(Lines(dlg), QStringList({ u"250 g Moka"_s, u"2 kos Jajca"_s }));
    // The only section cannot be deleted.
    QVERIFY(!Enabled(dlg, u"cmdSectionDelete"_s));
    QVERIFY(Enabled(dlg, u"cmdSectionIngredientEdit"_s));
    // The loaded group has filled the subgroup box, so it is usable at once.
    QVERIFY(Enabled(dlg, u"cmbType"_s));
}

void tst_frmNew::loadsSeveralSectionsAsAList()
{
    const qint64 recipeID
        = m_session->db->recipe(m_session->db->cakes, m_session->db->grandma, u"Sacher torta"_s);
    // Stored out of place order, read in it.
    m_session->db->storedSection(recipeID, 3, u"Glazura"_s, u"Prelij."_s,
        { { 100, m_session->db->gram, m_session->db->sugar } });
    m_session->db->storedSection(recipeID, 1, u"Biskvit"_s, u"Speci."_s,
        { { 4, m_session->db->piece, m_session->db->eggs } });
    m_session->db->storedSection(recipeID, 2, u"Nadev"_s, u"Namaži."_s,
        { { 2, m_session->db->deciliter, m_session->db->milk } });
    frmNew &dlg = open(recipeID);
    // Places 3, 1 and 2 were stored in that order; the list must show 1, 2, 3.
    QCOMPARE(Items(*Sections(dlg)), QStringList({ u"Biskvit"_s, u"Nadev"_s, u"Glazura"_s }));
    // The first section is selected and shown without a click.
    QCOMPARE(Sections(dlg)->selectedItem(), Sections(dlg)->topLevelItem(0));
    QCOMPARE(Text(dlg, u"txtSectionTitle"_s), u"Biskvit"_s);
    QCOMPARE(Lines(dlg), QStringList({ u"4 kos Jajca"_s }));
    for (const QString &on : { u"cmdSectionDelete"_s, u"cmdSectionUp"_s, u"cmdSectionDown"_s })
        QVERIFY(Enabled(dlg, on));
}

void tst_frmNew::recipeWithoutSectionsOpensWithItsHead()
{
    const qint64 recipeID
        = m_session->db->recipe(m_session->db->cakes, m_session->db->grandma, u"Prazna torta"_s);
    // Registered before opening, since the error arises while the form loads.
    m_session->script->expectErrorMessage();
    frmNew &dlg = open(recipeID);
    // The recipe's own fields are there in spite of the error with its sections.
    QCOMPARE(Text(dlg, u"txtRecipeTitle"_s), u"Prazna torta"_s);
    QCOMPARE(Find<ComboBox>(dlg, u"cmbType"_s)->currentText(), u"Torte"_s);
    QVERIFY(Lines(dlg).isEmpty());
    // The log names the chain of calls the error passed through, outermost first.
    QVERIFY(ErrorLog(*m_session->folders).contains(u"frmNew:Form_Load->frmNew:DisplaySection->"_s));
    // The wait pointer must be taken back on the error path too.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_frmNew::groupChangeRefillsSubgroups()
{
    frmNew &dlg = open();
    ComboBox *types = Find<ComboBox>(dlg, u"cmbType"_s);
    Choose(dlg, u"cmbGroup"_s, u"Sladice"_s);
    QVERIFY(types->isEnabled());
    QVERIFY(Enabled(dlg, u"cmdTypeAdd"_s));
    QCOMPARE(types->count(), 2);
    // The new subgroups are listed but none is chosen for the user.
    QCOMPARE(types->currentIndex(), -1);
    Choose(dlg, u"cmbType"_s, u"Torte"_s);
    // Choose announces the entry even though it is the current one. Choosing the same group again
    // must not drop the subgroup.
    Choose(dlg, u"cmbGroup"_s, u"Sladice"_s);
    QCOMPARE(types->currentText(), u"Torte"_s);
    Choose(dlg, u"cmbGroup"_s, u"Juhe"_s);
    // Torte is not in Juhe, so the choice is cleared, and Mesne juhe is the one subgroup left to
    // choose.
    QCOMPARE(types->currentIndex(), -1);
    QCOMPARE(types->itemText(0), u"Mesne juhe"_s);
    QCOMPARE(types->count(), 1);
}

void tst_frmNew::textBoxesSelectAllOnEntering()
{
    frmNew &dlg = open();
    QApplication::setActiveWindow(&dlg);
    for (const QString &name : { u"txtRecipeTitle"_s, u"txtSectionTitle"_s, u"txtFilter"_s }) {
        TextBox *box = Find<TextBox>(dlg, name);
        // The filter is off until a line is started, and a disabled widget cannot take focus.
        box->setEnabled(true);
        box->setText(u"Juha"_s);
        // Focus is moved away first, so that each box is really entered, in the way Tab does it.
        Find<QWidget>(dlg, u"cmdOK"_s)->setFocus(Qt::TabFocusReason);
        box->setFocus(Qt::TabFocusReason);
        // Lets pending events run, so a selection made after the focus event is seen as well.
        QCoreApplication::processEvents();
        QCOMPARE(box->selectedText(), u"Juha"_s);
    }
}

void tst_frmNew::addNeedsATitledSectionWithLines()
{
    frmNew &dlg = open();
    // Both the title and the lines are missing here, and the title is asked for first.
    m_session->script->expectMessage(kNeedTitle);
    Click(dlg, u"cmdSectionAdd"_s);
    // A refused add leaves the form in single mode.
    QVERIFY(Items(*Sections(dlg)).isEmpty());
    SetText(dlg, u"txtSectionTitle"_s, u"Testo"_s);
    m_session->script->expectMessage(kNeedLines);
    Click(dlg, u"cmdSectionAdd"_s);
    QVERIFY(Items(*Sections(dlg)).isEmpty());
    // Still single: an untitled frame is what the save wants.
    SetText(dlg, u"txtSectionTitle"_s, QString());
    AddLine(dlg, u"1"_s, u"kos"_s, u"Jajca"_s);
    ChooseRecipeKind(dlg);
    SetText(dlg, u"txtRecipeTitle"_s, u"Jajce"_s);
    // In single mode the save wants an empty title; had the refused adds switched to the list, the
    // blank title would stop it.
    m_session->script->expectQuestion(kSaveQuestion, true);
    Click(dlg, u"cmdOK"_s);
    QVERIFY(!dlg.isVisible());
}

void tst_frmNew::addTurnsSingleIntoList()
{
    frmNew &dlg = open();
    fillFrame(u"Testo"_s);
    Click(dlg, u"cmdSectionAdd"_s);
    // The frame's section becomes the first entry and an empty new one with a ready title is added
    // and shown.
    QCOMPARE(Items(*Sections(dlg)), QStringList({ u"Testo"_s, u"Novi razdelek"_s }));
    QCOMPARE(Sections(dlg)->selectedItem(), Sections(dlg)->topLevelItem(1));
    QCOMPARE(Text(dlg, u"txtSectionTitle"_s), u"Novi razdelek"_s);
    QVERIFY(Lines(dlg).isEmpty());
    QVERIFY(Enabled(dlg, u"cmdSectionDelete"_s));
    // The first section kept its contents.
    AddLine(dlg, u"3"_s, u"dl"_s, u"Mleko"_s);
    // Leaving is allowed because the new section has just got a line; without one the click would
    // be refused.
    ClickItem(*Sections(dlg), 0);
    QCOMPARE(Text(dlg, u"txtSectionTitle"_s), u"Testo"_s);
    QCOMPARE(Lines(dlg), QStringList({ u"200 g Moka"_s }));
}

void tst_frmNew::addInListModeAppendsAndShowsTheNewOne()
{
    frmNew &dlg = open(m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s }));
    // The middle of the way matters here: the second section is shown and changed, and the add
    // must keep that change before it shows the new one.
    ClickItem(*Sections(dlg), 1);
    SetText(dlg, u"txtInstructions"_s, u"Spremenjeno."_s);
    Click(dlg, u"cmdSectionAdd"_s);
    QCOMPARE(Items(*Sections(dlg)), QStringList({ u"A"_s, u"B"_s, u"Novi razdelek"_s }));
    QCOMPARE(Sections(dlg)->selectedItem(), Sections(dlg)->topLevelItem(2));
    QVERIFY(Text(dlg, u"txtInstructions"_s).isEmpty());
    // The new section has its title but no lines, so the first click on another one is refused.
    m_session->script->expectMessage(kNeedLines);
    ClickItem(*Sections(dlg), 1);
    AddLine(dlg, u"5"_s, u"g"_s, u"Sladkor"_s);
    ClickItem(*Sections(dlg), 1);
    // The text typed before the add has come back with its section.
    QCOMPARE(Text(dlg, u"txtInstructions"_s), u"Spremenjeno."_s);
}

void tst_frmNew::titleLinkFollowsEveryKeystroke()
{
    frmNew &dlg = open(m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s }));
    TextBox *title = Find<TextBox>(dlg, u"txtSectionTitle"_s);
    title->clear();
    // An empty title is accepted while typing; it is refused when the section is left.
    QCOMPARE(Items(*Sections(dlg)).first(), QString());
    // Typed through key events, so the list has to follow one character at a time: "k", then
    // "krema".
    QTest::keyClick(title, Qt::Key_K);
    QCOMPARE(Items(*Sections(dlg)).first(), u"k"_s);
    QTest::keyClicks(title, u"rema"_s);
    QCOMPARE(Items(*Sections(dlg)), QStringList({ u"krema"_s, u"B"_s }));
}

void tst_frmNew::equalTitlesStayApart()
{
    frmNew &dlg = open();
    fillFrame(u"Del"_s);
    Click(dlg, u"cmdSectionAdd"_s);
    SetText(dlg, u"txtSectionTitle"_s, u"Del"_s);
    AddLine(dlg, u"7"_s, u"dl"_s, u"Mleko"_s);
    // Both sections are called "Del", so the title cannot tell which contents to show; only the
    // position in the list can.
    ClickItem(*Sections(dlg), 0);
    QCOMPARE(Lines(dlg), QStringList({ u"200 g Moka"_s }));
    ClickItem(*Sections(dlg), 1);
    QCOMPARE(Lines(dlg), QStringList({ u"7 dl Mleko"_s }));
    // A second round shows that the first exchange did not write one section's lines over the
    // other's.
    ClickItem(*Sections(dlg), 0);
    QCOMPARE(Lines(dlg), QStringList({ u"200 g Moka"_s }));
}

void tst_frmNew::leavingAnUnfinishedSectionIsRefused()
{
    frmNew &dlg = open(m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s, u"C"_s }));
    // A title of blanks alone counts as missing, though the list shows it as typed.
    SetText(dlg, u"txtSectionTitle"_s, u"  "_s);
    m_session->script->expectMessage(kNeedTitle);
    ClickItem(*Sections(dlg), 2);
    // The click had already moved the selection, so the form must put it back on the section that
    // stays shown.
    QCOMPARE(Sections(dlg)->selectedItem(), Sections(dlg)->topLevelItem(0));
    m_session->script->expectMessage(kNeedTitle);
    Click(dlg, u"cmdSectionDown"_s);
    // Moving a section is refused for the same reason as leaving it, and the order has not
    // changed.
    QCOMPARE(Items(*Sections(dlg)), QStringList({ u"  "_s, u"B"_s, u"C"_s }));
    SetText(dlg, u"txtSectionTitle"_s, u"A"_s);
    // After each delete another line is selected, so the button can be clicked until none is left.
    while (!Lines(dlg).isEmpty())
        Click(dlg, u"cmdSectionIngredientDelete"_s);
    m_session->script->expectMessage(kNeedLines);
    ClickItem(*Sections(dlg), 1);
    // The title is in order again, but with no lines the section still cannot be left.
    QCOMPARE(Text(dlg, u"txtSectionTitle"_s), u"A"_s);
}

void tst_frmNew::deleteFromTwoReturnsToSingle_data()
{
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QStringList>("remaining");
    // Lines tell the sections apart: deleting A at index 0 leaves B, stored at place 2 with 200 g
    // and 2 kos, and the other way round.
    QTest::newRow("the first") << 0 << QStringList { u"200 g Moka"_s, u"2 kos Jajca"_s };
    QTest::newRow("the second") << 1 << QStringList { u"100 g Moka"_s, u"1 kos Jajca"_s };
}

void tst_frmNew::deleteFromTwoReturnsToSingle()
{
    QFETCH(int, deleted);
    QFETCH(QStringList, remaining);
    frmNew &dlg = open(m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s }));
    // The first section is already shown after loading and needs no click.
    if (deleted != 0)
        ClickItem(*Sections(dlg), deleted);
    m_session->script->expectQuestion(kDeleteQuestion, true);
    Click(dlg, u"cmdSectionDelete"_s);
    // With one section left the list is emptied, and the section's title goes with it.
    QVERIFY(Items(*Sections(dlg)).isEmpty());
    QVERIFY(Text(dlg, u"txtSectionTitle"_s).isEmpty());
    QCOMPARE(Lines(dlg), remaining);
    QVERIFY(!Enabled(dlg, u"cmdSectionDelete"_s));
    // Single again: a title is refused.
    ChooseRecipeKind(dlg);
    SetText(dlg, u"txtSectionTitle"_s, u"B"_s);
    // The save asks its question first; after the yes it refuses the title, which belongs to list
    // mode.
    m_session->script->expectQuestion(kSaveQuestion, true).expectMessage(kNoTitle);
    Click(dlg, u"cmdOK"_s);
}

void tst_frmNew::deleteFromFourShowsTheFirst()
{
    frmNew &dlg = open(m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s, u"C"_s, u"D"_s }));
    ClickItem(*Sections(dlg), 1);
    SetText(dlg, u"txtInstructions"_s, u"Novo B."_s);
    // Going to D makes the form keep the text just typed into B, which is looked at again below.
    ClickItem(*Sections(dlg), 3);
    m_session->script->expectQuestion(kDeleteQuestion, true);
    Click(dlg, u"cmdSectionDelete"_s);
    QCOMPARE(Items(*Sections(dlg)), QStringList({ u"A"_s, u"B"_s, u"C"_s }));
    // D was the last entry; the form goes back to the first section, not to the neighbour.
    QCOMPARE(Sections(dlg)->selectedItem(), Sections(dlg)->topLevelItem(0));
    QCOMPARE(Text(dlg, u"txtSectionTitle"_s), u"A"_s);
    // Deleting from the middle moves the later ones up with their contents.
    ClickItem(*Sections(dlg), 0);
    m_session->script->expectQuestion(kDeleteQuestion, true);
    Click(dlg, u"cmdSectionDelete"_s);
    // A was deleted from index 0, so B moves from 1 to 0 and C from 2 to 1.
    QCOMPARE(Items(*Sections(dlg)), QStringList({ u"B"_s, u"C"_s }));
    // B still has the typed text and C its stored "Korak 3.", so contents and titles moved
    // together.
    QCOMPARE(Text(dlg, u"txtInstructions"_s), u"Novo B."_s);
    ClickItem(*Sections(dlg), 1);
    QCOMPARE(Text(dlg, u"txtInstructions"_s), u"Korak 3."_s);
}

void tst_frmNew::declinedDeleteChangesNothing()
{
    frmNew &dlg = open(m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s }));
    // The question is answered no, so both the list and the shown section must stay.
    m_session->script->expectQuestion(kDeleteQuestion, false);
    Click(dlg, u"cmdSectionDelete"_s);
    QCOMPARE(Items(*Sections(dlg)), QStringList({ u"A"_s, u"B"_s }));
    QCOMPARE(Text(dlg, u"txtSectionTitle"_s), u"A"_s);
}

void tst_frmNew::moveAtTheEndsDoesNothing()
{
    frmNew &dlg = open(m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s }));
    // The first section is shown, so there is no place above it; below, the last one is moved down
    // in the same way.
    Click(dlg, u"cmdSectionUp"_s);
    QCOMPARE(Items(*Sections(dlg)), QStringList({ u"A"_s, u"B"_s }));
    ClickItem(*Sections(dlg), 1);
    Click(dlg, u"cmdSectionDown"_s);
    QCOMPARE(Items(*Sections(dlg)), QStringList({ u"A"_s, u"B"_s }));
    QCOMPARE(Sections(dlg)->selectedItem(), Sections(dlg)->topLevelItem(1));
}

void tst_frmNew::movedSectionIsSavedInItsPlace_data()
{
    // The index of the section to show and move, the buttons clicked in turn, and the titles
    // expected in the database by place.
    QTest::addColumn<int>("shown");
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("last up") << 2 << QStringList { u"cmdSectionUp"_s }
                             << QStringList { u"A"_s, u"C"_s, u"B"_s };
    QTest::newRow("first down") << 0 << QStringList { u"cmdSectionDown"_s }
                                << QStringList { u"B"_s, u"A"_s, u"C"_s };
    // A goes from A, B, C to B, A, C and then to B, C, A. The second click works because the moved
    // section stays the selected one.
    QTest::newRow("first down twice")
        << 0 << QStringList { u"cmdSectionDown"_s, u"cmdSectionDown"_s }
        << QStringList { u"B"_s, u"C"_s, u"A"_s };
    QTest::newRow("last up, down") << 2 << QStringList { u"cmdSectionUp"_s, u"cmdSectionDown"_s }
                                   << QStringList { u"A"_s, u"B"_s, u"C"_s };
}

void tst_frmNew::movedSectionIsSavedInItsPlace()
{
    QFETCH(int, shown);
    QFETCH(QStringList, moves);
    QFETCH(QStringList, stored);
    const qint64 recipeID = m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s, u"C"_s });
    frmNew &dlg = open(recipeID);
    if (shown != 0)
        ClickItem(*Sections(dlg), shown);
    // The title is read before the moves, because the section has another index after them.
    const QString moved = Items(*Sections(dlg)).at(shown);
    // Text and line are changed before the moves and not confirmed in between, so the moves must
    // carry along contents that exist only in the frame.
    SetText(dlg, u"txtInstructions"_s, u"Zadnja sprememba."_s);
    AddLine(dlg, u"9"_s, u"dl"_s, u"Mleko"_s);
    for (const QString &move : moves)
        Click(dlg, move);
    m_session->script->expectQuestion(kSaveQuestion, true);
    Click(dlg, u"cmdOK"_s);
    QCOMPARE(modGeneral::lngReturnID, qint32(recipeID));
    const QStringList sections = StoredSections(recipeID);
    QCOMPARE(sections.size(), 3);
    for (int place = 0; place < 3; ++place) {
        const QString title = stored.at(place);
        // The title gives back the place a section was first stored at: for "C" it is 2 + 1 = 3,
        // so its lines must be "300 g Moka, 3 kos Jajca" wherever it is now.
        const int original = int(title.at(0).unicode() - u'A') + 1;
        const QString lines = u"%1 g Moka, %2 kos Jajca"_s.arg(100 * original).arg(original);
        // The moved section must have the new text and the additional line, the others their
        // stored contents. The QString casts give both branches one type, since % builds a
        // different type for each expression.
        const QString expected = title == moved
            ? QString(title % u"|Zadnja sprememba.|"_s % lines % u", 9 dl Mleko"_s)
            : QString(title % u"|Korak %1.|"_s.arg(original) % lines);
        QCOMPARE(sections.at(place), expected);
    }
}

void tst_frmNew::copyTurnsSingleIntoList()
{
    const qint64 other = m_session->db->storedRecipe(u"Pita"_s, { u"Krema"_s, u"Testo"_s });
    // The picker is driven by section key, so the key of Pita's first section is looked up.
    const qint64 cream = m_session->db->number(
        u"SELECT sectionID FROM [RecipeSection] WHERE recipeID = %1 AND place = 1"_s.arg(other));
    frmNew &dlg = open();
    fillFrame(u"Biskvit"_s);
    SetText(dlg, u"txtInstructions"_s, u"Stepi."_s);
    // The lambda may capture by reference because the picker opens and closes within the Click
    // below.
    m_session->script->expectDialog(
        u"frmSelectSection"_s, [&](QDialog &picker) { return PickSection(picker, cream); });
    Click(dlg, u"cmdSectionSelect"_s);
    // The frame's own section is listed first, and the copy is appended and shown.
    QCOMPARE(Items(*Sections(dlg)), QStringList({ u"Biskvit"_s, u"Krema"_s }));
    QCOMPARE(Sections(dlg)->selectedItem(), Sections(dlg)->topLevelItem(1));
    QCOMPARE(Text(dlg, u"txtInstructions"_s), u"Korak 1."_s);
    QCOMPARE(Lines(dlg), QStringList({ u"100 g Moka"_s, u"1 kos Jajca"_s }));
    ClickItem(*Sections(dlg), 0);
    // The contents typed before the copy stayed with the first section.
    QCOMPARE(Text(dlg, u"txtInstructions"_s), u"Stepi."_s);
    QCOMPARE(Lines(dlg), QStringList({ u"200 g Moka"_s }));
    // A copy in list mode keeps the shown section's edits.
    SetText(dlg, u"txtInstructions"_s, u"Stepi dobro."_s);
    m_session->script->expectDialog(
        u"frmSelectSection"_s, [&](QDialog &picker) { return PickSection(picker, cream); });
    Click(dlg, u"cmdSectionSelect"_s);
    // The same section may be copied twice; the copies are separate entries with equal titles.
    QCOMPARE(Items(*Sections(dlg)), QStringList({ u"Biskvit"_s, u"Krema"_s, u"Krema"_s }));
    ClickItem(*Sections(dlg), 0);
    QCOMPARE(Text(dlg, u"txtInstructions"_s), u"Stepi dobro."_s);
}

void tst_frmNew::copyOfTheEditedRecipeTakesItsStoredContents()
{
    const qint64 recipeID = m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s });
    const qint64 first = m_session->db->number(
        u"SELECT sectionID FROM [RecipeSection] WHERE recipeID = %1 AND place = 1"_s.arg(recipeID));
    frmNew &dlg = open(recipeID);
    // Neither this text nor the line added next has been saved when the section is copied.
    SetText(dlg, u"txtInstructions"_s, u"Urejeno, ne shranjeno."_s);
    AddLine(dlg, u"1"_s, u"dl"_s, u"Mleko"_s);
    m_session->script->expectDialog(
        u"frmSelectSection"_s, [&](QDialog &picker) { return PickSection(picker, first); });
    Click(dlg, u"cmdSectionSelect"_s);
    QCOMPARE(Items(*Sections(dlg)), QStringList({ u"A"_s, u"B"_s, u"A"_s }));
    // The copy is read from the database, so it has the stored text and two lines instead of the
    // three in the frame.
    QCOMPARE(Text(dlg, u"txtInstructions"_s), u"Korak 1."_s);
    QCOMPARE(Lines(dlg), QStringList({ u"100 g Moka"_s, u"1 kos Jajca"_s }));
    m_session->script->expectQuestion(kSaveQuestion, true);
    Click(dlg, u"cmdOK"_s);
    // Saving writes both: A with the edits at place 1 and its copy with the old contents at place
    // 3.
    QCOMPARE(StoredSections(recipeID),
        QStringList({ u"A|Urejeno, ne shranjeno.|100 g Moka, 1 kos Jajca, 1 dl Mleko"_s,
            u"B|Korak 2.|200 g Moka, 2 kos Jajca"_s, u"A|Korak 1.|100 g Moka, 1 kos Jajca"_s }));
}

void tst_frmNew::cancelledPickerChangesNothing()
{
    frmNew &dlg = open();
    fillFrame(u"Biskvit"_s);
    // Escape closes the picker without a section having been picked.
    m_session->script->expectDialog(u"frmSelectSection"_s, [](QDialog &picker) {
        QTest::keyClick(&picker, Qt::Key_Escape);
        return QDialog::Rejected;
    });
    Click(dlg, u"cmdSectionSelect"_s);
    // The frame was ready to become a listed section, but without a pick the form must stay in
    // single mode.
    QVERIFY(Items(*Sections(dlg)).isEmpty());
    QCOMPARE(Text(dlg, u"txtSectionTitle"_s), u"Biskvit"_s);
    QCOMPARE(Lines(dlg), QStringList({ u"200 g Moka"_s }));
    // Back in single mode: the title must go before the save.
    ChooseRecipeKind(dlg);
    SetText(dlg, u"txtRecipeTitle"_s, u"Biskvit"_s);
    m_session->script->expectQuestion(kSaveQuestion, true).expectMessage(kNoTitle);
    Click(dlg, u"cmdOK"_s);
}

void tst_frmNew::titleIsSelectedAfterThePicker_data()
{
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QString>("title");
    QTest::newRow("copied") << true << u"Krema"_s;
    QTest::newRow("cancelled") << false << u"Biskvit"_s;
}

void tst_frmNew::titleIsSelectedAfterThePicker()
{
    QFETCH(bool, picked);
    QFETCH(QString, title);
    const qint64 other = m_session->db->storedRecipe(u"Pita"_s, { u"Krema"_s, u"Testo"_s });
    const qint64 cream = m_session->db->number(
        u"SELECT sectionID FROM [RecipeSection] WHERE recipeID = %1 AND place = 1"_s.arg(other));
    frmNew &dlg = open();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    fillFrame(u"Biskvit"_s);
    QPushButton *select = Find<QPushButton>(dlg, u"cmdSectionSelect"_s);
    select->setFocus();
    m_session->script->expectDialog(u"frmSelectSection"_s, [&](QDialog &picker) {
        QApplication::setActiveWindow(&picker);
        if (picked)
            PickSection(picker, cream);
        else
            QTest::keyClick(&picker, Qt::Key_Escape);
        // The window system gives the editor its activation back only after the picker is gone.
        QApplication::setActiveWindow(nullptr);
        return int(QDialog::Rejected);
    });
    QTest::keyClick(select, Qt::Key_Space);
    QApplication::setActiveWindow(&dlg);
    TextBox *box = Find<TextBox>(dlg, u"txtSectionTitle"_s);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTRY_COMPARE(box->selectedText(), title);
}

void tst_frmNew::newLineStartsEmpty()
{
    frmNew &dlg = open();
    // Leaves an amount, a unit and an ingredient behind, which the next line must not start with.
    AddLine(dlg, u"12"_s, u"g"_s, u"Sladkor"_s);
    // Nothing matches this filter, so the four ingredients below prove that the list was filled
    // again.
    SetText(dlg, u"txtFilter"_s, u"zzz"_s);
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    QVERIFY(Text(dlg, u"txtAmount"_s).isEmpty());
    QVERIFY(Text(dlg, u"txtFilter"_s).isEmpty());
    QCOMPARE(Find<ComboBox>(dlg, u"cmbUnit"_s)->currentIndex(), -1);
    ListView *ingredients = Find<ListView>(dlg, u"lstIngredient"_s);
    QCOMPARE(ingredients->topLevelItemCount(), 4);
    // The first ingredient is chosen at once, so a line can be confirmed without touching the
    // list.
    QCOMPARE(ingredients->selectedItem(), ingredients->topLevelItem(0));
    QVERIFY(Enabled(dlg, u"txtAmount"_s));
    QCOMPARE(dlg.focusWidget(), Find<QWidget>(dlg, u"txtAmount"_s));
}

void tst_frmNew::amountRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // empty when refused
    QTest::newRow("zero") << u"0"_s << u"0"_s;
    // The line keeps the amount as typed, leading zero included; only the blanks around it are
    // removed.
    QTest::newRow("leading zero") << u"0250"_s << u"0250"_s;
    QTest::newRow("blanks around") << u" 7 "_s << u"7"_s;
    QTest::newRow("four digits") << u"9999"_s << u"9999"_s;
    QTest::newRow("decimal comma") << u"1,5"_s << QString();
    QTest::newRow("sign") << u"-2"_s << QString();
    QTest::newRow("blank inside") << u"2 5"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blanks only") << u"   "_s << QString();
    // Too long by one digit: four digits are the limit of the rule as well as of the box.
    QTest::newRow("five digits") << u"12345"_s << QString();
}

void tst_frmNew::amountRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    frmNew &dlg = open();
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    TextBox *amount = Find<TextBox>(dlg, u"txtAmount"_s);
    // The box stops typing at four characters; the check must hold for longer text too.
    amount->setMaxLength(32767);
    amount->setText(typed);
    Choose(dlg, u"cmbUnit"_s, u"g"_s);
    // A message is registered for refused amounts alone, so an accepted one must bring up no box.
    if (shown.isEmpty())
        m_session->script->expectMessage(kBadAmount);
    Click(dlg, u"cmdIngredientOk"_s);
    // No ingredient was chosen by hand; Jajca is the preselected first one, so "0250" gives "0250
    // g Jajca".
    QCOMPARE(Lines(dlg), shown.isEmpty() ? QStringList() : QStringList { shown % u" g Jajca"_s });
    // After a refusal the line editor stays open for another try, and after success it is off
    // again.
    QCOMPARE(Enabled(dlg, u"txtAmount"_s), shown.isEmpty());
}

void tst_frmNew::storedAmountIsNeverCut()
{
    Kitchen &db = *m_session->db;
    const qint64 recipeID = db.recipe(db.cakes, db.grandma, u"Velika torta"_s);
    db.storedSection(recipeID, 1, {}, u"Speči."_s, { { 12000, db.gram, db.flour } });
    frmNew &dlg = open(recipeID);
    Click(dlg, u"cmdSectionIngredientEdit"_s);
    QCOMPARE(Text(dlg, u"txtAmount"_s), u"12000"_s);
    Choose(dlg, u"cmbUnit"_s, u"dl"_s);
    Click(dlg, u"cmdIngredientOk"_s);
    QCOMPARE(Lines(dlg), QStringList({ u"12000 dl Moka"_s }));
    // Typing still stops at four digits.
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    TypeText(Find<TextBox>(dlg, u"txtAmount"_s), u"54321"_s);
    QCOMPARE(Text(dlg, u"txtAmount"_s), u"5432"_s);
    Click(dlg, u"cmdIngredientCancel"_s);
    m_session->script->expectQuestion(kSaveQuestion, true);
    Click(dlg, u"cmdOK"_s);
    QCOMPARE(StoredSections(recipeID), QStringList({ u"∅|Speči.|12000 dl Moka"_s }));
}

void tst_frmNew::lineNeedsUnitAndIngredient()
{
    frmNew &dlg = open();
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    SetText(dlg, u"txtAmount"_s, u"5"_s);
    // The amount is in order, so the unit is the next thing asked for.
    m_session->script->expectMessage(u"Izberite enoto!"_s);
    Click(dlg, u"cmdIngredientOk"_s);
    Choose(dlg, u"cmbUnit"_s, u"dl"_s);
    // An empty list has no selected ingredient, which is the one way to reach the last message.
    SetText(dlg, u"txtFilter"_s, u"nič takega"_s);
    QCOMPARE(Find<ListView>(dlg, u"lstIngredient"_s)->topLevelItemCount(), 0);
    m_session->script->expectMessage(u"Izberite sestavino!"_s);
    Click(dlg, u"cmdIngredientOk"_s);
    QVERIFY(Lines(dlg).isEmpty());
    // Both refusals left the line being written open.
    QVERIFY(Enabled(dlg, u"cmdIngredientOk"_s));
    // Mleko alone matches, whatever the case of its letters, and is selected by the filter itself.
    SetText(dlg, u"txtFilter"_s, u"mle"_s);
    Click(dlg, u"cmdIngredientOk"_s);
    QCOMPARE(Lines(dlg), QStringList({ u"5 dl Mleko"_s }));
    // Focus goes back to the add button, ready for the next line.
    QCOMPARE(dlg.focusWidget(), Find<QWidget>(dlg, u"cmdSectionIngredientAdd"_s));
}

void tst_frmNew::changedLineStaysInPlace()
{
    frmNew &dlg = open();
    AddLine(dlg, u"1"_s, u"g"_s, u"Moka"_s);
    AddLine(dlg, u"2"_s, u"g"_s, u"Sladkor"_s);
    AddLine(dlg, u"3"_s, u"kos"_s, u"Jajca"_s);
    ListView *lines = Find<ListView>(dlg, u"lstSectionIngredient"_s);
    ClickItem(*lines, 1);
    Click(dlg, u"cmdSectionIngredientEdit"_s);
    // The line editor starts with the values of the chosen line, not with empty ones.
    QCOMPARE(Text(dlg, u"txtAmount"_s), u"2"_s);
    QCOMPARE(Find<ComboBox>(dlg, u"cmbUnit"_s)->currentText(), u"g"_s);
    QCOMPARE(Find<ListView>(dlg, u"lstIngredient"_s)->selectedItem()->text(0), u"Sladkor"_s);
    SetText(dlg, u"txtAmount"_s, u"20"_s);
    Choose(dlg, u"cmbUnit"_s, u"dl"_s);
    // The ingredients are in order of name, Jajca, Mleko, Moka, Sladkor, so index 1 is Mleko.
    ClickItem(*Find<ListView>(dlg, u"lstIngredient"_s), 1);
    Click(dlg, u"cmdIngredientOk"_s);
    // The confirmed line replaces the second one and is not appended.
    QCOMPARE(Lines(dlg), QStringList({ u"1 g Moka"_s, u"20 dl Mleko"_s, u"3 kos Jajca"_s }));
    // The keys in the further columns must change along with the names.
    QCOMPARE(lines->topLevelItem(1)->text(3), QString::number(m_session->db->deciliter));
    QCOMPARE(lines->topLevelItem(1)->text(4), QString::number(m_session->db->milk));
}

void tst_frmNew::lineBeingChangedClosesWithItsSection_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("shown");
    const QStringList second { u"200 g Moka"_s, u"2 kos Jajca"_s };
    QTest::newRow("another section clicked") << u"click"_s << second;
    QTest::newRow("section added") << u"add"_s << QStringList();
    QTest::newRow("section deleted") << u"delete"_s << second;
    QTest::newRow("section copied")
        << u"copy"_s << QStringList({ u"300 g Moka"_s, u"3 kos Jajca"_s });
}

void tst_frmNew::lineBeingChangedClosesWithItsSection()
{
    QFETCH(QString, how);
    QFETCH(QStringList, shown);
    const qint64 recipeID = m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s, u"C"_s });
    const qint64 third = m_session->db->number(
        u"SELECT sectionID FROM [RecipeSection] WHERE recipeID = %1 AND place = 3"_s.arg(recipeID));
    frmNew &dlg = open(recipeID);
    Click(dlg, u"cmdSectionIngredientEdit"_s);
    SetText(dlg, u"txtAmount"_s, u"42"_s);
    if (how == u"click") {
        ClickItem(*Sections(dlg), 1);
    } else if (how == u"add") {
        Click(dlg, u"cmdSectionAdd"_s);
    } else if (how == u"delete") {
        m_session->script->expectQuestion(kDeleteQuestion, true);
        Click(dlg, u"cmdSectionDelete"_s);
    } else if (how == u"copy") {
        m_session->script->expectDialog(
            u"frmSelectSection"_s, [&](QDialog &picker) { return PickSection(picker, third); });
        Click(dlg, u"cmdSectionSelect"_s);
    } else {
        QFAIL(qPrintable(u"no way "_s + how));
    }
    QVERIFY(!Enabled(dlg, u"cmdIngredientOk"_s));
    QVERIFY(!Enabled(dlg, u"txtAmount"_s));
    QCOMPARE(Lines(dlg), shown);
    if (how == u"click" || how == u"copy") {
        ClickItem(*Sections(dlg), 0);
        QCOMPARE(Lines(dlg), QStringList({ u"100 g Moka"_s, u"1 kos Jajca"_s }));
    }
}

void tst_frmNew::lineBeingAddedGoesToTheShownSection()
{
    frmNew &dlg = open(m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s }));
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    SetText(dlg, u"txtAmount"_s, u"42"_s);
    Choose(dlg, u"cmbUnit"_s, u"g"_s);
    ClickItem(*Sections(dlg), 1);
    Click(dlg, u"cmdIngredientOk"_s);
    QCOMPARE(Lines(dlg), QStringList({ u"200 g Moka"_s, u"2 kos Jajca"_s, u"42 g Jajca"_s }));
    ClickItem(*Sections(dlg), 0);
    QCOMPARE(Lines(dlg), QStringList({ u"100 g Moka"_s, u"1 kos Jajca"_s }));
    // A line being changed that is deleted comes back as a new one.
    Click(dlg, u"cmdSectionIngredientEdit"_s);
    Click(dlg, u"cmdSectionIngredientDelete"_s);
    Click(dlg, u"cmdIngredientOk"_s);
    QCOMPARE(Lines(dlg), QStringList({ u"1 kos Jajca"_s, u"100 g Moka"_s }));
}

void tst_frmNew::deleteLineAsksNothing()
{
    frmNew &dlg = open();
    AddLine(dlg, u"1"_s, u"g"_s, u"Moka"_s);
    AddLine(dlg, u"2"_s, u"g"_s, u"Sladkor"_s);
    ClickItem(*Find<ListView>(dlg, u"lstSectionIngredient"_s), 1);
    // No answer is registered with the script, so the delete must not bring up a question.
    Click(dlg, u"cmdSectionIngredientDelete"_s);
    QCOMPARE(Lines(dlg), QStringList({ u"1 g Moka"_s }));
    // Works without a click on the list, because the remaining line has been selected.
    Click(dlg, u"cmdSectionIngredientDelete"_s);
    QVERIFY(Lines(dlg).isEmpty());
    // With no lines left there is nothing to change or delete.
    QVERIFY(!Enabled(dlg, u"cmdSectionIngredientDelete"_s));
    QVERIFY(!Enabled(dlg, u"cmdSectionIngredientEdit"_s));
}

void tst_frmNew::filterDropsApostrophesAndKeepsTheChoice()
{
    // Added before the form opens, so that it is in the list when this is filled.
    m_session->db->ingredient(u"Mlečna čokolada"_s);
    frmNew &dlg = open();
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    ListView *ingredients = Find<ListView>(dlg, u"lstIngredient"_s);
    // The order is Jajca, Mlečna čokolada, Mleko, so index 2 is Mleko, which is not the first
    // match of the filters below.
    ClickItem(*ingredients, 2);
    QCOMPARE(ingredients->selectedItem()->text(0), u"Mleko"_s);
    TextBox *filter = Find<TextBox>(dlg, u"txtFilter"_s);
    // The two apostrophes are dropped while typing and "m" stays; Mleko still matches and keeps
    // the selection.
    QTest::keyClicks(filter, u"'m'"_s);
    QCOMPARE(filter->text(), u"m"_s);
    QCOMPARE(ingredients->selectedItem()->text(0), u"Mleko"_s);
    QTest::keyClicks(filter, u"le"_s);
    QCOMPARE(Items(*ingredients), QStringList({ u"Mlečna čokolada"_s, u"Mleko"_s }));
    // The choice is kept although the refilled list has Mlečna čokolada before it.
    QCOMPARE(ingredients->selectedItem()->text(0), u"Mleko"_s);
    // An apostrophe set in code goes too, and a quote cannot break the statement.
    filter->setText(u"x' OR '1'='1"_s);
    QCOMPARE(filter->text(), u"x OR 1=1"_s);
    // The text is searched for as it stands, and no ingredient contains it.
    QCOMPARE(ingredients->topLevelItemCount(), 0);
    // No longer matching: the refilled list selects its own first item.
    filter->setText(u"a"_s);
    // Mleko has no "a", so the choice cannot be kept, and Jajca is the first name that has one.
    QCOMPARE(ingredients->selectedItem()->text(0), u"Jajca"_s);
}

void tst_frmNew::filterKeepsTheCaretWhenItDropsAnApostrophe()
{
    frmNew &dlg = open();
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    TextBox *filter = Find<TextBox>(dlg, u"txtFilter"_s);
    filter->setFocus();
    TypeText(filter, u"mko"_s);
    filter->setCursorPosition(1);
    TypeText(filter, u"'l'e"_s);
    QCOMPARE(filter->text(), u"mleko"_s);
    QCOMPARE(filter->cursorPosition(), 3);
    QCOMPARE(Items(*Find<ListView>(dlg, u"lstIngredient"_s)), QStringList({ u"Mleko"_s }));
}

void tst_frmNew::enterTakesTheIngredientNamedInTheFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken");
    QTest::newRow("whole name") << u"moka"_s << u"Moka"_s;
    QTest::newRow("other letter case") << u"MOKA"_s << u"Moka"_s;
    QTest::newRow("name ending another") << u"olje"_s << u"Olje"_s;
    QTest::newRow("Slovenian capital") << u"čokolada"_s << u"Čokolada"_s;
    QTest::newRow("part of names: the first") << u"mok"_s << u"Ajdova moka"_s;
}

void tst_frmNew::enterTakesTheIngredientNamedInTheFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    for (const QString &name :
        { u"Ajdova moka"_s, u"Oljčno olje"_s, u"Olje"_s, u"Bela čokolada"_s, u"Čokolada"_s })
        m_session->db->ingredient(name);
    frmNew &dlg = open();
    QApplication::setActiveWindow(&dlg);
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    SetText(dlg, u"txtAmount"_s, u"2"_s);
    Choose(dlg, u"cmbUnit"_s, u"g"_s);
    TextBox *filter = Find<TextBox>(dlg, u"txtFilter"_s);
    filter->setFocus();
    TypeText(filter, typed);
    QTest::keyClick(filter, Qt::Key_Return);
    QCOMPARE(Lines(dlg), QStringList({ u"2 g "_s + taken }));
}

void tst_frmNew::escDropsTheLineFirst()
{
    frmNew &dlg = open();
    QApplication::setActiveWindow(&dlg);
    AddLine(dlg, u"1"_s, u"g"_s, u"Moka"_s);
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    SetText(dlg, u"txtAmount"_s, u"8"_s);
    // Esc goes to the amount box while a line is being written. It must end the line and not reach
    // the dialog, whose cancel would ask a question.
    QTest::keyClick(Find<QWidget>(dlg, u"txtAmount"_s), Qt::Key_Escape);
    QVERIFY(dlg.isVisible());
    QVERIFY(!Enabled(dlg, u"txtAmount"_s));
    QCOMPARE(Lines(dlg), QStringList({ u"1 g Moka"_s }));
    // Enter takes the line over while it is being written.
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    SetText(dlg, u"txtAmount"_s, u"8"_s);
    Choose(dlg, u"cmbUnit"_s, u"kos"_s);
    // Enter confirms the line through the default button, with the preselected Jajca as its
    // ingredient.
    QTest::keyClick(Find<QWidget>(dlg, u"txtAmount"_s), Qt::Key_Return);
    QCOMPARE(Lines(dlg), QStringList({ u"1 g Moka"_s, u"8 kos Jajca"_s }));
    // With no line being written, Esc is the dialog's cancel.
    m_session->script->expectQuestion(kCancelQuestion, false);
    // The question is answered no, so the dialog stays open.
    QTest::keyClick(Find<QWidget>(dlg, u"cmdSectionIngredientAdd"_s), Qt::Key_Escape);
    QVERIFY(dlg.isVisible());
}

void tst_frmNew::listKeysRunTheirCommands()
{
    frmNew &dlg = open(m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s }));
    QApplication::setActiveWindow(&dlg);
    ListView *lines = Find<ListView>(dlg, u"lstSectionIngredient"_s);
    lines->setFocus();
    ClickItem(*lines, 1);
    // Enter in the line list stands for the edit button, so the selected line "1 kos Jajca" is
    // loaded for changing.
    QTest::keyClick(lines, Qt::Key_Return);
    QVERIFY(Enabled(dlg, u"txtAmount"_s));
    QCOMPARE(Text(dlg, u"txtAmount"_s), u"1"_s);
    // While a line is being written, Enter in the line list takes it over.
    SetText(dlg, u"txtAmount"_s, u"3"_s);
    // The same key in the same list now confirms, because a line is open; it does not start the
    // change again.
    QTest::keyClick(lines, Qt::Key_Return);
    QVERIFY(!Enabled(dlg, u"txtAmount"_s));
    QCOMPARE(Lines(dlg), QStringList({ u"100 g Moka"_s, u"3 kos Jajca"_s }));
    ClickItem(*lines, 0);
    // Delete in the line list asks nothing, unlike Delete in the section list below.
    QTest::keyClick(lines, Qt::Key_Delete);
    QCOMPARE(Lines(dlg), QStringList({ u"3 kos Jajca"_s }));
    ListView *sections = Sections(dlg);
    sections->setFocus();
    m_session->script->expectQuestion(kDeleteQuestion, true);
    QTest::keyClick(sections, Qt::Key_Delete);
    // A was shown and is deleted; one section is left, so the list is empty and the frame shows
    // B's lines.
    QCOMPARE(sections->topLevelItemCount(), 0);
    QCOMPARE(Lines(dlg), QStringList({ u"200 g Moka"_s, u"2 kos Jajca"_s }));
}

void tst_frmNew::enterOnAddStartsTheNextLine()
{
    frmNew &dlg = open();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    AddLine(dlg, u"1"_s, u"g"_s, u"Moka"_s);
    // Confirming a line leaves focus on the add button, so Enter there starts another line and
    // moves on to the amount. Lines can thus be entered one after another by keyboard.
    QCOMPARE(dlg.focusWidget()->objectName(), u"cmdSectionIngredientAdd"_s);
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
    QVERIFY(Enabled(dlg, u"txtAmount"_s));
    QCOMPARE(dlg.focusWidget()->objectName(), u"txtAmount"_s);
}

void tst_frmNew::longNamesAreNotCutOff_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("typed"); // the line written in the editor rather than loaded
    // Loaded and typed lines are checked separately, since the columns must fit the text in both
    // cases.
    QTest::newRow("loaded unit") << u"lstSectionIngredient"_s << 1 << false;
    QTest::newRow("loaded ingredient") << u"lstSectionIngredient"_s << 2 << false;
    QTest::newRow("typed unit") << u"lstSectionIngredient"_s << 1 << true;
    QTest::newRow("typed ingredient") << u"lstSectionIngredient"_s << 2 << true;
    QTest::newRow("ingredient to choose") << u"lstIngredient"_s << 0 << false;
    QTest::newRow("section title") << u"lstSections"_s << 0 << false;
}

void tst_frmNew::longNamesAreNotCutOff()
{
    QFETCH(QString, list);
    QFETCH(int, column);
    QFETCH(bool, typed);
    Kitchen &db = *m_session->db;
    const QString unit = u"zvrhana jedilna žlica"_s;
    const QString ingredient = u"sveže nastrgana muškatna orehova kaša iz Prekmurja"_s;
    const QString title = u"Ocvirki in popražena bučna semena za posip po juhi"_s;
    const qint64 unitID = db.unit(unit);
    const qint64 ingredientID = db.ingredient(ingredient);
    const qint64 recipeID = db.recipe(db.cakes, db.grandma, u"Bučna juha"_s);
    // Two sections are stored, because a single one would leave the section list empty and its
    // title unseen.
    db.storedSection(recipeID, 1, title, u"x"_s, { { 1, unitID, ingredientID } });
    db.storedSection(recipeID, 2, u"Juha"_s, u"x"_s, { { 1, db.gram, db.flour } });
    // For the typed rows a new recipe is opened and the long names come in through the line
    // editor; the stored recipe is then not shown.
    frmNew &dlg = open(typed ? -1 : recipeID);
    if (typed)
        AddLine(dlg, u"2"_s, unit, ingredient);
    ListView *view = Find<ListView>(dlg, list);
    // Columns 1 and 2 exist in the line list, as unit and ingredient. Column 0 is the title in the
    // section list and the name in the ingredient list.
    const QString text = column == 1 ? unit
        : column == 2                ? ingredient
        : list == u"lstSections"_s   ? title
                                     : ingredient;
    const QList<QTreeWidgetItem *> found = view->findItems(text, Qt::MatchExactly, column);
    QVERIFY(!found.isEmpty());
    // The column must be wider than the text drawn in the view's own font, not just equal to it.
    QVERIFY2(view->columnWidth(column) > view->fontMetrics().horizontalAdvance(text),
        qPrintable(QString::number(view->columnWidth(column))));
}

void tst_frmNew::saveAsksFirstThenChecks_data()
{
    QTest::addColumn<int>("filled"); // how many of the recipe's entries are given
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << 0 << u"Izberite skupino recepta!"_s;
    QTest::newRow("group") << 1 << u"Izberite podskupino recepta!"_s;
    QTest::newRow("subgroup") << 2 << u"Izberite vir recepta!"_s;
    QTest::newRow("source") << 3 << u"Vpišite naslov recepta!"_s;
    // A title of blanks gets the same message as none.
    QTest::newRow("blank title") << 4 << u"Vpišite naslov recepta!"_s;
    QTest::newRow("title") << 5 << kNeedLines;
}

void tst_frmNew::saveAsksFirstThenChecks()
{
    QFETCH(int, filled);
    QFETCH(QString, message);
    frmNew &dlg = open();
    // In the order in which the save checks them. A row runs the first "filled" steps, so the
    // message must be about the next one: with 2 the group and subgroup are given and the source
    // is asked for.
    const QList<std::function<void()>> steps = {
        [&] { Choose(dlg, u"cmbGroup"_s, u"Sladice"_s); },
        [&] { Choose(dlg, u"cmbType"_s, u"Torte"_s); },
        [&] { Choose(dlg, u"cmbSource"_s, u"Babica"_s); },
        [&] { SetText(dlg, u"txtRecipeTitle"_s, u"   "_s); },
        [&] { SetText(dlg, u"txtRecipeTitle"_s, u"Torta"_s); },
    };
    for (int i = 0; i < filled; ++i)
        steps.at(i)();
    // Answered no, the save ends without a word about the missing entries, so the question comes
    // before the checks.
    m_session->script->expectQuestion(kSaveQuestion, false);
    Click(dlg, u"cmdOK"_s);
    // Answered yes, the checks run and stop at the first missing entry.
    m_session->script->expectQuestion(kSaveQuestion, true).expectMessage(message);
    Click(dlg, u"cmdOK"_s);
    QVERIFY(dlg.isVisible());
    QCOMPARE(m_session->db->number(u"SELECT count(*) FROM [Recipe]"_s), 0);
    // The form has replaced the value set by init with -1, so a caller sees that nothing was
    // saved.
    QCOMPARE(modGeneral::lngReturnID, -1);
}

void tst_frmNew::saveTakesOverTheLineBeingWritten_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("saved");
    QTest::newRow("the only line, new") << false << u"∅| |2 kos Jajca"_s;
    QTest::newRow("a line being changed") << true << u"∅|Korak 1.|100 g Moka, 2 kos Jajca"_s;
}

void tst_frmNew::saveTakesOverTheLineBeingWritten()
{
    QFETCH(bool, stored);
    QFETCH(QString, saved);
    const qint64 recipeID = stored ? m_session->db->storedRecipe(u"Torta"_s, { {} }) : -1;
    frmNew &dlg = open(recipeID);
    if (stored) {
        ClickItem(*Find<ListView>(dlg, u"lstSectionIngredient"_s), 1);
        Click(dlg, u"cmdSectionIngredientEdit"_s);
    } else {
        ChooseRecipeKind(dlg);
        SetText(dlg, u"txtRecipeTitle"_s, u"Torta"_s);
        Click(dlg, u"cmdSectionIngredientAdd"_s);
        Choose(dlg, u"cmbUnit"_s, u"kos"_s);
    }
    SetText(dlg, u"txtAmount"_s, u"2"_s);
    m_session->script->expectQuestion(kSaveQuestion, true);
    Click(dlg, u"cmdOK"_s);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(StoredSections(modGeneral::lngReturnID), QStringList({ saved }));
}

void tst_frmNew::saveStopsAtAnInvalidLineBeingWritten()
{
    frmNew &dlg = open();
    ChooseRecipeKind(dlg);
    SetText(dlg, u"txtRecipeTitle"_s, u"Torta"_s);
    AddLine(dlg, u"1"_s, u"g"_s, u"Moka"_s);
    Click(dlg, u"cmdSectionIngredientAdd"_s);
    SetText(dlg, u"txtAmount"_s, u"2"_s);
    // No unit: the line's own message, and neither the question nor a save.
    m_session->script->expectMessage(u"Izberite enoto!"_s);
    Click(dlg, u"cmdOK"_s);
    QVERIFY(dlg.isVisible());
    QVERIFY(Enabled(dlg, u"cmdIngredientOk"_s));
    QCOMPARE(Lines(dlg), QStringList({ u"1 g Moka"_s }));
    QCOMPARE(m_session->db->number(u"SELECT count(*) FROM [Recipe]"_s), 0);
    // Declining the save keeps the line taken over.
    Choose(dlg, u"cmbUnit"_s, u"kos"_s);
    m_session->script->expectQuestion(kSaveQuestion, false);
    Click(dlg, u"cmdOK"_s);
    QVERIFY(dlg.isVisible());
    QCOMPARE(Lines(dlg), QStringList({ u"1 g Moka"_s, u"2 kos Jajca"_s }));
    QVERIFY(!Enabled(dlg, u"cmdIngredientOk"_s));
}

void tst_frmNew::saveWritesSingleSectionRows()
{
    frmNew &dlg = open();
    ChooseRecipeKind(dlg);
    // The blanks around the title are expected to be gone in the stored row.
    SetText(dlg, u"txtRecipeTitle"_s, u"  Palačinke  "_s);
    // The amount is stored as a number, so "0250" comes back as 250.
    AddLine(dlg, u"0250"_s, u"g"_s, u"Moka"_s);
    AddLine(dlg, u"3"_s, u"dl"_s, u"Mleko"_s);
    SetText(dlg, u"txtInstructions"_s, u"   "_s);
    m_session->script->expectQuestion(kSaveQuestion, true);
    Click(dlg, u"cmdOK"_s);
    QVERIFY(!dlg.isVisible());
    const qint32 recipeID = modGeneral::lngReturnID;
    QCOMPARE(Rows(u"SELECT recipeID, typeID, sourceID, title FROM [Recipe]"_s),
        QStringList({ u"%1|%2|%3|Palačinke"_s.arg(recipeID)
                          .arg(m_session->db->cakes)
                          .arg(m_session->db->grandma) }));
    // The brackets make the blank visible: empty instructions are stored as a single blank and the
    // missing title as NULL.
    QCOMPARE(Rows(u"SELECT s.title, '[' || s.instructions || ']', rs.place FROM [Section] s "
                  u"JOIN [RecipeSection] rs ON rs.sectionID = s.sectionID"_s),
        QStringList({ u"∅|[ ]|1"_s }));
    QCOMPARE(StoredSections(recipeID), QStringList({ u"∅| |250 g Moka, 3 dl Mleko"_s }));
}

void tst_frmNew::saveWritesListRowsWithNewKeys()
{
    const qint64 recipeID = m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s, u"C"_s });
    const QStringList keysBefore = Rows(u"SELECT sectionID FROM [Section]"_s);
    frmNew &dlg = open(recipeID);
    SetText(dlg, u"txtSectionTitle"_s, u"  Prvi  "_s);
    // Line breaks around the instructions are removed on saving as well as blanks.
    SetText(dlg, u"txtInstructions"_s, u"\n  Zmešaj.  \n"_s);
    // Leaving the first section makes the form keep its changes before the third one is deleted.
    ClickItem(*Sections(dlg), 2);
    m_session->script->expectQuestion(kDeleteQuestion, true);
    Click(dlg, u"cmdSectionDelete"_s);
    m_session->script->expectQuestion(kSaveQuestion, true);
    Click(dlg, u"cmdOK"_s);
    QCOMPARE(modGeneral::lngReturnID, qint32(recipeID));
    QCOMPARE(StoredSections(recipeID),
        QStringList({ u"Prvi|Zmešaj.|100 g Moka, 1 kos Jajca"_s,
            u"B|Korak 2.|200 g Moka, 2 kos Jajca"_s }));
    // Places are numbered from 1 without gaps after the delete.
    QCOMPARE(Rows(u"SELECT place FROM [RecipeSection] ORDER BY place"_s),
        QStringList({ u"1"_s, u"2"_s }));
    const QStringList keysAfter = Rows(u"SELECT sectionID FROM [Section]"_s);
    // Saving replaces the sections by new rows, so not one of the old keys may turn up again.
    for (const QString &key : keysAfter)
        QVERIFY2(!keysBefore.contains(key), qPrintable(key));
    // No orphans of the replaced sections.
    QCOMPARE(m_session->db->number(u"SELECT count(*) FROM [SectionIngredient]"_s), 4);
    QCOMPARE(m_session->db->number(u"SELECT count(*) FROM [Recipe]"_s), 1);

    // A second save gives new keys again.
    frmNew &again = open(recipeID);
    m_session->script->expectQuestion(kSaveQuestion, true);
    Click(again, u"cmdOK"_s);
    for (const QString &key : Rows(u"SELECT sectionID FROM [Section]"_s))
        QVERIFY2(!keysAfter.contains(key), qPrintable(key));
    // The second save must replace the two sections, not add two more.
    QCOMPARE(StoredSections(recipeID).size(), 2);
}

void tst_frmNew::savedSingleAfterDeleteHasNoTitle()
{
    const qint64 recipeID = m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s });
    frmNew &dlg = open(recipeID);
    m_session->script->expectQuestion(kDeleteQuestion, true);
    Click(dlg, u"cmdSectionDelete"_s);
    m_session->script->expectQuestion(kSaveQuestion, true);
    Click(dlg, u"cmdOK"_s);
    // B was a titled section; as the only one left it is stored with a NULL title but with its own
    // text and lines.
    QCOMPARE(StoredSections(recipeID), QStringList({ u"∅|Korak 2.|200 g Moka, 2 kos Jajca"_s }));
}

void tst_frmNew::failedSaveLeavesNoTraceAndCanBeRepeated()
{
    const qint64 stored = m_session->db->storedRecipe(u"Stara torta"_s, { u"A"_s, u"B"_s });
    // All four tables a save writes to, each in a fixed order, so that the same contents give
    // equal lists.
    const QStringList before = Rows(u"SELECT * FROM [SectionIngredient] ORDER BY 1"_s)
        + Rows(u"SELECT * FROM [Section] ORDER BY 1"_s)
        + Rows(u"SELECT * FROM [RecipeSection] ORDER BY 1"_s)
        + Rows(u"SELECT * FROM [Recipe] ORDER BY 1"_s);
    // Fails on the third ingredient line, after the recipe and two sections were written.
    m_session->db->exec(u"CREATE TRIGGER fail_late BEFORE INSERT ON [SectionIngredient] "
                        u"WHEN (SELECT count(*) FROM [SectionIngredient]) >= 6 "
                        u"BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    frmNew &dlg = open();
    ChooseRecipeKind(dlg);
    SetText(dlg, u"txtRecipeTitle"_s, u"Nova torta"_s);
    fillFrame(u"Testo"_s);
    AddLine(dlg, u"1"_s, u"kos"_s, u"Jajca"_s);
    Click(dlg, u"cmdSectionAdd"_s);
    AddLine(dlg, u"2"_s, u"dl"_s, u"Mleko"_s);
    AddLine(dlg, u"3"_s, u"g"_s, u"Sladkor"_s);
    // The yes is followed by the error box, both within the one click.
    m_session->script->expectQuestion(kSaveQuestion, true).expectErrorMessage();
    Click(dlg, u"cmdOK"_s);
    QVERIFY(dlg.isVisible());
    // The form must still take the recipe for a new one, or the repeated save would try to rewrite
    // a recipe that does not exist.
    QCOMPARE(dlg.lngRecipeID, -1);
    // The rows written before the failure must be gone too, so the whole save has to be undone as
    // one.
    QCOMPARE(Rows(u"SELECT * FROM [SectionIngredient] ORDER BY 1"_s)
            + Rows(u"SELECT * FROM [Section] ORDER BY 1"_s)
            + Rows(u"SELECT * FROM [RecipeSection] ORDER BY 1"_s)
            + Rows(u"SELECT * FROM [Recipe] ORDER BY 1"_s),
        before);
    // The user's entries stay in the form, including the section that was shown.
    QCOMPARE(Items(*Sections(dlg)), QStringList({ u"Testo"_s, u"Novi razdelek"_s }));
    QCOMPARE(Lines(dlg), QStringList({ u"2 dl Mleko"_s, u"3 g Sladkor"_s }));
    QVERIFY(
        ErrorLog(*m_session->folders).contains(u"frmNew:cmdOK_Click->RecipeStore:SaveRecipe"_s));

    m_session->db->exec(u"DROP TRIGGER fail_late"_s);
    // The same dialog saves again, with nothing entered anew.
    m_session->script->expectQuestion(kSaveQuestion, true);
    Click(dlg, u"cmdOK"_s);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(m_session->db->number(u"SELECT count(*) FROM [Recipe]"_s), 2);
    // The instructions were left empty in both sections, hence the single blank between the bars.
    QCOMPARE(StoredSections(modGeneral::lngReturnID),
        QStringList({ u"Testo| |200 g Moka, 1 kos Jajca"_s,
            u"Novi razdelek| |2 dl Mleko, 3 g Sladkor"_s }));
    // The recipe stored before the test has kept its two sections through both saves.
    QCOMPARE(StoredSections(stored).size(), 2);
}

void tst_frmNew::typedLinesAreStoredWithCrLf()
{
    frmNew &dlg = open();
    ChooseRecipeKind(dlg);
    SetText(dlg, u"txtRecipeTitle"_s, u"Palačinke"_s);
    AddLine(dlg, u"2"_s, u"kos"_s, u"Jajca"_s);
    auto *box = Find<MultiLineTextBox>(dlg, u"txtInstructions"_s);
    box->setFocus();
    TypeText(box, u"Zmešaj."_s);
    QTest::keyClick(box, Qt::Key_Return);
    TypeText(box, u"Speči."_s);
    QTest::keyClick(box, Qt::Key_Return);
    TypeText(box, u"Postrezi."_s);
    m_session->script->expectQuestion(kSaveQuestion, true);
    Click(dlg, u"cmdOK"_s);
    QVERIFY(!dlg.isVisible());
    const qint32 recipeID = modGeneral::lngReturnID;
    QCOMPARE(Rows(u"SELECT instructions FROM [Section]"_s),
        QStringList({ u"Zmešaj.\r\nSpeči.\r\nPostrezi."_s }));
    QVERIFY(modDisplay::RecipePage(recipeID).endsWith(
        u"<h3>Potek dela:</h3>Zmešaj.<br>Speči.<br>Postrezi.</body></html>"_s));
}

void tst_frmNew::unchangedSaveKeepsTheInstructions_data()
{
    QTest::addColumn<QString>("instructions");
    QTest::addColumn<int>("sections");
    for (const int sections : { 1, 2 }) {
        const char *mode = sections == 1 ? "single" : "list";
        QTest::addRow("CR LF, %s", mode) << u"Olupi.\r\nNareži.\r\nSpeči."_s << sections;
        QTest::addRow("LF only, %s", mode) << u"Olupi.\nNareži.\nSpeči."_s << sections;
        QTest::addRow("CR only, %s", mode) << u"Olupi.\rNareži.\rSpeči."_s << sections;
        QTest::addRow("mixed and empty lines, %s", mode)
            << u"Olupi.\r\n\r\nNareži.\nSpeči.\rPostrezi."_s << sections;
    }
}

void tst_frmNew::unchangedSaveKeepsTheInstructions()
{
    QFETCH(QString, instructions);
    QFETCH(int, sections);
    Kitchen &db = *m_session->db;
    const qint64 recipeID = db.recipe(db.cakes, db.grandma, u"Matevž"_s);
    for (int place = 1; place <= sections; ++place)
        db.storedSection(recipeID, place,
            sections == 1 ? QVariant() : QVariant(u"R%1"_s.arg(place)), instructions,
            { { place, db.piece, db.eggs } });
    frmNew &dlg = open(recipeID);
    m_session->script->expectQuestion(kSaveQuestion, true);
    Click(dlg, u"cmdOK"_s);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(Rows(u"SELECT instructions FROM [Section]"_s),
        QStringList(qsizetype(sections), instructions));
}

void tst_frmNew::copiedSectionKeepsItsLineBreaks()
{
    Kitchen &db = *m_session->db;
    const QString steps = u"Olupi.\r\nNareži.\r\nSpeči."_s;
    const qint64 other = db.recipe(db.cakes, db.grandma, u"Matevž"_s);
    const qint64 mashed
        = db.storedSection(other, 1, u"Pire"_s, steps, { { 1, db.piece, db.eggs } });
    frmNew &dlg = open();
    ChooseRecipeKind(dlg);
    SetText(dlg, u"txtRecipeTitle"_s, u"Kosilo"_s);
    fillFrame(u"Meso"_s);
    m_session->script->expectDialog(
        u"frmSelectSection"_s, [&](QDialog &picker) { return PickSection(picker, mashed); });
    Click(dlg, u"cmdSectionSelect"_s);
    m_session->script->expectQuestion(kSaveQuestion, true);
    Click(dlg, u"cmdOK"_s);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(Rows(u"SELECT s.instructions FROM [Section] s JOIN [RecipeSection] rs ON "
                  u"rs.sectionID = s.sectionID WHERE rs.recipeID = %1 AND rs.place = 2"_s.arg(
                      modGeneral::lngReturnID)),
        QStringList({ steps }));
}

void tst_frmNew::cancelAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no keeps everything") << false;
    QTest::newRow("yes closes") << true;
}

void tst_frmNew::cancelAsks()
{
    QFETCH(bool, yes);
    frmNew &dlg = open();
    ChooseRecipeKind(dlg);
    SetText(dlg, u"txtRecipeTitle"_s, u"Torta"_s);
    AddLine(dlg, u"1"_s, u"g"_s, u"Moka"_s);
    m_session->script->expectQuestion(kCancelQuestion, yes);
    Click(dlg, u"cmdCancel"_s);
    // A yes closes the form and a no keeps it open.
    QCOMPARE(dlg.isVisible(), !yes);
    // In both cases no recipe has been saved, so the key is -1.
    QCOMPARE(modGeneral::lngReturnID, -1);
    if (!yes) {
        QCOMPARE(Text(dlg, u"txtRecipeTitle"_s), u"Torta"_s);
        QCOMPARE(Lines(dlg), QStringList({ u"1 g Moka"_s }));
    }
    QCOMPARE(m_session->db->number(u"SELECT count(*) FROM [Recipe]"_s), 0);
}

void tst_frmNew::closeBoxAsks_data()
{
    // The close box must behave as the cancel button does, so it takes the same two rows.
    cancelAsks_data();
}

void tst_frmNew::closeBoxAsks()
{
    QFETCH(bool, yes);
    frmNew &dlg = open();
    SetText(dlg, u"txtRecipeTitle"_s, u"Torta"_s);
    m_session->script->expectQuestion(kCancelQuestion, yes);
    // close() takes the way of the window's close box, so the question must come from there and
    // not just from the cancel button.
    dlg.close();
    QCOMPARE(dlg.isVisible(), !yes);
    // Rejected holds for both answers: it is also the result of a dialog that has not been
    // finished yet.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // The form is only hidden after a yes, since m_dlg still owns it, so its text can be read in
    // both cases.
    QCOMPARE(Text(dlg, u"txtRecipeTitle"_s), u"Torta"_s);
}

QTEST_MAIN(tst_frmNew)
#include "tst_frmNew.moc"
