#include "app/controls/ListView.h"

#include "app/modGeneral.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMouseEvent>
#include <QtMath>
#include <algorithm>
#include <array>
#include <vector>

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

ListView::~ListView()
{
    for (QTreeWidgetItem *row : std::as_const(m_keptRows))
        if (!row->treeWidget())
            delete row;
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

namespace {

// A row that holds its texts itself and takes its alignment from its list's column: kept among
// the item's other data, each text and alignment of tens of thousands of result rows would cost
// several allocations more.
class ListRow : public QTreeWidgetItem
{
public:
    ListRow(const QStringList &texts, int type)
        : QTreeWidgetItem(type)
        , m_texts(texts)
    { }

    QVariant data(int column, int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            if (column >= 0 && column < m_texts.size())
                return m_texts.at(column);
        } else if (role == Qt::TextAlignmentRole) {
            const QVariant own = QTreeWidgetItem::data(column, role);
            if (own.isValid())
                return own;
            if (const auto *list = qobject_cast<const ListView *>(treeWidget()))
                if (list->columnAlignment(column) != Qt::AlignLeft)
                    return int(list->columnAlignment(column) | Qt::AlignVCenter);
            return {};
        } else if (role == Qt::ToolTipRole) {
            const QVariant own = QTreeWidgetItem::data(column, role);
            if (own.isValid())
                return own;
            if (const auto *list = qobject_cast<const ListView *>(treeWidget()))
                if (list->wholeTextTips() && column >= 0 && column < m_texts.size())
                    return m_texts.at(column);
            return {};
        }
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant &value) override
    {
        if ((role != Qt::DisplayRole && role != Qt::EditRole) || column < 0) {
            QTreeWidgetItem::setData(column, role, value);
            return;
        }
        if (column >= m_texts.size())
            m_texts.resize(column + 1);
        const QString text = value.toString();
        if (m_texts.at(column) == text)
            return;
        m_texts[column] = text;
        emitDataChanged();
    }
    QTreeWidgetItem *clone() const override { return new ListRow(*this); }

private:
    ListRow(const ListRow &) = default;

    QStringList m_texts;
};

} // namespace

Qt::Alignment ListView::columnAlignment(int column) const
{
    return m_alignments.value(column, Qt::AlignLeft);
}

// Kept rows are told apart from the items added one by one by their type.
constexpr int kKeptRow = QTreeWidgetItem::UserType;

QTreeWidgetItem *ListView::newItem(const QString &key, const QStringList &texts, int type) const
{
    auto *item = new ListRow(texts, type);
    // No key is what an item shows unless told otherwise; a long fill spends much of its time
    // storing them.
    if (!key.isEmpty())
        setKey(item, key);
    return item;
}

QTreeWidgetItem *ListView::addItem(const QString &key, const QStringList &texts)
{
    QTreeWidgetItem *item = newItem(key, texts, QTreeWidgetItem::Type);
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
        items.append(newItem(keys.value(i), rows.at(i), QTreeWidgetItem::Type));
    const bool wasEmpty = topLevelItemCount() == 0;
    addTopLevelItems(items);
    if (wasEmpty)
        selectItem(items.front());
}

void ListView::removeAll()
{
    // clear() deletes the kept rows that are shown.
    for (QTreeWidgetItem *row : std::as_const(m_keptRows))
        if (!row->treeWidget())
            delete row;
    m_keptRows.clear();
    clear();
    resetColumnWidths();
}

void ListView::resetColumnWidths()
{
    for (int column = 0; column < m_designedWidths.size(); ++column)
        if (!isColumnHidden(column))
            setColumnWidth(column, m_designedWidths.at(column));
}

void ListView::keepRows(const QStringList &keys, const QList<QStringList> &rows)
{
    removeAll();
    m_keptRows.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_keptRows.append(newItem(keys.value(i), rows.at(i), kKeptRow));
}

void ListView::showKeptRows(const QList<qsizetype> &positions)
{
    for (QTreeWidgetItem *item : invisibleRootItem()->takeChildren())
        if (item->type() != kKeptRow)
            delete item;
    resetColumnWidths();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(positions.size());
    for (const qsizetype position : positions)
        rows.append(m_keptRows.at(position));
    addTopLevelItems(rows);
    if (!rows.isEmpty())
        selectItem(rows.front());
}

void ListView::widenToItem(QTreeWidgetItem *item)
{
    // The text's own width and its margins; measuring the text alone keeps long fills (every
    // ingredient of the cookbook) fast.
    const QFontMetricsF metrics(font());
    for (int column = 0; column < columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        const int needed = qCeil(metrics.horizontalAdvance(item->text(column))) + textMargins();
        if (needed > columnWidth(column))
            setColumnWidth(column, needed);
    }
}

void ListView::widenToContents()
{
    for (int column = 0; column < columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        int needed = std::max(m_designedWidths.value(column), widestText(column) + textMargins());
        if (!isHeaderHidden())
            needed = std::max(needed, header()->sectionSizeHint(column));
        setColumnWidth(column, needed);
    }
}

int ListView::widestText(int column) const
{
    // Laying out every text costs more than reading the rows from the database. A text's summed
    // letter advances are never less than its laid-out width (kerning only draws Latin letters
    // together), so texts are laid out from the widest sum down until no sum left can beat the
    // widest laid out; texts beyond the Latin letters are always laid out.
    constexpr char16_t kSummed = 0x0250;
    constexpr int kMostLaidOut = 16;
    const QFontMetricsF metrics(font());
    std::array<qreal, kSummed> advances;
    advances.fill(-1.0);
    qreal widest = 0;
    const QTreeWidgetItem *root = invisibleRootItem();
    const int rows = root->childCount();
    std::vector<std::pair<qreal, const QTreeWidgetItem *>> bySum;
    bySum.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QTreeWidgetItem *item = root->child(row);
        const QString text = item->text(column);
        qreal sum = 0;
        for (const QChar letter : text) {
            if (letter.unicode() >= kSummed) {
                sum = -1.0;
                break;
            }
            qreal &advance = advances[letter.unicode()];
            if (advance < 0)
                advance = metrics.horizontalAdvance(letter);
            sum += advance;
        }
        if (sum < 0)
            widest = std::max(widest, metrics.horizontalAdvance(text));
        else
            bySum.emplace_back(sum, item);
    }
    const auto narrower = [](const auto &a, const auto &b) { return a.first < b.first; };
    std::make_heap(bySum.begin(), bySum.end(), narrower);
    for (int laidOut = 0; !bySum.empty() && bySum.front().first > widest; ++laidOut) {
        if (laidOut == kMostLaidOut) {
            // Many texts that kerning narrows: the next sum still covers every one left.
            widest = bySum.front().first;
            break;
        }
        widest = std::max(widest, metrics.horizontalAdvance(bySum.front().second->text(column)));
        std::pop_heap(bySum.begin(), bySum.end(), narrower);
        bySum.pop_back();
    }
    return qCeil(widest);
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

void ListView::contextMenuEvent(QContextMenuEvent *event)
{
    // The right button opens a list's menu at the pointer.
    if (event->reason() != QContextMenuEvent::Mouse || !hasPopupMenu()) {
        KeyedView::contextMenuEvent(event);
        return;
    }
    emit popupRequest(event->globalPos());
    event->accept();
}
