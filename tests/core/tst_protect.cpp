#include "FileBytes.h"
#include "core/Errors.h"
#include "core/Protect.h"
#include "support/TestFolders.h"

#include <QDir>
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
    void unopenableValueIsNeverThePassword_data();
    void unopenableValueIsNeverThePassword();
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
    // The password must not show in the stored text, neither as it is nor merely coded as Base64.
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
    // An empty password needs no sealing, so neither call may leave a key file behind.
    QVERIFY(!QFile::exists(KeyPath(*m_folders)));
}

void tst_protect::clearTextComesBackUnchanged_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain password") << u"geslo"_s;
    QTest::newRow("Slovenian password") << u"češnja"_s;
    QTest::newRow("valid Base64 without the magic")
        << u"Z2VzbG8xMjM0NTY3ODkwMTIzNDU2Nzg5MDEyMzQ1Njc4OTA="_s;
    // The magic with nothing behind it is too short for a sealed value, so it counts as clear
    // text.
    QTest::newRow("Base64 of the magic alone")
        << QString::fromLatin1(QByteArray("JDK1").toBase64());
}

void tst_protect::clearTextComesBackUnchanged()
{
    QFETCH(QString, stored);
    // Makes the key first, so that clear text is recognised by its form and not by the lack of a
    // key.
    Protect(u"naredi ključ"_s);
    QCOMPARE(Unprotect(stored), stored);
}

void tst_protect::unopenableValueIsNeverThePassword_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("value altered") << u"altered"_s;
    QTest::newRow("key file lost") << u"lost"_s;
    QTest::newRow("key file replaced") << u"replaced"_s;
    QTest::newRow("key file unreadable") << u"folder"_s;
    QTest::newRow("another user's key") << u"user"_s;
}

void tst_protect::unopenableValueIsNeverThePassword()
{
    QFETCH(QString, change);
    QString stored = Protect(u"geslo"_s);
    const QString key = KeyPath(*m_folders);
    if (change == u"altered") {
        QByteArray sealed = QByteArray::fromBase64(stored.toLatin1());
        sealed[sealed.size() - 1] = static_cast<char>(sealed.at(sealed.size() - 1) ^ 1);
        stored = QString::fromLatin1(sealed.toBase64());
    } else if (change == u"lost") {
        QVERIFY(QFile::remove(key));
    } else if (change == u"replaced") {
        QVERIFY(WriteAll(key, QByteArray(32, 'k')));
    } else if (change == u"folder") {
        QVERIFY(QFile::remove(key));
        QVERIFY(QDir().mkdir(key));
    } else if (change == u"user") {
        m_folders.emplace();
    } else {
        QFAIL(qPrintable(u"no such change: "_s + change));
    }
    const QByteArray keyBefore = ReadAll(KeyPath(*m_folders));

    try {
        Unprotect(stored);
        QFAIL("a value that the key cannot open came back as the password");
    } catch (const AppError &error) {
        QCOMPARE(error.source(), u"protect:Unprotect"_s);
        QVERIFY2(
            error.description().contains(KeyPath(*m_folders)), qPrintable(error.description()));
    }
    // Nothing is made or changed: an old key put back must still open the value.
    QCOMPARE(ReadAll(KeyPath(*m_folders)), keyBefore);
    QCOMPARE(QFile::exists(KeyPath(*m_folders)), change != u"lost" && change != u"user");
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
    // The mask drops the file type but keeps the special bits, so exactly read and write for the
    // owner must be set.
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
    const QByteArray key = ReadAll(KeyPath(*m_folders));
    QCOMPARE(key.size(), 32);
    // A second password is sealed with the same key; a new key would make the first value
    // unopenable.
    Protect(u"drugo"_s);
    QCOMPARE(ReadAll(KeyPath(*m_folders)), key);
    QCOMPARE(Unprotect(stored), u"geslo"_s);
}

void tst_protect::unprotectMakesNoKey()
{
    // Unlike the clear-text rows, this runs with no key present.
    QCOMPARE(Unprotect(u"geslo"_s), u"geslo"_s);
    QVERIFY(!QFile::exists(KeyPath(*m_folders)));
}

QTEST_GUILESS_MAIN(tst_protect)
#include "tst_protect.moc"
