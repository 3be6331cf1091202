// The search window on its own: the criteria, the values to pick from, the search and its order.

#include "SearchCookbook.h"
#include "SearchWindow.h"
#include "app/controls/ComboBox.h"
#include "app/controls/TextBox.h"
#include "data/modDatabase.h"
#include "search/frmFind.h"
#include "support/Cookbook.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QAbstractItemDelegate>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolTip>
#include <memory>

using namespace Qt::StringLiterals;
using namespace searchWindow;

namespace {

// In the order of the rows in lstCriteria; Row below numbers the same order from 0, so
// rowIngredient is 4 and stands for "Sestavine". A field that moves in the window has to move in
// both.
const QStringList kFieldNames = { u"Skupina"_s, u"Podskupina"_s, u"Naslov recepta"_s,
    u"Naslov razdelka"_s, u"Sestavine"_s, u"Potek dela"_s };
enum Row { rowGroup, rowType, rowRecipeTitle, rowSectionTitle, rowIngredient, rowInstructions };

// The width the list's own delegate asks for to draw the item's text whole.
int NeededWidth(const ListView &list, QTreeWidgetItem *item)
{
    QStyleOptionViewItem option;
    option.initFrom(&list);
    // initFrom fills in the font metrics but not the item's font, which the delegate measures the
    // text with, so it is set by hand.
    option.font = list.font();
    option.widget = &list;
    // Top-level items have no parent index, so the row number and column 0 are enough to find the
    // item in the model.
    const QModelIndex index = list.model()->index(list.indexOfTopLevelItem(item), 0);
    return list.itemDelegate()->sizeHint(option, index).width();
}

// The names go into the SQL text between apostrophes as they are, so they must not contain one
// themselves.
void AddIngredients(const QString &path, const QStringList &names)
{
    Cookbook db(path);
    for (const QString &name : names)
        db.exec(u"INSERT INTO [Ingredient] (name) VALUES ('%1')"_s.arg(name));
}

} // namespace

class tst_frmFind : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hasItsDefaultValues();
    void accessKeysReachTheirControls_data();
    void accessKeysReachTheirControls();
    void longNamesAreNotCutOff();
    void availableValuesFitTheWidestName_data();
    void availableValuesFitTheWidestName();
    void restoredValuesAreNotCutOff();
    void longSearchTextsAreNotCutOff();
    void filterDropsApostrophes();
    void pastedControlCharactersNeverReachTheQuery();
    void fieldChangeKeepsTheFilter();
    void availableValuesFillUnderTheWaitPointer();
    void instructionsAreOnlyTyped();
    void searchText_data();
    void searchText();
    void doubleClickAddsAnAvailableValue();
    void removingSelectsTheFirstValue();
    void fieldChangeStoresAndRestores();
    void searchFindsByTypedSlovenianText();
    void modeCountsWithoutLeavingTheField();
    void headerClicksSortAndSearch();
    void resultsMenuSortsAsTheHeadersDo_data();
    void resultsMenuSortsAsTheHeadersDo();
    void failingMenuSortKeepsTheResults();
    void keyboardAlone();
    void resultHandsItsKeyToTheOpener();
    void failingSearchKeepsTheResults();
    void failingAvailableValuesKeepTheList();
    void valuesFollowChangesWhileOpen_data();
    void valuesFollowChangesWhileOpen();
    void valuesFollowAFileOpenedAnew();
    void closes_data();
    void closes();

private:
    frmFind &open();
    QMenu &openResultsMenu(const QString &how);
    // Needs open() to have run, since it looks inside m_window.
    ListView &list(const QString &name) { return *Find<ListView>(*m_window, name); }
    void search() { QTest::mouseClick(Find<QPushButton>(*m_window, u"cmdFind"_s), Qt::LeftButton); }
    // As text, ready for SQL, tree keys and result rows. An unknown title gives "0".
    QString id(const QString &title) const { return QString::number(m_keys.value(title)); }

    std::unique_ptr<TestFolders> m_folders;
    QString m_path;
    QHash<QString, qint64> m_keys;
    // Becomes null by itself when the window is destroyed. The closing tests check just that, and
    // cleanup can delete it without asking whether a test has already closed it.
    QPointer<frmFind> m_window;
};

// Write comes after makeDatabase, which supplies the file, and before UseDatabase, so that the
// program finds the recipes in place when the window first reads them.
void tst_frmFind::init()
{
    m_folders = std::make_unique<TestFolders>();
    m_path = m_folders->makeDatabase();
    m_keys = SearchCookbook::Write(m_path);
    UseDatabase(*m_folders, m_path);
}

