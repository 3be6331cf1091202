#include "browser/frmMain.h"

// The group and subgroup commands and the list editors, which come with those forms.
void frmMain::mnuEditGroupNew_Click() { }
void frmMain::mnuEditGroupEdit_Click() { }
void frmMain::mnuEditGroupDelete_Click() { }
void frmMain::mnuEditTypeNew_Click() { }
void frmMain::mnuEditTypeEdit_Click() { }
void frmMain::mnuEditTypeDelete_Click() { }
void frmMain::mnuEditSources_Click() { }
void frmMain::mnuEditIngredients_Click() { }
void frmMain::mnuEditUnits_Click() { }
