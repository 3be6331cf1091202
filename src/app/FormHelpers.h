#pragma once

#include <QLabel>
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

// Makes label the buddy of control: the label's access key moves the focus there, and a screen
// reader speaks the label as the control's name (a list or a tree does not look for its label).
inline QLabel *labelling(QLabel *label, QWidget *control)
{
    label->setBuddy(control);
    control->setAccessibleName(QString(label->text()).remove(u'&'));
    return label;
}

// A button that only the program presses (a dialog's cancel button kept for Esc): never shown,
// never focused, and none of the controls a screen reader lists. As a window of its own that
// never shows, it stays out of the dialog's focus chain and its accessible children.
inline QPushButton *HiddenButton(QPushButton *button, QWidget *owner)
{
    button->setParent(owner, Qt::Window);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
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