void tst_frmFind::cleanup()
{
    // The window goes first, while its connection is still open; deleting a null pointer does
    // nothing. The folder follows once the connection is closed, and only then is a remaining
    // top-level window counted as a leak.
    delete m_window;
    modDatabase::CloseConnection();
    m_folders.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

frmFind &tst_frmFind::open()
{
    m_window = new frmFind;
    // There is no parent to destroy the window, so closing has to do it. The tests that press Esc
    // or close the window then see m_window turn null.
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    m_window->show();
    return *m_window;
}

void tst_frmFind::hasItsDefaultValues()
{
    frmFind &window = open();
    QCOMPARE(window.windowTitle(), u"Iskanje"_s);
    QVERIFY(!window.isModal());
    QCOMPARE(Texts(list(u"lstCriteria"_s)), kFieldNames);
    QCOMPARE(Texts(list(u"lstCriteria"_s), 1), QStringList(6, QString()));
    // The first field is already picked on opening, so the frame's title, the available values and
    // later calls of AddTyped concern the groups until PickField chooses another.
    QCOMPARE(list(u"lstCriteria"_s).selectedKey(), u"Group"_s);
    QCOMPARE(Find<QGroupBox>(window, u"frmField"_s)->title(), u"Skupina"_s);
    auto *condition = Find<ComboBox>(window, u"cmbCondition"_s);
    QCOMPARE(condition->currentText(), u"vsem pogojem"_s);
    QCOMPARE(condition->itemText(1), u"vsaj enemu pogoju!"_s);
    auto *mode = Find<ComboBox>(window, u"cmbField"_s);
    QCOMPARE(mode->currentText(), u"vse vrednosti"_s);
    QCOMPARE(mode->itemText(1), u"vsaj eno vrednost!"_s);
    // In alphabetical order, not in the order in which the groups were written (Sladice, Juhe,
    // Kruh).
    QCOMPARE(Texts(list(u"lstAvailable"_s)), (QStringList { u"Juhe"_s, u"Kruh"_s, u"Sladice"_s }));
    QCOMPARE(list(u"lstSelected"_s).topLevelItemCount(), 0);
    QCOMPARE(list(u"lstResults"_s).topLevelItemCount(), 0);
    QTreeWidgetItem *headers = list(u"lstResults"_s).headerItem();
    QCOMPARE(
        (QStringList { headers->text(0), headers->text(1), headers->text(2), headers->text(3) }),
        (QStringList { u"Naslov recepta"_s, u"Št."_s, u"Skupina"_s, u"Podskupina"_s }));
    QVERIFY(!list(u"lstResults"_s).isHeaderHidden());
    QVERIFY(list(u"lstCriteria"_s).isHeaderHidden());
    auto *filter = Find<TextBox>(window, u"txtFilter"_s);
    QVERIFY(filter->text().isEmpty());
    QCOMPARE(filter->maxLength(), 50);
    QVERIFY(Find<QPushButton>(window, u"cmdFind"_s)->isDefault());
    // The access-key mark is taken out so that the comparison rests on the visible word alone.
    QCOMPARE(Find<QPushButton>(window, u"cmdFind"_s)->text().remove(u'&'), u"Išči"_s);
    // In a dialog an auto-default button takes over Enter while it has the focus. With this off,
    // Enter stays with "Išči".
    for (const QString &name : { u"cmdAdd"_s, u"cmdDelete"_s, u"cmdCancel"_s })
        QVERIFY2(!Find<QPushButton>(window, name)->autoDefault(), qPrintable(name));
    QVERIFY(!Find<QPushButton>(window, u"cmdCancel"_s)->isVisible());
    // Lower bounds only, as the layout may need more room with another font or style.
    QVERIFY(window.size().width() >= 599 && window.size().height() >= 523);
}

void tst_frmFind::accessKeysReachTheirControls_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("control");
    QTest::newRow("Alt+K") << int(Qt::Key_K) << u"lstCriteria"_s;
    QTest::newRow("Alt+R") << int(Qt::Key_R) << u"cmbCondition"_s;
    QTest::newRow("Alt+N") << int(Qt::Key_N) << u"lstAvailable"_s;
    QTest::newRow("Alt+V") << int(Qt::Key_V) << u"lstSelected"_s;
    QTest::newRow("Alt+F") << int(Qt::Key_F) << u"txtFilter"_s;
    QTest::newRow("Alt+Z") << int(Qt::Key_Z) << u"lstResults"_s;
    // Qt has no named key for Š, so its character code, 352, serves as the key code.
    QTest::newRow("Alt+Š") << int(u'Š') << u"cmbField"_s;
}

void tst_frmFind::accessKeysReachTheirControls()
{
    QFETCH(int, key);
    QFETCH(QString, control);
    frmFind &window = open();
    // Access keys work only in the active window, so the test waits until this one is.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // None of the rows expects cmdDelete. Starting from there, a key that moves nothing cannot
    // pass by finding the focus already on its control.
    Find<QWidget>(window, u"cmdDelete"_s)->setFocus();
    // With the letter's text: keyClick knows no letters beyond ASCII.
    const QString letter = QString(QChar(key)).toLower();
    QTest::sendKeyEvent(QTest::Click, &window, Qt::Key(key), letter, Qt::AltModifier);
    // Asks the window for its focus widget and compares the object name, so one test body serves
    // lists, combo boxes and the text box.
    QCOMPARE(window.focusWidget()->objectName(), control);
}

void tst_frmFind::longNamesAreNotCutOff()
{
    const QString title = u"Štajerska bučna juha s kislo smetano in ocvirki"_s;
    const QString group = u"Juhe, enolončnice in druge žlice za hladne dni"_s;
    Cookbook(m_path).exec(
        u"UPDATE [Recipe] SET title = '%1' WHERE recipeID = %2"_s.arg(title, id(u"Goveja juha"_s)));
    Cookbook(m_path).exec(u"UPDATE [Group] SET name = '%1' WHERE name = 'Juhe'"_s.arg(group));
    Cookbook(m_path).exec(u"UPDATE [Type] SET name = '%1' WHERE name = 'Mesne juhe'"_s.arg(group));
    open();
    search();
    ListView &results = list(u"lstResults"_s);
    QTreeWidgetItem *row = results.findItems(title, Qt::MatchExactly).value(0);
    QVERIFY(row);
    for (int column = 0; column < results.columnCount(); ++column)
        QVERIFY2(results.columnWidth(column)
                > results.fontMetrics().horizontalAdvance(row->text(column)),
            qPrintable(row->text(column)));
    // A name the list's edge cuts off shows whole under the pointer.
    const QRect groupCell
        = results.visualRect(results.model()->index(results.indexOfTopLevelItem(row), 2));
    QVERIFY(groupCell.right() > results.viewport()->width());
    const QPoint pointer(groupCell.left() + 5, groupCell.center().y());
    QHelpEvent help(QEvent::ToolTip, pointer, results.viewport()->mapToGlobal(pointer));
    QApplication::sendEvent(results.viewport(), &help);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), group);
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    // The values to pick from and the picked ones as well.
    PickField(*m_window, rowRecipeTitle);
    ListView &available = list(u"lstAvailable"_s);
    const int at = static_cast<int>(Texts(available).indexOf(title));
    QVERIFY(at >= 0);
    DoubleClickRow(available, at);
    for (const QString &name : { u"lstAvailable"_s, u"lstSelected"_s })
        QVERIFY2(list(name).columnWidth(0) > list(name).fontMetrics().horizontalAdvance(title),
            qPrintable(name));
}

