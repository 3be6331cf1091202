/*
 * Checks the settings store, which keeps registry-style values as REGEDIT4 text in two files:
 * system.reg for the machine root, chosen by a last argument of true, and user.reg for the user
 * root. Most tests write a file by hand, read or write through the store, and then compare the
 * whole file, since a write must change one value and keep everything else. The others cover files
 * that cannot be parsed or read, changes made by another process, and the copy the store holds
 * between reads. That copy is refreshed when the file changes and before each write. Each test
 * starts with empty folders.
 */
#include "FileBytes.h"
#include "core/modRegistry.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace modRegistry;

namespace {

const QString kKey = QString::fromUtf8(kSettingsKey);
const QString kDefault = u"privzeto"_s;
// Different from every number the tests store, so getting it back proves that the default was
// used.
constexpr qint32 kLongDefault = -7;

// The machine root with one settings section holding the given value lines.
QByteArray MachineHive(const QByteArray &lines)
{
    // Serves both as input and as the expected output. Each value line needs its own line end when
    // compared with what the store writes, while on reading the last one may be missing.
    return "REGEDIT4\n\n[Software\\Morvatek\\Jedilko]\n" + lines;
}

QStringList BadCopies()
{
    // An unparsable file is set aside next to the original under this name pattern.
    return QDir(QFileInfo(HiveFilePath(true)).path())
        .entryList({ u"system.reg.bad-*"_s }, QDir::Files);
}

} // namespace

class tst_registry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedBytes_data();
    void storedBytes();
    void readString_data();
    void readString();
    void readLong_data();
    void readLong();
    void rewriteKeepsEverythingElse();
    void readNeverCreatesTheFile();
    void rootsAreKeptApart();
    void unparsableFile_data();
    void unparsableFile();
    void linesOfOtherKindsAreKept_data();
    void linesOfOtherKindsAreKept();
    void writeReplacesAValueOfAnotherType();
    void fileIsReadOncePerChange();
    void storingTheValueReadBeforeUndoesAnotherCopysChange();
    void unreadableFileIsLeftAlone();
    void twoRunningCopiesKeepEachOthersValues();

private:
    std::optional<TestFolders> m_folders;
};

void tst_registry::init()
{
    m_folders.emplace();
}

void tst_registry::cleanup()
{
    m_folders.reset();
}

void tst_registry::storedBytes_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QVariant>("readBack");

    QTest::newRow("text") << QVariant(u"C:\\Recepti\\Jedilko.mdb"_s)
                          << QByteArray(R"("Value"="C:\\Recepti\\Jedilko.mdb")")
                          << QVariant(u"C:\\Recepti\\Jedilko.mdb"_s);
    // Empty text is stored as a single NUL escape and reads back as empty, not as the default.
    QTest::newRow("empty text is one NUL")
        << QVariant(QString()) << QByteArray(R"("Value"="\0")") << QVariant(QString());
    // The text is written whole, with line breaks as escapes so that it stays on one line. Reading
    // stops at the first NUL, so the "e" behind it does not come back.
    QTest::newRow("quote, backslash, line break, NUL")
        << QVariant(u"a\"b\\c\r\nd"_s + QChar(0) + u"e"_s)
        << QByteArray(R"("Value"="a\"b\\c\r\nd\0e")") << QVariant(u"a\"b\\c\r\nd"_s);
    // The literal is split after \x8c because the "e" that follows is a hex digit and would be
    // taken into the escape.
    QTest::newRow("Slovenian letters in UTF-8") << QVariant(u"Čebula šž"_s)
                                                << QByteArray("\"Value\"=\"\xc4\x8c"
                                                              "ebula \xc5\xa1\xc5\xbe\"")
                                                << QVariant(u"Čebula šž"_s);
    QTest::newRow("dword") << QVariant(qint32(10)) << QByteArray("\"Value\"=dword:0000000a")
                           << QVariant(qint32(10));
    // Negative numbers are stored in two's complement: -2 becomes fffffffe.
    QTest::newRow("negative dword")
        << QVariant(qint32(-2)) << QByteArray("\"Value\"=dword:fffffffe") << QVariant(qint32(-2));
    QTest::newRow("smallest dword")
        << QVariant(std::numeric_limits<qint32>::min()) << QByteArray("\"Value\"=dword:80000000")
        << QVariant(std::numeric_limits<qint32>::min());
}

