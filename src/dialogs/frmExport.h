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
    frmExport(qint64 recipeID, qint64 typeID, qint64 groupID, QWidget *parent = nullptr);

    exchange::ExportScope scope = exchange::ExportScope::All;
    qint64 lngID = 0;

private:
    void cmdOK_Click();

    qint64 m_recipeID;
    qint64 m_typeID;
    qint64 m_groupID;
    QRadioButton *m_optRecipe;
    QRadioButton *m_optType;
    QRadioButton *m_optGroup;
    QRadioButton *m_optAll;
};
