#include "search/frmFind.h"

#include "app/FormHelpers.h"
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "data/modDatabase.h"
#include "search/ValuesAhead.h"

#include <QActionGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <malloc.h>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;
using namespace searchStatement;

namespace {

struct SearchField
{
    const char16_t *key;
    const char16_t *caption;
};

const std::array<SearchField, kFieldCount> kFields = { {
    { u"Group", u"Skupina" },
    { u"Type", u"Podskupina" },
    { u"RecipeTitle", u"Naslov recepta" },
    { u"SectionTitle", u"Naslov razdelka" },
    { u"Ingredient", u"Sestavine" },
    { u"Instructions", u"Potek dela" },
} };

QPushButton *Button(const QString &caption, const QString &name)
{
    auto *button = named(new QPushButton(caption), name);
    // An auto-default button takes over Enter when it gets the focus; without this, Enter on such
    // a button would no longer go to the default button, cmdFind.
    button->setAutoDefault(false);
    return button;
}

QLabel *Label(const QString &caption, const QString &name, QWidget *buddy)
{
    return labelling(named(new QLabel(caption), name), buddy);
}

ListView *ValueList(const QString &name)
{
    auto *list = named(new ListView, name);
    // The single column holds the plain value, which is why the rest of the form reads text(0)
    // from both value lists.
    list->addColumn({}, 3900);
    list->setFixedSize(TwipsToPixels(4275), TwipsToPixels(1425));
    return list;
}

// A refilled list is painted once, at the end, also when the filling fails.
auto Unpainted(QWidget &list)
{
    // The caller must keep the returned guard in a variable: a discarded one would turn painting
    // on again at once. It holds the list by reference, so the list has to outlive it.
    list.setUpdatesEnabled(false);
    return qScopeGuard([&list] { list.setUpdatesEnabled(true); });
}

// The field's values that hold the filter text, as the database gives them.
QStringList ReadAvailable(Field field, const QString &filter)
{
    const Statement statement = AvailableStatement(field, filter);
    Recordset rs = modDatabase::GetRecordset(statement.sql, statement.params);
    QStringList values;
    values.reserve(rs.recordCount());
    for (; !rs.isEOF(); rs.moveNext())
        values.append(modDatabase::NullToStr(rs.field(0)));
    rs.close();
    return values;
}

bool IsEnter(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

} // namespace

frmFind::frmFind(QWidget *parent)
    : Dialog(parent)
    , m_lstCriteria(named(new ListView, u"lstCriteria"_s))
    , m_cmbCondition(named(new ComboBox, u"cmbCondition"_s))
    , m_cmdFind(named(new QPushButton(u"&Išči"_s), u"cmdFind"_s))
    , m_frmField(named(new QGroupBox, u"frmField"_s))
    , m_lstAvailable(ValueList(u"lstAvailable"_s))
    , m_lstSelected(ValueList(u"lstSelected"_s))
    , m_txtFilter(named(new TextBox, u"txtFilter"_s))
    , m_cmdAdd(Button(u"&Dodaj"_s, u"cmdAdd"_s))
    , m_cmbField(named(new ComboBox, u"cmbField"_s))
    , m_cmdDelete(Button(u"&Odstrani"_s, u"cmdDelete"_s))
    , m_lstResults(named(new ListView, u"lstResults"_s))
    , m_cmdCancel(named(HiddenButton(new QPushButton, this), u"cmdCancel"_s))
    , m_mnuResults(named(new QMenu(this), u"mnuResults"_s))
{
    setObjectName(u"frmFind"_s);
    setWindowTitle(u"Iskanje"_s);
    // It stays open beside the main window.
    setModal(false);

    m_txtFilter->setMaxLength(50);
    // The frames' access keys reach these lists.
    m_lstCriteria->setAccessibleName(u"Kriteriji"_s);
    m_lstResults->setAccessibleName(u"Rezultati"_s);
    m_lstCriteria->setFixedHeight(TwipsToPixels(1500));

    auto *condition = new QHBoxLayout;
    condition->addWidget(Label(u"&Rezultati naj zadoščajo:"_s, u"lblCondition"_s, m_cmbCondition));
    condition->addWidget(m_cmbCondition);
    condition->addStretch(1);
    condition->addWidget(m_cmdFind);
    auto *frmCriteria = named(new QGroupBox(u"&Kriteriji"_s), u"frmCriteria"_s);
    auto *criteria = new QVBoxLayout(frmCriteria);
    criteria->addWidget(m_lstCriteria);
    criteria->addLayout(condition);

    auto *picking = new QHBoxLayout;
    picking->addWidget(Label(u"&Filter:"_s, u"lblFilter"_s, m_txtFilter));
    picking->addWidget(m_txtFilter, 1);
    picking->addWidget(m_cmdAdd);
    picking->addSpacing(TwipsToPixels(240));
    picking->addWidget(Label(u"I&šči:"_s, u"lblField"_s, m_cmbField));
    picking->addWidget(m_cmbField);
    picking->addWidget(m_cmdDelete);
    auto *field = new QGridLayout(m_frmField);
    field->addWidget(Label(u"&Nabor vrednosti:"_s, u"lblAvailable"_s, m_lstAvailable), 0, 0);
    field->addWidget(Label(u"Iskane &vrednosti:"_s, u"lblSelected"_s, m_lstSelected), 0, 1);
    field->addWidget(m_lstAvailable, 1, 0);
    field->addWidget(m_lstSelected, 1, 1);
    field->addLayout(picking, 2, 0, 1, 2);

    auto *frmResults = named(new QGroupBox(u"Re&zultati"_s), u"frmResults"_s);
    auto *results = new QVBoxLayout(frmResults);
    results->addWidget(m_lstResults);

    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(
        TwipsToPixels(90), TwipsToPixels(90), TwipsToPixels(90), TwipsToPixels(90));
    form->addWidget(frmCriteria);
    form->addWidget(m_frmField);
    form->addWidget(frmResults, 1);

    setDefaultButton(m_cmdFind);
    setCancelButton(m_cmdCancel);
    QWidget *const tabOrder[] = { m_lstCriteria, m_cmbCondition, m_cmdFind, m_lstAvailable,
        m_lstSelected, m_txtFilter, m_cmdAdd, m_cmbField, m_cmdDelete, m_lstResults };
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    for (QWidget *list : { m_lstAvailable, m_lstSelected, m_lstResults })
        list->installEventFilter(this);

    connect(m_lstCriteria, &ListView::itemClick, this, &frmFind::lstCriteria_ItemClick);
    connect(m_txtFilter, &TextBox::change, this, &frmFind::txtFilter_Change);
    connect(m_lstAvailable, &ListView::dblClick, this, &frmFind::lstAvailable_DblClick);
    connect(m_cmdAdd, &QPushButton::clicked, this, &frmFind::cmdAdd_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmFind::cmdDelete_Click);
    connect(m_cmbField, &ComboBox::click, this, &frmFind::cmbField_Click);
    connect(m_cmdFind, &QPushButton::clicked, this, &frmFind::cmdFind_Click);
    connect(m_lstResults, &ListView::columnClick, this, &frmFind::lstResults_ColumnClick);
    connect(m_lstResults, &ListView::dblClick, this, &frmFind::lstResults_DblClick);
    connect(m_lstResults, &ListView::popupRequest, this, &frmFind::lstResults_MouseDown);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmFind::cmdCancel_Click);