void tst_frmFind::availableValuesFitTheWidestName_data()
{
    // "others" asks for short names "sol 1", "sol 2" and so on, beside the ones in "names".
    QTest::addColumn<int>("others");
    QTest::addColumn<QStringList>("names");
    // With 1500 short names before it, the long one lies far below the visible rows. A width taken
    // only from what is on the screen would be too small for it.
    QTest::newRow("last of many")
        << 1500
        << QStringList { u"Žlikrofi z bakalco, ocvirki in drobnjakovo omako po idrijsko"_s };
    // Kerning draws the first name together; the second is laid out wider.
    QTest::newRow("letters that kern")
        << 0
        << QStringList { u"AVAVAVA TAVA WAVA LYTA AVAVA VAVAVA AVAVAV"_s,
               u"Ajdovi žganci z ocvirki in kislim mlekom iz Bohinja"_s };
    QTest::newRow("beyond the Latin letters")
        << 0 << QStringList { u"Борщ по-украински со сметаной и чесноком"_s, u"Boršč"_s };
}

// Every name is drawn whole, and the column is no wider than the widest needs.
void tst_frmFind::availableValuesFitTheWidestName()
{
    QFETCH(int, others);
    QFETCH(QStringList, names);
    // The recursion starts with 1 before the limit is looked at. For 1500 it adds "sol 1" to "sol
    // 1500"; for 0 it still adds "sol 1", which is short and does no harm to the measurement.
    Cookbook(m_path).exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          u"WHERE i < %1) INSERT INTO [Ingredient] (name) SELECT 'sol ' || i "
                          u"FROM n"_s.arg(others));
    AddIngredients(m_path, names);
    frmFind &window = open();
    ListView &available = list(u"lstAvailable"_s);
    // Taken while the short group names are shown, so this is the width to which the column has to
    // return.
    const int designed = available.columnWidth(0);
    PickField(window, rowIngredient);
    int widest = 0;
    for (int row = 0; row < available.topLevelItemCount(); ++row) {
        const int needed = NeededWidth(available, available.topLevelItem(row));
        // Checks each row against its own needs, so a failure names the text that was cut off.
        QVERIFY2(
            available.columnWidth(0) >= needed, qPrintable(available.topLevelItem(row)->text(0)));
        widest = std::max(widest, needed);
    }
    // Proves that the case is worth testing: at least one name has to be wider than the column was
    // at first. The next check allows one spare pixel and no more.
    QVERIFY(widest > designed);
    QVERIFY(available.columnWidth(0) <= widest + 1);
    // A narrower filter gives the column back.
    TypeText(Find<TextBox>(window, u"txtFilter"_s), u"skut"_s);
    QCOMPARE(Texts(available), QStringList { u"skuta"_s });
    QCOMPARE(available.columnWidth(0), designed);
}

// Values come back into lstSelected in another way than by adding them: leaving the field and
// picking it again. The column has to fit the text after that as well.
void tst_frmFind::restoredValuesAreNotCutOff()
{
    const QString name = u"Ajdovi žganci z ocvirki in kislim mlekom iz Bohinja"_s;
    AddIngredients(m_path, { name });
    frmFind &window = open();
    PickField(window, rowIngredient);
    ListView &available = list(u"lstAvailable"_s);
    // The double click adds the long name to the chosen values of "Sestavine"; the two picks after
    // it go to another field and back.
    DoubleClickRow(available, static_cast<int>(Texts(available).indexOf(name)));
    PickField(window, rowGroup);
    PickField(window, rowIngredient);
    ListView &selected = list(u"lstSelected"_s);
    QCOMPARE(Texts(selected), QStringList { name });
    QVERIFY(selected.columnWidth(0) >= NeededWidth(selected, selected.topLevelItem(0)));
}

void tst_frmFind::longSearchTextsAreNotCutOff()
{
    frmFind &window = open();
    ListView &criteria = list(u"lstCriteria"_s);
    // Column 1 of the criteria shows the search text. Its first width is kept to compare with at
    // the end, when the texts are gone.
    const int designed = criteria.columnWidth(1);
    PickField(window, rowInstructions);
    // The three values end up in one search text, each in apostrophes with " in " between them,
    // which is far too long for the designed width.
    for (const QString &value : { u"dobro premešamo in pustimo stati nekaj minut"_s,
             u"pokrijemo in dušimo na majhnem ognju"_s, u"solimo in popramo po okusu"_s })
        AddTyped(window, value);
    // Reads the text anew at each call, because the steps below change it. The test is "greater",
    // not "equal or greater", to leave room for the cell's margin.
    const auto fits = [&] {
        const QString text = criteria.topLevelItem(rowInstructions)->text(1);
        return criteria.columnWidth(1) > criteria.fontMetrics().horizontalAdvance(text);
    };
    QVERIFY(fits());
    QVERIFY(criteria.columnWidth(1) > designed);
    // The longer separator shows whole at once as well.
    Choose(*Find<ComboBox>(window, u"cmbField"_s), 1);
    QVERIFY(fits());
    // Another field keeps the text of this one whole.
    PickField(window, rowGroup);
    AddTyped(window, u"Juhe"_s);
    QVERIFY(fits());
    ListView &selected = list(u"lstSelected"_s);
    // Takes "Juhe" out again. Otherwise the text of the group field would still stand in the same
    // column when its width is compared at the end.
    QTest::mouseClick(Find<QPushButton>(window, u"cmdDelete"_s), Qt::LeftButton);
    QCOMPARE(selected.topLevelItemCount(), 0);
    PickField(window, rowInstructions);
    // Three values need three clicks. No row has to be picked in between, since the window selects
    // the first remaining value after each removal.
    for (int left = 3; left > 0; --left)
        QTest::mouseClick(Find<QPushButton>(window, u"cmdDelete"_s), Qt::LeftButton);
    QCOMPARE(criteria.topLevelItem(rowInstructions)->text(1), QString());
    QCOMPARE(criteria.columnWidth(1), designed);
}

