/*
 * Checks how a connection string is filled from its template, how passwords are masked in
 * messages, and how a login that cannot succeed ends. The string and masking tests are tables: a
 * _data() slot fills rows and its namesake runs once for each. The connection tests write to the
 * shared serverDriver::Current() and CurrentSettings(), call OpenConnection() and read the outcome
 * from IsConnectionOpen() and LastConnectionError(). Because that state outlives a test, init()
 * saves or resets it and cleanup() closes the connection and puts the driver description back. A
 * socket on the loopback address plays the server, so no database is needed.
 */
#include "core/Settings.h"
#include "data/ServerDriver.h"
#include "data/modDatabase.h"
#include "support/TestFolders.h"

#include <QElapsedTimer>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace modDatabase;

namespace {

// A TCP socket on a free loopback port; listening or only bound.
class LoopbackSocket
{
public:
    explicit LoopbackSocket(bool listening)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so sin_port is 0 and bind() picks a free port itself.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto *generic = reinterpret_cast<sockaddr *>(&address);
        // The order matters: each call needs the one before it to have succeeded, and
        // getsockname() overwrites address with the port that bind() chose. qFatal ends the
        // process, so no object exists without a port.
        if (m_fd < 0 || bind(m_fd, generic, length) != 0 || getsockname(m_fd, generic, &length) != 0
            || (listening && listen(m_fd, 4) != 0))
            qFatal("cannot make a loopback socket");
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { close(m_fd); }
    // A copy would close the same descriptor a second time.
    LoopbackSocket(const LoopbackSocket &) = delete;
    LoopbackSocket &operator=(const LoopbackSocket &) = delete;
    quint16 port() const { return m_port; }
    // Whether a client has connected (the connection waits, unaccepted, in the backlog).
    bool wasReached() const
    {
        // A timeout of 0 only looks and does not wait; a listening socket is readable while a
        // connection waits to be accepted.
        pollfd entry { m_fd, POLLIN, 0 };
        return poll(&entry, 1, 0) == 1;
    }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

} // namespace

class tst_ServerDriver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void connectionString_data();
    void connectionString();
    void productionTemplateNamesFreeTds();
    void passwordNeverAppearsInError();
    void hidePassword_data();
    void hidePassword();
    void unansweredLoginEndsWithinTimeout();
    void closedPortFailsAndStaysClosed();

private:
    void useFreeTdsOn(quint16 port, int timeoutSeconds);

    std::unique_ptr<TestFolders> m_folders;
    // Copy of the shared driver description, taken by init() and written back by cleanup().
    serverDriver::Description m_saved;
};

void tst_ServerDriver::init()
{
    m_folders = std::make_unique<TestFolders>();
    m_saved = serverDriver::Current();
    // Drops whatever the previous test set; the type must be assigned after this, or the reset
    // would wipe it.
    CurrentSettings() = Settings();
    CurrentSettings().DatabaseType = 2;
}

void tst_ServerDriver::cleanup()
{
    CloseConnection();
    // useFreeTdsOn() appends to the template, so without this the next test would send two Port=
    // entries.
    serverDriver::Current() = m_saved;
    m_folders.reset();
}

void tst_ServerDriver::connectionString_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QStringLiteral("kuhinja") << QStringLiteral("geslo")
                           << QStringLiteral("S={kuhinja};D={Jedilko};U={ana};P={geslo};");
    QTest::newRow("semicolon stays in the value")
        << QStringLiteral("kuhinja") << QStringLiteral("ge;slo;UID=sa")
        << QStringLiteral("S={kuhinja};D={Jedilko};U={ana};P={ge;slo;UID=sa};");
    // Each closing brace is doubled and opening ones stay: a}b{c} becomes a}}b{c}}, and the
    // enclosing braces make it {a}}b{c}}}.
    QTest::newRow("closing brace doubled")
        << QStringLiteral("kuhinja") << QStringLiteral("a}b{c}")
        << QStringLiteral("S={kuhinja};D={Jedilko};U={ana};P={a}}b{c}}};");
    QTest::newRow("quotes and apostrophes")
        << QStringLiteral("'kuhinja'") << QStringLiteral("\"ge'slo\"")
        << QStringLiteral("S={'kuhinja'};D={Jedilko};U={ana};P={\"ge'slo\"};");
    QTest::newRow("empty values are still written")
        << QString() << QString() << QStringLiteral("S={};D={Jedilko};U={ana};P={};");
    // Replacing the placeholders one after another over the whole text would turn this server name
    // into x; an inserted value must not be read again.
    QTest::newRow("a value that reads like a placeholder")
        << QStringLiteral("%PASSWORD%") << QStringLiteral("x")
        << QStringLiteral("S={%PASSWORD%};D={Jedilko};U={ana};P={x};");
    QTest::newRow("Slovenian letters")
        << QStringLiteral("strežnik") << QStringLiteral("čšž")
        << QStringLiteral("S={strežnik};D={Jedilko};U={ana};P={čšž};");
}

