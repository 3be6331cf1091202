#pragma once

#include <QTreeWidget>

// A list view in report mode: columns with a width in twips (0 hides a column) and an
// alignment, header captions only where given; items with a text key, a text and sub-items.
// Adding items to an empty list selects the first one.
class ListView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ListView(QWidget *parent = nullptr);

    void addColumn(const QString &caption, int widthTwips,
                   Qt::Alignment alignment = Qt::AlignLeft);
    void setHeaderShown(bool shown);

    // texts[0] is the item's text, the rest its sub-items.
    QTreeWidgetItem *addItem(const QString &key, const QStringList &texts);
    void removeAll();

    static QString keyOf(const QTreeWidgetItem *item);
    QTreeWidgetItem *selectedItem() const;
    QString selectedKey() const;
    void selectItem(QTreeWidgetItem *item); // selects and scrolls into view

signals:
    void itemClick(QTreeWidgetItem *item);
    void dblClick();
    void columnClick(int column);
};
