#pragma once

#include "app/FormHelpers.h"
#include "app/controls/Dialog.h"
#include "app/modGeneral.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>

// A dialog's controls top to bottom, 120 twips from the window's edges.
inline QVBoxLayout *DialogLayout(QWidget *dialog)
{
    auto *layout = new QVBoxLayout(dialog);
    const int margin = modGeneral::TwipsToPixels(120);
    layout->setContentsMargins(margin, margin, margin, margin);
    return layout;
}

// A dialog's command buttons in a row at its right, in the order given.
inline QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

// ok answers Enter and cancel Esc, whichever button had the focus before.
inline void AnswerWith(Dialog *dialog, QPushButton *ok, QPushButton *cancel)
{
    dialog->setDefaultButton(ok);
    dialog->setCancelButton(cancel);
    KeepEnterForDefaultButton(dialog);
}
