#include "app/web/webDisplay.h"

#include "core/Errors.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStringDecoder>
#include <QTextDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString kBlank = u"about:blank"_s;

QString ReadPage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError::fromProgram(u"Strani "_s + QDir::toNativeSeparators(path)
            + u" ni mogoče prebrati: "_s + file.errorString());
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8);
    return decoder(bytes);
}

} // namespace

webDisplay::webDisplay(QWidget *parent)
    : QTextBrowser(parent)
    , m_address(kBlank)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void webDisplay::navigate(const QString &address)
{
    if (address == kBlank) {
        clear();
        m_address = kBlank;
        return;
    }
    // Read the file ourselves: setSource with the same name would show the page cached before.
    const QString html = ReadPage(address);
    const QUrl url = QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath());
    document()->setBaseUrl(url);
    setHtml(html);
    document()->setMetaInformation(QTextDocument::DocumentUrl, url.toString());
    m_address = address;
}

QString webDisplay::pageTitle() const
{
    return document()->metaInformation(QTextDocument::DocumentTitle);
}

void webDisplay::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

bool webDisplay::event(QEvent *event)
{
    // The view takes no keyboard command of its own: its Ctrl+A and Ctrl+C go on to the window.
    // A read-only view claims no shortcut override, so the window's menu shortcuts win anyway.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy)) {
            event->ignore();
            return false;
        }
    }
    return QTextBrowser::event(event);
}
