#pragma once

#include "app/RecordType.h"
#include "app/controls/Dialog.h"

class QLineEdit;
class QPlainTextEdit;

// One group, subgroup, source, unit or ingredient, new or edited. The caller sets rtMode, lngID
// (-1 for a new entry) and, for a subgroup, lngGroupID, then shows the dialog with ui::runModal;
// afterwards modGeneral::lngReturnID holds the stored row's key, or -1 when nothing was stored.
class frmAddRecord : public Dialog
{
    Q_OBJECT
public:
    explicit frmAddRecord(QWidget *parent = nullptr);

    RecordType rtMode = rtGroup;
    qint32 lngGroupID = -1;
    qint32 lngID = -1;
};
