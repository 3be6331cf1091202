#pragma once

#include <QPushButton>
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

// Qt lets any push button of a dialog that had the focus answer Enter from then on; here only the
// dialog's default button does, whichever button the user pressed before. Call it once the
// default button is set.
inline void KeepEnterForDefaultButton(QWidget *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        button->setAutoDefault(button->isDefault());
}
