#include "browser/frmMain.h"

// New and Edit open the recipe editor, which comes with it.
void frmMain::mnuDocumentNew_Click() { }
void frmMain::mnuDocumentEdit_Click() { }
