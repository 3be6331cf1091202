#include "app/controls/TreeView.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr int kKeyRole = Qt::UserRole;

QTreeWidgetItem *makeNode(const QString &key, const QString &text, bool bold)
{
    auto *node = new QTreeWidgetItem(QStringList { text });
    node->setData(0, kKeyRole, key);
    if (bold) {
        QFont font = node->font(0);
        font.setBold(true);
        node->setFont(0, font);
    }
    return node;
}

} // namespace

TreeView::TreeView(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row is one line of text; this keeps a tree of many thousand recipes quick to lay out.
    setUniformRowHeights(true);
}

bool TreeView::handleAsUser(const std::function<void()> &handle)
{
    if (!m_userSelection.run(handle) || !selectedNode())
        return false;
    emit nodeClick(selectedNode());
    return true;
}

QTreeWidgetItem *TreeView::addNode(const QString &key, const QString &text, bool bold)
{
    QTreeWidgetItem *node = makeNode(key, text, bold);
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
    QTreeWidgetItem *node = makeNode(key, text, bold);
    parentNode->addChild(node);
    m_nodesByKey.insert(key, node);
    return node;
}

void TreeView::removeAll()
{
    m_nodesByKey.clear();
    clear();
}

QString TreeView::keyOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, kKeyRole).toString() : QString();
}

QTreeWidgetItem *TreeView::firstNode() const
{
    return topLevelItem(0);
}

QTreeWidgetItem *TreeView::selectedNode() const
{
    const QList<QTreeWidgetItem *> nodes = selectedItems();
    return nodes.isEmpty() ? nullptr : nodes.first();
}

QString TreeView::selectedKey() const
{
    return keyOf(selectedNode());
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

void TreeView::mouseMoveEvent(QMouseEvent *event)
{
    handleAsUser([&] { QTreeWidget::mouseMoveEvent(event); });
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

void TreeView::keyPressEvent(QKeyEvent *event)
{
    handleAsUser([&] { QTreeWidget::keyPressEvent(event); });
}

QItemSelectionModel::SelectionFlags TreeView::selectionCommand(
    const QModelIndex &index, const QEvent *event) const
{
    return KeepSelectionForUser(QTreeWidget::selectionCommand(index, event), index, event);
}