    Form_Load();
    MakeFixedSizeDialog(this, QSize(TwipsToPixels(8985), TwipsToPixels(7845)));
    m_lstCriteria->setFocus();
}

frmFind::~frmFind()
{
    // Tens of thousands of small result items leave the heap's free lists holding their pages;
    // a user who closes the window expects the program to shrink again.
    m_lstResults->removeAll();
    m_valuesAhead.reset();
    // The search read pages of the cookbook that the tree and the pages seldom need again.
    modDatabase::ReleaseCachedPages();
    malloc_trim(0);
}

void frmFind::Form_Load()
{
    report("frmFind:Form_Load", [&] {
        m_lstCriteria->addColumn({}, 1300);
        m_lstCriteria->addColumn({}, 7150);
        for (const SearchField &field : kFields)
            m_lstCriteria->addItem(
                QString::fromUtf16(field.key), { QString::fromUtf16(field.caption), QString() });
        // The search texts give up what the names need beyond their designed width.
        const int bothColumns = m_lstCriteria->columnWidth(0) + m_lstCriteria->columnWidth(1);
        m_lstCriteria->widenToContents();
        m_searchTextWidth = bothColumns - m_lstCriteria->columnWidth(0);
        m_lstCriteria->setColumnWidth(1, m_searchTextWidth);
        m_cmbCondition->addEntry(u"vsem pogojem"_s, 0);
        m_cmbCondition->addEntry(u"vsaj enemu pogoju!"_s, 1);
        m_cmbCondition->selectIndex(0);
        m_cmbField->addEntry(u"vse vrednosti"_s, 0);
        m_cmbField->addEntry(u"vsaj eno vrednost!"_s, 1);
        m_cmbField->selectIndex(0);
        m_valuesAhead = std::make_unique<ValuesAhead>();
        m_lstCriteria->selectItem(m_lstCriteria->topLevelItem(0));
        ChangeField(m_lstCriteria->topLevelItem(0));

        m_lstResults->addColumn(u"Naslov recepta"_s, 3770);
        m_lstResults->addColumn(u"Št."_s, 500, Qt::AlignHCenter);
        m_lstResults->addColumn(u"Skupina"_s, 2000, Qt::AlignHCenter);
        m_lstResults->addColumn(u"Podskupina"_s, 2000, Qt::AlignHCenter);
        // One sort order at a time: the entries show as radio buttons.
        auto *order = new QActionGroup(m_mnuResults);
        for (int column = 0; column < m_lstResults->columnCount(); ++column) {
            QAction *entry = m_mnuResults->addAction(QString());
            order->addAction(entry);
            entry->setObjectName(u"mnuResultsSort"_s + QString::number(column + 1));
            entry->setCheckable(true);
            connect(
                entry, &QAction::triggered, this, [this, column] { mnuResultsSort_Click(column); });
        }
        m_criteria.sortState = 1;
    });
}

