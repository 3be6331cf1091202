#pragma once

#include "app/controls/KeyedView.h"

#include <QList>

// A list view in report mode: columns with a width in twips (0 hides a column) and an
// alignment, header captions only where given (setHeaderShown overrides); items with a text key, a
// text and sub-items. Adding items to an empty list selects the first one.
class ListView : public KeyedView
{
    Q_OBJECT
public:
    explicit ListView(QWidget *parent = nullptr);

    void addColumn(const QString &caption, int widthTwips, Qt::Alignment alignment = Qt::AlignLeft);
    void setHeaderShown(bool shown);

    // texts[0] is the item's text, the rest its sub-items.
    QTreeWidgetItem *addItem(const QString &key, const QStringList &texts);
    void removeAll();

    // Widens the item's visible columns where its texts do not fit, so that they scroll sideways
    // instead of being cut off; removeAll gives the columns their designed widths back.
    void widenToItem(QTreeWidgetItem *item);

    QTreeWidgetItem *selectedItem() const { return selectedEntry(); }
    void selectItem(QTreeWidgetItem *item); // selects and scrolls into view

signals:
    void itemClick(QTreeWidgetItem *item);
    void dblClick();
    void columnClick(int column); // the column's position, from 0

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void userSelected(QTreeWidgetItem *item) override { emit itemClick(item); }

private:
    QList<Qt::Alignment> m_alignments; // one per column
    QList<int> m_designedWidths; // in pixels, one per column
};