void tst_registry::storedBytes()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, line);
    QFETCH(QVariant, readBack);

    // The type held by the variant picks the text or the number functions.
    if (value.typeId() == QMetaType::QString) {
        SetRegistryString(kKey, u"Value"_s, value.toString(), true);
        QCOMPARE(GetRegistryString(kKey, u"Value"_s, kDefault, true), readBack.toString());
    } else {
        SetRegistryLong(kKey, u"Value"_s, value.value<qint32>(), true);
        QCOMPARE(GetRegistryLong(kKey, u"Value"_s, kLongDefault, true), readBack.value<qint32>());
    }
    // Comparing the whole file also checks the header, the blank line and the section name of a
    // file made from nothing.
    QCOMPARE(ReadAll(HiveFilePath(true)), MachineHive(line + '\n'));
}

void tst_registry::readString_data()
{
    QTest::addColumn<QByteArray>("hive");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("without NUL, read whole")
        << MachineHive(R"("A"="abc")") << kKey << u"A"_s << u"abc"_s;
    // "ab", NUL, "cd", NUL reads as "ab"; what follows the first NUL is ignored.
    QTest::newRow("cut at the first NUL")
        << MachineHive(R"("A"="ab\0cd\0")") << kKey << u"A"_s << u"ab"_s;
    QTest::newRow("one NUL is empty text")
        << MachineHive(R"("A"="\0")") << kKey << u"A"_s << QString();
    // A value of the wrong type is not converted; the caller gets the default, just as for a
    // missing value.
    QTest::newRow("dword read as text gives the default")
        << MachineHive(R"("A"=dword:00000001)") << kKey << u"A"_s << kDefault;
    QTest::newRow("value name in another case")
        << MachineHive(R"("DATABASENAME"="x.mdb")") << kKey << u"DatabaseName"_s << u"x.mdb"_s;
    QTest::newRow("key path in another case")
        << MachineHive(R"("A"="x")") << u"SOFTWARE\\morvatek\\JEDILKO"_s << u"A"_s << u"x"_s;
    QTest::newRow("Slovenian name in another case") << MachineHive("\"\xc4\x8c"
                                                                   "ebula\"=\"x\"")
                                                    << kKey << u"čEBULA"_s << u"x"_s;
    // The file holds U+10400 and the name asked for is its lower-case form U+10428. Both are
    // surrogate pairs in UTF-16, so the comparison must fold whole code points and not single
    // units.
    QTest::newRow("name beyond the first plane in another case")
        << MachineHive("\"\xf0\x90\x90\x80\"=\"x\"") << kKey << QString::fromUcs4(U"\U00010428", 1)
        << u"x"_s;
    QTest::newRow("missing value") << MachineHive(R"("A"="x")") << kKey << u"B"_s << kDefault;
    QTest::newRow("missing key") << MachineHive(R"("A"="x")") << u"Software\\Drugo"_s << u"A"_s
                                 << kDefault;
    QTest::newRow("Windows line ends")
        << QByteArray("REGEDIT4\r\n\r\n[Software\\Morvatek\\Jedilko]\r\n\"A\"=\"x\"\r\n") << kKey
        << u"A"_s << u"x"_s;
    // The key's second section is spelled in another case and comes after a different key. Its
    // values must still be found, so a search may not stop at the first match.
    QTest::newRow("second section of the same key") << MachineHive(
        "\"A\"=\"x\"\n[Software\\Drugo]\n\"B\"=\"y\"\n[software\\morvatek\\jedilko]\n"
        "\"C\"=\"z\"\n") << kKey << u"C"_s << u"z"_s;
}

void tst_registry::readString()
{
    QFETCH(QByteArray, hive);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QVERIFY(WriteAll(HiveFilePath(true), hive));
    QCOMPARE(GetRegistryString(key, name, kDefault, true), expected);
}

