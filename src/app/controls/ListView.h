#pragma once

#include "app/controls/KeyedView.h"

#include <QList>
#include <vector>

// A list view in report mode: columns with a width in twips (0 hides a column) and an
// alignment, header captions only where given (setHeaderShown overrides); items with a text key, a
// text and sub-items. Adding items to an empty list selects the first one.
class ListView : public KeyedView
{
    Q_OBJECT
public:
    explicit ListView(QWidget *parent = nullptr);
    ~ListView() override;

    void addColumn(const QString &caption, int widthTwips, Qt::Alignment alignment = Qt::AlignLeft);
    void setHeaderShown(bool shown);
    // How the column's texts are aligned (its rows take it unless they were given their own).
    Qt::Alignment columnAlignment(int column) const;

    // texts[0] is the item's text, the rest its sub-items.
    QTreeWidgetItem *addItem(const QString &key, const QStringList &texts);
    // The same as addItem for each row in turn, in one insertion: thousands of rows are laid out
    // once instead of once a row. keys[i] belongs to rows[i]; missing keys are empty.
    void addItems(const QStringList &keys, const QList<QStringList> &rows);
    // Drops the kept rows as well.
    void removeAll();
    // Qt's own would delete the kept rows that are shown behind the list's back.
    void clear() = delete;

    // Rows made once and shown in part: a filter that narrows a long list on every key then
    // makes no new items. keys[i] belongs to rows[i]; the list is emptied first.
    void keepRows(const QStringList &keys, const QList<QStringList> &rows);
    // Shows the kept rows at these positions, in this order, in place of every item shown; as
    // after addItems into an empty list, the first one is selected.
    void showKeptRows(const QList<qsizetype> &positions);

    // Widens the item's visible columns where its texts do not fit, so that they scroll sideways
    // instead of being cut off; removeAll gives the columns their designed widths back.
    void widenToItem(QTreeWidgetItem *item);
    // Gives every visible column the width its widest text needs, never less than its designed
    // width: the same measure as widenToItem, over all items at once.
    void widenToContents();

    // Each text is its own tool tip (unless the item was given one), so that a text cut off can
    // be read whole; it costs nothing while the list fills.
    void setWholeTextTips(bool on) { m_wholeTextTips = on; }
    bool wholeTextTips() const { return m_wholeTextTips; }

    QTreeWidgetItem *selectedItem() const { return selectedEntry(); }
    void selectItem(QTreeWidgetItem *item); // selects and scrolls into view

signals:
    void itemClick(QTreeWidgetItem *item);
    void dblClick();
    void columnClick(int column); // the column's position, from 0

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void userSelected(QTreeWidgetItem *item) override { emit itemClick(item); }

private:
    QTreeWidgetItem *newItem(const QString &key, const QStringList &texts, bool kept) const;
    void resetColumnWidths();
    // Per column, the width of its widest text; 0 for hidden columns.
    std::vector<int> widestTexts() const;

    QList<Qt::Alignment> m_alignments; // one per column
    QList<int> m_designedWidths; // in pixels, one per column
    bool m_wholeTextTips = false;
    QList<QTreeWidgetItem *> m_keptRows; // those not shown are owned here
};
