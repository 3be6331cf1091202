#include "dialogs/frmImportProgress.h"

#include "app/DialogLayout.h"
#include "app/FormHelpers.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "core/LogError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

frmImportProgress::frmImportProgress(
    const QStringList &files, const exchange::ImportTarget &target, QWidget *parent)
    : Dialog(parent)
    , m_files(files)
    , m_target(target)
    , m_lblFile(named(new QLabel, u"lblFile"_s))
    , m_prgFiles(named(new QProgressBar, u"prgFiles"_s))
    , m_prgRecipes(named(new QProgressBar, u"prgRecipes"_s))
{
    setObjectName(u"frmImportProgress"_s);
    setWindowTitle(u"Uvoz receptov"_s);
    m_lblFile->setTextFormat(Qt::PlainText);
    m_prgFiles->setAccessibleName(u"Prebrane datoteke"_s);
    m_prgFiles->setRange(0, int(files.size()));
    m_prgFiles->setValue(0);
    m_prgFiles->setFormat(u"Datoteka %v od %m"_s);
    m_prgRecipes->setAccessibleName(u"Shranjeni recepti datoteke"_s);
    auto *cmdCancel = named(new QPushButton(u"Prekliči"_s), u"cmdCancel"_s);
    QHBoxLayout *buttons = ButtonRow({ cmdCancel });
    QVBoxLayout *layout = DialogLayout(this);
    layout->addWidget(m_lblFile);
    layout->addWidget(m_prgFiles);
    layout->addWidget(m_prgRecipes);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setCancelButton(cmdCancel);
    setDefaultButton(cmdCancel);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportProgress::cmdCancel_Click);
    MakeFixedSizeDialog(this, QSize(TwipsToPixels(6000), TwipsToPixels(1500)));
}

void frmImportProgress::showEvent(QShowEvent *event)
{
    Dialog::showEvent(event);
    if (m_started || event->spontaneous())
        return;
    m_started = true;
    QTimer::singleShot(0, this, &frmImportProgress::ImportNext);
}

void frmImportProgress::ImportNext()
{
    // After an unexpected error, reported already, the files left are not read.
    const bool went = report("frmImportProgress:ImportNext", [&] {
        const qsizetype next = m_results.size();
        if (m_cancelled || next == m_files.size()) {
            closeFromCode(m_cancelled ? QDialog::Rejected : QDialog::Accepted);
            return;
        }
        const QString &file = m_files.at(next);
        // A long name is shortened in its middle, where names of one collection differ least.
        m_lblFile->setText(m_lblFile->fontMetrics().elidedText(
            QFileInfo(file).fileName(), Qt::ElideMiddle, m_lblFile->width()));
        m_prgFiles->setValue(int(next + 1));
        m_prgRecipes->setFormat(u"Branje datoteke ..."_s);
        m_prgRecipes->setRange(0, 1);
        m_prgRecipes->setValue(0);
        repaint();
        FileResult result { file,
            exchange::ImportRecipeSource(file, m_target,
                [this](qsizetype stored, qsizetype total) { return ShowRecipes(stored, total); }) };
        if (!result.stored.error.isEmpty())
            LogError(u"frmImportProgress:ImportNext->"_s % result.stored.error);
        // The subgroup made by the first file takes the recipes of the others.
        if (result.stored.typeID > 0)
            m_target = { .typeID = result.stored.typeID };
        m_results.append(result);
        // The next file waits for the events between, so that "Prekliči" is heard.
        QTimer::singleShot(0, this, &frmImportProgress::ImportNext);
    });
    if (!went)
        closeFromCode(QDialog::Rejected);
}

bool frmImportProgress::ShowRecipes(qsizetype stored, qsizetype total)
{
    if (stored == 0) {
        m_prgRecipes->setRange(0, int(total));
        m_prgRecipes->setFormat(u"Recept %v od %m"_s);
        m_sinceShown.start();
    }
    // The bar paints at once whenever its text changes: a few times a second is enough.
    if (stored <= 1 || stored == total || m_sinceShown.elapsed() >= 50) {
        m_prgRecipes->setValue(int(stored));
        m_sinceShown.start();
    }
    // A file of many recipes takes a while: "Prekliči" is heard within it too.
    QCoreApplication::processEvents();
    return !m_cancelled;
}

void frmImportProgress::cmdCancel_Click()
{
    m_cancelled = true;
}

QString frmImportProgress::Totals() const
{
    int recipes = 0;
    int textLines = 0;
    bool cancelled = false;
    for (const FileResult &result : m_results) {
        recipes += result.stored.recipes;
        textLines += result.stored.textLines;
        cancelled = cancelled || result.stored.cancelled;
    }
    QString totals = u"Uvoženih receptov: %1. Prebranih datotek: %2. Vrstic sestavin, zapisanih "
                     u"v potek dela: %3."_s.arg(QString::number(recipes),
                         QString::number(m_results.size()), QString::number(textLines));
    const qsizetype unread = m_files.size() - m_results.size();
    if (unread > 0)
        totals += u"\nUvoz je bil preklican; neprebranih datotek: %1."_s.arg(unread);
    else if (cancelled)
        totals += u"\nUvoz je bil preklican."_s;
    return totals;
}

QList<QStringList> frmImportProgress::FileRows() const
{
    QList<QStringList> rows;
    for (const FileResult &result : m_results) {
        const bool any = result.stored.recipes > 0;
        rows.append({ QFileInfo(result.file).fileName(), QString::number(result.stored.recipes),
            any ? QString::number(result.stored.textLines) : QString(),
            any                       ? QString()
                : result.stored.cancelled ? u"Uvoz je bil preklican; shranjen ni noben recept."_s
                                          : result.stored.whyNone });
    }
    return rows;
}
