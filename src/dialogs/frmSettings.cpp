#include "dialogs/frmSettings.h"

#include "app/FileChooser.h"
#include "app/FormHelpers.h"
#include "app/controls/TextBox.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "core/Settings.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/modDatabase.h"
#include "dialogs/AccessConversion.h"
#include "safety/InstanceLock.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

namespace {

// The narrow database box and its "..." button together are as wide as the server box: 2565 - 2205
// leaves 360 twips for the button. Subtracting the converted pixel widths keeps the sum exact
// whatever the rounding.
const int kAccessDatabaseWidth = TwipsToPixels(2205);
const int kServerDatabaseWidth = TwipsToPixels(2565);
const int kBrowseButtonWidth = kServerDatabaseWidth - kAccessDatabaseWidth;

const QString kDatabaseFilters = u"Zbirka podatkov (*.mdb *.db *.sqlite)"_s;
// An existing cookbook may also be an Access file (Jet's .mdb, ACE's .accdb) to convert.
const QString kExistingDatabaseFilters
    = u"Zbirka podatkov (*.mdb *.accdb *.db *.sqlite);;Vse datoteke (*)"_s;

QLabel *label(const QString &name, const QString &caption)
{
    return named(new QLabel(caption), name);
}

TextBox *textBox(const QString &name, int width)
{
    TextBox *box = named(new TextBox, name);
    box->setFixedWidth(width);
    return box;
}

// Keeps a row's place while it is hidden, so the rows do not move when the kind changes.
void keepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

// Holds plain pointers and owns none of the widgets. They are created without a parent and get one
// when the layouts they are placed in are installed, after which Qt's parent-child ownership
// deletes them. A widget added here must also be placed in a layout or given a parent.
struct frmSettings::Controls
{
    QRadioButton *optAccess = named(new QRadioButton(u"&Access"_s), u"optAccess"_s);
    QRadioButton *optSqlServer = named(new QRadioButton(u"&SQL Server"_s), u"optSqlServer"_s);
    QLabel *lblServer = label(u"lblServer"_s, u"S&trežnik:"_s);
    TextBox *txtServer = textBox(u"txtServer"_s, kServerDatabaseWidth);
    QLabel *lblDatabase = label(u"lblDatabase"_s, u"&Zbirka podatkov:"_s);
    TextBox *txtDatabase = textBox(u"txtDatabase"_s, kAccessDatabaseWidth);
    QPushButton *cmdDatabase = named(new QPushButton(u"..."_s), u"cmdDatabase"_s);
    QPushButton *cmdNew = named(new QPushButton(u"&Nova..."_s), u"cmdNew"_s);
    QLabel *lblUsername = label(u"lblUsername"_s, u"&Uporabniško ime:"_s);
    TextBox *txtUsername = textBox(u"txtUsername"_s, kServerDatabaseWidth);
    QLabel *lblPassword = label(u"lblPassword"_s, u"&Geslo:"_s);
    TextBox *txtPassword = textBox(u"txtPassword"_s, kServerDatabaseWidth);
    QLabel *lblTempFilename = label(u"lblTempFilename"_s, u"Začasna &datoteka:"_s);
    TextBox *txtTempFilename = named(new TextBox, u"txtTempFilename"_s);
    QPushButton *cmdTempFilename = named(new QPushButton(u"..."_s), u"cmdTempFilename"_s);
    QPushButton *cmdOK = named(new QPushButton(u"&Potrdi"_s), u"cmdOK"_s);
    QPushButton *cmdCancel = named(new QPushButton(u"P&rekliči"_s), u"cmdCancel"_s);
};

frmSettings::frmSettings(QWidget *parent)
    : Dialog(parent)
    , m_controls(std::make_unique<Controls>())
{
    Controls &c = *m_controls;
    setObjectName(u"frmSettings"_s);
    setWindowTitle(u"Nastavitve"_s);

    c.lblServer->setBuddy(c.txtServer);
    c.lblDatabase->setBuddy(c.txtDatabase);
    c.lblUsername->setBuddy(c.txtUsername);
    c.lblPassword->setBuddy(c.txtPassword);
    c.lblTempFilename->setBuddy(c.txtTempFilename);
    c.txtPassword->setEchoMode(QLineEdit::Password);
    // Every style draws its own mask character; the program shows "*" whatever the style.
    c.txtPassword->setStyleSheet(u"lineedit-password-character: 42;"_s);
    c.cmdDatabase->setFixedWidth(kBrowseButtonWidth);
    c.cmdDatabase->setAccessibleDescription(u"Izberi datoteko zbirke podatkov"_s);
    c.cmdTempFilename->setAccessibleDescription(u"Izberi začasno datoteko"_s);
    c.cmdTempFilename->setFixedWidth(kBrowseButtonWidth);
    // The database box takes the place of the hidden "..." with SQL Server.
    for (QWidget *w : std::initializer_list<QWidget *> { c.lblServer, c.txtServer, c.cmdNew })
        keepPlaceWhenHidden(w);

    auto *kinds = new QHBoxLayout;
    kinds->addWidget(c.optAccess);
    kinds->addWidget(c.optSqlServer);
    kinds->addStretch();

    auto *databaseRow = new QHBoxLayout;
    databaseRow->setSpacing(0);
    databaseRow->addWidget(c.txtDatabase);
    databaseRow->addWidget(c.cmdDatabase);
    databaseRow->addSpacing(6);
    databaseRow->addWidget(c.cmdNew);
    databaseRow->addStretch();

    auto *frameGrid = new QGridLayout;
    frameGrid->addLayout(kinds, 0, 0, 1, 2);
    frameGrid->addWidget(c.lblServer, 1, 0);
    frameGrid->addWidget(c.txtServer, 1, 1, Qt::AlignLeft);
    frameGrid->addWidget(c.lblDatabase, 2, 0);
    frameGrid->addLayout(databaseRow, 2, 1);
    frameGrid->addWidget(c.lblUsername, 3, 0);
    frameGrid->addWidget(c.txtUsername, 3, 1, Qt::AlignLeft);
    frameGrid->addWidget(c.lblPassword, 4, 0);
    frameGrid->addWidget(c.txtPassword, 4, 1, Qt::AlignLeft);
    auto *fraDatabase = named(new QGroupBox(u"Zbirka podatkov"_s), u"fraDatabase"_s);
    fraDatabase->setLayout(frameGrid);

    auto *tempRow = new QHBoxLayout;
    tempRow->addWidget(c.lblTempFilename);
    tempRow->addWidget(c.txtTempFilename, 1);
    tempRow->addWidget(c.cmdTempFilename);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(c.cmdOK);
    buttons->addStretch();
    buttons->addWidget(c.cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraDatabase);
    layout->addLayout(tempRow);
    layout->addStretch();
    layout->addLayout(buttons);

    setTabOrder(c.optAccess, c.optSqlServer);
    setTabOrder(c.optSqlServer, c.txtServer);
    setTabOrder(c.txtServer, c.cmdDatabase);
    setTabOrder(c.cmdDatabase, c.cmdNew);
    setTabOrder(c.cmdNew, c.txtDatabase);
    setTabOrder(c.txtDatabase, c.txtUsername);
    setTabOrder(c.txtUsername, c.txtPassword);
    setTabOrder(c.txtPassword, c.txtTempFilename);
    setTabOrder(c.txtTempFilename, c.cmdTempFilename);
    setTabOrder(c.cmdTempFilename, c.cmdOK);
    setTabOrder(c.cmdOK, c.cmdCancel);

    setDefaultButton(c.cmdOK);
    setCancelButton(c.cmdCancel);
    KeepEnterForDefaultButton(this);
    connect(c.optSqlServer, &QRadioButton::toggled, this, &frmSettings::ChooseKind);
    connect(c.cmdDatabase, &QPushButton::clicked, this, &frmSettings::cmdDatabase_Click);
    connect(c.cmdNew, &QPushButton::clicked, this, &frmSettings::cmdNew_Click);
    connect(c.cmdTempFilename, &QPushButton::clicked, this, &frmSettings::cmdTempFilename_Click);
    connect(c.cmdOK, &QPushButton::clicked, this, &frmSettings::cmdOK_Click);
    connect(c.cmdCancel, &QPushButton::clicked, this, &frmSettings::cmdCancel_Click);

    MakeFixedSizeDialog(this, QSize(TwipsToPixels(4650), TwipsToPixels(3150)));

    Form_Load();
}

// Defined here, where Controls is a complete type, as the unique_ptr needs that to delete it.
frmSettings::~frmSettings() = default;

void frmSettings::Form_Load()
{
    report("frmSettings:Form_Load", [&] {
        Controls &c = *m_controls;
        const Settings &settings = CurrentSettings();
        // This reference keeps the connection alive and open while OpenConnection() resets the
        // shared one, so Cancel can bring it back. It may be null.
        m_savedConnection = modDatabase::SharedConnection();
        // Only 2 means SQL Server; any other value shows as Access and is written back as 1 by OK.
        const bool sqlServer = settings.DatabaseType == 2;
        (sqlServer ? c.optSqlServer : c.optAccess)->setChecked(true);
        // Called directly because choosing Access on a new form leaves optSqlServer unchecked, so
        // no toggled signal would come and the server row would stay visible.
        ChooseKind(sqlServer);
        c.txtServer->setText(settings.ServerName);
        c.txtDatabase->setText(settings.DatabaseName);
        c.txtUsername->setText(settings.Username);
        c.txtPassword->setText(settings.Password);
        c.txtTempFilename->setText(settings.TempFilename);
        ui::RestoreScreenPointer();
    });
}

// Switches the form between the two kinds without clearing any text, so changing the kind and back
// loses nothing. The server row and the new-file button keep their space when hidden; the "..."
// button gives its space up, and the database box widens by the same amount.
void frmSettings::ChooseKind(bool sqlServer)
{
    Controls &c = *m_controls;
    c.lblServer->setVisible(sqlServer);
    c.txtServer->setVisible(sqlServer);
    c.txtDatabase->setFixedWidth(sqlServer ? kServerDatabaseWidth : kAccessDatabaseWidth);
    c.cmdDatabase->setVisible(!sqlServer);
    c.cmdNew->setVisible(!sqlServer);
}

void frmSettings::cmdDatabase_Click()
{
    report("frmSettings:cmdDatabase_Click", [&] {
        TextBox *box = m_controls->txtDatabase;
        const QString path = fileChooser::Choose(this, fileChooser::Mode::OpenExisting,
            u"Izberite zbirko podatkov"_s, kExistingDatabaseFilters, u"mdb"_s, box->text());
        if (path.isEmpty())
            return;
        // A cookbook of the Windows version is offered for conversion; its new file is chosen.
        const QString converted = accessConversion::Offer(this, path);
        box->setText(converted.isEmpty() ? path : converted);
    });
}

void frmSettings::cmdNew_Click()
{
    report("frmSettings:cmdNew_Click", [&] {
        TextBox *box = m_controls->txtDatabase;
        const QString current = box->text();
        // Starts in the folder of the database now in the box: "C:/data/a.mdb" gives "C:/data". An
        // empty box passes an empty start folder.
        const QString path = fileChooser::Choose(this, fileChooser::Mode::SaveNew,
            u"Nova zbirka podatkov"_s, kDatabaseFilters, u"mdb"_s,
            current.isEmpty() ? QString() : QFileInfo(current).absolutePath());
        if (path.isEmpty())
            return;
        // Checked before anything is created, so an existing file is not handed to
        // CreateDatabaseFile().
        if (QFileInfo::exists(path)) {
            ui::inform(this, u"Datoteka s tem imenom že obstaja. Izberite drugo ime."_s);
            return;
        }
        {
            ui::WindowWaitPointer wait(this);
            schema::CreateDatabaseFile(path);
        }
        // Set before the question, so the new file stays chosen whether the user declines the
        // sample data or filling it in fails. The box alone changes here; the settings follow with
        // OK.
        box->setText(path);
        if (ui::ask(
                this, u"Ali želite novo zbirko podatkov napolniti z vzorčno kuharsko knjigo?"_s)) {
            // The wait guard of the creation step has already ended with its block, so the
            // question was asked without it and the filling needs its own.
            ui::WindowWaitPointer wait(this);
            schema::FillSampleCookbook(path);
        }
    });
}

void frmSettings::cmdTempFilename_Click()
{
    report("frmSettings:cmdTempFilename_Click", [&] {
        TextBox *box = m_controls->txtTempFilename;
        const QString path = fileChooser::Choose(this, fileChooser::Mode::Save,
            u"Izberite začasno datoteko"_s, u"Dokument HTML (*.html)"_s, u"html"_s, box->text());
        if (!path.isEmpty())
            box->setText(path);
    });
}

void frmSettings::cmdOK_Click()
{
    report("frmSettings:cmdOK_Click", [&] {
        const Controls &c = *m_controls;
        Settings chosen = CurrentSettings();
        const bool sqlServer = c.optSqlServer->isChecked();
        chosen.DatabaseType = sqlServer ? 2 : 1;
        chosen.ServerName = sqlServer ? c.txtServer->text() : QString();
        chosen.DatabaseName = c.txtDatabase->text();
        chosen.Username = c.txtUsername->text();
        chosen.Password = c.txtPassword->text();
        chosen.TempFilename = c.txtTempFilename->text();
        // Two programs on one cookbook would overwrite each other's edits.
        if (m_cookbookLock && !m_cookbookLock->reserve(InstanceLock::CookbookKey(chosen))) {
            ui::inform(this,
                u"Zbirko receptov »"_s % chosen.DatabaseName
                    % u"« ima odprto že drug program Jedilko. Zaprite tisti program ali izberite "
                      u"drugo zbirko."_s,
                ui::Icon::Exclamation);
            return;
        }
        // Let go unless the switch is done, also when the connection throws.
        const auto unreserved = qScopeGuard([this] {
            if (m_cookbookLock)
                m_cookbookLock->dropReserved();
        });
        Settings &settings = CurrentSettings();
        {
            ui::WindowWaitPointer wait(this);
            settings = chosen;
            modDatabase::OpenConnection();
        }
        if (modDatabase::IsConnectionOpen()) {
            if (m_cookbookLock)
                m_cookbookLock->commitReserved();
            StoreSettings(settings);
            closeFromCode(QDialog::Accepted);
        } else {
            ui::inform(this,
                u"Povezava z zbirko podatkov ni bila vzpostavljena.\r\n\r\n"_s
                    % modDatabase::LastConnectionError(),
                ui::Icon::Information);
        }
    });
}

void frmSettings::cmdCancel_Click()
{
    report("frmSettings:cmdCancel_Click", [&] {
        // Without an open connection from before the dialog there is nothing to go back to, so
        // m_endProgram is set and the settings in memory are left as they are.
        if (!m_savedConnection || !m_savedConnection->isOpen()) {
            m_endProgram = true;
        } else {
            // Undoes what failed OK attempts changed: first the settings in memory, then the
            // shared connection. Both must go back together, or a later reopening would use
            // settings that do not match the restored connection.
            CurrentSettings() = ReadSettings();
            modDatabase::SetSharedConnection(m_savedConnection);
        }
        closeFromCode(QDialog::Rejected);
    });
}
