#pragma once

#include "app/RecordType.h"
#include "app/controls/Dialog.h"
#include "data/LikeNarrowing.h"
#include "lists/MoveLinks.h"

class ListView;
class QPushButton;
class TextBox;

// The list of sources, units or ingredients (rtMode), filtered by a text: entries are added and
// edited through the record dialog and deleted, their uses moved to another entry first.
class frmEditList : public Dialog
{
    Q_OBJECT
public:
    explicit frmEditList(QWidget *parent = nullptr);

    RecordType rtMode = rtSource;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    // Reads the list anew and shows the entries the filter matches.
    void RefreshList();
    // Narrows the list read last to the filter, without reading it again.
    void ShowFiltered();
    QString FilterPattern() const;
    void EnableControls();
    void txtFilter_Change();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    // The number after the "I" of the selected item's key; -1 when none is selected.
    qint64 SelectedID() const;

    TextBox *m_txtFilter;
    ListView *m_lstRecords;
    QPushButton *m_cmdEdit;
    QPushButton *m_cmdDelete;
    LinkedList m_list;
    QString m_strRelKey; // the key column of the using table
    bool m_narrowing = false; // the names below, read whole, are narrowed in memory
    LikeNarrowing m_names;
};
