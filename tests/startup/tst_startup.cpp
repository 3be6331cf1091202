#include "../access/JetCookbook.h"
#include "browser/Fixture.h"
#include "dialogs/AccessConversion.h"
#include "dialogs/frmConvert.h"
#include "app/controls/TreeView.h"
#include "core/Settings.h"
#include "core/modRegistry.h"
#include "startup/Main.h"
#include "browser/frmMain.h"
#include "data/modDatabase.h"
#include "support/LeakCheck.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

void StoreText(const QString &name, const QString &value)
{
    modRegistry::SetRegistryString(QString::fromUtf8(modRegistry::kSettingsKey), name, value, true);
}

// The fallback "(none)" keeps a value that was never stored apart from one stored as empty text.
QString StoredText(const QString &name)
{
    return modRegistry::GetRegistryString(
        QString::fromUtf8(modRegistry::kSettingsKey), name, u"(none)"_s, true);
}

// Counts only what is on screen. A window that is hidden but still alive escapes it, which is why
// cleanup() also checks the list of top-level widgets.
int VisibleWindows()
{
    int count = 0;
    for (const QWidget *widget : QApplication::topLevelWidgets())
        count += widget->isVisible() ? 1 : 0;
    return count;
}

} // namespace

class tst_startup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void goodDatabaseOpensTheWindow();
    void cancelInTheSettingsDialogEnds_data();
    void cancelInTheSettingsDialogEnds();
    void okOnAGoodFileOpensTheWindow();
    void anAccessCookbookIsConvertedAndOpened();
    void anAccessCookbookNotConvertedGoesToTheSettings();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void tst_startup::init()
{
    m_folders = std::make_unique<TestFolders>();
    // Without this, a DatabaseName left by an earlier test could satisfy the checks of a later
    // one.
    CurrentSettings() = Settings {};
}

// The windows a test owned are gone by now, since they were local to it. The checks come last
// because a failing one returns at once and would otherwise skip the closing of the connection.
void tst_startup::cleanup()
{
    modDatabase::CloseConnection();
    m_folders.reset();
    QCOMPARE(VisibleWindows(), 0);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void tst_startup::goodDatabaseOpensTheWindow()
{
    const QString path = m_folders->makeDatabase(u"Kuharica.mdb"_s);
    // The temporary Fixture is destroyed at the end of this statement, before StartUp runs.
    Fixture(path).group(u"Juhe"_s);
    StoreText(u"DatabaseName"_s, path);
    UiScript script; // nothing may be shown

    // Starts at a value other than the expected 0, so the check below proves that StartUp set it.
    int exitCode = -1;
    const std::unique_ptr<frmMain> window = startup::StartUp(exitCode);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(window);
    QCOMPARE(exitCode, 0);
    QVERIFY(window->isVisible());
    const auto *tree = window->findChild<TreeView *>(u"tvRecipes"_s);
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), u"Juhe"_s);
    QCOMPARE(CurrentSettings().DatabaseName, path);
    QVERIFY(CurrentSettings().TempFilename.startsWith(m_folders->runtimeDir()));
}

// Each row makes the start fail to find a database in another way, and each must lead to the
// settings dialog. An empty stored name is a case of its own: the dialog then shows an empty
// field, not the default name.
void tst_startup::cancelInTheSettingsDialogEnds_data()
{
    QTest::addColumn<QString>("stored"); // "(none)" leaves DatabaseName unstored
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("first start, default missing") << u"(none)"_s << false;
    QTest::newRow("empty name") << QString() << false;
    QTest::newRow("missing file") << u"nikjer/Jedilko.mdb"_s << false;
    QTest::newRow("missing file, close box") << u"nikjer/Jedilko.mdb"_s << true;
}