void tst_registry::readLong_data()
{
    QTest::addColumn<QByteArray>("hive");
    QTest::addColumn<qint32>("expected");

    // Hex digits: 1f40 is 8000.
    QTest::newRow("number") << MachineHive(R"("A"=dword:00001f40)") << 8000;
    // Neither the type word nor the digits depend on case; 1F is 31.
    QTest::newRow("upper-case digits") << MachineHive(R"("A"=DWORD:0000001F)") << 31;
    QTest::newRow("negative") << MachineHive(R"("A"=dword:ffffffff)") << -1;
    QTest::newRow("text read as number gives the default")
        << MachineHive(R"("A"="2")") << kLongDefault;
    QTest::newRow("missing") << MachineHive(R"("B"=dword:00000002)") << kLongDefault;
}

void tst_registry::readLong()
{
    QFETCH(QByteArray, hive);
    QFETCH(qint32, expected);
    QVERIFY(WriteAll(HiveFilePath(true), hive));
    QCOMPARE(GetRegistryLong(kKey, u"A"_s, kLongDefault, true), expected);
}

void tst_registry::rewriteKeepsEverythingElse()
{
    QVERIFY(WriteAll(HiveFilePath(true),
        "REGEDIT4\n\n[Software\\Drugo]\n\"X\"=\"1\"\n\n[SOFTWARE\\Morvatek\\Jedilko]\n"
        "\"WindowWidth\"=dword:00001f40\n\"ServerName\"=\"strežnik\"\n"));
    // Another spelling of key and name must hit the existing value, which keeps its place and its
    // spelling in the file. 9000 is 2328 in hex.
    SetRegistryLong(u"software\\morvatek\\jedilko"_s, u"windowwidth"_s, 9000, true);
    // A new value goes to the end of its section, and the other section is left untouched.
    SetRegistryString(kKey, u"TempFilename"_s, u"/tmp/a.html"_s, true);
    QCOMPARE(ReadAll(HiveFilePath(true)),
        QByteArray("REGEDIT4\n\n[Software\\Drugo]\n\"X\"=\"1\"\n\n[SOFTWARE\\Morvatek\\Jedilko]\n"
                   "\"WindowWidth\"=dword:00002328\n\"ServerName\"=\"strežnik\"\n"
                   "\"TempFilename\"=\"/tmp/a.html\"\n"));
}

void tst_registry::readNeverCreatesTheFile()
{
    // Reading a missing file gives the defaults and must leave no file in either root.
    QCOMPARE(GetRegistryString(kKey, u"ServerName"_s, kDefault, true), kDefault);
    QCOMPARE(GetRegistryLong(kKey, u"DatabaseType"_s, 1, true), 1);
    QVERIFY(!QFile::exists(HiveFilePath(true)));
    QVERIFY(!QFile::exists(HiveFilePath(false)));
}

void tst_registry::rootsAreKeptApart()
{
    const QString pageSetup = QString::fromUtf8(kPageSetupKey);
    // The same value name goes into both roots under different keys. Reading each key from the
    // other root must give the default, which shows that neither root falls back to the other.
    SetRegistryString(pageSetup, u"header"_s, u"&w&bStran &p od &P"_s, false);
    SetRegistryString(kKey, u"header"_s, u"stroj"_s, true);
    QCOMPARE(GetRegistryString(pageSetup, u"header"_s, kDefault, false), u"&w&bStran &p od &P"_s);
    QCOMPARE(GetRegistryString(pageSetup, u"header"_s, kDefault, true), kDefault);
    QCOMPARE(GetRegistryString(kKey, u"header"_s, kDefault, false), kDefault);
    QCOMPARE(QFileInfo(HiveFilePath(false)).fileName(), u"user.reg"_s);
    QCOMPARE(QFileInfo(HiveFilePath(true)).fileName(), u"system.reg"_s);
    QCOMPARE(QFileInfo(HiveFilePath(true)).path(), m_folders->configDir() + u"/jedilko"_s);
}

