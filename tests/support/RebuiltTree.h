#pragma once

#include "app/controls/TreeView.h"
#include "browser/frmMain.h"
#include "support/MainWindowTest.h"

#include <QTest>

// The tree a full rebuild gives with the same node selected again: after a command the window's
// tree must be exactly this, whichever nodes the command touched. For tests that link the browser.
inline QStringList RebuiltTree(const frmMain &window)
{
    frmMain rebuilt;
    rebuilt.RefreshAndReselect(TreeOf(window)->selectedKey());
    return TreeSnapshot(*TreeOf(rebuilt));
}
