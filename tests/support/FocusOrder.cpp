#include "FocusOrder.h"

#include <QWidget>

QStringList FocusOrder(QWidget *first, const QStringList &names)
{
    QStringList order;
    QWidget *w = first;
    do {
        if (names.contains(w->objectName()))
            order.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != first);
    return order;
}
