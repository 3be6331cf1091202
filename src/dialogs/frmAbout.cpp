#include "dialogs/frmAbout.h"

#include "app/DialogLayout.h"
#include "app/FormHelpers.h"
#include "app/ProgramIcon.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "core/Version.h"
#include "dialogs/LinkLabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

namespace {

const QString kWebAddress = u"https://jedilko.example.org"_s;
const QString kEmailAddress = u"jedilko@example.org"_s;

QLabel *boldLabel(const QString &name)
{
    QLabel *label = named(new QLabel, name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

frmAbout::frmAbout(QWidget *parent)
    : Dialog(parent)
    , m_lblTitle(boldLabel(u"lblTitle"_s))
    , m_lblVersion(named(new QLabel, u"lblVersion"_s))
    , m_lblCopyright(named(new QLabel, u"lblCopyright"_s))
    , m_lblWeb(named(new LinkLabel(kWebAddress), u"lblWeb"_s))
    , m_lblEmail(named(new LinkLabel(kEmailAddress), u"lblEmail"_s))
{
    setObjectName(u"frmAbout"_s);
    setMouseTracking(true);

    const int iconSize = TwipsToPixels(540);
    auto *picIcon = named(new QLabel, u"picIcon"_s);
    picIcon->setFixedSize(iconSize, iconSize);
    picIcon->setPixmap(ProgramIcon().pixmap(iconSize, iconSize));

    auto *links = new QGridLayout;
    links->setHorizontalSpacing(TwipsToPixels(120));
    links->addWidget(named(new QLabel(u"Splet:"_s), u"lblWebLabel"_s), 0, 0);
    links->addWidget(m_lblWeb, 0, 1, Qt::AlignLeft);
    links->addWidget(named(new QLabel(u"E-pošta:"_s), u"lblEmailLabel"_s), 1, 0);
    links->addWidget(m_lblEmail, 1, 1, Qt::AlignLeft);
    links->setColumnStretch(2, 1);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(TwipsToPixels(30));
    texts->addWidget(m_lblTitle);
    texts->addWidget(m_lblVersion);
    texts->addSpacing(TwipsToPixels(120));
    texts->addWidget(m_lblCopyright);
    texts->addSpacing(TwipsToPixels(120));
    texts->addLayout(links);

    auto *top = new QHBoxLayout;
    top->setSpacing(TwipsToPixels(270));
    top->addWidget(picIcon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto *Frame1 = named(new QFrame, u"Frame1"_s);
    Frame1->setFrameShape(QFrame::HLine);
    Frame1->setFrameShadow(QFrame::Sunken);

    auto *lblDisclaimer
        = named(new QLabel(u"Program je na voljo brezplačno, brez kakršnega koli jamstva. Smete ga "
                           u"uporabljati in deliti naprej. Avtorji ne odgovarjajo za škodo, ki bi "
                           u"nastala z njegovo uporabo."_s),
            u"lblDisclaimer"_s);
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDisclaimer->setMinimumWidth(TwipsToPixels(3990));

    auto *cmdOK = named(new QPushButton(u"OK"_s), u"cmdOK"_s);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(TwipsToPixels(240));
    bottom->addWidget(lblDisclaimer, 1);
    bottom->addWidget(cmdOK, 0, Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    const int margin = TwipsToPixels(240);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addLayout(top);
    layout->addWidget(Frame1);
    layout->addLayout(bottom, 1);

    AnswerWith(this, cmdOK, cmdOK);
    // Enter must close the box, not open a link, so the button has the focus first.
    cmdOK->setFocus();
    setTabOrder(cmdOK, m_lblWeb);
    setTabOrder(m_lblWeb, m_lblEmail);
    connect(cmdOK, &QPushButton::clicked, this,
        [this] { report("frmAbout:cmdOK_Click", [&] { closeFromCode(QDialog::Accepted); }); });
    connect(m_lblWeb, &LinkLabel::clicked, this, &frmAbout::lblWeb_Click);
    connect(m_lblEmail, &LinkLabel::clicked, this, &frmAbout::lblEmail_Click);

    Form_Load();
    MakeFixedSizeDialog(this, QSize(TwipsToPixels(5700), TwipsToPixels(3450)));
}

QString frmAbout::VersionLine(int major, int minor, int revision, const QString &comments)
{
    // For 2, 0, 15 and "test" this gives "Različica 2.0.15 - test"; with empty comments the
    // trailing " - " remains.
    return u"Različica "_s % QString::number(major) % u'.' % QString::number(minor) % u'.'
        % QString::number(revision) % u" - "_s % comments;
}

void frmAbout::Form_Load()
{
    report("frmAbout:Form_Load", [&] {
        const QString title = QString::fromUtf8(version::kTitle);
        setWindowTitle(u"Vizitka programa "_s % title);
        m_lblVersion->setText(VersionLine(version::kMajor, version::kMinor, version::kRevision,
            QString::fromUtf8(version::kComments)));
        m_lblTitle->setText(title);
        m_lblCopyright->setText(QString::fromUtf8(version::kLegalNotice));
    });
}

// Moves over a link do not reach this handler, since LinkLabel handles them without passing them
// on. It therefore runs when the pointer is beside the links, and clearing both is right without
// asking which one was underlined.
void frmAbout::mouseMoveEvent(QMouseEvent *event)
{
    report("frmAbout:Form_MouseMove", [&] {
        m_lblWeb->setUnderlined(false);
        m_lblEmail->setUnderlined(false);
    });
    Dialog::mouseMoveEvent(event);
}

void frmAbout::lblWeb_Click()
{
    report("frmAbout:lblWeb_Click", [&] {
        modGeneral::OpenRegisteredFile(kWebAddress);
        // Opening the address can bring another window to the front, so the underline is removed
        // here without waiting for the pointer to leave. If the pointer is still over the link,
        // its next move underlines it again.
        m_lblWeb->setUnderlined(false);
    });
}

void frmAbout::lblEmail_Click()
{
    report("frmAbout:lblEmail_Click", [&] {
        // The scheme is added only for opening; the label shows the bare address.
        modGeneral::OpenRegisteredFile(u"mailto:"_s % kEmailAddress);
        m_lblEmail->setUnderlined(false);
    });
}
