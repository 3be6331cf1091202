#include "browser/frmMain.h"

// The search window comes with its own form.
void frmMain::mnuToolsFind_Click() { }
