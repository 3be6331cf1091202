#include "app/controls/ListView.h"

#include "app/modGeneral.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

ListView::ListView(QWidget *parent)
    : KeyedView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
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
    m_designedWidths.append(width);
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

QTreeWidgetItem *ListView::newItem(const QString &key, const QStringList &texts) const
{
    auto *item = new QTreeWidgetItem(texts);
    setKey(item, key);
    for (int column = 0; column < m_alignments.size() && column < texts.size(); ++column)
        item->setTextAlignment(column, m_alignments.at(column) | Qt::AlignVCenter);
    return item;
}

QTreeWidgetItem *ListView::addItem(const QString &key, const QStringList &texts)
{
    QTreeWidgetItem *item = newItem(key, texts);
    const bool wasEmpty = topLevelItemCount() == 0;
    addTopLevelItem(item);
    if (wasEmpty)
        selectItem(item);
    return item;
}

void ListView::addItems(const QStringList &keys, const QList<QStringList> &rows)
{
    if (rows.isEmpty())
        return;
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        items.append(newItem(keys.value(i), rows.at(i)));
    const bool wasEmpty = topLevelItemCount() == 0;
    addTopLevelItems(items);
    if (wasEmpty)
        selectItem(items.front());
}

void ListView::removeAll()
{
    clear();
    for (int column = 0; column < m_designedWidths.size(); ++column)
        if (!isColumnHidden(column))
            setColumnWidth(column, m_designedWidths.at(column));
}

void ListView::widenToItem(QTreeWidgetItem *item)
{
    // The text's own width and the margins the style draws around it; measuring the text alone
    // keeps long fills (every ingredient of the cookbook) fast.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    for (int column = 0; column < columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        const int needed = fontMetrics().horizontalAdvance(item->text(column)) + margins;
        if (needed > columnWidth(column))
            setColumnWidth(column, needed);
    }
}

void ListView::selectItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    setCurrentItem(item);
    scrollToItem(item);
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

void ListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    handleAsUser([&] { QTreeWidget::mouseDoubleClickEvent(event); });
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit dblClick();
}