void tst_frmFind::filterDropsApostrophes()
{
    frmFind &window = open();
    auto *filter = Find<TextBox>(window, u"txtFilter"_s);
    // Five keys are typed and the two apostrophes are dropped, which leaves "Juh". The cursor has
    // to stand at 3, behind the last letter, or the next one typed would land in the wrong place.
    TypeText(filter, u"J'u'h"_s);
    QCOMPARE(filter->text(), u"Juh"_s);
    QCOMPARE(filter->cursorPosition(), 3);
    QCOMPARE(Texts(list(u"lstAvailable"_s)), QStringList { u"Juhe"_s });
}

void tst_frmFind::pastedControlCharactersNeverReachTheQuery()
{
    frmFind &window = open();
    UiScript script; // any box, the error box included, fails the test
    auto *filter = Find<TextBox>(window, u"txtFilter"_s);
    QApplication::clipboard()->setText(u"J\0u\x1bh"_s);
    filter->paste();
    QCOMPARE(filter->text(), u"Juh"_s);
    QCOMPARE(Texts(list(u"lstAvailable"_s)), QStringList { u"Juhe"_s });
    PickField(window, rowType);
    QCOMPARE(
        Texts(list(u"lstAvailable"_s)), (QStringList { u"Mesne juhe"_s, u"Zelenjavne juhe"_s }));
    QVERIFY2(script.finished(), qPrintable(script.problems()));
}

void tst_frmFind::fieldChangeKeepsTheFilter()
{
    frmFind &window = open();
    // A capital E finds the small e in "Juhe" and "Sladice", and "Kruh" has none: the filter
    // ignores case and matches anywhere in the name.
    TypeText(Find<TextBox>(window, u"txtFilter"_s), u"E"_s);
    QCOMPARE(Texts(list(u"lstAvailable"_s)), (QStringList { u"Juhe"_s, u"Sladice"_s }));
    PickField(window, rowType);
    QCOMPARE(Find<QGroupBox>(window, u"frmField"_s)->title(), u"Podskupina"_s);
    QCOMPARE(Find<TextBox>(window, u"txtFilter"_s)->text(), u"E"_s);
    // The kept filter is applied to the new field at once. "Torta" and "Pita in torta" have no e
    // and are missing.
    QCOMPARE(Texts(list(u"lstAvailable"_s)),
        (QStringList { u"Beli kruh"_s, u"Mesne juhe"_s, u"Zelenjavne juhe"_s }));
}

void tst_frmFind::availableValuesFillUnderTheWaitPointer()
{
    frmFind &window = open();
    ListView &available = list(u"lstAvailable"_s);
    QList<Qt::CursorShape> whileFilling;
    // Notes the pointer's shape at the moment rows enter the list, as it is back to normal once
    // the call has returned.
    connect(available.model(), &QAbstractItemModel::rowsInserted, this,
        [&] { whileFilling.append(window.cursor().shape()); });
    PickField(window, rowIngredient);
    TypeText(Find<TextBox>(window, u"txtFilter"_s), u"j"_s);
    // Two entries for two fills, one for picking the field and one for the letter typed. The list
    // is therefore expected to take its rows in one go; adding them one by one would give an entry
    // for each row.
    QCOMPARE(whileFilling, (QList<Qt::CursorShape> { Qt::WaitCursor, Qt::WaitCursor }));
    QVERIFY(window.cursor().shape() != Qt::WaitCursor);
}

void tst_frmFind::instructionsAreOnlyTyped()
{
    frmFind &window = open();
    PickField(window, rowInstructions);
    // The instructions offer no values to pick from, so the filter box is the only way to enter
    // one.
    QCOMPARE(list(u"lstAvailable"_s).topLevelItemCount(), 0);
    AddTyped(window, u"Kuhaj"_s);
    QCOMPARE(Texts(list(u"lstSelected"_s)), QStringList { u"Kuhaj"_s });
    QCOMPARE(list(u"lstCriteria"_s).topLevelItem(rowInstructions)->text(1), u"'Kuhaj'"_s);
}

// The mode decides only the word between the values: 0 gives "in", 1 gives "ali". With a single
// value there is nothing to join, so mode 1 leaves no trace in "one value". The same value may be
// added twice, and an empty one still shows its pair of apostrophes.
void tst_frmFind::searchText_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("all values") << QStringList { u"torta"_s, u"pita"_s } << 0
                                << u"'torta' in 'pita'"_s;
    QTest::newRow("at least one") << QStringList { u"torta"_s, u"pita"_s } << 1
                                  << u"'torta' ali 'pita'"_s;
    QTest::newRow("twice") << QStringList { u"torta"_s, u"torta"_s } << 0
                           << u"'torta' in 'torta'"_s;
    QTest::newRow("one value") << QStringList { u"kruh"_s } << 1 << u"'kruh'"_s;
    QTest::newRow("empty value") << QStringList { QString() } << 0 << u"''"_s;
    QTest::newRow("Slovenian letters")
        << QStringList { u"Čebula"_s, u"špinača"_s } << 1 << u"'Čebula' ali 'špinača'"_s;
}

