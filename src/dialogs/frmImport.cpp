#include "dialogs/frmImport.h"

#include "app/DialogLayout.h"
#include "app/FileChooser.h"
#include "app/FormHelpers.h"
#include "app/controls/TextBox.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "exchange/PageFetch.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

frmImport::frmImport(const QString &lastSource, QWidget *parent)
    : Dialog(parent)
    , m_txtSource(named(new TextBox, u"txtSource"_s))
{
    setObjectName(u"frmImport"_s);
    setWindowTitle(u"Uvoz recepta"_s);
    auto *lblSource = named(new QLabel(u"&Datoteka ali naslov spletne strani:"_s), u"lblSource"_s);
    labelling(lblSource, m_txtSource);
    auto *lblHint = named(new QLabel(u"Shranjena stran (.html, .htm), datoteka .json ali naslov, "
                                     u"ki se začne s http:// ali https://."_s),
        u"lblHint"_s);
    lblHint->setWordWrap(true);
    auto *cmdBrowse = named(new QPushButton(u"&Prebrskaj..."_s), u"cmdBrowse"_s);
    auto *cmdOK = named(new QPushButton(u"Potrdi"_s), u"cmdOK"_s);
    auto *cmdCancel = named(new QPushButton(u"Prekliči"_s), u"cmdCancel"_s);

    auto *source = new QHBoxLayout;
    source->addWidget(m_txtSource, 1);
    source->addWidget(cmdBrowse);
    QHBoxLayout *buttons = ButtonRow({ cmdOK, cmdCancel });
    QVBoxLayout *layout = DialogLayout(this);
    layout->addWidget(lblSource);
    layout->addLayout(source);
    layout->addWidget(lblHint);
    layout->addStretch(1);
    layout->addLayout(buttons);

    AnswerWith(this, cmdOK, cmdCancel);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmImport::cmdBrowse_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmImport::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImport::cmdCancel_Click);
    setTabOrder(m_txtSource, cmdBrowse);
    setTabOrder(cmdBrowse, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    m_txtSource->setText(lastSource);
    m_txtSource->selectAll();
    m_txtSource->setFocus();
    MakeFixedSizeDialog(this, QSize(TwipsToPixels(7200), TwipsToPixels(2000)));
}

void frmImport::cmdBrowse_Click()
{
    report("frmImport:cmdBrowse_Click", [&] {
        const QString typed = m_txtSource->text().trimmed();
        const QString chosen = fileChooser::Choose(this, fileChooser::Mode::OpenExisting,
            u"Uvoz recepta"_s, u"Recepti (*.html *.htm *.json);;Vse datoteke (*)"_s, QString(),
            typed.isEmpty() || !QFileInfo::exists(typed) ? QDir::homePath() : typed);
        if (!chosen.isEmpty())
            m_txtSource->setText(QDir::toNativeSeparators(chosen));
        m_txtSource->setFocus();
    });
}

void frmImport::cmdOK_Click()
{
    report("frmImport:cmdOK_Click", [&] {
        const QString source = m_txtSource->text().trimmed();
        if (source.isEmpty()) {
            ui::inform(this, u"Vpišite datoteko ali naslov spletne strani!"_s);
            return;
        }
        // A mistyped name is mended here, without typing the whole of it again.
        if (!exchange::PageFetch::IsAddress(source)
            && !source.startsWith(u"file:"_s, Qt::CaseInsensitive) && !QFileInfo::exists(source)) {
            ui::inform(this, u"Datoteke %1 ni."_s.arg(source), ui::Icon::Exclamation);
            m_txtSource->setFocus();
            return;
        }
        strSource = source;
        closeFromCode(QDialog::Accepted);
    });
}

void frmImport::cmdCancel_Click()
{
    report("frmImport:cmdCancel_Click", [&] { closeFromCode(QDialog::Rejected); });
}
