#include "dialogs/frmImportReport.h"

#include "app/DialogLayout.h"
#include "app/FormHelpers.h"
#include "app/controls/ListView.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

frmImportReport::frmImportReport(
    const QString &totals, const QList<QStringList> &files, QWidget *parent)
    : Dialog(parent)
{
    setObjectName(u"frmImportReport"_s);
    setWindowTitle(u"Uvoz receptov"_s);
    auto *lblTotals = named(new QLabel(totals), u"lblTotals"_s);
    lblTotals->setTextFormat(Qt::PlainText);
    lblTotals->setWordWrap(true);
    auto *lstFiles = named(new ListView, u"lstFiles"_s);
    lstFiles->addColumn(u"Datoteka"_s, 3200);
    lstFiles->addColumn(u"Receptov"_s, 1000, Qt::AlignRight);
    lstFiles->addColumn(u"Vrstic v poteku dela"_s, 1900, Qt::AlignRight);
    lstFiles->addColumn(u"Zakaj ni receptov"_s, 4400);
    lstFiles->setHeaderShown(true);
    lstFiles->addItems({}, files);
    lstFiles->widenToContents();
    auto *lblFiles = labelling(named(new QLabel(u"&Datoteke:"_s), u"lblFiles"_s), lstFiles);
    auto *cmdOK = named(new QPushButton(u"V redu"_s), u"cmdOK"_s);
    QHBoxLayout *buttons = ButtonRow({ cmdOK });
    QVBoxLayout *layout = DialogLayout(this);
    layout->addWidget(lblTotals);
    layout->addWidget(lblFiles);
    layout->addWidget(lstFiles, 1);
    layout->addLayout(buttons);
    AnswerWith(this, cmdOK, cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        report("frmImportReport:cmdOK_Click", [&] { closeFromCode(QDialog::Accepted); });
    });
    setTabOrder(lstFiles, cmdOK);
    lstFiles->setFocus();
    // Wide enough for every column where the screen allows, so that the reasons are read whole.
    const int wanted = lstFiles->header()->length() + 2 * lstFiles->frameWidth()
        + lstFiles->verticalScrollBar()->sizeHint().width() + layout->contentsMargins().left()
        + layout->contentsMargins().right();
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int most = screen ? screen->availableGeometry().width() * 9 / 10 : wanted;
    resize(QSize(std::min(wanted, most), TwipsToPixels(4800)).expandedTo(sizeHint()));
}
