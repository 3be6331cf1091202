#pragma once

#include <QPushButton>

class Dialog;
class QHBoxLayout;

// "Potrdi" (cmdOK, the default button) and "Prekliči" (cmdCancel, answering Esc) in a centred row.
QHBoxLayout *ConfirmButtonRow(Dialog *dialog, QPushButton *&cmdOK, QPushButton *&cmdCancel);

// The same row, its buttons connected to the form's two handlers.
template <typename Form>
QHBoxLayout *ConfirmButtons(
    Form *form, void (Form::*cmdOK_Click)(), void (Form::*cmdCancel_Click)())
{
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QHBoxLayout *row = ConfirmButtonRow(form, cmdOK, cmdCancel);
    QObject::connect(cmdOK, &QPushButton::clicked, form, cmdOK_Click);
    QObject::connect(cmdCancel, &QPushButton::clicked, form, cmdCancel_Click);
    return row;
}
