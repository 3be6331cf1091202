#include "dialogs/frmExport.h"

#include "app/DialogLayout.h"
#include "app/FormHelpers.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

frmExport::frmExport(qint64 recipeID, qint64 typeID, qint64 groupID, QWidget *parent)
    : Dialog(parent)
    , m_recipeID(recipeID)
    , m_typeID(typeID)
    , m_groupID(groupID)
    , m_optRecipe(named(new QRadioButton(u"Izbrani &recept"_s), u"optRecipe"_s))
    , m_optType(named(new QRadioButton(u"Izbrana &podskupina"_s), u"optType"_s))
    , m_optGroup(named(new QRadioButton(u"Izbrana &skupina"_s), u"optGroup"_s))
    , m_optAll(named(new QRadioButton(u"&Vsa zbirka"_s), u"optAll"_s))
{
    setObjectName(u"frmExport"_s);
    setWindowTitle(u"Izvoz receptov"_s);
    auto *fraWhat = named(new QGroupBox(u"Izvozi"_s), u"fraWhat"_s);
    auto *what = new QVBoxLayout(fraWhat);
    for (QRadioButton *option : { m_optRecipe, m_optType, m_optGroup, m_optAll })
        what->addWidget(option);
    m_optRecipe->setEnabled(recipeID > 0);
    m_optType->setEnabled(typeID > 0);
    m_optGroup->setEnabled(groupID > 0);
    // The narrowest choice the selection allows comes first.
    (recipeID > 0         ? m_optRecipe
            : typeID > 0  ? m_optType
            : groupID > 0 ? m_optGroup
                          : m_optAll)
        ->setChecked(true);

    auto *cmdOK = named(new QPushButton(u"Potrdi"_s), u"cmdOK"_s);
    auto *cmdCancel = named(new QPushButton(u"Prekliči"_s), u"cmdCancel"_s);
    QHBoxLayout *buttons = ButtonRow({ cmdOK, cmdCancel });
    QVBoxLayout *layout = DialogLayout(this);
    layout->addWidget(fraWhat);
    layout->addLayout(buttons);
    AnswerWith(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmExport::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this,
        [this] { report("frmExport:cmdCancel_Click", [&] { closeFromCode(QDialog::Rejected); }); });
    MakeFixedSizeDialog(this, QSize(TwipsToPixels(4000), TwipsToPixels(2400)));
}

void frmExport::cmdOK_Click()
{
    report("frmExport:cmdOK_Click", [&] {
        if (m_optRecipe->isChecked()) {
            scope = exchange::ExportScope::Recipe;
            lngID = m_recipeID;
        } else if (m_optType->isChecked()) {
            scope = exchange::ExportScope::Type;
            lngID = m_typeID;
        } else if (m_optGroup->isChecked()) {
            scope = exchange::ExportScope::Group;
            lngID = m_groupID;
        } else {
            scope = exchange::ExportScope::All;
            lngID = 0;
        }
        closeFromCode(QDialog::Accepted);
    });
}
