#pragma once

#include "app/controls/Dialog.h"

#include <QList>
#include <QStringList>

// "Uvoz receptov": what an import of many files took, in totals and file by file (name, recipes,
// ingredient lines written into the instructions, why none), in a list that scrolls however many
// files there were.
class frmImportReport : public Dialog
{
    Q_OBJECT
public:
    frmImportReport(
        const QString &totals, const QList<QStringList> &files, QWidget *parent = nullptr);
};
