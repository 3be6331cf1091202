#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "browser/frmMain.h"
#include "search/frmFind.h"

void frmMain::mnuToolsFind_Click()
{
    report("frmMain:mnuToolsFind_Click", [&] {
        if (!m_frmFind) {
            m_frmFind = new frmFind(this);
            m_frmFind->setAttribute(Qt::WA_DeleteOnClose);
            // A result opens in the tree as a click on its node would.
            m_frmFind->setRecipeOpener([this](const QString &key) {
                if (QTreeWidgetItem *node = NodeOfKey(key))
                    m_tvRecipes->selectNode(node);
                tvRecipes_NodeClick();
            });
        }
        m_frmFind->show();
        m_frmFind->raise();
        m_frmFind->activateWindow();
    });
}

void frmMain::ShowChangedCookbook()
{
    RefreshTreeView();
    if (m_frmFind)
        m_frmFind->CookbookChanged();
}
