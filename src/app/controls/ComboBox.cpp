#include "app/controls/ComboBox.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// Qt names a drop-down list on Linux by its selected entry and leaves its label to a relation that
// screen readers do not all follow; these lists are named by their own accessible name or their
// label, as every other control is, and give the entry as their value.
class AccessibleComboBox : public QAccessibleWidget
{
public:
    explicit AccessibleComboBox(ComboBox *combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }

    // The pop-up list of entries.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == combo()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = combo()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList { showMenuAction(), pressAction() } + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == showMenuAction() || actionName == pressAction()) {
            if (combo()->view()->isVisible())
                combo()->hidePopup();
            else
                combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    ComboBox *combo() const { return static_cast<ComboBox *>(widget()); }
};

QAccessibleInterface *AccessibleFor(const QString &className, QObject *object)
{
    if (className != QLatin1StringView(ComboBox::staticMetaObject.className()))
        return nullptr;
    auto *combo = qobject_cast<ComboBox *>(object);
    return combo ? new AccessibleComboBox(combo) : nullptr;
}

} // namespace

ComboBox::ComboBox(QWidget *parent)
    : QComboBox(parent)
{
    static const bool accessible = [] {
        QAccessible::installFactory(AccessibleFor);
        return true;
    }();
    Q_UNUSED(accessible);
    setEditable(false);
    // The wheel gives no focus: a list is entered by a click or Tab.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QComboBox::activated, this, &ComboBox::click);
}

void ComboBox::addEntry(const QString &text, qint64 itemData)
{
    // QComboBox selects the first entry added to an empty box; a refilled box selects nothing.
    const int selected = currentIndex();
    addItem(text, itemData);
    if (currentIndex() != selected)
        setCurrentIndex(selected);
}

qint64 ComboBox::itemDataAt(int index) const
{
    return itemData(index).toLongLong();
}

void ComboBox::removeAll()
{
    clear();
    setCurrentIndex(-1);
}

void ComboBox::selectIndex(int index)
{
    if (index < 0 || index >= count()) {
        setCurrentIndex(-1);
        return;
    }
    setCurrentIndex(index);
    emit click();
}

void ComboBox::wheelEvent(QWheelEvent *event)
{
    // A wheel turned to scroll past a closed list would change its entry unseen.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

int ComboBox::textRoom() const
{
    QStyleOptionComboBox option;
    QComboBox::initStyleOption(&option);
    // The style draws the text a pixel inside the edit field on either side.
    return style()
               ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
               .width()
        - 2;
}

void ComboBox::initStyleOption(QStyleOptionComboBox *option) const
{
    QComboBox::initStyleOption(option);
    option->currentText = fontMetrics().elidedText(option->currentText, Qt::ElideRight, textRoom());
}

bool ComboBox::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip
        && fontMetrics().horizontalAdvance(currentText()) > textRoom()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), currentText(), this);
        return true;
    }
    return QComboBox::event(event);
}