void tst_registry::unparsableFile_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The length is given because the bytes start with a NUL, at which the constructor would
    // otherwise stop and give an empty array.
    QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe garbage", 13);
    QTest::newRow("no header") << QByteArray("[Software\\Morvatek\\Jedilko]\n\"A\"=\"x\"\n");
    // There is no section the value could belong to.
    QTest::newRow("value before any key") << QByteArray("REGEDIT4\n\"A\"=\"x\"\n");
    QTest::newRow("unknown escape") << MachineHive(R"("A"="\q")");
    QTest::newRow("unterminated text") << MachineHive(R"("A"="abc)");
    // Nine digits, where a dword has eight.
    QTest::newRow("dword too long") << MachineHive(R"("A"=dword:000000001)");
    QTest::newRow("dword not hex") << MachineHive(R"("A"=dword:0000000g)");
    QTest::newRow("unknown type") << MachineHive(R"("A"=sz:01,02)");
    QTest::newRow("hex type not a number") << MachineHive(R"("A"=hex(z):01)");
    QTest::newRow("hex byte not hex") << MachineHive(R"("A"=hex:01,0g)");
    QTest::newRow("hex byte of three digits") << MachineHive(R"("A"=hex:001)");
    // The backslash at the line end promises more hex bytes, but a section line follows.
    QTest::newRow("key line after a continued hex value")
        << MachineHive("\"A\"=hex:01,\\\n[Software\\Drugo]\n");
    // A lone e8 byte starts a longer UTF-8 sequence that never comes.
    QTest::newRow("not UTF-8") << MachineHive("\"A\"=\"\xe8\"");
}

void tst_registry::unparsableFile()
{
    QFETCH(QByteArray, bytes);
    const QString path = HiveFilePath(true);
    QVERIFY(WriteAll(path, bytes));

    // Reading alone gives the default and leaves the bad file exactly as it is, with no copy made.
    QCOMPARE(GetRegistryString(kKey, u"A"_s, kDefault, true), kDefault);
    QCOMPARE(ReadAll(path), bytes);
    QVERIFY(BadCopies().isEmpty());

    // Only a write sets the bad file aside. The copy must hold the old bytes unchanged, and the
    // new file holds nothing but the value just written.
    SetRegistryLong(kKey, u"DatabaseType"_s, 2, true);
    const QStringList copies = BadCopies();
    QCOMPARE(copies.size(), 1);
    QVERIFY(QRegularExpression(u"^system\\.reg\\.bad-\\d{14}$"_s).match(copies.first()).hasMatch());
    QCOMPARE(ReadAll(QFileInfo(path).dir().filePath(copies.first())), bytes);
    QCOMPARE(ReadAll(path), MachineHive("\"DatabaseType\"=dword:00000002\n"));
}

void tst_registry::linesOfOtherKindsAreKept_data()
{
    QTest::addColumn<QByteArray>("hive");
    QTest::addColumn<QString>("otherName");

    // Puts the lines between two ordinary values, so a parser that loses its place in them would
    // miss the user name behind.
    const auto around = [](const QByteArray &lines) {
        return MachineHive("\"DatabaseName\"=\"x.mdb\"\n" + lines + "\"Username\"=\"ana\"\n");
    };
    QTest::newRow("binary") << around("\"Logo\"=hex:01,02,ff\n") << u"Logo"_s;
    QTest::newRow("empty binary") << around("\"Logo\"=hex:\n") << u"Logo"_s;
    QTest::newRow("expandable text")
        << around("\"Pot\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00\n") << u"Pot"_s;
    // One value spread over three lines by trailing backslashes; all three must be kept as they
    // were written.
    QTest::newRow("multi-text over several lines")
        << around("\"Seznam\"=hex(7):61,00,00,00,\\\n  62,00,00,00,\\\n  00,00\n") << u"Seznam"_s;
    QTest::newRow("upper-case type") << around("\"Q\"=HEX(B):01,00,00,00,00,00,00,00\n") << u"Q"_s;
    // A comment has no name to ask for, so the empty string skips the reads by name.
    QTest::newRow("comment") << around("; popravljeno na roke\n") << QString();
    QTest::newRow("comment before the first key")
        << QByteArray("REGEDIT4\n; izvoz\n\n[Software\\Morvatek\\Jedilko]\n"
                      "\"DatabaseName\"=\"x.mdb\"\n\"Username\"=\"ana\"\n")
        << QString();
}

