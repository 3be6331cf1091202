#include "dialogs/frmImportProgress.h"

#include "app/FormHelpers.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "core/LogError.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

frmImportProgress::frmImportProgress(const QStringList &files, qint64 typeID, QWidget *parent)
    : Dialog(parent)
    , m_files(files)
    , m_typeID(typeID)
    , m_lblFile(named(new QLabel, u"lblFile"_s))
    , m_prgFiles(named(new QProgressBar, u"prgFiles"_s))
{
    setObjectName(u"frmImportProgress"_s);
    setWindowTitle(u"Uvoz receptov"_s);
    m_lblFile->setTextFormat(Qt::PlainText);
    m_prgFiles->setAccessibleName(u"Prebrane datoteke"_s);
    m_prgFiles->setRange(0, int(files.size()));
    m_prgFiles->setValue(0);
    auto *cmdCancel = named(new QPushButton(u"Prekliči"_s), u"cmdCancel"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    const int margin = TwipsToPixels(120);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(m_lblFile);
    layout->addWidget(m_prgFiles);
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
        FileResult result { file, exchange::ImportRecipeSource(file, m_typeID) };
        if (!result.stored.error.isEmpty())
            LogError(u"frmImportProgress:ImportNext->"_s % result.stored.error);
        m_results.append(result);
        m_prgFiles->setValue(int(m_results.size()));
        // The next file waits for the events between, so that "Prekliči" is heard.
        QTimer::singleShot(0, this, &frmImportProgress::ImportNext);
    });
    if (!went)
        closeFromCode(QDialog::Rejected);
}

void frmImportProgress::cmdCancel_Click()
{
    m_cancelled = true;
}

QString frmImportProgress::Summary() const
{
    int recipes = 0;
    int textLines = 0;
    QStringList lines;
    for (const FileResult &result : m_results) {
        const QString name = QFileInfo(result.file).fileName();
        recipes += result.stored.recipes;
        textLines += result.stored.textLines;
        if (result.stored.recipes > 0)
            lines << u"%1: receptov %2, vrstic sestavin v poteku dela %3"_s.arg(name,
                QString::number(result.stored.recipes), QString::number(result.stored.textLines));
        else
            lines << u"%1: ni receptov (%2)"_s.arg(name, result.stored.whyNone);
    }
    QString summary = u"Uvoženih receptov: %1. Prebranih datotek: %2. Vrstic sestavin, zapisanih "
                      u"v potek dela: %3."_s.arg(QString::number(recipes),
                          QString::number(m_results.size()), QString::number(textLines));
    if (m_results.size() < m_files.size())
        summary += u"\r\nUvoz je bil preklican; neprebranih datotek: %1."_s.arg(
            m_files.size() - m_results.size());
    return summary % u"\r\n\r\n"_s % lines.join(u"\r\n"_s);
}
