#include "app/FileChooser.h"

#include "app/ui/Ui.h"

#include <QFileDialog>
#include <QFileInfo>

namespace fileChooser {

QString Choose(QWidget *parent, Mode mode, const QString &title, const QString &filters,
    const QString &defaultSuffix, const QString &start)
{
    QFileDialog dlg(parent, title);
    // Comes before the other settings, as Qt wants this option set before the dialog's properties
    // change.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setNameFilter(filters);
    dlg.setDefaultSuffix(defaultSuffix);
    if (mode == Mode::OpenExisting) {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, mode == Mode::SaveNew);
    }
    if (!start.isEmpty()) {
        const QFileInfo info(start);
        // A path that does not exist is no folder either: "/data/new.txt" opens "/data" with
        // "new.txt" filled in.
        if (info.isDir()) {
            dlg.setDirectory(info.absoluteFilePath());
        } else {
            dlg.setDirectory(info.absolutePath());
            dlg.selectFile(info.fileName());
        }
    }
    if (ui::runModal(dlg) != QDialog::Accepted)
        return {};
    // value(0) yields empty text for an empty list, where at(0) would assert.
    return dlg.selectedFiles().value(0);
}

QStringList ChooseMany(
    QWidget *parent, const QString &title, const QString &filters, const QString &start)
{
    QFileDialog dlg(parent, title);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setNameFilter(filters);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFiles);
    if (!start.isEmpty())
        dlg.setDirectory(start);
    if (ui::runModal(dlg) != QDialog::Accepted)
        return {};
    return dlg.selectedFiles();
}

} // namespace fileChooser
