#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

// Gives a control its name, by which the code and the tests find it.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// A dialog without minimise and maximise buttons, of a fixed size that holds its contents and is
// not smaller than its designed size.
inline void MakeFixedSizeDialog(QWidget *dialog, QSize designed)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setFixedSize(dialog->sizeHint().expandedTo(designed));
}
