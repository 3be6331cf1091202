#pragma once

#include "app/controls/Dialog.h"

class QPushButton;
class QTreeWidgetItem;
class TreeView;

// Picks one titled section of any stored recipe. The choice goes into the editor's
// lngSectionID, given at construction: the section's key, or -1 when nothing was chosen.
class frmSelectSection : public Dialog
{
    Q_OBJECT
public:
    frmSelectSection(qint64 &lngSectionID, QWidget *parent = nullptr);
    ~frmSelectSection() override;

    // Fills the tree with the groups and subgroups; a subgroup's recipes and a recipe's titled
    // sections are read when the node is first opened or selected.
    void RefreshTreeView();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool queryUnload(CloseReason reason) override;

private:
    void Form_Load();
    void Form_Resize();
    // The recipes of a subgroup, or the titled sections of a recipe, under its node.
    void FillNode(QTreeWidgetItem *node);
    void tvSections_Expand(QTreeWidgetItem *node);
    void tvSections_DblClick();
    void cmdCancel_Click();

    qint64 &m_lngSectionID;
    TreeView *tvSections;
    QPushButton *cmdCancel;
    bool m_loaded = false;
};
