#pragma once

#include "app/controls/KeyedView.h"

#include <QHash>

// The tree view the forms rely on: nodes with a text key (unique in the tree), a text and a
// bold flag; added as the last top-level node or as the last child of a node given by its key.
// nodeClick follows only a selection by the user; selecting in code (selectNode) shows the node
// and raises nothing. A right-button press does not change the selection.
class TreeView : public KeyedView
{
    Q_OBJECT
public:
    explicit TreeView(QWidget *parent = nullptr);

    QTreeWidgetItem *addNode(const QString &key, const QString &text, bool bold = false);
    // Null when no node carries parentKey.
    QTreeWidgetItem *addChild(
        const QString &parentKey, const QString &key, const QString &text, bool bold = false);
    void removeAll();

    QTreeWidgetItem *firstNode() const;
    QTreeWidgetItem *selectedNode() const { return selectedEntry(); }
    // Makes node the selected node, opens its ancestors and scrolls to it; no nodeClick.
    void selectNode(QTreeWidgetItem *node);

signals:
    void nodeClick(QTreeWidgetItem *node);
    void dblClick();
    void rightMouseDown(const QPoint &globalPosition);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void userSelected(QTreeWidgetItem *node) override { emit nodeClick(node); }

private:
    QHash<QString, QTreeWidgetItem *> m_nodesByKey;
};
