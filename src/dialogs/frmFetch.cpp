#include "dialogs/frmFetch.h"

#include "app/DialogLayout.h"
#include "app/FormHelpers.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

frmFetch::frmFetch(const QString &address, QWidget *parent)
    : Dialog(parent)
    , m_address(address)
{
    setObjectName(u"frmFetch"_s);
    setWindowTitle(u"Prenos strani"_s);
    auto *lblStatus = named(new QLabel(u"Prenašam stran %1 ..."_s.arg(address)), u"lblStatus"_s);
    lblStatus->setWordWrap(true);
    lblStatus->setTextFormat(Qt::PlainText);
    auto *cmdCancel = named(new QPushButton(u"Prekliči"_s), u"cmdCancel"_s);
    QHBoxLayout *buttons = ButtonRow({ cmdCancel });
    QVBoxLayout *layout = DialogLayout(this);
    layout->addWidget(lblStatus, 1);
    layout->addLayout(buttons);
    setCancelButton(cmdCancel);
    setDefaultButton(cmdCancel);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFetch::cmdCancel_Click);
    connect(&m_fetch, &exchange::PageFetch::finished, this, [this] {
        closeFromCode(m_fetch.page().cancelled ? QDialog::Rejected : QDialog::Accepted);
    });
    MakeFixedSizeDialog(this, QSize(TwipsToPixels(6000), TwipsToPixels(1400)));
}

void frmFetch::showEvent(QShowEvent *event)
{
    Dialog::showEvent(event);
    if (m_started || event->spontaneous())
        return;
    m_started = true;
    // Started once the dialog is up, so that an address refused at once still closes it.
    QTimer::singleShot(
        0, this, [this] { report("frmFetch:Form_Load", [&] { m_fetch.start(m_address); }); });
}

void frmFetch::cmdCancel_Click()
{
    report("frmFetch:cmdCancel_Click", [&] { m_fetch.cancel(); });
}
