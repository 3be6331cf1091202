/*
 * Checks that settings survive a round trip through a text registry file, and which folders the
 * program picks for temporary files and for its installed data. Every test gets its own
 * TestFolders object, built before it and destroyed after it. Storage tests go through
 * StoreSettings and ReadSettings and look at the hive file, key file or error log in between.
 * Folder tests first arrange the environment or a file tree and then ask the folders functions, in
 * one case through a separate program copied to another place.
 */
#include "FileBytes.h"
#include "core/Errors.h"
#include "core/Folders.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "core/Version.h"
#include "core/modRegistry.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <optional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Each value differs from the default for its field, so a value that was not stored cannot pass
// for one that was. The server name carries a backslash and a non-ASCII letter to exercise
// escaping and encoding.
Settings SampleSettings()
{
    Settings settings;
    settings.ServerName = u"strežnik\\SQLEXPRESS"_s;
    settings.DatabaseName = u"Kuharica"_s;
    settings.TempFilename = u"/home/ana/stran.html"_s;
    settings.Username = u"ana"_s;
    // The search for skrivnost in the stored file depends on this text. Change both together, or
    // that check passes without proving anything.
    settings.Password = u"skrivnost-č"_s;
    settings.DatabaseType = 2;
    return settings;
}

} // namespace

class tst_settings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshMachineDefaults();
    void storedSettingsReadBack();
    void storedInOrderWithThePasswordProtected();
    void unprotectablePasswordStoresNothing();
    void unopenablePasswordReadsAsEmpty();
    void storedValuesOfAnotherKind_data();
    void storedValuesOfAnotherKind();

    void temporaryFolderIsTheRuntimeFolder();
    void temporaryFolderFallsBackToPrivateCache_data();
    void temporaryFolderFallsBackToPrivateCache();
    void installFolderHoldsTheManual();
    void installFolderFromTheExecutable_data();
    void installFolderFromTheExecutable();

private:
    // Holds a value only between init and cleanup. The tests dereference it without asking, so
    // they rely on init having run.
    std::optional<TestFolders> m_folders;
};

void tst_settings::init()
{
    // Qt Test calls init before each test function and again before each data row, so rows do not
    // share this object.
    m_folders.emplace();
}

void tst_settings::cleanup()
{
    m_folders.reset();
}

void tst_settings::freshMachineDefaults()
{
    const Settings settings = ReadSettings();
    QCOMPARE(settings.ServerName, QString());
    QCOMPARE(settings.DatabaseName, u"Jedilko.mdb"_s);
    QCOMPARE(settings.TempFilename, m_folders->runtimeDir() + u"/tmpRecipeDB.html"_s);
    QCOMPARE(settings.Username, QString());
    QCOMPARE(settings.Password, QString());
    QCOMPARE(settings.DatabaseType, 1);
    // Reading the defaults must not write them out: the hive appears only when settings are
    // stored.
    QVERIFY(!QFile::exists(modRegistry::HiveFilePath(true)));
}

void tst_settings::storedSettingsReadBack()
{
    const Settings stored = SampleSettings();
    StoreSettings(stored);
    const Settings read = ReadSettings();
    QCOMPARE(read.ServerName, stored.ServerName);
    QCOMPARE(read.DatabaseName, stored.DatabaseName);
    QCOMPARE(read.TempFilename, stored.TempFilename);
    QCOMPARE(read.Username, stored.Username);
    QCOMPARE(read.Password, stored.Password);
    QCOMPARE(read.DatabaseType, stored.DatabaseType);

    // Emptied settings stay empty, they do not fall back to the defaults.
    StoreSettings(Settings {});
    // An absent DatabaseName reads as Jedilko.mdb, so the file has to keep a value stored empty
    // apart from one never stored.
    const Settings emptied = ReadSettings();
    QCOMPARE(emptied.DatabaseName, QString());
    QCOMPARE(emptied.TempFilename, QString());
    QCOMPARE(emptied.Password, QString());
}

