#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class TestFolders;
class TreeView;
class webDisplay;

// Points the settings, stored and in memory, at a file database and a page file in the test's
// folders and opens the shared connection.
void UseDatabase(const TestFolders &folders, const QString &path);

// A named control of the main window; fails the whole test run when it is missing.
template <typename T> T *Control(const QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}
QAction *ActionOf(const QWidget &window, const QString &name);
// Runs the window's command as a user would. A disabled command does nothing, so a test that
// triggered one could pass for the wrong reason: a missing or disabled action fails the test.
void Trigger(const QWidget &window, const QString &name);
TreeView *TreeOf(const QWidget &window);
webDisplay *WebOf(const QWidget &window);

// Every node of the tree, one line each in the order shown: its depth, key, text, and whether it
// is bold, open, selected and the current node; two trees with equal lines look and act alike.
// Nodes whose children are read when first needed are filled first.
QStringList TreeSnapshot(TreeView &tree);

// A value of the program's settings key; missing when it is not stored.
qint32 StoredLong(const QString &name, qint32 missing = -99999);
QString ErrorLog(const TestFolders &folders);
