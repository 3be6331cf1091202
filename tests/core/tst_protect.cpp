#include "FileBytes.h"
#include "core/Protect.h"
#include "support/TestFolders.h"

#include <QFile>
#include <QtTest>
#include <optional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace protect;

namespace {

QString KeyPath(const TestFolders &folders)
{
    return folders.dataDir() + u"/jedilko/secret.key"_s;
}

} // namespace

class tst_protect : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void emptyStaysEmpty();
    void clearTextComesBackUnchanged_data();
    void clearTextComesBackUnchanged();
    void alteredValueComesBackUnchanged();
    void anotherUsersKeyCannotOpenIt();
    void keyFileIsPrivateFromTheStart();
    void unprotectMakesNoKey();

private:
    std::optional<TestFolders> m_folders;
};

void tst_protect::init()
{
    m_folders.emplace();
}

void tst_protect::cleanup()
{
    m_folders.reset();
}

void tst_protect::roundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << u"geslo123"_s;
    QTest::newRow("Slovenian letters") << u"Šifra-čžšĆĐ"_s;
    QTest::newRow("connection-string characters") << u"a;b}c{d=e'f\"g"_s;
    QTest::newRow("one letter") << u"ž"_s;
    QTest::newRow("long") << QString(500, u'k');
}

void tst_protect::roundTrip()
{
    QFETCH(QString, password);
    const QString stored = Protect(password);
    QVERIFY(!stored.contains(password));
    QVERIFY(!stored.contains(QString::fromLatin1(password.toUtf8().toBase64())));
    QCOMPARE(Unprotect(stored), password);
    // A fresh nonce each time: equal passwords must not give equal stored values.
    QVERIFY(Protect(password) != stored);
}

void tst_protect::emptyStaysEmpty()
{
    QCOMPARE(Protect(QString()), QString());
    QCOMPARE(Unprotect(QString()), QString());
    QVERIFY(!QFile::exists(KeyPath(*m_folders)));
}

void tst_protect::clearTextComesBackUnchanged_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain password") << u"geslo"_s;
    QTest::newRow("Slovenian password") << u"češnja"_s;
    QTest::newRow("valid Base64 without the magic")
        << u"Z2VzbG8xMjM0NTY3ODkwMTIzNDU2Nzg5MDEyMzQ1Njc4OTA="_s;
    QTest::newRow("Base64 of the magic alone")
        << QString::fromLatin1(QByteArray("JDK1").toBase64());
}

void tst_protect::clearTextComesBackUnchanged()
{
    QFETCH(QString, stored);
    Protect(u"naredi ključ"_s);
    QCOMPARE(Unprotect(stored), stored);
}

void tst_protect::alteredValueComesBackUnchanged()
{
    QByteArray sealed = QByteArray::fromBase64(Protect(u"geslo"_s).toLatin1());
    sealed[sealed.size() - 1] = static_cast<char>(sealed.at(sealed.size() - 1) ^ 1);
    const QString altered = QString::fromLatin1(sealed.toBase64());
    QCOMPARE(Unprotect(altered), altered);
}

void tst_protect::anotherUsersKeyCannotOpenIt()
{
    const QString stored = Protect(u"geslo"_s);
    m_folders.emplace();
    QCOMPARE(Unprotect(stored), stored);
    // The other user's own key works for their own values.
    QCOMPARE(Unprotect(Protect(u"drugo"_s)), u"drugo"_s);
}

void tst_protect::keyFileIsPrivateFromTheStart()
{
    // With no umask at all a file made with ordinary permissions would be world-readable.
    const mode_t previous = ::umask(0);
    const QString stored = Protect(u"geslo"_s);
    ::umask(previous);

    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(KeyPath(*m_folders)).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
    const QByteArray key = ReadAll(KeyPath(*m_folders));
    QCOMPARE(key.size(), 32);
    Protect(u"drugo"_s);
    QCOMPARE(ReadAll(KeyPath(*m_folders)), key);
    QCOMPARE(Unprotect(stored), u"geslo"_s);
}

void tst_protect::unprotectMakesNoKey()
{
    QCOMPARE(Unprotect(u"geslo"_s), u"geslo"_s);
    QVERIFY(!QFile::exists(KeyPath(*m_folders)));
}

QTEST_GUILESS_MAIN(tst_protect)
#include "tst_protect.moc"
