#pragma once

#include "app/controls/Dialog.h"
#include "exchange/ImportTarget.h"

class ComboBox;
class QLabel;

// "Uvoz receptov": the subgroup that the chosen files go into. The caller sets the group and
// subgroup chosen at first (-1: none). A cookbook without groups is offered the import's own
// group, a group without subgroups the import's own subgroup, made by the import itself.
// Accepted with target the chosen subgroup, or the one to make.
class frmImportFiles : public Dialog
{
    Q_OBJECT
public:
    explicit frmImportFiles(
        int fileCount, qint64 groupID, qint64 typeID, QWidget *parent = nullptr);

    exchange::ImportTarget target;

private:
    void FillCmbType();
    void ShowWhatIsMade();
    void cmdOK_Click();
    void cmdCancel_Click();

    ComboBox *m_cmbGroup;
    ComboBox *m_cmbType;
    QLabel *m_lblNew;
};
