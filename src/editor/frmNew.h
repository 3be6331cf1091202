#pragma once

#include "app/RecordType.h"
#include "app/controls/Dialog.h"
#include "editor/RecipeEntry.h"
#include "exchange/RecipeDraft.h"

#include <QList>
#include <QStringList>
#include <optional>

class ComboBox;
class ListView;
class MultiLineTextBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidgetItem;
class TextBox;

// The recipe editor. The caller sets lngRecipeID (-1 for a new recipe) and shows it with
// ui::runModal; afterwards modGeneral::lngReturnID holds the stored recipe's key, or -1.
class frmNew : public Dialog
{
    Q_OBJECT
public:
    explicit frmNew(QWidget *parent = nullptr);

    qint64 lngRecipeID = -1;
    // The section picked in the section picker, -1 when none was.
    qint64 lngSectionID = -1;

    // Opens a new recipe filled in from an imported one, with the group and subgroup chosen
    // (-1: none); set before the dialog is shown. Units, ingredients and a source that the
    // lists do not have yet are shown by name and made only by the save.
    void Prefill(const exchange::RecipeDraft &draft, qint64 groupID, qint64 typeID);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool queryUnload(CloseReason reason) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    void ConnectHandlers();

    // Loading and the section controls.
    void Form_Load();
    // The stored recipe as it was loaded, to notice a change by someone else at the save.
    QByteArray m_loadedVersion;
    void LoadRecipe(qint64 recipeID);
    // Where the save goes when the stored recipe was changed or deleted meanwhile: the loaded
    // key, -1 for a new recipe after the user said so, or nothing when the user said no.
    std::optional<qint64> SaveTarget();
    void LoadSection(qint64 sectionID);
    void LoadDraft();
    // The imported recipe's units, ingredients and source that the lists do not have yet, offered
    // in the lists after the stored ones under keys of their own (-2, -3, ...; 0 for the source).
    void AddPendingUnits();
    void AddPendingIngredients();
    void AddPendingSource();
    void DisplaySection(int intIndex);
    void StoreSection(int intIndex);
    SectionEntry SectionFromControls() const;
    // Long names widen their columns, which then scroll sideways; the lists' tips show them too.
    static QTreeWidgetItem *ShowWholeText(QTreeWidgetItem *item);
    static void SetItemText(QTreeWidgetItem *item, int column, const QString &text);
    void FillCmbGroup();
    void FillCmbType();
    void FillCmbSource();
    void FillCmbUnit();
    void EnableControls();
    void cmbGroup_Click();

    // Sections.
    bool CheckSection();
    void CopySection(int intFrom, int intIndex);
    int IndexOf(QTreeWidgetItem *item) const; // 1 for the first item
    QTreeWidgetItem *AddSectionItem(const QString &title);
    void MakeCurrentSection(QTreeWidgetItem *item);
    void cmdSectionAdd_Click();
    void cmdSectionSelect_Click();
    void cmdSectionDelete_Click();
    void cmdSectionUp_Click();
    void cmdSectionDown_Click();
    void MoveSection(int intStep);
    void lstSections_ItemClick();
    void txtSectionTitle_Change();

    // Ingredient lines.
    void EnableIngredient(bool booEnable);
    void InitSectionIngredient();
    bool CheckSectionIngredient();
    void FillLstIngredient();
    void cmdSectionIngredientAdd_Click();
    void cmdSectionIngredientEdit_Click();
    void cmdSectionIngredientDelete_Click();
    void cmdIngredientOk_Click();
    // Takes the line being written over into the line list; false, with its message, when invalid.
    bool ConfirmLine();
    void cmdIngredientCancel_Click();
    void txtFilter_Change();

    // Save and cancel.
    // The recipe as the controls and the section list hold it, the shown section stored.
    RecipeEntry CurrentRecipe() const;
    bool CheckRecipe();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Quick add.
    void ConnectQuickAdd();
    void AddComboRecord(
        const char *tag, RecordType rtMode, ComboBox *combo, void (frmNew::*filler)());
    void cmdGroupAdd_Click();
    void cmdTypeAdd_Click();
    void cmdSourceAdd_Click();
    void cmdUnitAdd_Click();
    void cmdIngredientAdd_Click();

    // Digits of an amount that can be typed; a stored amount may have more, and keeps them.
    static constexpr int kAmountDigits = 4;

    qint64 lngCurrentGroupID = -1;
    QList<SectionEntry> arrSections { SectionEntry {} };
    QTreeWidgetItem *itmCurrentSection = nullptr;
    bool booSectionList = false;
    QTreeWidgetItem *itmEditedLine = nullptr;
    std::optional<exchange::RecipeDraft> m_draft;
    qint64 m_draftGroupID = -1;
    qint64 m_draftTypeID = -1;
    QStringList m_pendingUnits; // key -2 for the first, -3 for the second, ...
    QStringList m_pendingIngredients;
    QString m_pendingSource;
    int m_nextSectionKey = 0;
    bool m_loaded = false;

    ComboBox *cmbGroup;
    QPushButton *cmdGroupAdd;
    ComboBox *cmbType;
    QPushButton *cmdTypeAdd;
    ComboBox *cmbSource;
    QPushButton *cmdSourceAdd;
    TextBox *txtRecipeTitle;
    QGroupBox *frmSection;
    TextBox *txtSectionTitle;
    ListView *lstSectionIngredient;
    QPushButton *cmdSectionIngredientAdd;
    QPushButton *cmdSectionIngredientEdit;
    QPushButton *cmdSectionIngredientDelete;
    QGroupBox *frmIngredient;
    TextBox *txtAmount;
    ComboBox *cmbUnit;
    QPushButton *cmdUnitAdd;
    ListView *lstIngredient;
    TextBox *txtFilter;
    QPushButton *cmdIngredientAdd;
    QPushButton *cmdIngredientOk;
    QPushButton *cmdIngredientCancel;
    MultiLineTextBox *txtInstructions;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    ListView *lstSections;
    QPushButton *cmdSectionAdd;
    QPushButton *cmdSectionSelect;
    QPushButton *cmdSectionDelete;
    QPushButton *cmdSectionUp;
    QPushButton *cmdSectionDown;
};