void tst_frmFind::searchText()
{
    QFETCH(QStringList, values);
    QFETCH(int, mode);
    QFETCH(QString, text);
    frmFind &window = open();
    PickField(window, rowRecipeTitle);
    // The values are added in mode 0, and only then is the mode changed. For rows with mode 0,
    // Choose presses no key at all.
    for (const QString &value : values)
        AddTyped(window, value);
    QCOMPARE(Texts(list(u"lstSelected"_s)), values);
    // A change of mode alone shows at once.
    Choose(*Find<ComboBox>(window, u"cmbField"_s), mode);
    QCOMPARE(list(u"lstCriteria"_s).topLevelItem(rowRecipeTitle)->text(1), text);
    // The text belongs to the picked field; the other rows stay empty.
    QCOMPARE(list(u"lstCriteria"_s).topLevelItem(rowGroup)->text(1), QString());
}

void tst_frmFind::doubleClickAddsAnAvailableValue()
{
    open();
    DoubleClickRow(list(u"lstAvailable"_s), 0);
    // Row 2 is still "Sladice" after "Juhe" was added, so adding a value does not take it out of
    // the available ones.
    DoubleClickRow(list(u"lstAvailable"_s), 2);
    QCOMPARE(Texts(list(u"lstSelected"_s)), (QStringList { u"Juhe"_s, u"Sladice"_s }));
    QCOMPARE(list(u"lstCriteria"_s).topLevelItem(rowGroup)->text(1), u"'Juhe' in 'Sladice'"_s);
}

void tst_frmFind::removingSelectsTheFirstValue()
{
    frmFind &window = open();
    for (const QString &value : { u"a"_s, u"b"_s, u"c"_s })
        AddTyped(window, value);
    ListView &selected = list(u"lstSelected"_s);
    auto *remove = Find<QPushButton>(window, u"cmdDelete"_s);
    // Picks the middle value, so that the selection visibly has to move to the first row after "b"
    // is gone.
    ClickRow(selected, 1);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(Texts(selected), (QStringList { u"a"_s, u"c"_s }));
    QCOMPARE(selected.selectedItem(), selected.topLevelItem(0));
    QCOMPARE(list(u"lstCriteria"_s).topLevelItem(rowGroup)->text(1), u"'a' in 'c'"_s);
    // Two clicks in a row remove "a" and then "c", because the first remaining value is selected
    // each time.
    QTest::mouseClick(remove, Qt::LeftButton);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(selected.topLevelItemCount(), 0);
    QCOMPARE(list(u"lstCriteria"_s).topLevelItem(rowGroup)->text(1), QString());
    // With nothing left to remove the button changes nothing.
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(list(u"lstCriteria"_s).topLevelItem(rowGroup)->text(1), QString());
}

// Each field has its own values and its own mode. The groups get "a" and "b" in mode 1, the
// ingredients "x" in mode 0, and going back and forth has to bring back each pair unmixed.
void tst_frmFind::fieldChangeStoresAndRestores()
{
    frmFind &window = open();
    auto *mode = Find<ComboBox>(window, u"cmbField"_s);
    AddTyped(window, u"a"_s);
    AddTyped(window, u"b"_s);
    Choose(*mode, 1);
    PickField(window, rowIngredient);
    // A field that was not used before starts empty and in mode 0, whatever the one before it had.
    QCOMPARE(list(u"lstSelected"_s).topLevelItemCount(), 0);
    QCOMPARE(mode->currentIndex(), 0);
    AddTyped(window, u"x"_s);
    PickField(window, rowGroup);
    QCOMPARE(Texts(list(u"lstSelected"_s)), (QStringList { u"a"_s, u"b"_s }));
    QCOMPARE(mode->currentIndex(), 1);
    // Both fields keep their texts in the criteria list, whichever of them is picked; the four
    // unused ones are empty.
    QCOMPARE(Texts(list(u"lstCriteria"_s), 1),
        (QStringList { u"'a' ali 'b'"_s, {}, {}, {}, u"'x'"_s, {} }));
    PickField(window, rowIngredient);
    QCOMPARE(Texts(list(u"lstSelected"_s)), QStringList { u"x"_s });
    QCOMPARE(mode->currentIndex(), 0);
}

void tst_frmFind::searchFindsByTypedSlovenianText()
{
    frmFind &window = open();
    PickField(window, rowIngredient);
    // Small "čeb" has to find "Čebula" in Goveja juha and "čebula" in Špinačna juha. Ignoring the
    // case of ASCII letters alone would miss the first.
    AddTyped(window, u"čeb"_s);
    search();
    QCOMPARE(Rows(list(u"lstResults"_s)),
        (QStringList { u"Goveja juha | "_s + id(u"Goveja juha"_s) + u" | Juhe | Mesne juhe"_s,
            u"Špinačna juha | "_s + id(u"Špinačna juha"_s) + u" | Juhe | Zelenjavne juhe"_s }));
}

