#pragma once

#include <QString>

class ComboBox;
class ListView;
class QLineEdit;
class TreeView;
class QTreeWidgetItem;

// The small helpers that the forms share.
namespace modGeneral {

// Selects the first entry whose item data is key, announced like a user's choice; with no
// match no entry is selected.
void SelectComboItem(ComboBox &combo, qint64 key);
// Selects the first item whose key equals key exactly and scrolls to it; no match changes nothing.
void SelectListItem(ListView &list, const QString &key);
// Selects the node with that key from the first root on and shows it; raises no node click.
void SelectTreeViewItem(TreeView &tree, const QString &key);
// Depth first in display order from node, then its following siblings; null when not found.
QTreeWidgetItem *SelectNodesItem(QTreeWidgetItem *node, const QString &key);

// True when every character is a digit 0 to 9; empty text is numeric.
bool IsNumeric(const QString &text);
// The text without apostrophes.
QString RemoveQuotes(const QString &text);
// Removes the apostrophes from a filter box, the caret staying between the same letters; true
// when there were any (the box's own change has then run for the cleaned text).
bool RemoveQuotes(QLineEdit &box);

// Opens a file (relative ones in the installation folder "InstallDir", itself relative to the
// working folder), path or address with the program the desktop associates with it. Backslashes
// become native separators; no shell. Says so when the desktop has no program for it.
void OpenRegisteredFile(const QString &file);
// What OpenRegisteredFile hands to the desktop, for a given installation folder.
QString ResolveRegisteredFile(const QString &file, const QString &installFolder);

// Twips to logical pixels and back: 15 twips make one pixel.
constexpr int TwipsToPixels(int twips)
{
    return twips / 15;
}
constexpr int PixelsToTwips(int pixels)
{
    return pixels * 15;
}

} // namespace modGeneral
