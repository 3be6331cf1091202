#include "safety/InstanceLock.h"
#include "safety/SafetyFixture.h"
#include "support/TestFolders.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

class tst_instanceLock : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_folders = std::make_unique<TestFolders>(); }
    void cleanup() { m_folders.reset(); }

    void secondStartRaisesTheFirst();
    void anotherCookbookStartsItsOwn();
    void staleLockAfterACrashDoesNotBlock();
    void everyNameOfOneFileIsOneCookbook();
    void lockIsFreeAgainWhenTheProgramEnds();
    void switchMovesTheLockToTheOtherCookbook();
    void switchRefusedWhenAnotherProgramHasIt();

private:
    std::unique_ptr<TestFolders> m_folders;
};

namespace {

// The first program, in a process of its own, holding the lock of key.
std::unique_ptr<QProcess> StartHolder(const QString &key)
{
    auto holder = std::make_unique<QProcess>();
    holder->start(QStringLiteral(SAFETY_WORKER), { u"hold"_s, key });
    if (!holder->waitForStarted(10'000) || !holder->waitForReadyRead(10'000)
        || holder->readLine() != "ready\n")
        qFatal("the holder does not start");
    return holder;
}

} // namespace

void tst_instanceLock::secondStartRaisesTheFirst()
{
    const QString key = InstanceLock::FileKey(m_folders->workDir() + u"/Jedilko.mdb"_s);
    const auto holder = StartHolder(key);
    InstanceLock second(key);
    QVERIFY(!second.acquire());
    QVERIFY(second.raiseFirst());
    QVERIFY(holder->waitForReadyRead(5000));
    QCOMPARE(holder->readLine(), "raised\n"_ba);
    holder->kill();
    holder->waitForFinished();
}

void tst_instanceLock::anotherCookbookStartsItsOwn()
{
    const auto holder = StartHolder(InstanceLock::FileKey(m_folders->workDir() + u"/a.mdb"_s));
    InstanceLock other(InstanceLock::FileKey(m_folders->workDir() + u"/b.mdb"_s));
    QVERIFY(other.acquire());
    holder->kill();
    holder->waitForFinished();
}

void tst_instanceLock::staleLockAfterACrashDoesNotBlock()
{
    const QString key = u"/tmp/kuharica.mdb"_s;
    const auto holder = StartHolder(key);
    holder->kill();
    holder->waitForFinished();
    // The lock file and the socket are still there; nobody answers on them.
    InstanceLock next(key);
    QVERIFY(next.acquire());
    // And holds it against a later start.
    QProcess later;
    later.start(QStringLiteral(SAFETY_WORKER), { u"hold"_s, key });
    QVERIFY(later.waitForFinished(10'000));
    QCOMPARE(later.exitCode(), 3);
}

void tst_instanceLock::everyNameOfOneFileIsOneCookbook()
{
    const QString file = m_folders->workDir() + u"/Jedilko.mdb"_s;
    QFile(file).open(QIODevice::WriteOnly);
    QVERIFY(QFile::link(file, m_folders->root() + u"/povezava.mdb"_s));
    QCOMPARE(
        InstanceLock::FileKey(m_folders->root() + u"/povezava.mdb"_s), InstanceLock::FileKey(file));
    QCOMPARE(InstanceLock::FileKey(m_folders->workDir() + u"/../work/./Jedilko.mdb"_s),
        InstanceLock::FileKey(file));
    QCOMPARE(InstanceLock::FileKey(u"Jedilko.mdb"_s), InstanceLock::FileKey(file));
}

void tst_instanceLock::lockIsFreeAgainWhenTheProgramEnds()
{
    {
        InstanceLock first(u"k"_s);
        QVERIFY(first.acquire());
        InstanceLock second(u"k"_s);
        QVERIFY(!second.acquire());
    }
    InstanceLock again(u"k"_s);
    QVERIFY(again.acquire());
}

// A program that switches to another cookbook lets the first go and answers for the other.
void tst_instanceLock::switchMovesTheLockToTheOtherCookbook()
{
    InstanceLock program(u"a"_s);
    QVERIFY(program.acquire());
    QSignalSpy raised(&program, &InstanceLock::raiseRequested);
    QVERIFY(program.reserve(u"b"_s));
    // Until the switch is done, the first cookbook is still this program's.
    QCOMPARE(safetyFixture::LaterStart(QStringLiteral(SAFETY_WORKER), u"a"_s), 0);
    QCOMPARE(raised.size(), 1);
    program.commitReserved();
    QCOMPARE(safetyFixture::LaterStart(QStringLiteral(SAFETY_WORKER), u"b"_s), 0);
    QCOMPARE(raised.size(), 2);
    QCOMPARE(safetyFixture::LaterStart(QStringLiteral(SAFETY_WORKER), u"a"_s), 4);
    // A switch given up leaves the other cookbook free.
    QVERIFY(program.reserve(u"c"_s));
    program.dropReserved();
    InstanceLock other(u"c"_s);
    QVERIFY(other.acquire());
}

void tst_instanceLock::switchRefusedWhenAnotherProgramHasIt()
{
    const auto holder = StartHolder(u"b"_s);
    InstanceLock program(u"a"_s);
    QVERIFY(program.acquire());
    QVERIFY(!program.reserve(u"b"_s));
    program.commitReserved();
    QCOMPARE(safetyFixture::LaterStart(QStringLiteral(SAFETY_WORKER), u"a"_s), 0);
    holder->kill();
    holder->waitForFinished();
}

QTEST_GUILESS_MAIN(tst_instanceLock)
#include "tst_instanceLock.moc"
