#include "browser/Fixture.h"
#include "browser/frmMain.h"
#include "core/Settings.h"
#include "core/modRegistry.h"
#include "data/modDatabase.h"
#include "safety/Backups.h"
#include "safety/InstanceLock.h"
#include "safety/OnlineCopy.h"
#include "safety/SafetyFixture.h"
#include "startup/Main.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"
#include "support/RootObeysPermissions.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// What start-up does for the cookbook's safety: one window per cookbook, the day's copy and the
// check once the window is idle, a word on a cookbook that cannot be written.
class tst_startSafety : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void secondStartOnTheSameFileRaisesTheFirst();
    void startOnAnotherFileOpensItsOwnWindow();
    void dailyCopyOnceADayAtIdle();
    void damagedCookbookOffersTheNewestSoundCopy_data();
    void damagedCookbookOffersTheNewestSoundCopy();
    void readOnlyCookbookOpensWithAWord();
    void settingsTakeTheLockToTheOtherCookbook_data();
    void settingsTakeTheLockToTheOtherCookbook();

private:
    QString Cookbook(const QString &name, int extraKiB = 0);
    std::unique_ptr<TestFolders> m_folders;
};

namespace {

std::unique_ptr<QProcess> StartHolder(const QString &cookbook)
{
    auto holder = std::make_unique<QProcess>();
    holder->start(QStringLiteral(SAFETY_WORKER), { u"hold"_s, InstanceLock::FileKey(cookbook) });
    if (!holder->waitForStarted(10'000) || !holder->waitForReadyRead(10'000)
        || holder->readLine() != "ready\n")
        qFatal("the holder does not start");
    return holder;
}

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void tst_startSafety::init()
{
    m_folders = std::make_unique<TestFolders>();
    CurrentSettings() = Settings {};
}

void tst_startSafety::cleanup()
{
    modDatabase::CloseConnection();
    m_folders.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

QString tst_startSafety::Cookbook(const QString &name, int extraKiB)
{
    const QString path = m_folders->workDir() + u'/' + name;
    safetyFixture::MakeCookbook(path, extraKiB);
    modRegistry::SetRegistryString(
        QString::fromUtf8(modRegistry::kSettingsKey), u"DatabaseName"_s, path, true);
    return path;
}

void tst_startSafety::secondStartOnTheSameFileRaisesTheFirst()
{
    const QString path = Cookbook(u"Jedilko.mdb"_s);
    // The first program named it another way.
    const auto first = StartHolder(m_folders->workDir() + u"/./Jedilko.mdb"_s);
    UiScript script; // the second start shows nothing
    int exitCode = -1;
    const std::unique_ptr<frmMain> window = startup::StartUp(exitCode);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(!window);
    QCOMPARE(exitCode, 0);
    QVERIFY(first->waitForReadyRead(5000));
    QCOMPARE(first->readLine(), "raised\n"_ba);
    first->kill();
    first->waitForFinished();
}

void tst_startSafety::startOnAnotherFileOpensItsOwnWindow()
{
    Cookbook(u"Jedilko.mdb"_s);
    const QString other = m_folders->workDir() + u"/Druga.mdb"_s;
    safetyFixture::MakeCookbook(other);
    const auto first = StartHolder(other);
    int exitCode = -1;
    const std::unique_ptr<frmMain> window = startup::StartUp(exitCode);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    first->kill();
    first->waitForFinished();
}

void tst_startSafety::dailyCopyOnceADayAtIdle()
{
    const QString path = Cookbook(u"Jedilko.mdb"_s);
    // A restore killed half-way left its copy beside the cookbook.
    const QString leftover = m_folders->workDir() + u"/.Jedilko.mdb.999999999.part"_s;
    QVERIFY(QFile::copy(path, leftover));
    const QString folder = backups::Folder();
    UiScript script;
    for (int start = 0; start < 2; ++start) {
        int exitCode = -1;
        std::unique_ptr<frmMain> window = startup::StartUp(exitCode);
        QVERIFY(window);
        QTRY_COMPARE(backups::List(folder).size(), 1);
        // The second start finds today's copy and makes none; wait for its check too.
        QTest::qWait(200);
        window.reset();
        modDatabase::CloseConnection();
    }
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(!QFileInfo::exists(leftover));
    const backups::Copy copy = backups::List(folder).first();
    QVERIFY(copy.automatic);
    QCOMPARE(copy.made.date(), QDate::currentDate());
    QCOMPARE(copy.recipes, backups::CountRecipes(path));
}

void tst_startSafety::damagedCookbookOffersTheNewestSoundCopy_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("restored") << true;
    QTest::newRow("left as it is") << false;
}

void tst_startSafety::damagedCookbookOffersTheNewestSoundCopy()
{
    QFETCH(bool, restore);
    // Big sections at the end of the file: the damage lies where the tree does not read.
    const QString path = Cookbook(u"Jedilko.mdb"_s, 300);
    const QString folder = backups::Folder();
    const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
    const QDateTime older = yesterday.addDays(-1);
    backups::MakeDaily(folder, path, older);
    const QString newest = backups::MakeDaily(folder, path, yesterday);
    Q_UNUSED(newest);
    safetyFixture::Damage(path);
    const QByteArray damaged = Bytes(path);

    const QString when = QLocale(QLocale::Slovenian)
                             .toString(QDateTime(yesterday.date(),
                                           QTime(yesterday.time().hour(), yesterday.time().minute(),
                                               yesterday.time().second())),
                                 u"d. M. yyyy H:mm"_s);
    UiScript script;
    script.expectQuestion(u"Zbirka receptov je poškodovana (opis je v datoteki errors.log). Ali "
                          u"jo želite nadomestiti z zadnjo nepoškodovano varnostno kopijo ("_s
            + when + u")? Sedanja zbirka se prej shrani med varnostne kopije."_s,
        restore);
    if (restore)
        script.expectMessage(u"Zbirka receptov je obnovljena iz varnostne kopije."_s);
    int exitCode = -1;
    const std::unique_ptr<frmMain> window = startup::StartUp(exitCode);
    QVERIFY(window);
    QTRY_VERIFY2_WITH_TIMEOUT(script.finished(), qPrintable(script.problems()), 20'000);
    if (restore) {
        QVERIFY(onlineCopy::QuickCheck(path).isEmpty());
        // The damaged cookbook is kept as it was, among the copies.
        bool kept = false;
        for (const backups::Copy &copy : backups::List(folder, false))
            kept = kept || Bytes(copy.path) == damaged;
        QVERIFY(kept);
        QVERIFY(modDatabase::IsConnectionOpen());
    } else {
        // Nothing was written to the damaged file.
        QVERIFY(Bytes(path) == damaged);
    }
    QVERIFY(QFile(u"errors.log"_s).exists());
}

void tst_startSafety::readOnlyCookbookOpensWithAWord()
{
    const QString path = Cookbook(u"Jedilko.mdb"_s);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    RootObeysPermissions permissions;
    if (!permissions.inForce())
        QSKIP("root cannot give up its override of file permissions here");
    UiScript script;
    script.expectMessage(u"Zbirka receptov "_s + path
        + u" ali njena mapa je samo za branje. Recepte si lahko ogledujete, iščete in tiskate, "
          u"sprememb pa ne bo mogoče shraniti."_s);
    int exitCode = -1;
    const std::unique_ptr<frmMain> window = startup::StartUp(exitCode);
    QVERIFY(window);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
}

void tst_startSafety::settingsTakeTheLockToTheOtherCookbook_data()
{
    QTest::addColumn<bool>("openElsewhere");
    QTest::newRow("other cookbook free") << false;
    QTest::newRow("other cookbook open in another program") << true;
}

// Nastavitve switch the running program to another cookbook: later starts on that one raise this
// window, the first is free for a program of its own; one open elsewhere is refused.
void tst_startSafety::settingsTakeTheLockToTheOtherCookbook()
{
    QFETCH(bool, openElsewhere);
    const QString first = Cookbook(u"Jedilko.mdb"_s);
    const QString other = m_folders->workDir() + u"/Druga.mdb"_s;
    safetyFixture::MakeCookbook(other);
    std::unique_ptr<QProcess> holder;
    if (openElsewhere)
        holder = StartHolder(other);
    int exitCode = -1;
    const std::unique_ptr<frmMain> window = startup::StartUp(exitCode);
    QVERIFY(window);
    UiScript script;
    script.expectDialog(u"frmSettings"_s, [&](QDialog &dlg) {
        dlg.findChild<QLineEdit *>(u"txtDatabase"_s)->setText(other);
        dlg.findChild<QPushButton *>(u"cmdOK"_s)->click();
        if (dlg.isVisible())
            dlg.findChild<QPushButton *>(u"cmdCancel"_s)->click();
        return dlg.result();
    });
    if (openElsewhere)
        script.expectMessage(u"Zbirko receptov »"_s + other
                + u"« ima odprto že drug program Jedilko. Zaprite tisti program ali izberite "
                  u"drugo zbirko."_s,
            ui::Icon::Exclamation);
    ActionOf(*window, u"mnuToolsSettings"_s)->trigger();
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    if (openElsewhere) {
        QCOMPARE(CurrentSettings().DatabaseName, first);
        QCOMPARE(
            safetyFixture::LaterStart(QStringLiteral(SAFETY_WORKER), InstanceLock::FileKey(first)),
            0);
        holder->kill();
        holder->waitForFinished();
    } else {
        QCOMPARE(CurrentSettings().DatabaseName, other);
        QCOMPARE(
            safetyFixture::LaterStart(QStringLiteral(SAFETY_WORKER), InstanceLock::FileKey(other)),
            0);
        QCOMPARE(
            safetyFixture::LaterStart(QStringLiteral(SAFETY_WORKER), InstanceLock::FileKey(first)),
            4);
    }
}

QTEST_MAIN(tst_startSafety)
#include "tst_startSafety.moc"
