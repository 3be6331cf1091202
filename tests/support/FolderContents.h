#pragma once

#include <QDir>
#include <QStringList>

// Every name in the folder, hidden ones too: a half-written file left behind is often a dot file.
inline QStringList FolderContents(const QString &folder = QDir::currentPath())
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