void tst_registry::linesOfOtherKindsAreKept()
{
    QFETCH(QByteArray, hive);
    QFETCH(QString, otherName);
    const QString path = HiveFilePath(true);
    QVERIFY(WriteAll(path, hive));

    QCOMPARE(GetRegistryString(kKey, u"DatabaseName"_s, kDefault, true), u"x.mdb"_s);
    QCOMPARE(GetRegistryString(kKey, u"Username"_s, kDefault, true), u"ana"_s);
    if (!otherName.isEmpty()) {
        // Such a value is kept in the file but cannot be read: both text and number reads give
        // their defaults.
        QCOMPARE(GetRegistryString(kKey, otherName, kDefault, true), kDefault);
        QCOMPARE(GetRegistryLong(kKey, otherName, kLongDefault, true), kLongDefault);
    }

    SetRegistryLong(kKey, u"DatabaseType"_s, 2, true);
    QVERIFY(BadCopies().isEmpty());
    // Everything written by hand survives byte for byte. The new line lands at the very end
    // because the section written to is the last one in the file.
    QCOMPARE(ReadAll(path), hive + "\"DatabaseType\"=dword:00000002\n");
    QCOMPARE(GetRegistryString(kKey, u"DatabaseName"_s, kDefault, true), u"x.mdb"_s);
}

void tst_registry::writeReplacesAValueOfAnotherType()
{
    QVERIFY(WriteAll(HiveFilePath(true),
        MachineHive("\"DatabaseType\"=hex:02,\\\n  00,00,00\n\"ServerName\"=\"s\"\n")));
    // Although the first byte of the binary value is 02, it is not a dword, so the default 1 comes
    // back.
    QCOMPARE(GetRegistryLong(kKey, u"databasetype"_s, 1, true), 1);
    SetRegistryLong(kKey, u"databasetype"_s, 2, true);
    QCOMPARE(GetRegistryLong(kKey, u"DatabaseType"_s, 1, true), 2);
    // The dword replaces both lines of the continued value, in the same place and with the name
    // spelled as before. A leftover second line would make the file unparsable.
    QCOMPARE(ReadAll(HiveFilePath(true)),
        MachineHive("\"DatabaseType\"=dword:00000002\n\"ServerName\"=\"s\"\n"));
}

void tst_registry::fileIsReadOncePerChange()
{
    const QString path = HiveFilePath(true);
    const QByteArray encoded = QFile::encodeName(path);
    // Holds the file's times as they were before the store's first read; changeUnseen() puts them
    // back after every rewrite.
    struct stat first
    {
    };
    // Changed in place behind the store's back, with the size and the time it had before.
    const auto changeUnseen = [&](const QByteArray &value) {
        // All values used here have four letters, so the size of the file never changes. A failed
        // check leaves only the lambda, but the test is still marked as failed.
        QVERIFY(WriteAll(path, MachineHive("\"A\"=\"" + value + "\"\n")));
        const timespec times[2] = { first.st_atim, first.st_mtim };
        QCOMPARE(::utimensat(AT_FDCWD, encoded.constData(), times, 0), 0);
    };

    QVERIFY(WriteAll(path, MachineHive("\"A\"=\"juha\"\n")));
    QCOMPARE(::stat(encoded.constData(), &first), 0);
    QCOMPARE(GetRegistryString(kKey, u"A"_s, kDefault, true), u"juha"_s);

    // The store still holds what it read: it did not read the file again.
    changeUnseen("riba");
    QCOMPARE(GetRegistryString(kKey, u"A"_s, kDefault, true), u"juha"_s);

    // Once the file's time moves on, the change shows.
    first.st_mtim.tv_sec += 1;
    // Same content as before and one second later: the time alone must be enough for the store to
    // read again.
    changeUnseen("riba");
    QCOMPARE(GetRegistryString(kKey, u"A"_s, kDefault, true), u"riba"_s);

    // A write reads the file again whatever the store holds, so what another copy wrote
    // survives.
    changeUnseen("meso");
    SetRegistryString(kKey, u"B"_s, u"moj"_s, true);
    QCOMPARE(ReadAll(path), MachineHive("\"A\"=\"meso\"\n\"B\"=\"moj\"\n"));
    QCOMPARE(GetRegistryString(kKey, u"A"_s, kDefault, true), u"meso"_s);

    QVERIFY(QFile::remove(path));
    // Once the file is gone, the values held from it must not be served any longer.
    QCOMPARE(GetRegistryString(kKey, u"A"_s, kDefault, true), kDefault);
}

