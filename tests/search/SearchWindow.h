#pragma once

#include "app/controls/ListView.h"
#include "support/Keyboard.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class TextBox;

// What the search window's tests do with its controls, the way a user does it.
namespace searchWindow {

template <typename T> T *Find(const QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// The texts of one column of every row.
QStringList Texts(const ListView &list, int column = 0);
// Every row's texts, one line each, the columns joined with " | ".
QStringList Rows(const ListView &list);
void ClickRow(ListView &list, int row);
void DoubleClickRow(ListView &list, int row);
void ClickHeader(ListView &list, int column);
// Picks the current field by its row in the criteria list.
void PickField(QWidget &window, int row);
// Types the value into the filter box (cleared first) and presses "Dodaj".
void AddTyped(QWidget &window, const QString &value);
// Chooses the entry of a drop-down list with the arrow keys.
void Choose(QWidget &combo, int index);

} // namespace searchWindow