void tst_settings::storedInOrderWithThePasswordProtected()
{
    StoreSettings(SampleSettings());
    const QString hive = QString::fromUtf8(ReadAll(modRegistry::HiveFilePath(true)));
    // Blank lines are dropped, so the indexes below count only lines with text: the header, the
    // key and six values make 8.
    const QStringList lines = hive.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.at(0), u"REGEDIT4"_s);
    QCOMPARE(lines.at(1), u"[Software\\Morvatek\\Jedilko]"_s);
    // Inside the file the single backslash of the server name is doubled. The C++ literal doubles
    // it once more, hence four here.
    QCOMPARE(lines.at(2), u"\"ServerName\"=\"strežnik\\\\SQLEXPRESS\""_s);
    QCOMPARE(lines.at(3), u"\"DatabaseName\"=\"Kuharica\""_s);
    QCOMPARE(lines.at(4), u"\"TempFilename\"=\"/home/ana/stran.html\""_s);
    QCOMPARE(lines.at(5), u"\"Username\"=\"ana\""_s);
    // Only the beginning is compared, because the protected form of the password is not known to
    // the test.
    QVERIFY(lines.at(6).startsWith(u"\"Password\"=\""_s));
    QCOMPARE(lines.at(7), u"\"DatabaseType\"=dword:00000002"_s);
    // Searches the whole file, so the clear password may not turn up under another name either.
    QVERIFY(!hive.contains(u"skrivnost"_s));
}

// The error has to come before anything is written. Otherwise a failed store could leave some of
// the values behind, or a password missing among new ones.
void tst_settings::unprotectablePasswordStoresNothing()
{
    // A folder where the key file belongs: the key can be neither read nor made.
    QVERIFY(QDir().mkpath(folders::DataFolder() + u"/secret.key"_s));
    // Checked after the try block, so a StoreSettings that returns normally fails the test too.
    bool failed = false;
    try {
        StoreSettings(SampleSettings());
    } catch (const AppError &) {
        failed = true;
    }
    QVERIFY(failed);
    QVERIFY(!QFile::exists(modRegistry::HiveFilePath(true)));
}

// Losing the key must cost the user only the password: the other values are still read, the
// failure is logged once, and storing a new password works again.
void tst_settings::unopenablePasswordReadsAsEmpty()
{
    const Settings stored = SampleSettings();
    StoreSettings(stored);
    const QString key = folders::DataFolder() + u"/secret.key"_s;
    // The protected password stays in the hive, but the key that could open it is gone.
    QVERIFY(QFile::remove(key));

    const Settings read = ReadSettings();
    QCOMPARE(read.Password, QString());
    QCOMPARE(read.ServerName, stored.ServerName);
    QCOMPARE(read.DatabaseName, stored.DatabaseName);
    QCOMPARE(read.Username, stored.Username);
    QCOMPARE(read.DatabaseType, stored.DatabaseType);

    // The expected text is a chain of the procedures the error passed through, then the program
    // title, the message itself and the path of the key.
    const QString message = u"modGeneral:ReadSettings->protect:Unprotect->"_s
        + QString::fromUtf8(version::kTitle) + u"->Ključa za zaščito gesla ni mogoče brati: "_s
        + key;
    const QByteArray log = ReadAll(m_folders->workDir() + u"/errors.log"_s);
    QVERIFY2(log.endsWith(QByteArray("\r\n\r\n" + message.toUtf8() + "\r\n\r\n")), log.constData());
    // The time in the entry is not predictable, so only lengths are compared. A second entry would
    // make the log longer than one formatted entry.
    QCOMPARE(log.size(), FormatLogEntry(message, QDateTime::currentDateTime()).size());

    // Typed again in the settings dialog, the password is protected once under a new key.
    Settings retyped = read;
    retyped.Password = u"novo geslo"_s;
    StoreSettings(retyped);
    QCOMPARE(ReadSettings().Password, u"novo geslo"_s);
    // Same bytes as before: neither storing the new password nor reading it back logged another
    // failure.
    QCOMPARE(ReadAll(m_folders->workDir() + u"/errors.log"_s), log);
}

