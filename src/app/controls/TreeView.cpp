#include "app/controls/TreeView.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

QTreeWidgetItem *makeNode(const QString &text, bool bold)
{
    auto *node = new QTreeWidgetItem(QStringList { text });
    if (bold) {
        QFont font = node->font(0);
        font.setBold(true);
        node->setFont(0, font);
    }
    return node;
}

} // namespace

TreeView::TreeView(QWidget *parent)
    : KeyedView(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    // Every row is one line of text; this keeps a tree of many thousand recipes quick to lay out.
    setUniformRowHeights(true);
}

QTreeWidgetItem *TreeView::addNode(const QString &key, const QString &text, bool bold)
{
    QTreeWidgetItem *node = makeNode(text, bold);
    setKey(node, key);
    addTopLevelItem(node);
    m_nodesByKey.insert(key, node);
    return node;
}

QTreeWidgetItem *TreeView::addChild(
    const QString &parentKey, const QString &key, const QString &text, bool bold)
{
    QTreeWidgetItem *parentNode = m_nodesByKey.value(parentKey);
    if (!parentNode)
        return nullptr;
    QTreeWidgetItem *node = makeNode(text, bold);
    setKey(node, key);
    parentNode->addChild(node);
    m_nodesByKey.insert(key, node);
    return node;
}

void TreeView::removeAll()
{
    m_nodesByKey.clear();
    clear();
}

QTreeWidgetItem *TreeView::firstNode() const
{
    return topLevelItem(0);
}

void TreeView::selectNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    for (QTreeWidgetItem *ancestor = node->parent(); ancestor; ancestor = ancestor->parent())
        ancestor->setExpanded(true);
    setCurrentItem(node);
    scrollToItem(node);
}

void TreeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        emit rightMouseDown(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    if (handleAsUser([&] { QTreeWidget::mousePressEvent(event); }))
        return;
    // A click on the node that is selected already is a node click as well; one on its
    // expand sign is not.
    const QPoint position = event->position().toPoint();
    QTreeWidgetItem *node = itemAt(position);
    if (event->button() == Qt::LeftButton && node && node == selectedNode()
        && visualItemRect(node).contains(position))
        emit nodeClick(node);
}

void TreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    handleAsUser([&] { QTreeWidget::mouseDoubleClickEvent(event); });
    emit dblClick();
}
