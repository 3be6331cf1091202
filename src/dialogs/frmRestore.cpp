#include "dialogs/frmRestore.h"

#include "app/FileChooser.h"
#include "app/FormHelpers.h"
#include "app/controls/ListView.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "dialogs/BackupCommands.h"
#include "safety/Backups.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

frmRestore::frmRestore(QWidget *parent)
    : Dialog(parent)
    , m_lstBackups(named(new ListView, u"lstBackups"_s))
{
    setObjectName(u"frmRestore"_s);
    setWindowTitle(u"Obnovi iz varnostne kopije"_s);

    m_lstBackups->addColumn(u"Narejena"_s, 2200);
    m_lstBackups->addColumn(u"Velikost"_s, 1200, Qt::AlignRight);
    m_lstBackups->addColumn(u"Receptov"_s, 1200, Qt::AlignRight);
    m_lstBackups->addColumn(u"Datoteka"_s, 5100);
    m_lstBackups->setHeaderShown(true);

    auto *lblBackups
        = labelling(named(new QLabel(u"&Varnostne kopije:"_s), u"lblBackups"_s), m_lstBackups);
    auto *cmdOK = named(new QPushButton(u"&Obnovi"_s), u"cmdOK"_s);
    auto *cmdOther = named(new QPushButton(u"&Druga kopija..."_s), u"cmdOther"_s);
    auto *cmdCancel = named(new QPushButton(u"Prekliči"_s), u"cmdCancel"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOther);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    const int margin = TwipsToPixels(120);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(lblBackups);
    layout->addWidget(m_lstBackups, 1);
    layout->addLayout(buttons);

    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);
    KeepEnterForDefaultButton(this);
    connect(cmdOK, &QPushButton::clicked, this, &frmRestore::cmdOK_Click);
    connect(cmdOther, &QPushButton::clicked, this, &frmRestore::cmdOther_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRestore::cmdCancel_Click);
    connect(m_lstBackups, &ListView::dblClick, this, &frmRestore::cmdOK_Click);
    setTabOrder(m_lstBackups, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, cmdOther);
    m_lstBackups->setFocus();

    resize(TwipsToPixels(10200), TwipsToPixels(4500));
    Form_Load();
}

QString frmRestore::SizeText(qint64 bytes)
{
    const QLocale slovenian(QLocale::Slovenian);
    if (bytes < 1024 * 1024)
        return slovenian.toString((bytes + 1023) / 1024) + u" KB"_s;
    return slovenian.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + u" MB"_s;
}

void frmRestore::Form_Load()
{
    report("frmRestore:Form_Load", [&] {
        const ui::WindowWaitPointer wait(this);
        const QLocale slovenian(QLocale::Slovenian);
        QStringList keys;
        QList<QStringList> rows;
        for (const backups::Copy &copy : backups::List(backups::Folder())) {
            keys << copy.path;
            rows << QStringList { slovenian.toString(copy.made, u"d. M. yyyy H:mm"_s),
                SizeText(copy.size),
                copy.recipes < 0 ? u"ni berljiva"_s : slovenian.toString(copy.recipes),
                QFileInfo(copy.path).fileName() };
        }
        m_lstBackups->addItems(keys, rows);
        // Names of copies made by hand can be long; they scroll sideways instead of being cut.
        m_lstBackups->widenToContents();
    });
}

void frmRestore::cmdOK_Click()
{
    report("frmRestore:cmdOK_Click", [&] {
        const QTreeWidgetItem *selected = m_lstBackups->selectedItem();
        if (!selected) {
            ui::inform(this, u"Izberite varnostno kopijo!"_s);
            return;
        }
        RestoreFrom(m_lstBackups->keyOf(selected));
    });
}

void frmRestore::cmdOther_Click()
{
    report("frmRestore:cmdOther_Click", [&] {
        const QString path = fileChooser::Choose(this, fileChooser::Mode::OpenExisting,
            u"Obnovi iz varnostne kopije"_s, u"Zbirka receptov (*.mdb)"_s, u"mdb"_s,
            backups::Folder());
        if (!path.isEmpty())
            RestoreFrom(path);
    });
}

void frmRestore::RestoreFrom(const QString &path)
{
    passOn("frmRestore:RestoreFrom", [&] {
        if (!backupCommands::RestoreFrom(this, path))
            return;
        booRestored = true;
        ui::inform(this, u"Zbirka receptov je obnovljena iz varnostne kopije."_s);
        closeFromCode(QDialog::Accepted);
    });
}

void frmRestore::cmdCancel_Click()
{
    report("frmRestore:cmdCancel_Click", [&] { closeFromCode(QDialog::Rejected); });
}