// The values column holds raw lines to go below the key header; the other columns are what
// ReadSettings must make of them.
void tst_settings::storedValuesOfAnotherKind_data()
{
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QString>("password");
    QTest::addColumn<qint32>("databaseType");
    QTest::addColumn<QString>("databaseName");

    // The text "2" is not converted to a number: a value of the wrong kind counts as absent, and
    // the type falls back to 1.
    QTest::newRow("database type stored as text")
        << QByteArray("\"DatabaseType\"=\"2\"\n") << QString() << 1 << u"Jedilko.mdb"_s;
    // A password without protection is returned as it stands, not emptied like one that cannot be
    // opened.
    QTest::newRow("password in the clear from an earlier installation") << QByteArray(
        "\"Password\"=\"staro geslo\"\n") << u"staro geslo"_s << 1 << u"Jedilko.mdb"_s;
    // One bad value does not spoil its neighbour: the name falls back to its default while the
    // type is still read as 2.
    QTest::newRow("database name stored as a number")
        << QByteArray("\"DatabaseName\"=dword:00000005\n\"DatabaseType\"=dword:00000002\n")
        << QString() << 2 << u"Jedilko.mdb"_s;
    // The file gets a backslash and a zero as two characters, not a zero byte. This form reads as
    // an empty string instead of the default.
    QTest::newRow("database name stored empty")
        << QByteArray("\"DatabaseName\"=\"\\0\"\n") << QString() << 1 << QString();
}

void tst_settings::storedValuesOfAnotherKind()
{
    QFETCH(QByteArray, values);
    QFETCH(QString, password);
    QFETCH(qint32, databaseType);
    QFETCH(QString, databaseName);
    // Writes the hive by hand, since StoreSettings would not produce these mismatched values.
    QVERIFY(WriteAll(
        modRegistry::HiveFilePath(true), "REGEDIT4\n\n[Software\\Morvatek\\Jedilko]\n" + values));
    const Settings settings = ReadSettings();
    QCOMPARE(settings.Password, password);
    QCOMPARE(settings.DatabaseType, databaseType);
    QCOMPARE(settings.DatabaseName, databaseName);
}

void tst_settings::temporaryFolderIsTheRuntimeFolder()
{
    QCOMPARE(folders::TemporaryFolder(), m_folders->runtimeDir());
    QCOMPARE(DefaultTempFilename(), m_folders->runtimeDir() + u"/tmpRecipeDB.html"_s);
}

// Here runtime says what XDG_RUNTIME_DIR points at, and a runtimeMode of 0 leaves the prepared
// folder at 0700. Every row must end in the same private fallback folder.
void tst_settings::temporaryFolderFallsBackToPrivateCache_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<int>("runtimeMode");
    QTest::addColumn<bool>("foreign");
    QTest::addColumn<int>("cacheMode"); // of a fallback folder left from before; 0: none

    QTest::newRow("not set") << QString() << 0 << false << 0;
    QTest::newRow("missing folder") << u"missing"_s << 0 << false << 0;
    QTest::newRow("a file") << u"file"_s << 0 << false << 0;
    QTest::newRow("relative path") << u"relative"_s << 0 << false << 0;
    QTest::newRow("shared folder") << u"shared"_s << 01777 << false << 0;
    QTest::newRow("readable by the group") << u"shared"_s << 0750 << false << 0;
    // The mode alone would be acceptable here, so this row fails only on the owner.
    QTest::newRow("another user's private folder") << u"shared"_s << 0700 << true << 0;
    // This row and the next leave a fallback folder with the wrong mode. It must be brought back
    // to 0700, not merely accepted because it exists.
    QTest::newRow("fallback folder opened up since") << QString() << 0 << false << 0755;
    QTest::newRow("fallback folder without search right") << QString() << 0 << false << 0600;
}

