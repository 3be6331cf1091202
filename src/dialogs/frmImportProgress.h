#pragma once

#include "app/controls/Dialog.h"
#include "app/ui/Ui.h"
#include "exchange/RecipeFile.h"

#include <QElapsedTimer>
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
    // How many recipes were taken and lines written into the instructions, and what a cancel
    // left unread.
    QString Totals() const;
    // Per file read: its name, recipes taken, lines written into the instructions, why none.
    QList<QStringList> FileRows() const;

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
    QElapsedTimer m_sinceShown; // since the recipes' bar last showed a new number
    QLabel *m_lblFile;
    QProgressBar *m_prgFiles;
    QProgressBar *m_prgRecipes;
    ui::WindowWaitPointer m_wait { this };
};
