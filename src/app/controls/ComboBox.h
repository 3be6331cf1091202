#pragma once

#include <QComboBox>

// A drop-down list whose entries carry a 64-bit item data, a row's key. Setting the selected
// entry in code raises click exactly as a choice by the user does; after a refill nothing is
// selected. The wheel changes the entry only while the list has the focus, and never gives it the
// focus. A selected entry longer than the closed list shows cut short with "…", and whole as a
// tooltip.
class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr);

    void addEntry(const QString &text, qint64 itemData);
    qint64 itemDataAt(int index) const;
    void removeAll(); // no entry selected afterwards
    void selectIndex(int index); // -1 clears; raises click when an entry is selected

signals:
    void click();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void initStyleOption(QStyleOptionComboBox *option) const override;
    bool event(QEvent *event) override;

private:
    // The width the closed list has for the selected entry's text.
    int textRoom() const;
};
