#pragma once

#include "app/controls/UserSelection.h"

#include <QHash>
#include <QTreeWidget>
#include <functional>

// The tree view the forms rely on: nodes with a text key (unique in the tree), a text and a
// bold flag; added as the last top-level node or as the last child of a node given by its key.
// nodeClick follows only a selection by the user; selecting in code (selectNode) shows the node
// and raises nothing. A right-button press does not change the selection.
class TreeView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TreeView(QWidget *parent = nullptr);

    QTreeWidgetItem *addNode(const QString &key, const QString &text, bool bold = false);
    // Null when no node carries parentKey.
    QTreeWidgetItem *addChild(
        const QString &parentKey, const QString &key, const QString &text, bool bold = false);
    void removeAll();

    static QString keyOf(const QTreeWidgetItem *node);
    QTreeWidgetItem *firstNode() const;
    QTreeWidgetItem *selectedNode() const;
    QString selectedKey() const; // empty when none is selected
    // Makes node the selected node, opens its ancestors and scrolls to it; no nodeClick.
    void selectNode(QTreeWidgetItem *node);

signals:
    void nodeClick(QTreeWidgetItem *node);
    void dblClick();
    void rightMouseDown(const QPoint &globalPosition);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex &index, const QEvent *event = nullptr) const override;

private:
    // Raises nodeClick after the base class is done, so that a handler selecting in code raises
    // nothing. Returns whether it raised it.
    bool handleAsUser(const std::function<void()> &handle);

    QHash<QString, QTreeWidgetItem *> m_nodesByKey;
    UserSelection m_userSelection { *this };
};
