/*
 * Builds the row and hands both buttons back through the reference parameters, so the calling
 * template can connect their clicks.
 */
#include "lists/ConfirmButtons.h"

#include "app/FormHelpers.h"
#include "app/controls/Dialog.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

QHBoxLayout *ConfirmButtonRow(Dialog *dialog, QPushButton *&cmdOK, QPushButton *&cmdCancel)
{
    cmdOK = named(new QPushButton(u"&Potrdi"_s), u"cmdOK"_s);
    cmdCancel = named(new QPushButton(u"P&rekliči"_s), u"cmdCancel"_s);
    cmdCancel->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    // Neither button has a parent until the row joins a dialog's layout.
    row->addStretch(1);
    row->addWidget(cmdOK);
    row->addWidget(cmdCancel);
    row->addStretch(1);
    dialog->setDefaultButton(cmdOK);
    dialog->setCancelButton(cmdCancel);
    return row;
}
