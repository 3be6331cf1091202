#pragma once

#include "app/controls/Dialog.h"
#include "app/ui/Ui.h"
#include "exchange/RecipeFile.h"

#include <QList>
#include <QStringList>

class QLabel;
class QProgressBar;

// Imports the files one after another into one subgroup, each in one transaction, showing which
// file and which of its recipes it is at; "Prekliči" stops at once and leaves nothing of the file
// it was storing. Closes by itself when done.
class frmImportProgress : public Dialog
{
    Q_OBJECT
public:
    frmImportProgress(
        const QStringList &files, const exchange::ImportTarget &target, QWidget *parent = nullptr);

    struct FileResult
    {
        QString file;
        exchange::StoredSource stored;
    };
    const QList<FileResult> &results() const { return m_results; }
    // What was taken from each file, which gave none and why, and what was left by a cancel.
    QString Summary() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ImportNext();
    bool ShowRecipes(qsizetype stored, qsizetype total);
    void cmdCancel_Click();

    QStringList m_files;
    exchange::ImportTarget m_target;
    QList<FileResult> m_results;
    bool m_cancelled = false;
    bool m_started = false;
    QLabel *m_lblFile;
    QProgressBar *m_prgFiles;
    QProgressBar *m_prgRecipes;
    ui::WindowWaitPointer m_wait { this };
};