bool frmFind::eventFilter(QObject *watched, QEvent *event)
{
    // The keyboard's way to what a double click does; Enter elsewhere still runs the search.
    if (event->type() == QEvent::KeyPress) {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        // Returning true stops the key here. Passed on, the same Enter would also reach the dialog
        // and press its default button.
        if (watched == m_lstAvailable && IsEnter(key)) {
            lstAvailable_DblClick();
            return true;
        }
        if (watched == m_lstResults && IsEnter(key)) {
            lstResults_DblClick();
            return true;
        }
        if (watched == m_lstSelected && key.key() == Qt::Key_Delete) {
            cmdDelete_Click();
            return true;
        }
    }
    return Dialog::eventFilter(watched, event);
}

void frmFind::lstCriteria_ItemClick(QTreeWidgetItem *item)
{
    report("frmFind:lstCriteria_ItemClick", [&] { ChangeField(item); });
}

void frmFind::ChangeField(QTreeWidgetItem *item)
{
    // The lists still show the old field at this point, so they are stored under the old index
    // before m_currentField changes. In the other order the values would end up with the new
    // field. On the first call there is nothing to store yet.
    if (m_currentField >= 0)
        StoreSelected();
    const int field = m_lstCriteria->indexOfTopLevelItem(item);
    m_frmField->setTitle(QString::fromUtf16(kFields.at(field).caption));
    m_currentField = field;
    // Both calls read m_currentField, so they come after it is set. The filter text is kept from
    // field to field and narrows the new field's values too.
    FillAvailable();
    InitializeSelected();
}

void frmFind::FillAvailable()
{
    passOn("frmFind:FillAvailable", [&] {
        // A big cookbook's values may still be on their way when the window has just opened.
        const ui::WindowWaitPointer wait(this);
        const Field field = Field(m_currentField);
        const QString filter = modGeneral::RemoveQuotes(m_txtFilter->text());
        std::optional<QStringList> values;
        if (m_valuesAhead)
            values = m_valuesAhead->values(field, filter);
        if (!values)
            values = ReadAvailable(field, filter);
        QList<QStringList> rows;
        rows.reserve(values->size());
        for (const QString &value : *values)
            rows.append({ value });
        const auto repaint = Unpainted(*m_lstAvailable);
        m_lstAvailable->removeAll();
        m_lstAvailable->addItems({}, rows);
        m_lstAvailable->widenToContents();
    });
}

