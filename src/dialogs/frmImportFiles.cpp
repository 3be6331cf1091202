#include "dialogs/frmImportFiles.h"

#include "app/DialogLayout.h"
#include "app/FormHelpers.h"
#include "app/controls/ComboBox.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "data/modDatabase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

namespace {

// The key of an entry that the import is still to make.
constexpr qint64 kToMake = 0;

// The rows of the query, or the one entry to make when there are none.
void Fill(ComboBox &combo, const QString &sql, const QString &keyColumn, const QString &toMake)
{
    combo.removeAll();
    Recordset rs = modDatabase::GetRecordset(sql);
    for (; !rs.isEOF(); rs.moveNext())
        combo.addEntry(
            modDatabase::NullToStr(rs.field(u"name"_s)), rs.field(keyColumn).toLongLong());
    rs.close();
    if (combo.count() == 0)
        combo.addEntry(toMake, kToMake);
}

qint64 Chosen(const ComboBox &combo)
{
    return combo.currentIndex() < 0 ? -1 : combo.itemDataAt(combo.currentIndex());
}

} // namespace

frmImportFiles::frmImportFiles(int fileCount, qint64 groupID, qint64 typeID, QWidget *parent)
    : Dialog(parent)
    , m_cmbGroup(named(new ComboBox, u"cmbGroup"_s))
    , m_cmbType(named(new ComboBox, u"cmbType"_s))
    , m_lblNew(named(new QLabel, u"lblNew"_s))
{
    setObjectName(u"frmImportFiles"_s);
    setWindowTitle(u"Uvoz receptov"_s);
    auto *lblFiles = named(
        new QLabel(
            u"Izbranih datotek: %1. Vsi recepti iz njih gredo v isto podskupino."_s.arg(fileCount)),
        u"lblFiles"_s);
    lblFiles->setWordWrap(true);
    auto *lblGroup = named(new QLabel(u"&Skupina receptov:"_s), u"lblGroup"_s);
    auto *lblType = named(new QLabel(u"&Podskupina receptov:"_s), u"lblType"_s);
    labelling(lblGroup, m_cmbGroup);
    labelling(lblType, m_cmbType);
    m_lblNew->setWordWrap(true);
    m_lblNew->setTextFormat(Qt::PlainText);
    // Room for the longest note, so that the fixed window never cuts it.
    m_lblNew->setMinimumHeight(2 * m_lblNew->fontMetrics().lineSpacing());
    auto *cmdOK = named(new QPushButton(u"Potrdi"_s), u"cmdOK"_s);
    auto *cmdCancel = named(new QPushButton(u"Prekliči"_s), u"cmdCancel"_s);

    auto *grid = new QGridLayout;
    grid->addWidget(lblGroup, 0, 0);
    grid->addWidget(m_cmbGroup, 0, 1);
    grid->addWidget(lblType, 1, 0);
    grid->addWidget(m_cmbType, 1, 1);
    grid->setColumnStretch(1, 1);
    QHBoxLayout *buttons = ButtonRow({ cmdOK, cmdCancel });
    QVBoxLayout *layout = DialogLayout(this);
    layout->addWidget(lblFiles);
    layout->addLayout(grid);
    layout->addWidget(m_lblNew);
    layout->addStretch(1);
    layout->addLayout(buttons);

    AnswerWith(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmImportFiles::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportFiles::cmdCancel_Click);
    connect(m_cmbGroup, &QComboBox::currentIndexChanged, this, [this] {
        report("frmImportFiles:cmbGroup_Click", [&] {
            FillCmbType();
            ShowWhatIsMade();
        });
    });
    connect(m_cmbType, &QComboBox::currentIndexChanged, this, &frmImportFiles::ShowWhatIsMade);
    setTabOrder(m_cmbGroup, m_cmbType);
    setTabOrder(m_cmbType, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    report("frmImportFiles:Form_Load", [&] {
        Fill(*m_cmbGroup, u"SELECT * FROM [Group] ORDER BY name;"_s, u"groupID"_s,
            exchange::ImportedGroupName());
        if (m_cmbGroup->itemDataAt(0) == kToMake)
            m_cmbGroup->selectIndex(0);
        else
            modGeneral::SelectComboItem(*m_cmbGroup, groupID);
        FillCmbType();
        if (Chosen(*m_cmbType) != kToMake)
            modGeneral::SelectComboItem(*m_cmbType, typeID);
        ShowWhatIsMade();
    });
    (m_cmbGroup->currentIndex() < 0 ? m_cmbGroup : m_cmbType)->setFocus();
    MakeFixedSizeDialog(this, QSize(TwipsToPixels(6000), TwipsToPixels(2000)));
}

void frmImportFiles::FillCmbType()
{
    passOn("frmImportFiles:FillCmbType", [&] {
        const int group = m_cmbGroup->currentIndex();
        m_cmbType->setEnabled(group >= 0);
        if (group < 0) {
            m_cmbType->removeAll();
            return;
        }
        Fill(*m_cmbType,
            u"SELECT * FROM [Type] WHERE groupID = "_s
                % QString::number(m_cmbGroup->itemDataAt(group)) % u" ORDER BY name;"_s,
            u"typeID"_s, exchange::ImportedTypeName());
        if (m_cmbType->itemDataAt(0) == kToMake)
            m_cmbType->selectIndex(0);
    });
}

void frmImportFiles::ShowWhatIsMade()
{
    const bool newGroup = Chosen(*m_cmbGroup) == kToMake;
    const bool newType = Chosen(*m_cmbType) == kToMake;
    m_lblNew->setText(newGroup
            ? u"Skupina »%1« in podskupina »%2« bosta narejeni z uvozom."_s.arg(
                  m_cmbGroup->currentText(), m_cmbType->currentText())
            : newType ? u"Podskupina »%1« bo narejena z uvozom."_s.arg(m_cmbType->currentText())
                      : QString());
}

void frmImportFiles::cmdOK_Click()
{
    report("frmImportFiles:cmdOK_Click", [&] {
        if (m_cmbGroup->currentIndex() < 0) {
            ui::inform(this, u"Izberite skupino recepta!"_s);
            return;
        }
        if (m_cmbType->currentIndex() < 0) {
            ui::inform(this, u"Izberite podskupino recepta!"_s);
            return;
        }
        target = {};
        if (Chosen(*m_cmbType) != kToMake) {
            target.typeID = Chosen(*m_cmbType);
        } else {
            target.typeName = m_cmbType->currentText();
            if (Chosen(*m_cmbGroup) != kToMake)
                target.groupID = Chosen(*m_cmbGroup);
            else
                target.groupName = m_cmbGroup->currentText();
        }
        closeFromCode(QDialog::Accepted);
    });
}

void frmImportFiles::cmdCancel_Click()
{
    report("frmImportFiles:cmdCancel_Click", [&] { closeFromCode(QDialog::Rejected); });
}