void tst_frmFind::modeCountsWithoutLeavingTheField()
{
    frmFind &window = open();
    PickField(window, rowIngredient);
    AddTyped(window, u"jajc"_s);
    AddTyped(window, u"sladkor"_s);
    search();
    // Only Sirova torta has both jajca and sladkor. In the other mode Čokoladna torta joins it for
    // its jajca and Jabolčna pita for its sladkor.
    QCOMPARE(Texts(list(u"lstResults"_s)), QStringList { u"Sirova torta"_s });
    // The field is not left between this choice and the search, so the search has to use the mode
    // now shown, not the one stored with an earlier change of field.
    Choose(*Find<ComboBox>(window, u"cmbField"_s), 1);
    search();
    QCOMPARE(Texts(list(u"lstResults"_s)),
        (QStringList { u"Čokoladna torta"_s, u"Jabolčna pita"_s, u"Sirova torta"_s }));
    // The overall condition is read when the search runs.
    PickField(window, rowGroup);
    AddTyped(window, u"kruh"_s);
    search();
    // The one recipe in the group "Kruh" has neither jajca nor sladkor, so no recipe meets both
    // conditions. With "vsaj enemu pogoju" it joins the three found before, which makes four.
    QCOMPARE(list(u"lstResults"_s).topLevelItemCount(), 0);
    Choose(*Find<ComboBox>(window, u"cmbCondition"_s), 1);
    search();
    QCOMPARE(Texts(list(u"lstResults"_s)),
        (QStringList { u"Babičin 'ta pravi' kruh"_s, u"Čokoladna torta"_s, u"Jabolčna pita"_s,
            u"Sirova torta"_s }));
}

void tst_frmFind::headerClicksSortAndSearch()
{
    frmFind &window = open();
    ListView &results = list(u"lstResults"_s);
    // Before any search a header click runs one.
    ClickHeader(results, 2);
    // The first click on a column sorts upwards, the next one on the same column downwards.
    QCOMPARE(Texts(results, 2),
        (QStringList {
            u"Juhe"_s, u"Juhe"_s, u"Kruh"_s, u"Sladice"_s, u"Sladice"_s, u"Sladice"_s }));
    ClickHeader(results, 2);
    QCOMPARE(Texts(results, 2),
        (QStringList {
            u"Sladice"_s, u"Sladice"_s, u"Sladice"_s, u"Kruh"_s, u"Juhe"_s, u"Juhe"_s }));
    ClickHeader(results, 1);
    QStringList ids = Texts(results, 1);
    // The keys are compared as numbers; as texts "10" would come before "9".
    QVERIFY(std::is_sorted(ids.begin(), ids.end(),
        [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); }));
    QCOMPARE(ids.size(), 6);
    ClickHeader(results, 1);
    // With the order turned round, the largest key has to be at the top.
    QCOMPARE(Texts(results, 1).first(), ids.last());
    // The order stays for the next search with other criteria.
    PickField(window, rowRecipeTitle);
    AddTyped(window, u"torta"_s);
    search();
    // Still sorted by key, downwards: Čokoladna torta was written after Sirova torta and so comes
    // first. The click on the title column gives the same two rows in the same order, and only the
    // second click shows the difference.
    QCOMPARE(Texts(results), (QStringList { u"Čokoladna torta"_s, u"Sirova torta"_s }));
    ClickHeader(results, 0);
    QCOMPARE(Texts(results), (QStringList { u"Čokoladna torta"_s, u"Sirova torta"_s }));
    ClickHeader(results, 0);
    QCOMPARE(Texts(results), (QStringList { u"Sirova torta"_s, u"Čokoladna torta"_s }));
}

