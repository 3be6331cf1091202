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
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    ListRow(const QStringList &texts, bool kept)
        : QTreeWidgetItem(kType)
        , m_texts(texts)
        , m_kept(kept)
    { }

    // Whether the list keeps the row to show it again (showKeptRows).
    bool kept() const { return m_kept; }

    const QString &text(int column) const
    {
        static const QString none;
        return column >= 0 && column < m_texts.size() ? m_texts.at(column) : none;
    }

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
    // A copy is never among the rows a list keeps.
    ListRow(const ListRow &other)
        : QTreeWidgetItem(other)
        , m_texts(other.m_texts)
    { }

    QStringList m_texts;
    bool m_kept = false;
};

// The text an item shows in the column, read from the row itself where it is one of ours:
// measuring a long list asks for every text, and the way through the item's data makes and
// drops a variant for each.
const QString &shownText(const QTreeWidgetItem *item, int column, QString &other)
{
    if (item->type() == ListRow::kType)
        return static_cast<const ListRow *>(item)->text(column);
    other = item->text(column);
    return other;
}

} // namespace

Qt::Alignment ListView::columnAlignment(int column) const
{
    return m_alignments.value(column, Qt::AlignLeft);
}

QTreeWidgetItem *ListView::newItem(const QString &key, const QStringList &texts, bool kept) const
{
    auto *item = new ListRow(texts, kept);
    // No key is what an item shows unless told otherwise; a long fill spends much of its time
    // storing them.
    if (!key.isEmpty())
        setKey(item, key);
    return item;
}

QTreeWidgetItem *ListView::addItem(const QString &key, const QStringList &texts)
{
    QTreeWidgetItem *item = newItem(key, texts, false);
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
        items.append(newItem(keys.value(i), rows.at(i), false));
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
    QTreeWidget::clear();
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
        m_keptRows.append(newItem(keys.value(i), rows.at(i), true));
}

void ListView::showKeptRows(const QList<qsizetype> &positions)
{
    for (QTreeWidgetItem *item : invisibleRootItem()->takeChildren())
        if (item->type() != ListRow::kType || !static_cast<ListRow *>(item)->kept())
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

namespace {

// Laying out every text costs more than reading the rows from the database. A text's summed
// letter advances are never less than its laid-out width (kerning only draws Latin letters
// together), so only the texts of the widest sums are laid out, from the widest down until no
// sum left can beat the widest laid out; texts beyond the Latin letters are always laid out.
class WidestText
{
public:
    static constexpr char16_t kSummed = 0x0250;
    using Advances = std::array<qreal, kSummed>; // of each letter once measured, else -1

    WidestText(const QFontMetricsF &metrics, Advances &advances)
        : m_metrics(metrics)
        , m_advances(advances)
    { }

    void add(const QString &text, int row)
    {
        qreal sum = 0;
        for (const QChar letter : text) {
            if (letter.unicode() >= kSummed) {
                m_widest = std::max(m_widest, m_metrics.horizontalAdvance(text));
                return;
            }
            qreal &advance = m_advances[letter.unicode()];
            if (advance < 0)
                advance = m_metrics.horizontalAdvance(letter);
            sum += advance;
        }
        // Only the widest sums can be laid out; the narrowest of those kept is at the front.
        if (m_widestSums.size() <= kMostLaidOut) {
            m_widestSums.emplace_back(sum, row);
            std::push_heap(m_widestSums.begin(), m_widestSums.end(), wider);
        } else if (sum > m_widestSums.front().first) {
            std::pop_heap(m_widestSums.begin(), m_widestSums.end(), wider);
            m_widestSums.back() = { sum, row };
            std::push_heap(m_widestSums.begin(), m_widestSums.end(), wider);
        }
    }

    // textOf(row) gives a row's text again, to be laid out.
    template <typename TextOf> int widest(const TextOf &textOf)
    {
        std::sort_heap(m_widestSums.begin(), m_widestSums.end(), wider);
        qreal widest = m_widest;
        for (std::size_t laidOut = 0;
             laidOut < m_widestSums.size() && m_widestSums[laidOut].first > widest; ++laidOut) {
            if (laidOut == kMostLaidOut) {
                // Many texts that kerning narrows: the next sum still covers every one left.
                widest = m_widestSums[laidOut].first;
                break;
            }
            widest = std::max(
                widest, m_metrics.horizontalAdvance(textOf(m_widestSums[laidOut].second)));
        }
        return qCeil(widest);
    }

private:
    static constexpr std::size_t kMostLaidOut = 16;
    // Of equal sums the first row counts as the wider, so that the same rows are laid out.
    static bool wider(const std::pair<qreal, int> &a, const std::pair<qreal, int> &b)
    {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    }

    const QFontMetricsF &m_metrics;
    Advances &m_advances;
    qreal m_widest = 0;
    std::vector<std::pair<qreal, int>> m_widestSums; // at most kMostLaidOut + 1, a heap
};

} // namespace

void ListView::widenToContents()
{
    const std::vector<int> widest = widestTexts();
    for (int column = 0; column < columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        int needed = std::max(m_designedWidths.value(column), widest.at(column) + textMargins());
        if (!isHeaderHidden())
            needed = std::max(needed, header()->sectionSizeHint(column));
        setColumnWidth(column, needed);
    }
}

std::vector<int> ListView::widestTexts() const
{
    // All columns in one pass over the rows: a long list's rows are read from memory once.
    const QFontMetricsF metrics(font());
    WidestText::Advances advances;
    advances.fill(-1.0);
    std::vector<int> shown;
    std::vector<WidestText> columns;
    for (int column = 0; column < columnCount(); ++column) {
        if (!isColumnHidden(column)) {
            shown.push_back(column);
            columns.emplace_back(metrics, advances);
        }
    }
    const QTreeWidgetItem *root = invisibleRootItem();
    const int rows = root->childCount();
    QString other;
    for (int row = 0; row < rows; ++row) {
        const QTreeWidgetItem *item = root->child(row);
        for (std::size_t i = 0; i < shown.size(); ++i)
            columns[i].add(shownText(item, shown[i], other), row);
    }
    std::vector<int> widest(columnCount(), 0);
    for (std::size_t i = 0; i < shown.size(); ++i)
        widest[shown[i]] = columns[i].widest([&](int row) -> const QString & {
            return shownText(root->child(row), shown[i], other);
        });
    return widest;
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
