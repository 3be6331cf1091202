#pragma once

#include "app/controls/TreeView.h"

#include <QList>

// Keeps the tree from repainting and re-laying out itself for every node of a rebuild.
class FrozenTree
{
public:
    explicit FrozenTree(TreeView &tree)
        : m_tree(tree)
        , m_sorting(tree.isSortingEnabled())
    {
        m_tree.setSortingEnabled(false);
        m_tree.setUpdatesEnabled(false);
    }
    ~FrozenTree()
    {
        m_tree.setUpdatesEnabled(true);
        m_tree.setSortingEnabled(m_sorting);
    }
    FrozenTree(const FrozenTree &) = delete;
    FrozenTree &operator=(const FrozenTree &) = delete;

private:
    TreeView &m_tree;
    bool m_sorting;
};

// The nodes of one level, joined to their parent in one step when the level is done, or when a
// failure leaves it: the nodes read so far stay in the tree.
class TreeLevel
{
public:
    TreeLevel(TreeView &tree, QTreeWidgetItem *parent)
        : m_tree(tree)
        , m_parent(parent)
    { }
    ~TreeLevel() { m_tree.addNodes(m_parent, m_nodes); }
    TreeLevel(const TreeLevel &) = delete;
    TreeLevel &operator=(const TreeLevel &) = delete;

    QTreeWidgetItem *add(const QString &key, const QString &text, bool bold = false)
    {
        m_nodes.append(TreeView::newNode(key, text, bold));
        return m_nodes.constLast();
    }
    QTreeWidgetItem *add(QChar kind, qint64 number, const QString &text, bool bold = false)
    {
        m_nodes.append(TreeView::newNode(kind, number, text, bold));
        return m_nodes.constLast();
    }

private:
    TreeView &m_tree;
    QTreeWidgetItem *m_parent;
    QList<QTreeWidgetItem *> m_nodes;
};
