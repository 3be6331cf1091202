#include "app/controls/TreeView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {

// Every node of the subtrees below parent's rows first to last, the rows' own nodes included.
template <typename Visit>
void forEachNode(QTreeWidgetItem *parent, int first, int last, const Visit &visit)
{
    QList<QTreeWidgetItem *> pending;
    for (int row = first; row <= last; ++row)
        pending.append(parent->child(row));
    while (!pending.isEmpty()) {
        QTreeWidgetItem *node = pending.takeLast();
        visit(node);
        for (int i = 0; i < node->childCount(); ++i)
            pending.append(node->child(i));
    }
}

// A node holds its text and key itself, the key "R305" as the letter and the number: kept among
// the item's other data, the text and key of each of a quarter of a million nodes would take
// several more allocations. A key of another form is kept among the other data.
class KeyedNode : public QTreeWidgetItem
{
public:
    KeyedNode(const QString &text, const QString &key)
        : m_text(text)
    {
        setKey(key);
    }
    KeyedNode(const QString &text, QChar kind, qint64 number)
        : m_text(text)
    {
        if (number >= 0) {
            m_kind = kind;
            m_number = number;
        } else {
            setKey(kind + QString::number(number));
        }
    }

    QVariant data(int column, int role) const override
    {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
            return m_text;
        if (column == 0 && role == KeyedView::kKeyRole && !m_kind.isNull())
            return QString(m_kind + QString::number(m_number));
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant &value) override
    {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            const QString text = value.toString();
            if (text == m_text)
                return;
            m_text = text;
        } else if (column == 0 && role == KeyedView::kKeyRole) {
            setKey(value.toString());
        } else {
            QTreeWidgetItem::setData(column, role, value);
            return;
        }
        emitDataChanged();
    }
    QTreeWidgetItem *clone() const override
    {
        auto *copy = new KeyedNode(*this);
        for (int i = 0; i < childCount(); ++i)
            copy->addChild(child(i)->clone());
        return copy;
    }

private:
    KeyedNode(const KeyedNode &) = default;

    void setKey(const QString &key)
    {
        // Only a key that reads back the same is kept as letter and number ("R07", "R+7" are
        // not); checked on the digits, as building the key again would cost an allocation.
        const QStringView digits = QStringView(key).sliced(std::min<qsizetype>(key.size(), 1));
        const bool canonical = !digits.isEmpty() && (digits.size() == 1 || digits.front() != u'0')
            && std::all_of(
                digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        bool number = false;
        const qint64 value = canonical ? digits.toLongLong(&number) : 0;
        if (number) {
            m_kind = key.at(0);
            m_number = value;
        } else {
            m_kind = QChar();
            QTreeWidgetItem::setData(0, KeyedView::kKeyRole, key);
        }
    }

    QString m_text;
    QChar m_kind; // none for a key of another form
    qint64 m_number = 0;
};

} // namespace

TreeView::TreeView(QWidget *parent)
    : KeyedView(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    // A screen reader reads the hidden heading out; Qt would have it say "1".
    setHeaderLabel(QString());
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Every row is one line of text; this keeps a tree of many thousand recipes quick to lay out.
    setUniformRowHeights(true);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &TreeView::addKeys);
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &TreeView::forgetKeys);
    // A rebuilt tree gets its map only when a key is first looked up, sized once.
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, &TreeView::forgetKeys);
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] { m_keysStale = true; });
}

TreeView::~TreeView()
{
    // The base class empties the model after the key map is gone.
    disconnect(model(), nullptr, this, nullptr);
}

namespace {

QTreeWidgetItem *madeBold(QTreeWidgetItem *node, bool bold)
{
    if (bold) {
        QFont font = node->font(0);
        font.setBold(true);
        node->setFont(0, font);
    }
    return node;
}

} // namespace

QTreeWidgetItem *TreeView::newNode(const QString &key, const QString &text, bool bold)
{
    return madeBold(new KeyedNode(text, key), bold);
}

QTreeWidgetItem *TreeView::newNode(QChar kind, qint64 number, const QString &text, bool bold)
{
    return madeBold(new KeyedNode(text, kind, number), bold);
}

QTreeWidgetItem *TreeView::addNode(const QString &key, const QString &text, bool bold)
{
    QTreeWidgetItem *node = newNode(key, text, bold);
    addTopLevelItem(node);
    return node;
}

QTreeWidgetItem *TreeView::addChild(
    const QString &parentKey, const QString &key, const QString &text, bool bold)
{
    QTreeWidgetItem *parentNode = nodeWithKey(parentKey);
    if (!parentNode)
        return nullptr;
    QTreeWidgetItem *node = newNode(key, text, bold);
    parentNode->addChild(node);
    return node;
}

void TreeView::addNodes(QTreeWidgetItem *parent, const QList<QTreeWidgetItem *> &nodes)
{
    if (parent)
        parent->addChildren(nodes);
    else
        addTopLevelItems(nodes);
}

void TreeView::removeAll()
{
    clear();
}

QTreeWidgetItem *TreeView::nodeWithKey(const QString &key)
{
    if (m_keysStale) {
        m_nodesByKey.clear();
        m_keysStale = false;
        addKeys(QModelIndex(), 0, topLevelItemCount() - 1);
    }
    return m_nodesByKey.value(key);
}

void TreeView::addKeys(const QModelIndex &parent, int first, int last)
{
    if (m_keysStale)
        return;
    QTreeWidgetItem *parentNode = parent.isValid() ? itemFromIndex(parent) : invisibleRootItem();
    qsizetype added = 0;
    forEachNode(parentNode, first, last, [&](QTreeWidgetItem *) { ++added; });
    m_nodesByKey.reserve(m_nodesByKey.size() + added);
    forEachNode(parentNode, first, last,
        [&](QTreeWidgetItem *node) { m_nodesByKey.insert(keyOf(node), node); });
}

void TreeView::forgetKeys()
{
    // A node on its way out may be half destroyed already, its key no longer readable.
    m_nodesByKey.clear();
    m_keysStale = true;
}

namespace {

constexpr int kUnfilledRole = KeyedView::kKeyRole + 1;

} // namespace

void TreeView::setUnfilled(QTreeWidgetItem *node, bool unfilled)
{
    if (isUnfilled(node) == unfilled)
        return;
    node->setChildIndicatorPolicy(unfilled ? QTreeWidgetItem::ShowIndicator
                                           : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    node->setData(0, kUnfilledRole, unfilled ? QVariant(true) : QVariant());
}

bool TreeView::isUnfilled(const QTreeWidgetItem *node)
{
    return node && node->data(0, kUnfilledRole).toBool();
}

void TreeView::fill(QTreeWidgetItem *node)
{
    if (!isUnfilled(node) || !m_filler)
        return;
    setUnfilled(node, false);
    try {
        m_filler(node);
    } catch (...) {
        qDeleteAll(node->takeChildren());
        setUnfilled(node, true);
        throw;
    }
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

void TreeView::resizeEvent(QResizeEvent *event)
{
    KeyedView::resizeEvent(event);
    header()->setMinimumSectionSize(viewport()->width());
}
