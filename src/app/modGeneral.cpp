#include "app/modGeneral.h"

#include "app/DesktopOpener.h"
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TreeView.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "core/Folders.h"
#include "core/modRegistry.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace modGeneral {
namespace {

// "https:", "mailto:"; a drive letter such as "C:" is no scheme.
bool HasScheme(const QString &file)
{
    // The + asks for at least one more character between the first letter and the colon, so "C:"
    // fails where "https:" matches.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(file).hasMatch();
}

// The search of one level: node and its following siblings, each before its children.
QTreeWidgetItem *SearchLevel(QTreeWidgetItem *node, const QString &key)
{
    QTreeWidgetItem *parent = node->parent();
    QTreeWidget *tree = node->treeWidget();
    const auto siblingAt = [&](int index) {
        return parent ? parent->child(index) : tree ? tree->topLevelItem(index) : nullptr;
    };
    const int first = parent ? parent->indexOfChild(node)
        : tree               ? tree->indexOfTopLevelItem(node)
                             : 0;
    for (int index = first;; ++index) {
        QTreeWidgetItem *sibling = index == first ? node : siblingAt(index);
        if (!sibling)
            return nullptr;
        if (TreeView::keyOf(sibling) == key)
            return sibling;
        if (auto *keyed = qobject_cast<TreeView *>(tree))
            keyed->fill(sibling);
        if (sibling->childCount() > 0) {
            if (QTreeWidgetItem *found = SearchLevel(sibling->child(0), key))
                return found;
        }
    }
}

} // namespace

void SelectComboItem(ComboBox &combo, qint64 key)
{
    passOn("modGeneral:SelectComboItem", [&] {
        for (int index = 0; index < combo.count(); ++index) {
            if (combo.itemDataAt(index) == key) {
                combo.selectIndex(index);
                return;
            }
        }
        combo.selectIndex(-1);
    });
}

void SelectListItem(ListView &list, const QString &key)
{
    passOn("modGeneral:SelectListItem", [&] {
        for (int index = 0; index < list.topLevelItemCount(); ++index) {
            QTreeWidgetItem *item = list.topLevelItem(index);
            if (ListView::keyOf(item) == key) {
                list.selectItem(item);
                return;
            }
        }
    });
}

void SelectTreeViewItem(TreeView &tree, const QString &key)
{
    passOn("modGeneral:SelectTreeViewItem", [&] {
        if (!tree.firstNode())
            return;
        if (QTreeWidgetItem *node = SelectNodesItem(tree.firstNode(), key))
            tree.selectNode(node);
    });
}

QTreeWidgetItem *SelectNodesItem(QTreeWidgetItem *node, const QString &key)
{
    return passOn(
        "modGeneral:SelectNodesItem", [&] { return node ? SearchLevel(node, key) : nullptr; });
}

bool IsNumeric(const QString &text)
{
    return passOn("modGeneral:IsNumeric", [&] {
        for (const QChar character : text) {
            // Signs, separators, spaces and digits of other scripts all fail: "12" passes, "-5"
            // and "1,5" do not.
            if (character < u'0' || character > u'9')
                return false;
        }
        return true;
    });
}

QString RemoveQuotes(const QString &text)
{
    return passOn("modGeneral:RemoveQuotes", [&] { return QString(text).remove(u'\''); });
}

bool RemoveQuotes(QLineEdit &box)
{
    return passOn("modGeneral:RemoveQuotes", [&] {
        const QString text = box.text();
        const QString cleaned = RemoveQuotes(text);
        if (cleaned == text)
            return false;
        const int caret = box.cursorPosition();
        box.setText(cleaned);
        box.setCursorPosition(caret - int(text.left(caret).count(u'\'')));
        return true;
    });
}

QString ResolveRegisteredFile(const QString &file, const QString &installFolder)
{
    // An address leaves before the backslash replacement and path cleaning below, which could
    // alter it.
    if (HasScheme(file))
        return file;
    const QString path = QString(file).replace(u'\\', u'/');
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    // A relative or empty folder is the working folder's, so the desktop always gets a full path.
    const QString folder = QString(installFolder).replace(u'\\', u'/');
    // With the working folder /home/u, the folder "data" and the file "..\a.pdf", the joined path
    // /home/u/data/../a.pdf is cleaned to /home/u/a.pdf.
    return QDir::cleanPath(QDir(QDir::current().absoluteFilePath(folder)).filePath(path));
}

void OpenRegisteredFile(const QString &file)
{
    passOn("modGeneral:OpenRegisteredFile", [&] {
        const QString installFolder
            = modRegistry::GetRegistryString(QString::fromUtf8(modRegistry::kSettingsKey),
                QStringLiteral("InstallDir"), folders::DefaultInstallFolder(), true);
        const QString target = ResolveRegisteredFile(file, installFolder);
        // A resolved path starts with a slash or a drive letter, so only an address passes this
        // test. The result picks both the kind of URL and the wording of the message.
        const bool isAddress = HasScheme(target);
        // What the opened program then makes of it is its own to show; a desktop without any
        // program for it would otherwise leave the user with nothing at all.
        desktopOpener::Open(isAddress ? QUrl(target) : QUrl::fromLocalFile(target),
            [target, isAddress](desktopOpener::Refusal refusal) {
                const QString what = isAddress ? u"Naslova "_s : u"Datoteke "_s;
                const QString why = refusal == desktopOpener::Refusal::Failed
                    ? u" ni bilo mogoče odpreti."_s
                    : isAddress
                    ? u" ni bilo mogoče odpreti, ker na računalniku ni programa, ki bi ga odprl."_s
                    : u" ni bilo mogoče odpreti, ker na računalniku ni programa, ki bi jo odprl."_s;
                ui::inform(
                    QApplication::activeWindow(), what % target % why, ui::Icon::Exclamation);
            });
    });
}

} // namespace modGeneral
