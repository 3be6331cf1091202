#include "app/controls/ComboBox.h"

#include <QWheelEvent>

ComboBox::ComboBox(QWidget *parent)
    : QComboBox(parent)
{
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