void frmFind::StoreSelected()
{
    passOn("frmFind:StoreSelected", [&] {
        FieldCriteria &field = m_criteria.fields.at(m_currentField);
        field.mode = m_cmbField->currentIndex();
        // The stored values are replaced as a whole, so a value removed from the list is gone from
        // the criteria as well.
        field.values.clear();
        for (int i = 0; i < m_lstSelected->topLevelItemCount(); ++i)
            field.values.append(m_lstSelected->topLevelItem(i)->text(0));
    });
}

void frmFind::InitializeSelected()
{
    passOn("frmFind:InitializeSelected", [&] {
        const FieldCriteria &field = m_criteria.fields.at(m_currentField);
        m_lstSelected->removeAll();
        // The list is filled before the mode is chosen below: a click signal from the box leads to
        // DisplaySearchString, which builds its text from this list and would otherwise show the
        // new field without its values.
        for (const QString &value : field.values)
            m_lstSelected->addItem({}, { value });
        m_lstSelected->widenToContents();
        m_cmbField->selectIndex(field.mode);
    });
}

void frmFind::DisplaySearchString()
{
    passOn("frmFind:DisplaySearchString", [&] {
        // The separator carries the closing quote of one value and the opening quote of the next;
        // the outer two are added below. The values jajca and sir in the second mode give 'jajca'
        // ali 'sir'. This text is for display only: the search takes its values from m_criteria.
        const QString separator = m_cmbField->currentIndex() == 0 ? u"' in '"_s : u"' ali '"_s;
        QStringList values;
        for (int i = 0; i < m_lstSelected->topLevelItemCount(); ++i)
            values.append(m_lstSelected->topLevelItem(i)->text(0));
        const QString text = values.isEmpty() ? QString() : u'\'' + values.join(separator) + u'\'';
        m_lstCriteria->topLevelItem(m_currentField)->setText(1, text);
        // A long search text scrolls sideways instead of being cut off; a shorter one gives the
        // width back.
        m_lstCriteria->setColumnWidth(1, m_searchTextWidth);
        // All rows are measured, not just the changed one, because the width was reset above and
        // another field may have the longest text.
        for (int row = 0; row < m_lstCriteria->topLevelItemCount(); ++row)
            m_lstCriteria->widenToItem(m_lstCriteria->topLevelItem(row));
    });
}

void frmFind::txtFilter_Change()
{
    report("frmFind:txtFilter_Change", [&] {
        // The cleaned text has run this handler again, which refilled the list.
        if (modGeneral::RemoveQuotes(*m_txtFilter))
            return;
        FillAvailable();
    });
}

void frmFind::AddValue(const QString &value)
{
    // The new value is in the list before DisplaySearchString runs, which reads the list again. It
    // reaches m_criteria later, through StoreSelected.
    m_lstSelected->addItem({}, { value });
    m_lstSelected->widenToContents();
    DisplaySearchString();
}

void frmFind::lstAvailable_DblClick()
{
    report("frmFind:lstAvailable_DblClick", [&] {
        if (QTreeWidgetItem *item = m_lstAvailable->selectedItem())
            AddValue(item->text(0));
    });
}

void frmFind::cmdAdd_Click()
{
    // Takes the typed text itself, so a part of a name can be searched for; it is also the way to
    // enter values for the instructions, which have no column to choose from.
    report("frmFind:cmdAdd_Click", [&] { AddValue(m_txtFilter->text()); });
}

