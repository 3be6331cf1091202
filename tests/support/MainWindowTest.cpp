#include "support/MainWindowTest.h"

#include "app/controls/TreeView.h"
#include "app/web/webDisplay.h"
#include "core/Settings.h"
#include "core/modRegistry.h"
#include "data/modDatabase.h"
#include "support/TestFolders.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

void UseDatabase(const TestFolders &folders, const QString &path)
{
    Settings &settings = CurrentSettings();
    // Starts from the defaults, so that no value set by an earlier test in the same process
    // remains.
    settings = Settings {};
    settings.DatabaseType = 1;
    settings.DatabaseName = path;
    settings.TempFilename = QDir(folders.runtimeDir()).filePath(u"tmpRecipeDB.html"_s);
    // As an earlier session would have stored them, so that a cancelled settings dialog finds them.
    StoreSettings(settings);
    modDatabase::OpenConnection();
    if (!modDatabase::IsConnectionOpen())
        qFatal(
            "cannot open %s: %s", qPrintable(path), qPrintable(modDatabase::LastConnectionError()));
}

QAction *ActionOf(const QWidget &window, const QString &name)
{
    return Control<QAction>(window, name);
}

void Trigger(const QWidget &window, const QString &name)
{
    QAction *action = window.findChild<QAction *>(name);
    if (!action)
        QTest::qFail(qPrintable(u"no action "_s + name), __FILE__, __LINE__);
    else if (!action->isEnabled())
        QTest::qFail(qPrintable(u"action "_s + name + u" is disabled"_s), __FILE__, __LINE__);
    else
        action->trigger();
}

TreeView *TreeOf(const QWidget &window)
{
    return Control<TreeView>(window, u"tvRecipes"_s);
}

webDisplay *WebOf(const QWidget &window)
{
    return Control<webDisplay>(window, u"webDisplay"_s);
}

QStringList TreeSnapshot(TreeView &tree)
{
    QStringList lines;
    const auto visit = [&](const auto &self, QTreeWidgetItem *node, int depth) -> void {
        tree.fill(node);
        lines.append(QString::number(depth) + u' ' + TreeView::keyOf(node) + u'|' + node->text(0)
            + u'|' + (node->font(0).bold() ? u"bold"_s : QString())
            + (node->isExpanded() ? u" open"_s : QString())
            + (node->isSelected() ? u" selected"_s : QString())
            + (node == tree.currentItem() ? u" current"_s : QString()));
        for (int i = 0; i < node->childCount(); ++i)
            self(self, node->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        visit(visit, tree.topLevelItem(i), 0);
    return lines;
}

qint32 StoredLong(const QString &name, qint32 missing)
{
    return modRegistry::GetRegistryLong(
        QString::fromUtf8(modRegistry::kSettingsKey), name, missing, true);
}

QString ErrorLog(const TestFolders &folders)
{
    QFile file(QDir(folders.workDir()).filePath(u"errors.log"_s));
    // A log that cannot be opened, for instance because nothing was written, reads as empty text.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
