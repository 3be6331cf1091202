/*
 * Reads the search window's lists as plain texts and drives its controls with simulated mouse and
 * key events, so the window's own handlers run as they do for a user. Clicks on rows go through
 * RowCentre, which brings the row into view first. PickField and AddTyped find their controls by
 * object name and build on the smaller helpers.
 */
#include "SearchWindow.h"

#include "app/controls/TextBox.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace searchWindow {

QStringList Texts(const ListView &list, int column)
{
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts.append(list.topLevelItem(i)->text(column));
    return texts;
}

QStringList Rows(const ListView &list)
{
    QStringList rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QStringList columns;
        for (int c = 0; c < list.columnCount(); ++c)
            columns.append(list.topLevelItem(i)->text(c));
        rows.append(columns.join(u" | "_s));
    }
    return rows;
}

// A row that does not exist ends the run here. That covers the -1 which indexOf gives for a text
// that is not in the list.
static QPoint RowCentre(ListView &list, int row)
{
    QTreeWidgetItem *item = list.topLevelItem(row);
    if (!item)
        qFatal("no row %d in %s", row, qPrintable(list.objectName()));
    // The rectangle is relative to the viewport and depends on the scroll position, so scrolling
    // comes first.
    list.scrollToItem(item);
    return list.visualItemRect(item).center();
}

void ClickRow(ListView &list, int row)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, RowCentre(list, row));
}

void DoubleClickRow(ListView &list, int row)
{
    // Worked out once, so both events hit the same point even if the first click scrolls the list.
    const QPoint at = RowCentre(list, row);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

void ClickHeader(ListView &list, int column)
{
    QHeaderView *header = list.header();
    // The middle of the section keeps clear of its edges, where a press would start resizing the
    // column.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void PickField(QWidget &window, int row)
{
    ClickRow(*Find<ListView>(window, u"lstCriteria"_s), row);
}

// An empty value types nothing and still presses the button.
void AddTyped(QWidget &window, const QString &value)
{
    auto *filter = Find<TextBox>(window, u"txtFilter"_s);
    filter->clear();
    TypeText(filter, value);
    QTest::mouseClick(Find<QPushButton>(window, u"cmdAdd"_s), Qt::LeftButton);
}

// Each key press moves by one entry, so the entries in between become current on the way. The
// index must exist: Down on the last entry moves nothing and the loop would not end.
void Choose(QWidget &combo, int index)
{
    auto &box = static_cast<QComboBox &>(combo);
    while (box.currentIndex() < index)
        QTest::keyClick(&box, Qt::Key_Down);
    while (box.currentIndex() > index)
        QTest::keyClick(&box, Qt::Key_Up);
}

} // namespace searchWindow