void frmFind::cmdDelete_Click()
{
    report("frmFind:cmdDelete_Click", [&] {
        if (QTreeWidgetItem *item = m_lstSelected->selectedItem()) {
            // Deleting a tree item also takes it out of its list, so the count below is already
            // the new one. The first remaining value is selected then, and pressing Delete
            // repeatedly empties the list.
            delete item;
            if (m_lstSelected->topLevelItemCount() > 0)
                m_lstSelected->selectItem(m_lstSelected->topLevelItem(0));
        }
        DisplaySearchString();
    });
}

void frmFind::cmbField_Click()
{
    report("frmFind:cmbField_Click", [&] {
        // Loading chooses the first mode before any field is current.
        if (m_currentField >= 0)
            DisplaySearchString();
    });
}

void frmFind::cmdFind_Click()
{
    report("frmFind:cmdFind_Click", [&] { RunSearch(); });
}

void frmFind::lstResults_ColumnClick(int column)
{
    report("frmFind:lstResults_ColumnClick", [&] { SortByColumn(column); });
}

void frmFind::lstResults_MouseDown(const QPoint &globalPosition)
{
    report("frmFind:lstResults_MouseDown", [&] {
        // One entry per column, named by its header; the sorted one shows its direction.
        const QList<QAction *> entries = m_mnuResults->actions();
        // Turns the signed state, counted from 1, into a column counted from 0: -3 gives 2, the
        // group column, marked as descending.
        const int sorted = std::abs(m_criteria.sortState) - 1;
        for (int column = 0; column < entries.size(); ++column) {
            QString caption
                = u"Razvrsti po stolpcu »&"_s + m_lstResults->headerItem()->text(column) + u'«';
            if (column == sorted)
                caption += m_criteria.sortState > 0 ? u" (naraščajoče)"_s : u" (padajoče)"_s;
            entries.at(column)->setText(caption);
            entries.at(column)->setChecked(column == sorted);
        }
        // popup returns at once, unlike exec, so the line after it can still highlight the current
        // sort entry in the open menu.
        m_mnuResults->popup(globalPosition);
        m_mnuResults->setActiveAction(entries.value(sorted));
    });
}

void frmFind::mnuResultsSort_Click(int column)
{
    report("frmFind:mnuResultsSort_Click", [&] { SortByColumn(column); });
}

// What a click on a header does: by that column ascending, or the other way round when the list
// is sorted by it already; then the search runs again.
void frmFind::SortByColumn(int column)
{
    // The column comes counted from 0 and the sort state counts from 1. A click on the first
    // header while the state is 1 passes 1 and gets -1, so the titles come back in descending
    // order.
    m_criteria.sortState = SortStateAfterClick(m_criteria.sortState, column + 1);
    RunSearch();
}

void frmFind::CookbookChanged()
{
    passOn("frmFind:CookbookChanged", [&] {
        // Cleared first: should the new search fail, no old result is left to open.
        m_lstResults->removeAll();
        m_valuesAhead.reset();
        m_valuesAhead = std::make_unique<ValuesAhead>();
        FillAvailable();
        if (m_searched)
            RunSearch();
    });
}

void frmFind::RunSearch()
{
    passOn("frmFind:RunSearch", [&] {
        const ui::WindowWaitPointer wait(this);
        m_searched = true;
        StoreSelected();
        m_criteria.condition = m_cmbCondition->currentIndex();
        const Statement statement = GenerateStatement(m_criteria);
        // The rows' texts are what the list holds: a result of 50,000 rows is not held twice.
        const QList<QStringList> rows = modDatabase::GetTextRows(statement.sql, statement.params);
        const auto repaint = Unpainted(*m_lstResults);
        m_lstResults->removeAll();
        m_lstResults->addItems({}, rows);
        m_lstResults->widenToContents();
    });
}

void frmFind::lstResults_DblClick()
{
    report("frmFind:lstResults_DblClick", [&] {
        QTreeWidgetItem *item = m_lstResults->selectedItem();
        // Nothing happens without a selected row or before setRecipeOpener has supplied an opener.
        // Column 1 holds the recipe's number, from which the key is put together again.
        if (item && m_openRecipe)
            m_openRecipe(u'R' + item->text(1));
    });
}

void frmFind::cmdCancel_Click()
{
    report("frmFind:cmdCancel_Click", [&] { closeFromCode(QDialog::Rejected); });
}
