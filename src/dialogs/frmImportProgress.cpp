#include "dialogs/frmImportProgress.h"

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
    m_prgRecipes->setAccessibleName(u"Shranjeni recepti datoteke"_s);
    m_prgRecipes->setRange(0, 1);
    m_prgRecipes->setValue(0);
    auto *cmdCancel = named(new QPushButton(u"Prekliči"_s), u"cmdCancel"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    const int margin = TwipsToPixels(120);
    layout->setContentsMargins(margin, margin, margin, margin);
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
        m_lblFile->setText(u"Datoteka %1 od %2: %3"_s.arg(QString::number(next + 1),
            QString::number(m_files.size()), QFileInfo(file).fileName()));
        m_lblFile->repaint();
        m_prgRecipes->setRange(0, 1);
        m_prgRecipes->setValue(0);
        FileResult result { file,
            exchange::ImportRecipeSource(file, m_target,
                [this](qsizetype stored, qsizetype total) { return ShowRecipes(stored, total); }) };
        if (!result.stored.error.isEmpty())
            LogError(u"frmImportProgress:ImportNext->"_s % result.stored.error);
        // The subgroup made by the first file takes the recipes of the others.
        if (result.stored.typeID > 0)
            m_target = { .typeID = result.stored.typeID };
        m_results.append(result);
        m_prgFiles->setValue(int(m_results.size()));
        // The next file waits for the events between, so that "Prekliči" is heard.
        QTimer::singleShot(0, this, &frmImportProgress::ImportNext);
    });
    if (!went)
        closeFromCode(QDialog::Rejected);
}

bool frmImportProgress::ShowRecipes(qsizetype stored, qsizetype total)
{
    if (stored == 0)
        m_prgRecipes->setRange(0, int(total));
    m_prgRecipes->setValue(int(stored));
    // A file of many recipes takes a while: "Prekliči" is heard within it too.
    QCoreApplication::processEvents();
    return !m_cancelled;
}

void frmImportProgress::cmdCancel_Click()
{
    m_cancelled = true;
}

QString frmImportProgress::Summary() const
{
    int recipes = 0;
    int textLines = 0;
    bool cancelled = false;
    QStringList lines;
    for (const FileResult &result : m_results) {
        const QString name = QFileInfo(result.file).fileName();
        recipes += result.stored.recipes;
        textLines += result.stored.textLines;
        cancelled = cancelled || result.stored.cancelled;
        if (result.stored.recipes > 0)
            lines << u"%1: receptov %2, vrstic sestavin v poteku dela %3"_s.arg(name,
                QString::number(result.stored.recipes), QString::number(result.stored.textLines));
        else if (result.stored.cancelled)
            lines << u"%1: uvoz preklican, shranjen ni noben recept"_s.arg(name);
        else
            lines << u"%1: ni receptov (%2)"_s.arg(name, result.stored.whyNone);
    }
    QString summary = u"Uvoženih receptov: %1. Prebranih datotek: %2. Vrstic sestavin, zapisanih "
                      u"v potek dela: %3."_s.arg(QString::number(recipes),
                          QString::number(m_results.size()), QString::number(textLines));
    const qsizetype unread = m_files.size() - m_results.size();
    if (unread > 0)
        summary += u"\r\nUvoz je bil preklican; neprebranih datotek: %1."_s.arg(unread);
    else if (cancelled)
        summary += u"\r\nUvoz je bil preklican."_s;
    return summary % u"\r\n\r\n"_s % lines.join(u"\r\n"_s);
}
