#pragma once

#include "app/controls/KeyedView.h"

#include <QHash>
#include <QList>
#include <functional>

// The tree view the forms rely on: nodes with a text key (unique in the tree), a text and a
// bold flag; added as the last top-level node or as the last child of a node given by its key.
// nodeClick follows only a selection by the user; selecting in code (selectNode) shows the node
// and raises nothing. A right-button press does not change the selection. Long names widen the
// one column, which then scrolls sideways; it is never narrower than the view, so that the
// selected node's highlight fills its row.
class TreeView : public KeyedView
{
    Q_OBJECT
public:
    explicit TreeView(QWidget *parent = nullptr);
    ~TreeView() override;

    QTreeWidgetItem *addNode(const QString &key, const QString &text, bool bold = false);
    // Null when no node carries parentKey.
    QTreeWidgetItem *addChild(
        const QString &parentKey, const QString &key, const QString &text, bool bold = false);
    void removeAll();

    // A whole level at once, for big trees: newNode makes a node outside any tree, addNodes
    // appends nodes as the last children of parent (a node made by newNode, or one in this
    // tree), or as the last top-level nodes when parent is null.
    static QTreeWidgetItem *newNode(const QString &key, const QString &text, bool bold = false);
    // The node with the key kind followed by number ('R', 305: "R305"), the key's text unmade.
    static QTreeWidgetItem *newNode(
        QChar kind, qint64 number, const QString &text, bool bold = false);
    void addNodes(QTreeWidgetItem *parent, const QList<QTreeWidgetItem *> &nodes);

    // Nodes whose children are read only when they are needed: an unfilled node shows that it
    // can be opened, and fill has the filler add its children once (the owner calls it when the
    // node is opened or selected; a search by key through the tree calls it). A filler that
    // throws leaves the node unfilled, without children.
    void setFiller(std::function<void(QTreeWidgetItem *)> filler) { m_filler = std::move(filler); }
    // An unfilled node holds no children yet; setting it filled adds none.
    static void setUnfilled(QTreeWidgetItem *node, bool unfilled);
    static bool isUnfilled(const QTreeWidgetItem *node);
    void fill(QTreeWidgetItem *node);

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
    void resizeEvent(QResizeEvent *event) override;
    void userSelected(QTreeWidgetItem *node) override { emit nodeClick(node); }

private:
    QTreeWidgetItem *nodeWithKey(const QString &key);
    void addKeys(const QModelIndex &parent, int first, int last);
    void forgetKeys();

    // Follows the model, whatever adds or removes nodes (a node deleted or taken out by other
    // code as well): added nodes join it, any removal or key change drops it, and the next
    // look-up builds it whole, sized once; a rebuilt tree pays for it only when it is used.
    QHash<QString, QTreeWidgetItem *> m_nodesByKey;
    bool m_keysStale = false;
    std::function<void(QTreeWidgetItem *)> m_filler;
};
