#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkReply;

namespace exchange {

struct FetchedPage
{
    QByteArray bytes;
    QString fileName; // the last part of the address's path, telling the kind of the bytes
    QString address; // where the bytes came from after the redirects
    QString error; // a Slovenian sentence for the user; empty when the page came
    bool cancelled = false;
};

// Fetches one page over http or https: at most five redirects (never from https to http), at
// most 10 MB, HTML or JSON only, given up after 20 seconds. Ends with finished() once.
class PageFetch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 20'000;
    static constexpr qint64 kMostBytes = 10 * 1024 * 1024;
    static constexpr int kMostRedirects = 5;

    explicit PageFetch(QObject *parent = nullptr);
    ~PageFetch() override;

    // An address that is not http or https ends at once, with its error.
    void start(const QString &address, int timeoutMs = kTimeoutMs, qint64 mostBytes = kMostBytes);
    void cancel();
    bool isFinished() const { return m_finished; }
    const FetchedPage &page() const { return m_page; }

    // True when text is meant as an address (http:// or https://) rather than a file's name.
    static bool IsAddress(const QString &text);

signals:
    void finished();

private:
    void checkHeaders();
    void readSome();
    void replyFinished();
    void fail(const QString &error);
    void end();

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timer;
    QUrl m_url;
    qint64 m_mostBytes = kMostBytes;
    FetchedPage m_page;
    bool m_finished = false;
};

// Fetches the page and waits for it, running the event loop meanwhile.
FetchedPage FetchPage(const QString &address);

} // namespace exchange