void tst_startup::cancelInTheSettingsDialogEnds()
{
    QFETCH(QString, stored);
    QFETCH(bool, closeBox);
    if (stored != u"(none)")
        StoreText(u"DatabaseName"_s, stored);
    UiScript script;
    // If the dialog never appeared, this text would remain and differ from every expected name,
    // including the empty one.
    QString shownName = u"(not shown)"_s;
    // The lambda holds references to shownName and closeBox, so both must outlive the StartUp
    // call. The name is read before the dialog is closed.
    script.expectDialog(u"frmSettings"_s, [&](QDialog &dlg) {
        shownName = dlg.findChild<QLineEdit *>(u"txtDatabase"_s)->text();
        if (closeBox)
            dlg.close();
        else
            dlg.findChild<QPushButton *>(u"cmdCancel"_s)->click();
        return QDialog::Rejected;
    });

    int exitCode = -1;
    const std::unique_ptr<frmMain> window = startup::StartUp(exitCode);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(!window);
    // Cancelling is a normal end, not an error: there is no window, yet the exit code is 0.
    QCOMPARE(exitCode, 0);
    QCOMPARE(shownName, stored == u"(none)" ? u"Jedilko.mdb"_s : stored);
    QCOMPARE(VisibleWindows(), 0);
    // SQLite by default creates a missing file on opening it, so a start that opened the name
    // unchecked would leave one in the working directory.
    QVERIFY(!QFile::exists(u"Jedilko.mdb"_s)); // a missing file is never created
}

// Nothing is stored beforehand, so the start falls back on the default name, finds no such file
// and asks. The path entered there must be used at once and also stored for the next start.
void tst_startup::okOnAGoodFileOpensTheWindow()
{
    const QString path = m_folders->makeDatabase(u"Dobra.mdb"_s);
    Fixture(path).group(u"Sladice"_s);
    UiScript script;
    script.expectDialog(u"frmSettings"_s, [&](QDialog &dlg) {
        dlg.findChild<QLineEdit *>(u"txtDatabase"_s)->setText(path);
        dlg.findChild<QPushButton *>(u"cmdOK"_s)->click();
        return QDialog::Accepted;
    });

    int exitCode = -1;
    const std::unique_ptr<frmMain> window = startup::StartUp(exitCode);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(StoredText(u"DatabaseName"_s), path);
    QCOMPARE(CurrentSettings().DatabaseName, path);
    const auto *tree = window->findChild<TreeView *>(u"tvRecipes"_s);
    QCOMPARE(tree->topLevelItem(0)->text(0), u"Sladice"_s);
}

void tst_startup::anAccessCookbookIsConvertedAndOpened()
{
    QVERIFY(JetCookbook::Small().write(u"Jedilko.mdb"_s));
    StoreText(u"DatabaseName"_s, u"Jedilko.mdb"_s);
    const QString converted = QDir::current().absoluteFilePath(u"Jedilko (pretvorjeno).mdb"_s);
    UiScript script;
    script.expectQuestion(accessConversion::Question(u"Jedilko.mdb"_s), true)
        .expectDialog(u"frmConvert"_s, [](QDialog &dlg) { return dlg.exec(); })
        .expectMessageStartingWith(u"Kuharska knjiga je pretvorjena v novo datoteko:\r\n"_s
            + converted);

    int exitCode = -1;
    const std::unique_ptr<frmMain> window = startup::StartUp(exitCode);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(window);
    QCOMPARE(exitCode, 0);
    QCOMPARE(StoredText(u"DatabaseName"_s), converted);
    QCOMPARE(CurrentSettings().DatabaseName, converted);
    const auto *tree = window->findChild<TreeView *>(u"tvRecipes"_s);
    QCOMPARE(tree->topLevelItem(0)->text(0), u"Juhe"_s);
}

void tst_startup::anAccessCookbookNotConvertedGoesToTheSettings()
{
    QVERIFY(JetCookbook::Small().write(u"Jedilko.mdb"_s));
    StoreText(u"DatabaseName"_s, u"Jedilko.mdb"_s);
    UiScript script;
    QString shownName;
    script.expectQuestion(accessConversion::Question(u"Jedilko.mdb"_s), false)
        .expectDialog(u"frmSettings"_s, [&](QDialog &dlg) {
            shownName = dlg.findChild<QLineEdit *>(u"txtDatabase"_s)->text();
            dlg.findChild<QPushButton *>(u"cmdCancel"_s)->click();
            return QDialog::Rejected;
        });

    int exitCode = -1;
    const std::unique_ptr<frmMain> window = startup::StartUp(exitCode);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(!window);
    QCOMPARE(exitCode, 0);
    QCOMPARE(shownName, u"Jedilko.mdb"_s);
    QCOMPARE(StoredText(u"DatabaseName"_s), u"Jedilko.mdb"_s);
    QCOMPARE(QDir::current().entryList(QDir::Files), QStringList({ u"Jedilko.mdb"_s }));
}

// The tests show real widgets, so they need a full application object rather than a core one.
QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