// "Menu" and "Shift+F10" are pressed in the result list; "right click" is the context-menu event
// that a right click sends, "context event" the one that X11 adds after the menu key.
QMenu &tst_frmFind::openResultsMenu(const QString &how)
{
    ListView &results = list(u"lstResults"_s);
    results.setFocus();
    if (how == u"right click") {
        const QPoint at(results.viewport()->width() / 2, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, results.viewport()->mapToGlobal(at));
        QApplication::sendEvent(results.viewport(), &event);
    } else if (how == u"context event") {
        QContextMenuEvent event(
            QContextMenuEvent::Keyboard, QPoint(0, 0), results.mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(&results, &event);
    } else if (how == u"Menu" || how == u"Shift+F10") {
        const QKeyCombination combination = QKeySequence(how)[0];
        QTest::keyClick(&results, combination.key(), combination.keyboardModifiers());
    } else {
        qFatal("no such way: %s", qPrintable(how));
    }
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        qFatal("no pop-up menu on %s", qPrintable(how));
    return *menu;
}

namespace {

// Each entry's text, the checked one marked with "*", the highlighted one with ">".
QStringList Entries(const QMenu &menu)
{
    QStringList entries;
    // ">" comes before "*", so the highlighted and checked entry begins with ">*". The "&" of the
    // access keys stays in the text and is compared too.
    for (const QAction *entry : menu.actions())
        entries.append((entry == menu.activeAction() ? u">"_s : QString())
            + (entry->isChecked() ? u"*"_s : QString()) + entry->text());
    return entries;
}

} // namespace

void tst_frmFind::resultsMenuSortsAsTheHeadersDo_data()
{
    // The same steps run for each way of opening the menu, as none of them may lead to a different
    // menu or order.
    QTest::addColumn<QString>("how");
    QTest::newRow("menu key") << u"Menu"_s;
    QTest::newRow("Shift+F10") << u"Shift+F10"_s;
    QTest::newRow("right click") << u"right click"_s;
    QTest::newRow("context event") << u"context event"_s;
}

void tst_frmFind::resultsMenuSortsAsTheHeadersDo()
{
    QFETCH(QString, how);
    open();
    ListView &results = list(u"lstResults"_s);
    QMenu *menu = &openResultsMenu(how);
    QCOMPARE(menu->objectName(), u"mnuResults"_s);
    // Sorting by title upwards is in force before the first search, and the menu opens with that
    // entry highlighted.
    QCOMPARE(Entries(*menu),
        (QStringList { u">*Razvrsti po stolpcu »&Naslov recepta« (naraščajoče)"_s,
            u"Razvrsti po stolpcu »&Št.«"_s, u"Razvrsti po stolpcu »&Skupina«"_s,
            u"Razvrsti po stolpcu »&Podskupina«"_s }));
    // Before any search the choice runs one, as a header click does.
    QTest::keyClick(menu, Qt::Key_Down);
    // From the first entry, two steps down lead to "Skupina", column 2.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(Texts(results, 2),
        (QStringList {
            u"Juhe"_s, u"Juhe"_s, u"Kruh"_s, u"Sladice"_s, u"Sladice"_s, u"Sladice"_s }));
    // The sorted column's entry turns the order round.
    menu = &openResultsMenu(how);
    QCOMPARE(Entries(*menu).at(2), u">*Razvrsti po stolpcu »&Skupina« (naraščajoče)"_s);
    // The entry of the sorted column is highlighted on opening, so Enter alone turns the order
    // round.
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(Texts(results, 2),
        (QStringList {
            u"Sladice"_s, u"Sladice"_s, u"Sladice"_s, u"Kruh"_s, u"Juhe"_s, u"Juhe"_s }));
    menu = &openResultsMenu(how);
    QCOMPARE(Entries(*menu),
        (QStringList { u"Razvrsti po stolpcu »&Naslov recepta«"_s, u"Razvrsti po stolpcu »&Št.«"_s,
            u">*Razvrsti po stolpcu »&Skupina« (padajoče)"_s,
            u"Razvrsti po stolpcu »&Podskupina«"_s }));
    // An access key chooses another column, ascending; Esc chooses nothing.
    QTest::keyClick(menu, Qt::Key_N);
    // Č stands between B and G and Š after S, as in the Slovenian alphabet; by character code both
    // would come after the plain letters.
    QCOMPARE(Texts(results),
        (QStringList { u"Babičin 'ta pravi' kruh"_s, u"Čokoladna torta"_s, u"Goveja juha"_s,
            u"Jabolčna pita"_s, u"Sirova torta"_s, u"Špinačna juha"_s }));
    menu = &openResultsMenu(how);
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(Texts(results).first(), u"Babičin 'ta pravi' kruh"_s);
    // The header rule and the menu share one order.
    ClickHeader(results, 0);
    QCOMPARE(Entries(openResultsMenu(how)).first(),
        u">*Razvrsti po stolpcu »&Naslov recepta« (padajoče)"_s);
    // Closes the last menu, which would otherwise still be open when the test ends.
    QApplication::activePopupWidget()->close();
}

void tst_frmFind::failingMenuSortKeepsTheResults()
{
    open();
    search();
    const QStringList before = Rows(list(u"lstResults"_s));
    // Dropped after the first search, so there are rows to keep and only the repeated search
    // fails.
    Cookbook(m_path).exec(u"DROP TABLE [Type]"_s);
    QMenu &menu = openResultsMenu(u"Menu"_s);
    UiScript script;
    script.expectErrorMessage();
    // Enter on the highlighted entry asks for the opposite order, which needs a new search. The
    // script is set up before it, because the message appears while the key press is still being
    // handled.
    QTest::keyClick(&menu, Qt::Key_Return);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(Rows(list(u"lstResults"_s)), before);
    // The log names the calls from the outside in: the menu's handler, then RunSearch.
    QVERIFY(ErrorLog(*m_folders).contains(u"frmFind:mnuResultsSort_Click->frmFind:RunSearch->"_s));
}

void tst_frmFind::keyboardAlone()
{
    frmFind &window = open();
    QStringList opened;
    // Notes the keys handed over, so the test needs no main window to see which recipe would be
    // opened.
    window.setRecipeOpener([&](const QString &key) { opened.append(key); });
    QApplication::setActiveWindow(&window);
    ListView &criteria = list(u"lstCriteria"_s);
    criteria.setFocus();
    QTest::keyClick(&criteria, Qt::Key_Down);
    QCOMPARE(Find<QGroupBox>(window, u"frmField"_s)->title(), u"Podskupina"_s);
    // Enter in the available values adds the selected one; Delete in the chosen ones removes.
    ListView &available = list(u"lstAvailable"_s);
    available.setFocus();
    // The types in order are Beli kruh, Mesne juhe, Pita in torta, Torta, Zelenjavne juhe. End
    // picks the last and Up the one before it, so they are added in that order.
    QTest::keyClick(&available, Qt::Key_End);
    QTest::keyClick(&available, Qt::Key_Return);
    QTest::keyClick(&available, Qt::Key_Up);
    QTest::keyClick(&available, Qt::Key_Return);
    QCOMPARE(Texts(list(u"lstSelected"_s)), (QStringList { u"Zelenjavne juhe"_s, u"Torta"_s }));
    ListView &selected = list(u"lstSelected"_s);
    selected.setFocus();
    // Removes the selected value, "Zelenjavne juhe"; "Torta" is left as the only criterion.
    QTest::keyClick(&selected, Qt::Key_Delete);
    QCOMPARE(Texts(selected), QStringList { u"Torta"_s });
    // Enter anywhere else is "Išči".
    auto *filter = Find<TextBox>(window, u"txtFilter"_s);
    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_Return);
    // "torta" is also part of "Pita in torta", which brings in Jabolčna pita.
    QCOMPARE(Texts(list(u"lstResults"_s)),
        (QStringList { u"Čokoladna torta"_s, u"Jabolčna pita"_s, u"Sirova torta"_s }));
    ListView &results = list(u"lstResults"_s);
    results.setFocus();
    // One step down leads to the second row, Jabolčna pita, so the first row is already the
    // current one after a search.
    QTest::keyClick(&results, Qt::Key_Down);
    QTest::keyClick(&results, Qt::Key_Return);
    QCOMPARE(opened, QStringList { u"R"_s + id(u"Jabolčna pita"_s) });
    QTest::keyClick(&results, Qt::Key_Escape);
    // Esc works from the result list too. The posted deletion has to be delivered before m_window
    // can turn null; the references to the window's controls end here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_window);
}

