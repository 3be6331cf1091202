#include "exchange/PageFetch.h"

#include <QHash>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;
using exchange::FetchedPage;
using exchange::PageFetch;

namespace {

// A small HTTP server of the test's own on 127.0.0.1: each path answers with its fixed reply;
// "/redirect/N" redirects N times before it reaches "/page"; "/silent" never answers.
class LocalServer : public QObject
{
public:
    LocalServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }

    QString address(const QString &path) const
    {
        return u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path);
    }

    void add(const QByteArray &path, const QByteArray &reply) { m_replies.insert(path, reply); }

    static QByteArray Reply(
        const QByteArray &status, const QByteArray &type, const QByteArray &body)
    {
        QByteArray reply = "HTTP/1.1 " + status + "\r\nConnection: close\r\n";
        if (!type.isEmpty())
            reply += "Content-Type: " + type + "\r\n";
        return reply + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

private:
    void answer(QTcpSocket *socket)
    {
        m_requests[socket] += socket->readAll();
        const QByteArray &request = m_requests[socket];
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        if (path == "/silent")
            return;
        QByteArray reply = m_replies.value(path);
        if (path.startsWith("/redirect/")) {
            const int left = path.mid(10).toInt();
            const QByteArray next
                = left > 1 ? QByteArray("/redirect/" + QByteArray::number(left - 1)) : "/page";
            reply = "HTTP/1.1 302 Found\r\nLocation: " + next
                + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else if (reply.isEmpty()) {
            reply = Reply("404 Not Found", "text/html", "<html>ni</html>");
        }
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_replies;
    QHash<QTcpSocket *, QByteArray> m_requests;
};

FetchedPage Fetch(const QString &address, int timeoutMs = PageFetch::kTimeoutMs,
    qint64 mostBytes = PageFetch::kMostBytes)
{
    PageFetch fetch;
    QSignalSpy finished(&fetch, &PageFetch::finished);
    fetch.start(address, timeoutMs, mostBytes);
    if (!fetch.isFinished())
        finished.wait(10'000);
    [&] { QCOMPARE(finished.size(), 1); }();
    return fetch.page();
}

const QByteArray kPage = "<html><body>Recept</body></html>";

} // namespace

class tst_fetch : public QObject
{
    Q_OBJECT

private slots:
    // One server for the whole run: the tables of cases name its addresses before any test.
    void initTestCase()
    {
        m_server = std::make_unique<LocalServer>();
        m_server->add("/page", LocalServer::Reply("200 OK", "text/html; charset=utf-8", kPage));
        m_server->add("/recept", LocalServer::Reply("200 OK", "application/ld+json", "[]"));
        m_server->add("/untyped", LocalServer::Reply("200 OK", {}, "{\"name\": \"x\"}"));
        m_server->add("/image", LocalServer::Reply("200 OK", "image/png", "\x89PNG"));
        m_server->add("/binary", LocalServer::Reply("200 OK", {}, QByteArray("\0\1\2\3", 4)));
        m_server->add("/big", LocalServer::Reply("200 OK", "text/html", QByteArray(2000, 'x')));
        m_server->add("/to-a-file",
            "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n"
            "Connection: close\r\n\r\n");
        m_server->add("/error", LocalServer::Reply("500 Internal Server Error", "text/html", "x"));
        m_server->add("/chunked",
            "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
                + QByteArray(5000, 'y'));
    }

    void takesHtmlAndJson_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("html") << u"/page"_s << kPage << u"page.html"_s;
        QTest::newRow("json-ld") << u"/recept"_s << QByteArray("[]") << u"recept.json"_s;
        QTest::newRow("no type, looks like json")
            << u"/untyped"_s << QByteArray("{\"name\": \"x\"}") << u"untyped"_s;
        QTest::newRow("five redirects") << u"/redirect/5"_s << kPage << u"page.html"_s;
    }

    void takesHtmlAndJson()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fileName);
        const FetchedPage page = Fetch(m_server->address(path));
        QCOMPARE(page.error, QString());
        QCOMPARE(page.bytes, bytes);
        QCOMPARE(page.fileName, fileName);
        QVERIFY(!page.cancelled);
    }

    // The address the page came from is the one after the redirects.
    void addressAfterRedirects()
    {
        QCOMPARE(Fetch(m_server->address(u"/redirect/2"_s)).address, m_server->address(u"/page"_s));
    }

    // Each refusal says in Slovenian what went wrong, and hands no bytes on.
    void refuses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<qint64>("mostBytes");
        QTest::addColumn<QString>("error");
        const auto at = [this](const QString &path) { return m_server->address(path); };
        QTest::newRow("not found")
            << at(u"/missing"_s) << PageFetch::kMostBytes
            << u"Strani na naslovu %1 ni (napaka 404)."_s.arg(at(u"/missing"_s));
        QTest::newRow("server error") << at(u"/error"_s) << PageFetch::kMostBytes
                                      << u"Strežnik 127.0.0.1 je vrnil napako 500."_s;
        QTest::newRow("image") << at(u"/image"_s) << PageFetch::kMostBytes
                               << u"Na naslovu %1 ni spletne strani ali datoteke JSON, temveč "
                                  u"image/png."_s.arg(at(u"/image"_s));
        QTest::newRow("binary, no type")
            << at(u"/binary"_s) << PageFetch::kMostBytes
            << u"Na naslovu %1 ni spletne strani ali datoteke JSON."_s.arg(at(u"/binary"_s));
        QTest::newRow("too large, told")
            << at(u"/big"_s) << qint64(1000)
            << u"Stran na naslovu %1 je večja od 0 MB."_s.arg(at(u"/big"_s));
        QTest::newRow("too large, untold")
            << at(u"/chunked"_s) << qint64(1000)
            << u"Stran na naslovu %1 je večja od 0 MB."_s.arg(at(u"/chunked"_s));
        QTest::newRow("six redirects")
            << at(u"/redirect/6"_s) << PageFetch::kMostBytes
            << u"Stran na naslovu %1 preusmerja predolgo (več kot 5-krat)."_s.arg(
                   at(u"/redirect/6"_s));
        QTest::newRow("redirect to a file")
            << at(u"/to-a-file"_s) << PageFetch::kMostBytes
            << u"Strani na naslovu %1 ni mogoče prenesti."_s.arg(at(u"/to-a-file"_s));
        QTest::newRow("not http") << u"ftp://127.0.0.1/recept.html"_s << PageFetch::kMostBytes
                                  << u"Naslov ftp://127.0.0.1/recept.html ni veljaven: uvoziti je "
                                     u"mogoče le z naslova, ki se začne s http:// ali https://."_s;
        QTest::newRow("a file") << u"file:///etc/passwd"_s << PageFetch::kMostBytes
                                << u"Naslov file:///etc/passwd ni veljaven: uvoziti je mogoče le z "
                                   u"naslova, ki se začne s http:// ali https://."_s;
    }

    void refuses()
    {
        QFETCH(QString, address);
        QFETCH(qint64, mostBytes);
        QFETCH(QString, error);
        const FetchedPage page = Fetch(address, PageFetch::kTimeoutMs, mostBytes);
        QCOMPARE(page.error, error);
        QVERIFY(page.bytes.isEmpty());
    }

    void noConnection()
    {
        quint16 port = 0;
        {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
        }
        const FetchedPage page = Fetch(u"http://127.0.0.1:%1/page"_s.arg(port));
        QCOMPARE(page.error,
            u"Povezave s strežnikom 127.0.0.1 ni mogoče vzpostaviti. Preverite povezavo z "
            u"internetom."_s);
    }

    void givesUpOnASilentServer()
    {
        const FetchedPage page = Fetch(m_server->address(u"/silent"_s), 300);
        QCOMPARE(page.error, u"Strežnik 127.0.0.1 se ni odzval v 1 sekundah."_s);
        QVERIFY(!page.cancelled);
    }

    void cancels()
    {
        PageFetch fetch;
        QSignalSpy finished(&fetch, &PageFetch::finished);
        fetch.start(m_server->address(u"/silent"_s));
        QTest::qWait(50);
        fetch.cancel();
        QCOMPARE(finished.size(), 1);
        QVERIFY(fetch.page().cancelled);
        QCOMPARE(fetch.page().error, QString());
        fetch.cancel();
        QCOMPARE(finished.size(), 1);
    }

    void tellsAddressesFromFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("address");
        QTest::newRow("http") << u"http://kuhinja.si/r"_s << true;
        QTest::newRow("https, pasted with blanks") << u"  HTTPS://kuhinja.si/r\n"_s << true;
        QTest::newRow("file") << u"/home/ana/recept.html"_s << false;
        QTest::newRow("file named http") << u"http.html"_s << false;
    }

    void tellsAddressesFromFiles()
    {
        QFETCH(QString, text);
        QFETCH(bool, address);
        QCOMPARE(PageFetch::IsAddress(text), address);
    }

private:
    std::unique_ptr<LocalServer> m_server;
};

QTEST_MAIN(tst_fetch)
#include "tst_fetch.moc"
