#include "app/ui/Report.h"
#include "data/modDatabase.h"
#include "support/MainWindowTest.h"
#include "support/RootObeysPermissions.h"
#include "support/SmallDisk.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

// The causes of a failed save that a cook can mend are said in plain words; the log entry is
// the one the fixed message always had.
class tst_reportCauses : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void causeIsSaid_data();
    void causeIsSaid();
    void replacedFileIsOpenedAnew();
    void removedFileIsNotBroughtBack();

private:
    // A new source row, stored at once: the smallest save there is.
    static bool Save(const QString &name);
    std::unique_ptr<TestFolders> m_folders;
};

namespace {

const QString kDiskFull = u"Na disku ni več prostora, zato dela ni bilo mogoče shraniti.\r\n\r\n"
                          u"Sprostite nekaj prostora na disku in poskusite znova."_s;
const QString kNotWritable
    = u"V zbirko receptov ni mogoče pisati: datoteka ali njena mapa je samo za branje, zato "
      u"dela ni bilo mogoče shraniti.\r\n\r\nPreverite dovoljenja datoteke in mape."_s;
const QString kBusy = u"Zbirko receptov ima zaklenjeno drug program, zato dela ni bilo mogoče "
                      u"shraniti.\r\n\r\nPočakajte, da drug program konča, in poskusite znova."_s;
const QString kReplaced
    = u"Datoteko zbirke receptov je medtem zamenjal drug program. Zbirka je zdaj odprta znova; "
      u"zadnje delo ni shranjeno, zato ga ponovite."_s;
const QString kRemoved = u"Datoteka zbirke receptov je bila med delom odstranjena ali "
                         u"premaknjena, zato dela ni bilo mogoče shraniti.\r\n\r\nZaprite "
                         u"program in ga znova zaženite."_s;

QString Log()
{
    QFile file(u"errors.log"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

qint64 Sources(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"count"_s);
    db.setDatabaseName(path);
    qint64 count = -1;
    if (db.open()) {
        QSqlQuery query(u"SELECT count(*) FROM [Source]"_s, db);
        if (query.next())
            count = query.value(0).toLongLong();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"count"_s);
    return count;
}

} // namespace

void tst_reportCauses::init()
{
    m_folders = std::make_unique<TestFolders>();
}

void tst_reportCauses::cleanup()
{
    modDatabase::CloseConnection();
    m_folders.reset();
}

bool tst_reportCauses::Save(const QString &name)
{
    return report("tst:cmdOK_Click", [&] {
        Recordset rs = modDatabase::GetRecordset(u"SELECT * FROM [Source] WHERE sourceID = 0;"_s);
        rs.addNew();
        rs.setField(u"name"_s, name);
        rs.update();
    });
}

void tst_reportCauses::causeIsSaid_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logged"); // the driver's text, in the entry as always

    QTest::newRow("disk full") << u"full"_s << kDiskFull << u"database or disk is full"_s;
    QTest::newRow("read-only file")
        << u"read-only file"_s << kNotWritable << u"attempt to write a readonly database"_s;
    QTest::newRow("read-only folder")
        << u"read-only folder"_s << kNotWritable << u"attempt to write a readonly database"_s;
    QTest::newRow("locked by another program") << u"busy"_s << kBusy << u"database is locked"_s;
    QTest::newRow("anything else")
        << u"unexpected"_s << QString::fromUtf8(kFixedMessage) << u"no such table"_s;
}

void tst_reportCauses::causeIsSaid()
{
    QFETCH(QString, cause);
    QFETCH(QString, message);
    QFETCH(QString, logged);
    // The cookbook's own folder, away from the log in the working directory.
    const QString folder = m_folders->root() + u"/zbirka"_s;
    QDir().mkpath(folder);
    std::optional<SmallDisk> disk;
    if (cause == u"full"_s) {
        disk.emplace(folder, 512);
        if (!disk->mounted())
            QSKIP(qPrintable(disk->why()));
    }
    const QString path = m_folders->makeDatabase();
    QFile::copy(path, folder + u"/Jedilko.mdb"_s);
    QFile::remove(path);
    const QString cookbook = folder + u"/Jedilko.mdb"_s;
    RootObeysPermissions permissions;
    if (!permissions.inForce())
        QSKIP("root cannot give up its override of file permissions here");
    if (cause == u"read-only file"_s)
        QFile::setPermissions(cookbook, QFile::ReadOwner | QFile::ReadUser);
    UseDatabase(*m_folders, cookbook);
    if (cause == u"full"_s)
        disk->Fill();
    if (cause == u"read-only folder"_s)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    QSqlDatabase other;
    if (cause == u"busy"_s) {
        other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other"_s);
        other.setDatabaseName(cookbook);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(u"BEGIN EXCLUSIVE"_s, other).isActive());
    }
    if (cause == u"unexpected"_s) {
        QSqlDatabase fixture = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"drop"_s);
        fixture.setDatabaseName(cookbook);
        QVERIFY(fixture.open());
        QSqlQuery(u"PRAGMA foreign_keys = OFF"_s, fixture);
        QVERIFY(QSqlQuery(u"DROP TABLE [Source]"_s, fixture).isActive());
        fixture = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"drop"_s);
    }

    UiScript script;
    script.expectMessage(message, ui::Icon::Exclamation);
    QVERIFY(!Save(u"Babica"_s));
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    const QString log = Log();
    QVERIFY2(log.contains(u"tst:cmdOK_Click->"_s) && log.contains(logged), qPrintable(log));

    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (other.isValid()) {
        other.rollback();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"other"_s);
    }
    modDatabase::CloseConnection();
}

// A file put in the cookbook's place (by a restore from another program, a sync tool) is opened
// anew: the save fails once with the word, and the next one goes into the new file instead of
// failing with "attempt to write a readonly database" for the rest of the run.
void tst_reportCauses::replacedFileIsOpenedAnew()
{
    const QString cookbook = m_folders->makeDatabase();
    const QString other = m_folders->makeDatabase(u"Druga.mdb"_s);
    UseDatabase(*m_folders, cookbook);
    QVERIFY(Save(u"Prvi"_s));
    QCOMPARE(
        ::rename(QFile::encodeName(other).constData(), QFile::encodeName(cookbook).constData()), 0);
    {
        UiScript script;
        script.expectMessage(kReplaced, ui::Icon::Exclamation);
        QVERIFY(!Save(u"Drugi"_s));
        QVERIFY2(script.finished(), qPrintable(script.problems()));
    }
    QVERIFY(Save(u"Tretji"_s));
    QCOMPARE(Sources(cookbook), 1);
}

void tst_reportCauses::removedFileIsNotBroughtBack()
{
    const QString cookbook = m_folders->makeDatabase();
    UseDatabase(*m_folders, cookbook);
    QVERIFY(Save(u"Prvi"_s));
    QVERIFY(QFile::remove(cookbook));
    for (int attempt = 0; attempt < 2; ++attempt) {
        UiScript script;
        script.expectMessage(kRemoved, ui::Icon::Exclamation);
        QVERIFY(!Save(u"Drugi"_s));
        QVERIFY2(script.finished(), qPrintable(script.problems()));
    }
    QVERIFY(!QFileInfo::exists(cookbook));
}

QTEST_MAIN(tst_reportCauses)
#include "tst_reportCauses.moc"
