#include "lists/frmChangeLink.h"

#include "app/DialogLayout.h"
#include "app/FormHelpers.h"
#include "app/controls/ComboBox.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "data/modDatabase.h"
#include "dialogs/BackupCommands.h"
#include "lists/ConfirmButtons.h"
#include "lists/MoveLinks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

frmChangeLink::frmChangeLink(QWidget *parent)
    : Dialog(parent)
    , m_lblRecordInUse(named(new QLabel, u"lblRecordInUse"_s))
    , m_cmbReplacement(named(new ComboBox, u"cmbReplacement"_s))
{
    setObjectName(u"frmChangeLink"_s);
    setWindowTitle(u"Zapis v uporabi"_s);
    m_lblRecordInUse->setWordWrap(true);
    m_lblRecordInUse->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Long names must not widen the dialog beyond the screen.
    m_cmbReplacement->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cmbReplacement->setMinimumContentsLength(20);
    m_cmbReplacement->setAccessibleName(u"Nadomestni zapis"_s);

    QHBoxLayout *buttons
        = ConfirmButtons(this, &frmChangeLink::cmdOK_Click, &frmChangeLink::cmdCancel_Click);

    QVBoxLayout *layout = DialogLayout(this);
    // The choice stays right under the explanation; spare height goes above the buttons.
    layout->addWidget(m_lblRecordInUse);
    layout->addWidget(m_cmbReplacement);
    layout->addStretch(1);
    layout->addLayout(buttons);

    setTabOrder(m_cmbReplacement, findChild<QPushButton *>(u"cmdOK"_s));
    m_lblRecordInUse->setMinimumWidth(TwipsToPixels(4500));
    // Room for the longest count the label can show.
    m_lblRecordInUse->setText(u"Izbrani zapis je uporabljen v 2147483647 nadrejenih zapisih. "
                              u"Izberite zapis, s katerim želite izbrisanega v teh nadrejenih "
                              u"zapisih nadomestiti."_s);
    MakeFixedSizeDialog(this, QSize(TwipsToPixels(4800), TwipsToPixels(2400)));
}

void frmChangeLink::showEvent(QShowEvent *event)
{
    Dialog::showEvent(event);
    // Restoring a minimised window must not refill the box, which would lose the replacement
    // already chosen.
    if (!event->spontaneous())
        Form_Load();
}

void frmChangeLink::Form_Load()
{
    report("frmChangeLink:Form_Load", [&] {
        booDelete = false;
        m_lblRecordInUse->setText(u"Izbrani zapis je uporabljen v "_s % QString::number(intCount)
            % u" nadrejenih zapisih. Izberite zapis, s katerim želite izbrisanega v teh "
              u"nadrejenih zapisih nadomestiti."_s);
        m_cmbReplacement->setAccessibleDescription(m_lblRecordInUse->text());
        m_cmbReplacement->setFocus();
        FillCmbReplacement();
        ui::RestoreScreenPointer();
    });
}

void frmChangeLink::FillCmbReplacement()
{
    passOn("frmChangeLink:FillCmbReplacement", [&] {
        Recordset rs = modDatabase::GetRecordset(u"SELECT * FROM "_s % strTable % u" WHERE "_s
            % strFieldID % u" <> "_s % QString::number(lngID) % u" ORDER BY name;"_s);
        m_cmbReplacement->removeAll();
        for (; !rs.isEOF(); rs.moveNext())
            m_cmbReplacement->addEntry(
                modDatabase::NullToStr(rs.field(u"Name"_s)), rs.field(strFieldID).toLongLong());
        rs.close();
    });
}

void frmChangeLink::cmdOK_Click()
{
    report("frmChangeLink:cmdOK_Click", [&] {
        const ui::WindowWaitPointer wait(this);
        const int index = m_cmbReplacement->currentIndex();
        if (index < 0) {
            ui::inform(this, u"Izbrati morate nadomestni zapis."_s);
            return;
        }
        // Every use of the entry changes at once: a copy from just before can bring them back.
        backupCommands::CopyBeforeWork(this, u"zamenjavo"_s);
        MoveLinksAndDelete(
            { strTable, strFieldID, strRelTable }, lngID, m_cmbReplacement->itemDataAt(index));
        booDelete = true;
        closeFromCode(QDialog::Accepted);
    });
}

void frmChangeLink::cmdCancel_Click()
{
    report("frmChangeLink:cmdCancel_Click", [&] {
        booDelete = false;
        closeFromCode(QDialog::Rejected);
    });
}
