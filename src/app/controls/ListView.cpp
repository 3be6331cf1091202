#include "app/controls/ListView.h"

#include "app/modGeneral.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr int kKeyRole = Qt::UserRole;

} // namespace

ListView::ListView(QWidget *parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(0);
    setHeaderHidden(true);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    connect(header(), &QHeaderView::sectionClicked, this, &ListView::columnClick);
}

void ListView::addColumn(const QString &caption, int widthTwips, Qt::Alignment alignment)
{
    const int column = m_alignments.size();
    m_alignments.append(alignment);
    setColumnCount(column + 1);
    QTreeWidgetItem *captions = headerItem();
    captions->setText(column, caption);
    captions->setTextAlignment(column, alignment | Qt::AlignVCenter);
    const int width = modGeneral::TwipsToPixels(widthTwips);
    setColumnHidden(column, width <= 0);
    if (width > 0)
        setColumnWidth(column, width);
    if (!caption.isEmpty())
        setHeaderHidden(false);
}

void ListView::setHeaderShown(bool shown)
{
    setHeaderHidden(!shown);
}

QTreeWidgetItem *ListView::addItem(const QString &key, const QStringList &texts)
{
    auto *item = new QTreeWidgetItem(texts);
    item->setData(0, kKeyRole, key);
    for (int column = 0; column < m_alignments.size() && column < texts.size(); ++column)
        item->setTextAlignment(column, m_alignments.at(column) | Qt::AlignVCenter);
    const bool wasEmpty = topLevelItemCount() == 0;
    addTopLevelItem(item);
    if (wasEmpty)
        selectItem(item);
    return item;
}

void ListView::removeAll()
{
    clear();
}

QString ListView::keyOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kKeyRole).toString() : QString();
}

QTreeWidgetItem *ListView::selectedItem() const
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

QString ListView::selectedKey() const
{
    return keyOf(selectedItem());
}

void ListView::selectItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    setCurrentItem(item);
    scrollToItem(item);
}

bool ListView::handleAsUser(const std::function<void()> &handle)
{
    if (!m_userSelection.run(handle) || !selectedItem())
        return false;
    emit itemClick(selectedItem());
    return true;
}

void ListView::mousePressEvent(QMouseEvent *event)
{
    if (handleAsUser([&] { QTreeWidget::mousePressEvent(event); }))
        return;
    // A click on the item that is selected already is an item click as well.
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && item && item == selectedItem())
        emit itemClick(item);
}

void ListView::mouseMoveEvent(QMouseEvent *event)
{
    handleAsUser([&] { QTreeWidget::mouseMoveEvent(event); });
}

void ListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    handleAsUser([&] { QTreeWidget::mouseDoubleClickEvent(event); });
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit dblClick();
}

void ListView::keyPressEvent(QKeyEvent *event)
{
    handleAsUser([&] { QTreeWidget::keyPressEvent(event); });
}

QItemSelectionModel::SelectionFlags ListView::selectionCommand(
    const QModelIndex &index, const QEvent *event) const
{
    return KeepSelectionForUser(QTreeWidget::selectionCommand(index, event), index, event);
}