void tst_ServerDriver::connectionString()
{
    QFETCH(QString, server);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    serverDriver::Description description;
    // The template has no braces, so those in the expected text come from ConnectionString().
    description.connectionTemplate
        = QStringLiteral("S=%SERVER%;D=%DATABASE%;U=%USER%;P=%PASSWORD%;");
    Settings settings;
    settings.ServerName = server;
    settings.DatabaseName = QStringLiteral("Jedilko");
    settings.Username = QStringLiteral("ana");
    settings.Password = password;
    QCOMPARE(serverDriver::ConnectionString(description, settings), expected);
}

void tst_ServerDriver::productionTemplateNamesFreeTds()
{
    Settings settings;
    settings.ServerName = QStringLiteral("kuhinja");
    settings.DatabaseName = QStringLiteral("Jedilko");
    settings.Username = QStringLiteral("ana");
    settings.Password = QStringLiteral("ge;slo");
    // A fresh description, not Current(), so the defaults themselves are compared.
    const serverDriver::Description description;
    QCOMPARE(serverDriver::ConnectionString(description, settings),
        QStringLiteral("DRIVER={FreeTDS};Server={kuhinja};Database={Jedilko};UID={ana};"
                       "PWD={ge;slo};TDS_Version=7.4;"));
    QCOMPARE(description.loginTimeoutSeconds, 15);
}

void tst_ServerDriver::passwordNeverAppearsInError()
{
    // A driver that is not installed makes the driver manager answer with the connection text.
    serverDriver::Current().connectionTemplate
        = QStringLiteral("DRIVER={Ni takega gonilnika};Server=%SERVER%;PWD=%PASSWORD%;");
    CurrentSettings().ServerName = QStringLiteral("127.0.0.1");
    // The closing brace is doubled in the connection text, so the whole password would not be
    // found there; its start, tajno, reads the same in both forms.
    CurrentSettings().Password = QStringLiteral("tajno;geslo}");
    OpenConnection();
    QVERIFY(!IsConnectionOpen());
    // An empty message would pass the next check without proving anything.
    QVERIFY(!LastConnectionError().isEmpty());
    QVERIFY2(!LastConnectionError().contains(QStringLiteral("tajno")),
        qPrintable(LastConnectionError()));
}

