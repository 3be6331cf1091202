#pragma once

#include "app/controls/Dialog.h"

class ComboBox;
class QLabel;

// "Uvoz receptov": the subgroup that the chosen files go into. The caller sets the group and
// subgroup chosen at first (-1: none); accepted with lngTypeID the chosen subgroup.
class frmImportFiles : public Dialog
{
    Q_OBJECT
public:
    explicit frmImportFiles(
        int fileCount, qint64 groupID, qint64 typeID, QWidget *parent = nullptr);

    qint64 lngTypeID = -1;

private:
    void FillCmbType();
    void cmdOK_Click();
    void cmdCancel_Click();

    ComboBox *m_cmbGroup;
    ComboBox *m_cmbType;
};
