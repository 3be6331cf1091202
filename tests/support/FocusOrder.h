#pragma once

#include <QStringList>

class QWidget;

// The controls that Tab visits, once round from first, as their objectNames; only those among
// names are kept, so that the labels and frames of a form do not make the list brittle.
QStringList FocusOrder(QWidget *first, const QStringList &names);
