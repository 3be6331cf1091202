#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The file dialogs of the settings dialog: Qt's own (so that they speak Slovenian and a test
// can drive them), shown through the ui seam.
namespace fileChooser {

enum class Mode {
    OpenExisting, // the file must exist
    Save, // an existing file is replaced after a question
    SaveNew, // the caller refuses existing files itself, so no replace question
};

// Starts from start: a folder, or a file whose folder is opened with its name filled in.
// Returns the chosen path, or empty text when the user cancelled.
QString Choose(QWidget *parent, Mode mode, const QString &title, const QString &filters,
    const QString &defaultSuffix, const QString &start);

// Several existing files at once, from the folder start; empty when the user cancelled.
QStringList ChooseMany(
    QWidget *parent, const QString &title, const QString &filters, const QString &start);

} // namespace fileChooser
