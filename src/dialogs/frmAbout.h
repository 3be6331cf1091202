#pragma once

#include "app/controls/Dialog.h"

// The about box "Vizitka programa Jedilko".
class frmAbout : public Dialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);
};
