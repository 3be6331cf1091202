#include "exchange/PageFetch.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

bool IsTakenType(const QString &contentType)
{
    const QString type = contentType.section(u';', 0, 0).trimmed().toLower();
    return type == u"text/html"_s || type == u"application/xhtml+xml"_s
        || type == u"application/json"_s || type == u"application/ld+json"_s
        || type == u"text/json"_s;
}

// A server that names no type: the bytes must look like a page or JSON.
bool LooksTaken(const QByteArray &bytes)
{
    const QByteArray start = bytes.left(64).trimmed();
    return start.startsWith('<') || start.startsWith('{') || start.startsWith('[')
        || start.startsWith("\xEF\xBB\xBF");
}

QString NetworkError(QNetworkReply::NetworkError error, const QUrl &url, int status)
{
    const QString host = url.host();
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return u"Strežnika %1 ni mogoče najti. Preverite naslov in povezavo z internetom."_s.arg(
            host);
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return u"Povezave s strežnikom %1 ni mogoče vzpostaviti. Preverite povezavo z internetom."_s
            .arg(host);
    case QNetworkReply::SslHandshakeFailedError:
        return u"Varne povezave s strežnikom %1 ni mogoče vzpostaviti."_s.arg(host);
    case QNetworkReply::TooManyRedirectsError:
        return u"Stran na naslovu %1 preusmerja predolgo (več kot %2-krat)."_s.arg(
            url.toString(), QString::number(PageFetch::kMostRedirects));
    case QNetworkReply::InsecureRedirectError:
        return u"Stran na naslovu %1 preusmerja na nezavarovan naslov."_s.arg(url.toString());
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentGoneError:
        return u"Strani na naslovu %1 ni (napaka %2)."_s.arg(
            url.toString(), QString::number(status));
    default:
        break;
    }
    if (status >= 400)
        return u"Strežnik %1 je vrnil napako %2."_s.arg(host, QString::number(status));
    return u"Strani na naslovu %1 ni mogoče prenesti."_s.arg(url.toString());
}

} // namespace

PageFetch::PageFetch(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        fail(u"Strežnik %1 se ni odzval v %2 sekundah."_s.arg(
            m_url.host(), QString::number((m_timer.interval() + 999) / 1000)));
    });
}

PageFetch::~PageFetch()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool PageFetch::IsAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.startsWith(u"http://"_s, Qt::CaseInsensitive)
        || trimmed.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

void PageFetch::start(const QString &address, int timeoutMs, qint64 mostBytes)
{
    m_page = {};
    m_finished = false;
    m_mostBytes = mostBytes;
    m_url = QUrl::fromUserInput(address.trimmed());
    m_page.address = m_url.toString();
    if (!IsAddress(address) || !m_url.isValid() || m_url.host().isEmpty()) {
        fail(u"Naslov %1 ni veljaven: uvoziti je mogoče le z naslova, ki se začne s http:// ali "
             u"https://."_s.arg(address.trimmed()));
        return;
    }
    QNetworkRequest request(m_url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMostRedirects);
    request.setHeader(QNetworkRequest::UserAgentHeader, u"Jedilko"_s);
    request.setRawHeader("Accept",
        "text/html, application/xhtml+xml, application/ld+json, "
        "application/json;q=0.9, */*;q=0.1");
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &PageFetch::checkHeaders);
    connect(m_reply, &QNetworkReply::readyRead, this, &PageFetch::readSome);
    connect(m_reply, &QNetworkReply::finished, this, &PageFetch::replyFinished);
    m_timer.start(timeoutMs);
}

void PageFetch::cancel()
{
    if (m_finished)
        return;
    m_page.cancelled = true;
    fail({});
}

void PageFetch::checkHeaders()
{
    if (!m_reply || m_finished)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The headers of a redirect say nothing of the page at its end.
    if (status >= 300 && status < 400)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_mostBytes) {
        fail(u"Stran na naslovu %1 je večja od %2 MB."_s.arg(
            m_url.toString(), QString::number(m_mostBytes / (1024 * 1024))));
        return;
    }
    const QString type = m_reply->header(QNetworkRequest::ContentTypeHeader).toString();
    if (status < 400 && !type.isEmpty() && !IsTakenType(type))
        fail(u"Na naslovu %1 ni spletne strani ali datoteke JSON, temveč %2."_s.arg(
            m_url.toString(), type.section(u';', 0, 0).trimmed()));
}

void PageFetch::readSome()
{
    if (!m_reply || m_finished)
        return;
    m_page.bytes += m_reply->readAll();
    if (m_page.bytes.size() > m_mostBytes)
        fail(u"Stran na naslovu %1 je večja od %2 MB."_s.arg(
            m_url.toString(), QString::number(m_mostBytes / (1024 * 1024))));
}

void PageFetch::replyFinished()
{
    if (!m_reply || m_finished)
        return;
    readSome();
    if (m_finished)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_reply->error() != QNetworkReply::NoError) {
        fail(NetworkError(m_reply->error(), m_url, status));
        return;
    }
    const QString type = m_reply->header(QNetworkRequest::ContentTypeHeader).toString();
    if (type.isEmpty() && !LooksTaken(m_page.bytes)) {
        fail(u"Na naslovu %1 ni spletne strani ali datoteke JSON."_s.arg(m_url.toString()));
        return;
    }
    const QUrl last = m_reply->url();
    m_page.address = last.toString();
    m_page.fileName = last.fileName();
    // The kind of the bytes is told by the type the server named, where the name does not.
    const QString lower = type.toLower();
    if (lower.contains(u"json"_s) && !m_page.fileName.endsWith(u".json"_s, Qt::CaseInsensitive))
        m_page.fileName += u".json"_s;
    else if (lower.contains(u"html"_s) && !m_page.fileName.endsWith(u".html"_s, Qt::CaseInsensitive)
        && !m_page.fileName.endsWith(u".htm"_s, Qt::CaseInsensitive))
        m_page.fileName += u".html"_s;
    end();
}

void PageFetch::fail(const QString &error)
{
    m_page.error = error;
    m_page.bytes.clear();
    end();
}

void PageFetch::end()
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    emit finished();
}

FetchedPage FetchPage(const QString &address)
{
    PageFetch fetch;
    QEventLoop loop;
    QObject::connect(&fetch, &PageFetch::finished, &loop, &QEventLoop::quit);
    fetch.start(address);
    if (!fetch.isFinished())
        loop.exec();
    return fetch.page();
}

} // namespace exchange
