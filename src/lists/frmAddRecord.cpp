#include "lists/frmAddRecord.h"

#include "app/DialogLayout.h"
#include "app/FormHelpers.h"
#include "app/controls/TextBox.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "data/modDatabase.h"
#include "lists/ConfirmButtons.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

namespace {

// The pointers refer to string literals, so they stay valid after ModeOf returns.
struct Mode
{
    const char16_t *caption;
    const char16_t *table;
    const char16_t *fieldID;
};

Mode ModeOf(RecordType rtMode)
{
    switch (rtMode) {
    case rtGroup:
        return { u"Vnos skupine receptov", u"[Group]", u"groupID" };
    case rtType:
        return { u"Vnos podskupine receptov", u"[Type]", u"typeID" };
    case rtSource:
        return { u"Vnos vira receptov", u"[Source]", u"sourceID" };
    case rtUnit:
        return { u"Vnos merske enote", u"[Unit]", u"unitID" };
    case rtIngredient:
        return { u"Vnos sestavine", u"[Ingredient]", u"ingredientID" };
    }
    // Reached when no case matches, so an unknown value ends in an error and not in a query
    // without a table name.
    throw AppError::fromProgram(u"Neznana vrsta zapisa "_s + QString::number(rtMode) + u'.');
}

} // namespace

frmAddRecord::frmAddRecord(QWidget *parent)
    : Dialog(parent)
    , m_txtName(named(new TextBox, u"txtName"_s))
    , m_txtDescription(named(new MultiLineTextBox, u"txtDescription"_s))
{
    setObjectName(u"frmAddRecord"_s);
    m_txtName->setMaxLength(50);
    m_txtDescription->installEventFilter(this);

    auto *lblName = named(new QLabel(u"&Naziv:"_s), u"lblName"_s);
    auto *lblDescription = named(new QLabel(u"&Opis:"_s), u"lblDescription"_s);
    lblName->setBuddy(m_txtName);
    lblDescription->setBuddy(m_txtDescription);

    auto *name = new QHBoxLayout;
    name->addWidget(lblName);
    name->addWidget(m_txtName, 1);
    QHBoxLayout *buttons
        = ConfirmButtons(this, &frmAddRecord::cmdOK_Click, &frmAddRecord::cmdCancel_Click);

    QVBoxLayout *layout = DialogLayout(this);
    layout->addLayout(name);
    layout->addWidget(lblDescription);
    layout->addWidget(m_txtDescription, 1);
    layout->addLayout(buttons);

    setTabOrder(m_txtName, m_txtDescription);
    setTabOrder(m_txtDescription, findChild<QPushButton *>(u"cmdOK"_s));
    MakeFixedSizeDialog(this, QSize(TwipsToPixels(5400), TwipsToPixels(3000)));
}

void frmAddRecord::showEvent(QShowEvent *event)
{
    Dialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; loading again then would wipe what the user has typed.
    if (!event->spontaneous())
        Form_Load();
}

bool frmAddRecord::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the description selects its text, as a single-line box does by itself.
    if (watched == m_txtDescription && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Coming back to the window or from a popup menu keeps the selection as it was. Otherwise
        // selectAll waits for the event loop, because the mouse press that gave the focus would
        // still place the cursor and undo it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, m_txtDescription, &MultiLineTextBox::selectAll);
    }
    return Dialog::eventFilter(watched, event);
}

void frmAddRecord::Form_Load()
{
    report("frmAddRecord:Form_Load", [&] {
        // Set before anything can fail, so a load error or a closed window leaves "nothing stored"
        // as the result.
        modGeneral::lngReturnID = -1;
        const Mode mode = ModeOf(rtMode);
        setWindowTitle(QString::fromUtf16(mode.caption));
        m_strTable = QString::fromUtf16(mode.table);
        m_strFieldID = QString::fromUtf16(mode.fieldID);
        // For rtUnit this is "SELECT * FROM [Unit] WHERE unitID = ".
        m_strSelect = u"SELECT * FROM "_s % m_strTable % u" WHERE "_s % m_strFieldID % u" = "_s;
        m_txtName->clear();
        m_txtDescription->clear();
        m_txtName->setFocus();
        if (lngID > 0) {
            Recordset rs = modDatabase::GetRecordset(m_strSelect + QString::number(lngID));
            if (!rs.isEOF()) {
                m_txtName->setText(modDatabase::NullToStr(rs.field(u"Name"_s)));
                m_txtDescription->setText(modDatabase::NullToStr(rs.field(u"Description"_s)));
            }
            rs.close();
        }
        ui::RestoreScreenPointer();
    });
}

// Leaving out row lngID lets an edited entry be saved under its unchanged name.
bool frmAddRecord::NameExists(const QString &strName) const
{
    return passOn("frmAddRecord:NameExists", [&] {
        // The column's own collation decides what counts as the same name.
        QString sql = u"SELECT "_s % m_strFieldID % u" FROM "_s % m_strTable
            % u" WHERE name = ? AND "_s % m_strFieldID % u" <> "_s % QString::number(lngID);
        // Two groups may each have a subgroup of the same name, so the search stays within
        // lngGroupID.
        if (rtMode == rtType)
            sql += u" AND groupID = "_s + QString::number(lngGroupID);
        return !modDatabase::GetRecordset(sql + u';', { strName }).isEOF();
    });
}

void frmAddRecord::cmdOK_Click()
{
    report("frmAddRecord:cmdOK_Click", [&] {
        const ui::WindowWaitPointer wait(this);
        const QString strName = m_txtName->text().trimmed();
        const QString strDescription = m_txtDescription->text().trimmed();
        if (strName.isEmpty()) {
            ui::inform(this, u"Vnesite naziv!"_s);
            return;
        }
        if (NameExists(strName)) {
            ui::inform(this, u"Naziv že obstaja!"_s);
            return;
        }
        Recordset rs = modDatabase::GetRecordset(m_strSelect + QString::number(lngID));
        if (rs.isEOF())
            rs.addNew();
        rs.setField(u"Name"_s, strName);
        rs.setField(u"Description"_s, modDatabase::StrToNull(strDescription));
        if (rtMode == rtType)
            rs.setField(u"groupID"_s, lngGroupID);
        rs.update();
        modGeneral::lngReturnID = rs.field(0).toLongLong();
        rs.close();
        closeFromCode(QDialog::Accepted);
    });
}

void frmAddRecord::cmdCancel_Click()
{
    report("frmAddRecord:cmdCancel_Click", [&] {
        modGeneral::lngReturnID = -1;
        closeFromCode(QDialog::Rejected);
    });
}
