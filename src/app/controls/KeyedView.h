#pragma once

#include <QTreeWidget>
#include <functional>

// What the tree view and the list view share: entries with a text key, one selected entry, and
// a click that follows only the user's own selection, never a selection made in code. The user
// cannot clear the selection either (a click into the empty area, a Ctrl+click, Ctrl+Space):
// the commands enabled for the selected entry would otherwise stay on with nothing selected.
// The selected entry shows in the highlight colour only while the view has the focus, in grey
// otherwise. A text the view cuts off (its column or the view's edge) shows whole as a tooltip.
class KeyedView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit KeyedView(QWidget *parent = nullptr);

    static constexpr int kKeyRole = Qt::UserRole; // the role of column 0 that holds the key
    static QString keyOf(const QTreeWidgetItem *entry);
    // The row's key that an entry's key carries after its letter: 5000000001 of "G5000000001".
    // Throws when the rest is no number.
    static qint64 numberOf(const QString &key);
    QString selectedKey() const; // empty when none is selected

signals:
    // The menu key or Shift+F10 asks for a pop-up menu, under the selected entry where it can be
    // seen. Sent only to a view that has a menu.
    void popupRequest(const QPoint &globalPosition);

protected:
    bool hasPopupMenu() const;
    // Where a pop-up asked for from the keyboard opens, in screen coordinates.
    QPoint popupPosition() const;
    static void setKey(QTreeWidgetItem *entry, const QString &key);
    QTreeWidgetItem *selectedEntry() const;
    // What the style draws around an entry's text.
    int textMargins() const;

    // Runs the base class's handling of an input event. When that made another entry the
    // current one, userSelected follows, after the base class is done, so that a handler which
    // selects in code raises nothing more. True when it followed.
    bool handleAsUser(const std::function<void()> &handle);
    virtual void userSelected(QTreeWidgetItem *entry) = 0;

    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex &index, const QEvent *event = nullptr) const override;

private:
    void showSelectionFocused(bool focused);

    bool m_handlingInput = false;
    bool m_currentChanged = false;
};
