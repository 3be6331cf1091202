#include "app/controls/KeyedView.h"

#include "core/Errors.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QScopeGuard>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

using namespace Qt::StringLiterals;

KeyedView::KeyedView(QWidget *parent)
    : QTreeWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (m_handlingInput && current)
            m_currentChanged = true;
    });
    showSelectionFocused(false);
}

QString KeyedView::keyOf(const QTreeWidgetItem *entry)
{
    return entry ? entry->data(0, kKeyRole).toString() : QString();
}

qint64 KeyedView::numberOf(const QString &key)
{
    // 64 bits: a database made elsewhere may hold keys past the 32-bit range.
    bool ok = false;
    const qint64 number
        = QStringView(key).sliced(std::min<qsizetype>(key.size(), 1)).toLongLong(&ok);
    if (!ok)
        throw AppError::fromProgram(u"Ključ "_s + key + u" ne navaja številke vrstice."_s);
    return number;
}

void KeyedView::setKey(QTreeWidgetItem *entry, const QString &key)
{
    entry->setData(0, kKeyRole, key);
}

QTreeWidgetItem *KeyedView::selectedEntry() const
{
    const QList<QTreeWidgetItem *> entries = selectedItems();
    return entries.isEmpty() ? nullptr : entries.first();
}

QString KeyedView::selectedKey() const
{
    return keyOf(selectedEntry());
}

void KeyedView::showSelectionFocused(bool focused)
{
    // A window holds several views, each with a selected entry; the keyboard user has to see
    // which of them the keys go to.
    setPalette(QPalette());
    if (focused)
        return;
    QPalette grey = palette();
    grey.setColor(QPalette::Highlight, grey.color(QPalette::Midlight));
    grey.setColor(QPalette::HighlightedText, grey.color(QPalette::Text));
    setPalette(grey);
}

void KeyedView::focusInEvent(QFocusEvent *event)
{
    showSelectionFocused(true);
    QTreeWidget::focusInEvent(event);
}

void KeyedView::focusOutEvent(QFocusEvent *event)
{
    // The view's own pop-up menu acts on its selection.
    if (event->reason() != Qt::PopupFocusReason)
        showSelectionFocused(false);
    QTreeWidget::focusOutEvent(event);
}

bool KeyedView::hasPopupMenu() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&KeyedView::popupRequest));
}

QPoint KeyedView::popupPosition() const
{
    // Under the selected entry where it can be seen, else in the view's corner.
    QPoint at(0, 0);
    if (const QTreeWidgetItem *entry = selectedEntry()) {
        const QRect row = visualItemRect(entry);
        if (viewport()->rect().contains(row.bottomLeft()))
            at = row.bottomLeft() + QPoint(row.height(), 0);
    }
    return viewport()->mapToGlobal(at);
}

bool KeyedView::handleAsUser(const std::function<void()> &handle)
{
    m_currentChanged = false;
    m_handlingInput = true;
    {
        const auto restore = qScopeGuard([this] { m_handlingInput = false; });
        handle();
    }
    QTreeWidgetItem *entry = selectedEntry();
    if (!m_currentChanged || !entry)
        return false;
    userSelected(entry);
    return true;
}

void KeyedView::mouseMoveEvent(QMouseEvent *event)
{
    handleAsUser([&] { QTreeWidget::mouseMoveEvent(event); });
}

void KeyedView::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool popupKey = (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
    if (popupKey && hasPopupMenu()) {
        emit popupRequest(popupPosition());
        event->accept();
        return;
    }
    handleAsUser([&] { QTreeWidget::keyPressEvent(event); });
}

void KeyedView::contextMenuEvent(QContextMenuEvent *event)
{
    // X11 follows the menu key's press with a keyboard context-menu event; by then the pop-up
    // is open and takes that event itself, so the menu opens once.
    if (event->reason() == QContextMenuEvent::Mouse || !hasPopupMenu()) {
        QTreeWidget::contextMenuEvent(event);
        return;
    }
    emit popupRequest(popupPosition());
    event->accept();
}

int KeyedView::textMargins() const
{
    return 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
}

bool KeyedView::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeWidget::viewportEvent(event);
    // An entry's own tooltip goes first.
    const auto *help = static_cast<const QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
        return QTreeWidget::viewportEvent(event);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QVariant font = index.data(Qt::FontRole);
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : this->font());
    const QRect shown = visualRect(index).intersected(viewport()->rect());
    if (text.isEmpty() || metrics.horizontalAdvance(text) + textMargins() <= shown.width()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), text, viewport(), shown);
    return true;
}

QItemSelectionModel::SelectionFlags KeyedView::selectionCommand(
    const QModelIndex &index, const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags command = QTreeWidget::selectionCommand(index, event);
    const bool clears = !index.isValid() || command.testFlag(QItemSelectionModel::Deselect)
        || command.testFlag(QItemSelectionModel::Toggle);
    // Code (no event) may still clear the selection.
    return event && clears ? QItemSelectionModel::NoUpdate : command;
}