void tst_registry::storingTheValueReadBeforeUndoesAnotherCopysChange()
{
    // The store skips a write of the value the file holds; what it compares with must be the
    // file as it is now, not as it was read.
    const QString path = HiveFilePath(true);
    QVERIFY(WriteAll(path, MachineHive("\"A\"=dword:00000001\n\"B\"=\"juha\"\n")));
    // These reads fill the store with 1 and "juha", which the file stops holding in the next step.
    QCOMPARE(GetRegistryLong(kKey, u"A"_s, kLongDefault, true), 1);
    QCOMPARE(GetRegistryString(kKey, u"B"_s, kDefault, true), u"juha"_s);

    QVERIFY(WriteAll(path, MachineHive("\"A\"=dword:00000002\n\"B\"=\"ribja juha\"\n")));
    // Equal to what was read earlier but not to what the file holds now. Comparing with the held
    // copy would skip both writes and leave 2 and "ribja juha".
    SetRegistryLong(kKey, u"A"_s, 1, true);
    SetRegistryString(kKey, u"B"_s, u"juha"_s, true);
    QCOMPARE(ReadAll(path), MachineHive("\"A\"=dword:00000001\n\"B\"=\"juha\"\n"));

    // The value already there: the file stays as it was written, spelling and all.
    const QByteArray byHand = MachineHive("\"a\"=dword:00000001\n\"B\"=\"juha\"\n");
    // The name is in lower case here. A rewrite of the line could change its spelling, so
    // identical bytes show that the write was skipped.
    QVERIFY(WriteAll(path, byHand));
    SetRegistryLong(kKey, u"A"_s, 1, true);
    QCOMPARE(ReadAll(path), byHand);
}

void tst_registry::unreadableFileIsLeftAlone()
{
    // A folder where the file should be: nothing can be read, so a write would lose whatever
    // the file held; it is dropped instead.
    const QString path = HiveFilePath(true);
    // The folder inside makes the one at the file's path non-empty, so it cannot simply be
    // replaced by a file.
    QVERIFY(QDir().mkpath(path + u"/inside"_s));
    SetRegistryString(kKey, u"ServerName"_s, u"strežnik"_s, true);
    // The write was dropped without an error, so the default still comes back, and no copy was set
    // aside.
    QCOMPARE(GetRegistryString(kKey, u"ServerName"_s, kDefault, true), kDefault);
    QVERIFY(QFileInfo(path + u"/inside"_s).isDir());
    QVERIFY(BadCopies().isEmpty());
}

void tst_registry::twoRunningCopiesKeepEachOthersValues()
{
    constexpr int kCount = 150;
    // Written before both processes start, so each of their 300 rewrites has to carry this value
    // along.
    SetRegistryString(kKey, u"DatabaseName"_s, u"Jedilko.mdb"_s, true);
    QProcess first;
    QProcess second;
    // The macro must expand to a string literal with the path of the helper program, which takes a
    // name prefix and a count and makes one separate write per value.
    first.start(QStringLiteral(REGISTRY_WRITER), { u"A"_s, QString::number(kCount) });
    second.start(QStringLiteral(REGISTRY_WRITER), { u"B"_s, QString::number(kCount) });
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    // The helper returns 2 when its arguments are wrong, which would otherwise show only as
    // missing values.
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    for (int i = 0; i < kCount; ++i) {
        // The stored numbers start at 0, so a default of -1 marks a lost value. One goes missing
        // if a process reads the file, the other writes, and the first then writes back its older
        // content.
        QCOMPARE(GetRegistryLong(kKey, u"A"_s + QString::number(i), -1, true), i);
        QCOMPARE(GetRegistryLong(kKey, u"B"_s + QString::number(i), -1, true), i);
    }
    QCOMPARE(GetRegistryString(kKey, u"DatabaseName"_s, kDefault, true), u"Jedilko.mdb"_s);
    // The lock file must not outlive the last write.
    QVERIFY(!QFile::exists(HiveFilePath(true) + u".lock"_s));
}

QTEST_GUILESS_MAIN(tst_registry)
#include "tst_registry.moc"