void tst_settings::temporaryFolderFallsBackToPrivateCache()
{
    QFETCH(QString, runtime);
    QFETCH(int, runtimeMode);
    QFETCH(bool, foreign);
    QFETCH(int, cacheMode);
    QVERIFY(WriteAll(m_folders->root() + u"/file"_s, "x"));
    QVERIFY(QDir(m_folders->workDir()).mkdir(u"relative"_s));
    const QByteArray shared = QFile::encodeName(m_folders->root() + u"/shared"_s);
    QCOMPARE(::mkdir(shared.constData(), 0700), 0);
    // The mode given to mkdir is reduced by the process umask, so 01777 could lose bits. A
    // separate chmod sets it exactly.
    if (runtimeMode != 0)
        QCOMPARE(::chmod(shared.constData(), static_cast<mode_t>(runtimeMode)), 0);
    // Root can give the folder away; anyone else has no folder of another user to point at.
    if (foreign && ::chown(shared.constData(), 65534, 65534) != 0)
        QSKIP("only root can give a folder to another user");
    // An empty name removes the variable, and relative is passed without a leading folder. The
    // others become paths under the test root, where missing is never created.
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else if (runtime == u"relative")
        qputenv("XDG_RUNTIME_DIR", "relative");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folders->root() + u'/' + runtime));

    const QString expected = m_folders->cacheDir() + u"/jedilko"_s;
    const QByteArray encoded = QFile::encodeName(expected);
    if (cacheMode != 0) {
        QVERIFY(QDir().mkpath(m_folders->cacheDir()));
        QCOMPARE(::mkdir(encoded.constData(), 0700), 0);
        QCOMPARE(::chmod(encoded.constData(), static_cast<mode_t>(cacheMode)), 0);
    }
    QCOMPARE(folders::TemporaryFolder(), expected);
    // The keyword struct is needed because stat is also the name of the function called below.
    struct stat info
    {
    };
    QCOMPARE(::stat(encoded.constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, so the mode must
    // be 0700 with none of them set.
    QCOMPARE(info.st_mode & 07777, mode_t(0700));
    QCOMPARE(DefaultTempFilename(), expected + u"/tmpRecipeDB.html"_s);
}

void tst_settings::installFolderHoldsTheManual()
{
    // Run from the build tree: the source tree's data folder.
    const QString folder = folders::DefaultInstallFolder();
    QVERIFY(QDir::isAbsolutePath(folder));
    QVERIFY2(QFile::exists(folder + u"/docs/page11.html"_s), qPrintable(folder));
}

void tst_settings::installFolderFromTheExecutable_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<bool>("installed");

    // From usr/bin/jedilko the data is looked for in the neighbouring usr/share/jedilko.
    QTest::newRow("installed") << u"usr/bin/jedilko"_s << u"usr/share/jedilko"_s << true;
    QTest::newRow("bin without data") << u"usr/bin/jedilko"_s << QString() << false;
    // The matching share folder exists in this row, but the program's own folder is not named bin,
    // so the source data folder is expected all the same.
    QTest::newRow("not in a bin folder")
        << u"opt/jedilko/jedilko"_s << u"opt/share/jedilko"_s << false;
}

// The answer depends on where the running executable lies, so a small probe program is copied into
// each layout and asked there.
void tst_settings::installFolderFromTheExecutable()
{
    QFETCH(QString, executable);
    QFETCH(QString, dataFolder);
    QFETCH(bool, installed);
    const QDir root(m_folders->root());
    const QString program = root.filePath(executable);
    QVERIFY(root.mkpath(QFileInfo(program).path()));
    // QFile::copy does not create folders, so the target folder is made first. It carries the
    // permissions over, which keeps the copy executable.
    QVERIFY(QFile::copy(QStringLiteral(INSTALL_FOLDER_PROBE), program));
    if (!dataFolder.isEmpty())
        QVERIFY(root.mkpath(dataFolder));

    QProcess probe;
    probe.start(program, {});
    // Also false when the program could not be started, so a bad copy fails here and not at the
    // comparison.
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    const QString found = QString::fromUtf8(probe.readAllStandardOutput());
    // Compared without trimming, so the probe must print the bare path with no line end.
    QCOMPARE(
        found, installed ? root.filePath(dataFolder) : QStringLiteral(JEDILKO_SOURCE_DATA_DIR));
}

QTEST_GUILESS_MAIN(tst_settings)
#include "tst_settings.moc"
