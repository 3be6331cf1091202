#pragma once

#include "app/controls/Dialog.h"
#include "exchange/RecipeExport.h"

class QRadioButton;

// "Izvoz receptov": what to write, the selected recipe, subgroup or group or the whole cookbook.
// The caller names which of the three are selected (-1: none); accepted with the choice.
class frmExport : public Dialog
{
    Q_OBJECT
public:
    frmExport(qint32 recipeID, qint32 typeID, qint32 groupID, QWidget *parent = nullptr);

    exchange::ExportScope scope = exchange::ExportScope::All;
    qint32 lngID = 0;

private:
    void cmdOK_Click();

    qint32 m_recipeID;
    qint32 m_typeID;
    qint32 m_groupID;
    QRadioButton *m_optRecipe;
    QRadioButton *m_optType;
    QRadioButton *m_optGroup;
    QRadioButton *m_optAll;
};
