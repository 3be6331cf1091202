#pragma once

#include "app/controls/Dialog.h"
#include "search/SearchStatement.h"

#include <functional>
#include <memory>

class ComboBox;
class ListView;
class QMenu;
class QGroupBox;
class QTreeWidgetItem;
class TextBox;
class ValuesAhead;

// The search window: criteria over six fields, the values that exist for each, and the matching
// recipes. It stays open beside the main window; a double click on a result hands the recipe's
// tree key ("R" and its key) to the opener that the owner gives it.
class frmFind : public Dialog
{
    Q_OBJECT
public:
    explicit frmFind(QWidget *parent = nullptr);
    // Gives the memory of the result rows and of the pages the search read back to the system,
    // not only to the heap.
    ~frmFind() override;

    using RecipeOpener = std::function<void(const QString &key)>;
    void setRecipeOpener(RecipeOpener opener) { m_openRecipe = std::move(opener); }

    // The cookbook was replaced by a copy or another was chosen: the values offered are read
    // anew and the last search runs again with the criteria as they stand, so that no result
    // names a recipe of the cookbook that is gone.
    void CookbookChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void lstCriteria_ItemClick(QTreeWidgetItem *item);
    void txtFilter_Change();
    void lstAvailable_DblClick();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmbField_Click();
    void cmdFind_Click();
    void lstResults_ColumnClick(int column);
    void lstResults_MouseDown(const QPoint &globalPosition);
    void mnuResultsSort_Click(int column);
    void lstResults_DblClick();
    void cmdCancel_Click();

    void ChangeField(QTreeWidgetItem *item);
    void FillAvailable();
    void StoreSelected();
    void InitializeSelected();
    void DisplaySearchString();
    void AddValue(const QString &value);
    void RunSearch();
    void SortByColumn(int column);

    ListView *m_lstCriteria;
    ComboBox *m_cmbCondition;
    QPushButton *m_cmdFind;
    QGroupBox *m_frmField;
    ListView *m_lstAvailable;
    ListView *m_lstSelected;
    TextBox *m_txtFilter;
    QPushButton *m_cmdAdd;
    ComboBox *m_cmbField;
    QPushButton *m_cmdDelete;
    ListView *m_lstResults;
    QPushButton *m_cmdCancel;
    QMenu *m_mnuResults; // the keyboard's way to the header clicks

    // Null for a server cookbook, and when the reads could not begin.
    std::unique_ptr<ValuesAhead> m_valuesAhead;
    searchStatement::Criteria m_criteria;
    int m_currentField = -1; // none until the first field change
    int m_searchTextWidth = 0; // of the criteria's second column, in pixels
    RecipeOpener m_openRecipe;
    bool m_searched = false; // the results list holds a search's answer
};