// Two rules meet in these rows. The password is masked where it stands as a whole token, bare or
// in its braced form, and the value after PWD= or Password= is masked whatever the password is.
void tst_ServerDriver::hidePassword_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("shown");

    const QString login = QStringLiteral("[FreeTDS][SQL Server]Login failed for user 'ana'.");
    QTest::newRow("one letter leaves words alone") << login << QStringLiteral("e") << login;
    QTest::newRow("part of a word")
        << QStringLiteral("[unixODBC][FreeTDS]Unable to connect") << QStringLiteral("nect")
        << QStringLiteral("[unixODBC][FreeTDS]Unable to connect");
    QTest::newRow("quoted whole token")
        << QStringLiteral("Geslo 'geslo1' ni pravo.") << QStringLiteral("geslo1")
        << QStringLiteral("Geslo '***' ni pravo.");
    QTest::newRow("one letter as a token")
        << QStringLiteral("password e rejected") << QStringLiteral("e")
        << QStringLiteral("password *** rejected");
    // The doubled brace belongs to the value and so does the semicolon; the value ends at the
    // single brace, and its braces go with it.
    QTest::newRow("echoed connection string, braces")
        << QStringLiteral("Data source name not found: DRIVER={X};Server={s};PWD={ge;slo}}x};")
        << QStringLiteral("ge;slo}x")
        << QStringLiteral("Data source name not found: DRIVER={X};Server={s};PWD=***;");
    // The password does not occur here, so the key alone gives the value away. Its case and the
    // blanks around = are kept.
    QTest::newRow("echoed connection string, bare value")
        << QStringLiteral("DRIVER=X;UID=ana;pwd = skrito;Port=1") << QStringLiteral("drugo")
        << QStringLiteral("DRIVER=X;UID=ana;pwd = ***;Port=1");
    QTest::newRow("Password= key") << QStringLiteral("Server=s;Password=e;") << QStringLiteral("e")
                                   << QStringLiteral("Server=s;Password=***;");
    // With no closing brace left, everything up to the end of the message counts as the value.
    QTest::newRow("braces cut short")
        << QStringLiteral("DRIVER={X};PWD={tajno;ge") << QStringLiteral("tajno;geslo")
        << QStringLiteral("DRIVER={X};PWD=***");
    QTest::newRow("bare value ends with the line")
        << QStringLiteral("PWD=tajno\n[FreeTDS]Napaka") << QStringLiteral("tajno")
        << QStringLiteral("PWD=***\n[FreeTDS]Napaka");
    QTest::newRow("key inside another word")
        << QStringLiteral("XPWD=1;") << QString() << QStringLiteral("XPWD=1;");
    QTest::newRow("quoted form outside the key")
        << QStringLiteral("value {a}}b} refused") << QStringLiteral("a}b")
        << QStringLiteral("value *** refused");
    // č and ž count as letters, so only the middle word stands alone.
    QTest::newRow("Slovenian letters around")
        << QStringLiteral("čgeslo geslo geslož") << QStringLiteral("geslo")
        << QStringLiteral("čgeslo *** geslož");
    QTest::newRow("every occurrence")
        << QStringLiteral("x(x)x x") << QStringLiteral("x") << QStringLiteral("***(***)*** ***");
    QTest::newRow("no password") << login << QString() << login;
}

void tst_ServerDriver::hidePassword()
{
    QFETCH(QString, message);
    QFETCH(QString, password);
    QFETCH(QString, shown);
    QCOMPARE(serverDriver::HidePassword(message, password), shown);
}

void tst_ServerDriver::useFreeTdsOn(quint16 port, int timeoutSeconds)
{
    serverDriver::Description &driver = serverDriver::Current();
    // The default template ends with a semicolon, so this adds a further entry, for example
    // Port=50123; after TDS_Version=7.4;. Call it once in a test, since a second call would append
    // another port.
    driver.connectionTemplate += QStringLiteral("Port=") + QString::number(port) + u';';
    driver.loginTimeoutSeconds = timeoutSeconds;
    Settings &settings = CurrentSettings();
    settings.ServerName = QStringLiteral("127.0.0.1");
    settings.DatabaseName = QStringLiteral("Jedilko");
    settings.Username = QStringLiteral("ana");
    settings.Password = QStringLiteral("geslo");
}

void tst_ServerDriver::unansweredLoginEndsWithinTimeout()
{
    // The kernel accepts the connection into the backlog; nobody ever answers the login.
    const LoopbackSocket silent(true);
    useFreeTdsOn(silent.port(), 2);
    QElapsedTimer timer;
    timer.start();
    OpenConnection();
    // Read before the checks, so that only OpenConnection() is measured.
    const qint64 elapsed = timer.elapsed();
    QVERIFY(!IsConnectionOpen());
    QVERIFY(!LastConnectionError().isEmpty());
    // The limit lies between the 2 seconds asked for and the default of 15, so a login that
    // ignored the setting would fail here, while a slow machine has room.
    QVERIFY2(elapsed < 10000, qPrintable(QString::number(elapsed)));
    // Otherwise the login failed before it ever waited, and the timeout was not tried.
    QVERIFY(silent.wasReached());
}

// The socket object must live until OpenConnection() returns; once closed, its port could be taken
// by another process that answers.
void tst_ServerDriver::closedPortFailsAndStaysClosed()
{
    // Bound but not listening: the port is ours and refuses every connection.
    const LoopbackSocket closed(false);
    useFreeTdsOn(closed.port(), 2);
    OpenConnection();
    QVERIFY(!IsConnectionOpen());
    QVERIFY(!LastConnectionError().isEmpty());
}

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(tst_ServerDriver)
#include "tst_serverDriver.moc"