void tst_frmFind::resultHandsItsKeyToTheOpener()
{
    frmFind &window = open();
    QStringList opened;
    window.setRecipeOpener([&](const QString &key) { opened.append(key); });
    search();
    // By title, row 3 is the fourth: Babičin 'ta pravi' kruh, Čokoladna torta, Goveja juha,
    // Jabolčna pita.
    DoubleClickRow(list(u"lstResults"_s), 3);
    QCOMPARE(opened, QStringList { u"R"_s + id(u"Jabolčna pita"_s) });
    QCOMPARE(list(u"lstResults"_s).topLevelItemCount(), 6);
}

void tst_frmFind::failingSearchKeepsTheResults()
{
    frmFind &window = open();
    search();
    const QStringList before = Rows(list(u"lstResults"_s));
    // The table [Ingredient] stays, so picking the field can still fill its values. Only the
    // search, which needs the ingredients of the sections, runs into the missing table.
    Cookbook(m_path).exec(u"DROP TABLE [SectionIngredient]"_s);
    PickField(window, rowIngredient);
    AddTyped(window, u"jajc"_s);
    UiScript script;
    script.expectErrorMessage();
    search();
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(Rows(list(u"lstResults"_s)), before);
    // The wait pointer has to be taken back on the way out of an error as well.
    QVERIFY(window.cursor().shape() != Qt::WaitCursor);
    QVERIFY(ErrorLog(*m_folders).contains(u"frmFind:cmdFind_Click->frmFind:RunSearch->"_s));
}

void tst_frmFind::failingAvailableValuesKeepTheList()
{
    frmFind &window = open();
    // Dropped once the window is open and shows the groups; the failure then comes from picking
    // the field.
    Cookbook(m_path).exec(u"DROP TABLE [Ingredient]"_s);
    UiScript script;
    script.expectErrorMessage();
    PickField(window, rowIngredient);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    // The groups are still listed although "Sestavine" has been picked: a failed fill leaves the
    // earlier values instead of an empty list.
    QCOMPARE(Texts(list(u"lstAvailable"_s)), (QStringList { u"Juhe"_s, u"Kruh"_s, u"Sladice"_s }));
    QVERIFY(window.cursor().shape() != Qt::WaitCursor);
    QVERIFY(
        ErrorLog(*m_folders).contains(u"frmFind:lstCriteria_ItemClick->frmFind:FillAvailable->"_s));
}

void tst_frmFind::valuesFollowChangesWhileOpen_data()
{
    QTest::addColumn<bool>("byThisProgram");
    QTest::newRow("this program") << true;
    QTest::newRow("another program") << false;
}

// The window stays open beside the main window: what is written meanwhile shows at the next
// field change and letter.
void tst_frmFind::valuesFollowChangesWhileOpen()
{
    QFETCH(bool, byThisProgram);
    frmFind &window = open();
    PickField(window, rowIngredient);
    QVERIFY(!Texts(list(u"lstAvailable"_s)).contains(u"bazilika"_s));
    if (byThisProgram) {
        Recordset rs = modDatabase::GetRecordset(u"SELECT * FROM [Ingredient] WHERE 0 = 1;"_s);
        rs.addNew();
        rs.setField(u"name"_s, u"bazilika"_s);
        rs.update();
    } else {
        AddIngredients(m_path, { u"bazilika"_s });
    }
    PickField(window, rowGroup);
    PickField(window, rowIngredient);
    QVERIFY(Texts(list(u"lstAvailable"_s)).contains(u"bazilika"_s));
    Cookbook(m_path).exec(u"UPDATE [Ingredient] SET name = 'bazilikin list' "
                          "WHERE name = 'bazilika'"_s);
    TypeText(Find<TextBox>(window, u"txtFilter"_s), u"bazil"_s);
    QCOMPARE(Texts(list(u"lstAvailable"_s)), QStringList { u"bazilikin list"_s });
}

// A file that another program replaced is opened anew when an error names it gone: the values are
// then the new file's.
void tst_frmFind::valuesFollowAFileOpenedAnew()
{
    frmFind &window = open();
    PickField(window, rowIngredient);
    const QString other = m_folders->makeDatabase(u"Nova.mdb"_s);
    AddIngredients(other, { u"bazilika"_s });
    QVERIFY(QFile::remove(m_path));
    QVERIFY(QFile::rename(other, m_path));
    QVERIFY(modDatabase::ReopenReplacedFile());
    PickField(window, rowGroup);
    PickField(window, rowIngredient);
    QCOMPARE(Texts(list(u"lstAvailable"_s)), QStringList { u"bazilika"_s });
}

void tst_frmFind::closes_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Esc") << false;
    QTest::newRow("close box") << true;
}

void tst_frmFind::closes()
{
    QFETCH(bool, closeBox);
    frmFind &window = open();
    // A criterion has been put together but not searched for; the window is still expected to
    // close without asking.
    AddTyped(window, u"a"_s);
    if (closeBox)
        window.close();
    else
        QTest::keyClick(&window, Qt::Key_Escape);
    // Closing only posts the deletion. Once it is delivered the window is destroyed, which the
    // null pointer shows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_window);
}

QTEST_MAIN(tst_frmFind)
#include "tst_frmFind.moc"
