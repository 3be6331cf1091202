#include "dialogs/frmConvert.h"

#include "app/DialogLayout.h"
#include "app/FormHelpers.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

struct frmConvert::Controls
{
    QLabel *lblConvert = named(new QLabel, u"lblConvert"_s);
    QProgressBar *prgConvert = named(new QProgressBar, u"prgConvert"_s);
    QPushButton *cmdCancel = named(new QPushButton(u"P&rekliči"_s), u"cmdCancel"_s);
};

frmConvert::frmConvert(QWidget *parent, const QString &source, const QString &target)
    : Dialog(parent)
    , m_source(source)
    , m_target(target)
    , m_controls(std::make_unique<Controls>())
{
    Controls &c = *m_controls;
    setObjectName(u"frmConvert"_s);
    setWindowTitle(u"Pretvorba"_s);
    c.lblConvert->setText(u"Kuharsko knjigo »"_s + QFileInfo(source).fileName()
        + u"« pretvarjam v novo datoteko »"_s + QFileInfo(target).fileName() + u"«."_s);
    c.lblConvert->setWordWrap(true);
    c.prgConvert->setRange(0, 1000);
    c.prgConvert->setValue(0);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(c.cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(c.lblConvert);
    layout->addWidget(c.prgConvert);
    layout->addLayout(buttons);

    AnswerWith(this, c.cmdCancel, c.cmdCancel);
    connect(c.cmdCancel, &QPushButton::clicked, this, &frmConvert::cmdCancel_Click);
    // The window waits while it works; its cancel button does not.
    c.cmdCancel->setCursor(Qt::ArrowCursor);
    MakeFixedSizeDialog(this, QSize(420, 0));
}

frmConvert::~frmConvert() = default;

// The work runs here, on the window's own thread: each step lets the window paint and the
// cancel button answer.
int frmConvert::exec()
{
    if (m_started)
        return result();
    m_started = true;
    setWindowModality(Qt::ApplicationModal);
    show();
    const ui::WindowWaitPointer wait(this);
    try {
        m_report = conversion::Convert(m_source, m_target,
            [this](qint64 done, qint64 total) { return Progress(done, total); });
        m_controls->prgConvert->setValue(m_controls->prgConvert->maximum());
        closeFromCode(QDialog::Accepted);
    } catch (const conversion::Cancelled &) {
        closeFromCode(QDialog::Rejected);
    } catch (const AppError &error) {
        m_failure = error.description();
        m_failureChain = error.source() + u"->"_s + error.description();
        closeFromCode(QDialog::Rejected);
    } catch (const std::exception &error) {
        m_failure = QString::fromLocal8Bit(error.what());
        m_failureChain = m_failure;
        closeFromCode(QDialog::Rejected);
    }
    hide();
    return result();
}

bool frmConvert::Progress(qint64 done, qint64 total)
{
    const int maximum = m_controls->prgConvert->maximum();
    m_controls->prgConvert->setValue(total > 0 ? static_cast<int>(done * maximum / total) : 0);
    emit progressed(done, total);
    QCoreApplication::processEvents();
    return !m_cancelled;
}

void frmConvert::cmdCancel_Click()
{
    m_cancelled = true;
}
