#include "core/Settings.h"
#include "core/modRegistry.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/modDatabase.h"
#include "dialogs/frmSettings.h"
#include "safety/InstanceLock.h"
#include "support/FocusOrder.h"
#include "support/LeakCheck.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyleOption>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Fixed first part of the failure message. The connection's own error text follows it, so tests
// either append LastConnectionError() or compare only the beginning.
const QString kNotConnected = u"Povezava z zbirko podatkov ni bila vzpostavljena.\r\n\r\n"_s;
const QString kFillQuestion
    = u"Ali želite novo zbirko podatkov napolniti z vzorčno kuharsko knjigo?"_s;

// The type takes part in the search: a control with the right name but another class counts as not
// found and ends the program. Passing QWidget accepts any kind of control.
template <typename T> T *control(const QWidget &form, const QString &name)
{
    T *found = form.findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

QLineEdit *box(const QWidget &form, const QString &name)
{
    return control<QLineEdit>(form, name);
}

QPushButton *button(const QWidget &form, const QString &name)
{
    return control<QPushButton>(form, name);
}

// Returns -1 if the file cannot be opened or has no Recipe table, which keeps a broken database
// apart from an empty one, where the result is 0. The connection has its own name, so the default
// connection of the program is left alone.
int recipeCount(const QString &path)
{
    int count = -1;
    {
        // The inner block destroys the query and the database handle before removeDatabase runs;
        // Qt warns about a connection still in use if either is alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"check"_s);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(u"SELECT COUNT(*) FROM [Recipe]"_s, db);
            if (query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(u"check"_s);
    return count;
}

// Gives an empty text when the file cannot be opened.
QString hiveText()
{
    QFile file(modRegistry::HiveFilePath(true));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Settings as start-up would find them after an earlier session stored them.
void storeAndLoad(const Settings &settings)
{
    // The values make the trip through the store instead of being assigned directly, so anything
    // lost or changed by storing would show in the tests that use this.
    StoreSettings(settings);
    CurrentSettings() = ReadSettings();
}

// The buttons that open a file dialog.
void addFileButtonRows()
{
    // Only the button's name varies; the two tests that share these rows both reject the file
    // dialog, so they need no expected file or box.
    QTest::addColumn<QString>("buttonName");
    QTest::newRow("database") << u"cmdDatabase"_s;
    QTest::newRow("new database") << u"cmdNew"_s;
    QTest::newRow("page file") << u"cmdTempFilename"_s;
}

} // namespace

class tst_frmSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hasItsDefaultValues();
    void tabOrder();
    void loadsTheSettings_data();
    void loadsTheSettings();
    void kindSwitch();
    void accessKeys_data();
    void accessKeys();

    void okWithMissingFileKeepsDialogOpen();
    void loadingRestoresTheScreenPointer();
    void okWithGoodFileStoresAndCloses_data();
    void okWithGoodFileStoresAndCloses();
    void switchToAccessStoresEmptyServer();
    void failedOkThenCancelRestoresPrevious();
    void okMovesTheCookbookLock_data();
    void okMovesTheCookbookLock();
    void cancelWithoutWorkingConnectionEndsProgram_data();
    void cancelWithoutWorkingConnectionEndsProgram();

    void fileDialogs_data();
    void fileDialogs();
    void cancelledFileDialogChangesNothing_data();
    void cancelledFileDialogChangesNothing();
    void enterAfterAnotherButtonConfirms_data();
    void enterAfterAnotherButtonConfirms();

    void newDatabase_data();
    void newDatabase();
    void newDatabaseRefusesExistingFile();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void tst_frmSettings::init()
{
    // The folders come first, so that ReadSettings finds an empty store and returns the defaults,
    // such as Jedilko.mdb as the database name, and not values left by an earlier row.
    m_folders = std::make_unique<TestFolders>();
    modDatabase::SetSharedConnection(nullptr);
    CurrentSettings() = ReadSettings();
}

void tst_frmSettings::cleanup()
{
    // The shared connection is let go before the folders are removed, since it may still hold a
    // database file in them.
    modDatabase::SetSharedConnection(nullptr);
    CurrentSettings() = Settings {};
    m_folders.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void tst_frmSettings::hasItsDefaultValues()
{
    frmSettings dlg;
    QCOMPARE(dlg.windowTitle(), u"Nastavitve"_s);
    QVERIFY(!(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QVERIFY(dlg.width() >= 310 && dlg.height() >= 210);

    QVERIFY(control<QRadioButton>(dlg, u"optAccess"_s)->isChecked());
    QVERIFY(!control<QRadioButton>(dlg, u"optSqlServer"_s)->isChecked());
    // The dialog has not been shown yet, and isVisible would be false for every control in it.
    // isHidden tells the controls that were hidden on purpose from those that just wait for the
    // dialog.
    QVERIFY(control<QLabel>(dlg, u"lblServer"_s)->isHidden());
    QVERIFY(box(dlg, u"txtServer"_s)->isHidden());
    QVERIFY(!button(dlg, u"cmdDatabase"_s)->isHidden());
    QVERIFY(!button(dlg, u"cmdNew"_s)->isHidden());
    // 2205 / 15 is 147 pixels. With SQL Server chosen the box is 2565 / 15 = 171 wide, as
    // kindSwitch checks, because the two buttons beside it are then hidden.
    QCOMPARE(box(dlg, u"txtDatabase"_s)->width(), 2205 / 15);
    QCOMPARE(box(dlg, u"txtDatabase"_s)->text(), u"Jedilko.mdb"_s);
    QCOMPARE(box(dlg, u"txtTempFilename"_s)->text(), DefaultTempFilename());
    QVERIFY(box(dlg, u"txtServer"_s)->text().isEmpty());
    QVERIFY(box(dlg, u"txtUsername"_s)->text().isEmpty());
    QVERIFY(box(dlg, u"txtPassword"_s)->text().isEmpty());

    QLineEdit *password = box(dlg, u"txtPassword"_s);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // The character shown for a hidden password is decided by the style, so the style is asked
    // with the same option and widget a line edit would pass. It must answer with an asterisk,
    // whatever the platform's own choice is.
    QStyleOptionFrame option;
    option.initFrom(password);
    QCOMPARE(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, password),
        int(u'*'));

    // The ampersands are part of the expected texts: they set the access keys that accessKeys()
    // presses. Changing a letter here needs the same change in its rows.
    const QList<std::pair<QString, QString>> captions = {
        { u"optAccess"_s, u"&Access"_s },
        { u"optSqlServer"_s, u"&SQL Server"_s },
        { u"lblServer"_s, u"S&trežnik:"_s },
        { u"lblDatabase"_s, u"&Zbirka podatkov:"_s },
        { u"cmdDatabase"_s, u"..."_s },
        { u"cmdNew"_s, u"&Nova..."_s },
        { u"lblUsername"_s, u"&Uporabniško ime:"_s },
        { u"lblPassword"_s, u"&Geslo:"_s },
        { u"lblTempFilename"_s, u"Začasna &datoteka:"_s },
        { u"cmdTempFilename"_s, u"..."_s },
        { u"cmdOK"_s, u"&Potrdi"_s },
        { u"cmdCancel"_s, u"P&rekliči"_s },
    };
    for (const auto &[name, caption] : captions) {
        QWidget *w = control<QWidget>(dlg, name);
        // Labels, radio buttons and push buttons share no base class with a text() method, so the
        // caption is read as a property. The group box keeps its caption under "title" and is
        // checked apart.
        const QVariant text = w->property("text");
        QVERIFY2(text.toString() == caption, qPrintable(name));
    }
    QCOMPARE(control<QWidget>(dlg, u"fraDatabase"_s)->property("title").toString(),
        u"Zbirka podatkov"_s);

    // Everything must fit in the fixed size, with either kind chosen.
    dlg.show();
    for (const bool sqlServer : { false, true }) {
        // Switching the kind shows and hides controls, so the layout is measured once for each
        // kind. Controls hidden in the current kind are skipped, as their position does not
        // matter.
        control<QRadioButton>(dlg, sqlServer ? u"optSqlServer"_s : u"optAccess"_s)->click();
        for (QWidget *w : dlg.findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            const QRect inDialog(w->mapTo(&dlg, QPoint(0, 0)), w->size());
            QVERIFY2(dlg.rect().contains(inDialog), qPrintable(w->objectName()));
        }
    }
    QVERIFY(button(dlg, u"cmdOK"_s)->x() < button(dlg, u"cmdCancel"_s)->x());
}

void tst_frmSettings::tabOrder()
{
    frmSettings dlg;
    const QStringList expected = { u"optAccess"_s, u"optSqlServer"_s, u"txtServer"_s,
        u"cmdDatabase"_s, u"cmdNew"_s, u"txtDatabase"_s, u"txtUsername"_s, u"txtPassword"_s,
        u"txtTempFilename"_s, u"cmdTempFilename"_s, u"cmdOK"_s, u"cmdCancel"_s };
    QCOMPARE(FocusOrder(control<QWidget>(dlg, u"optAccess"_s), expected), expected);
}

// Only the value 2 means SQL Server; anything else, including 0, 3 and -2, has to fall back to
// Access. The negative row would catch a comparison that ignores the sign.
void tst_frmSettings::loadsTheSettings_data()
{
    QTest::addColumn<int>("databaseType");
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("2 is SQL Server") << 2 << true;
    QTest::newRow("1 is Access") << 1 << false;
    QTest::newRow("0 is Access") << 0 << false;
    QTest::newRow("3 is Access") << 3 << false;
    QTest::newRow("-2 is Access") << -2 << false;
}

void tst_frmSettings::loadsTheSettings()
{
    QFETCH(int, databaseType);
    QFETCH(bool, sqlServer);
    // The values are given in the order server, database, page file, user name, password, database
    // type. The password has a semicolon and a non-ASCII letter, which must come back unchanged.
    storeAndLoad({ u"strežnik"_s, u"recepti"_s, u"/tmp/stran.html"_s, u"kuhar"_s, u"Žgance;1"_s,
        databaseType });

    frmSettings dlg;
    QCOMPARE(control<QRadioButton>(dlg, u"optSqlServer"_s)->isChecked(), sqlServer);
    QCOMPARE(control<QRadioButton>(dlg, u"optAccess"_s)->isChecked(), !sqlServer);
    QCOMPARE(box(dlg, u"txtServer"_s)->isHidden(), !sqlServer);
    QCOMPARE(button(dlg, u"cmdDatabase"_s)->isHidden(), sqlServer);
    // The server name is loaded with Access too, although its box is hidden then; only the
    // visibility depends on the kind.
    QCOMPARE(box(dlg, u"txtServer"_s)->text(), u"strežnik"_s);
    QCOMPARE(box(dlg, u"txtDatabase"_s)->text(), u"recepti"_s);
    QCOMPARE(box(dlg, u"txtTempFilename"_s)->text(), u"/tmp/stran.html"_s);
    QCOMPARE(box(dlg, u"txtUsername"_s)->text(), u"kuhar"_s);
    QCOMPARE(box(dlg, u"txtPassword"_s)->text(), u"Žgance;1"_s);
}

void tst_frmSettings::kindSwitch()
{
    frmSettings dlg;
    dlg.show();
    auto *lblServer = control<QLabel>(dlg, u"lblServer"_s);
    QLineEdit *txtServer = box(dlg, u"txtServer"_s);
    QLineEdit *txtDatabase = box(dlg, u"txtDatabase"_s);
    QPushButton *cmdDatabase = button(dlg, u"cmdDatabase"_s);
    QPushButton *cmdNew = button(dlg, u"cmdNew"_s);

    // Click sends the same signals as a user's choice, so the dialog has to react to the change of
    // option itself. The way back to Access is tested as well, since it must undo each of these
    // changes.
    control<QRadioButton>(dlg, u"optSqlServer"_s)->click();
    QVERIFY(lblServer->isVisible() && txtServer->isVisible());
    QVERIFY(!cmdDatabase->isVisible() && !cmdNew->isVisible());
    QCOMPARE(txtDatabase->width(), 2565 / 15);

    control<QRadioButton>(dlg, u"optAccess"_s)->click();
    QVERIFY(!lblServer->isVisible() && !txtServer->isVisible());
    QVERIFY(cmdDatabase->isVisible() && cmdNew->isVisible());
    QCOMPARE(txtDatabase->width(), 2205 / 15);
}

void tst_frmSettings::accessKeys_data()
{
    // The kind chosen before the key is pressed. The two option rows start from the other option,
    // so the key has something to change, and the server row needs SQL Server, because a hidden
    // box cannot take the focus.
    QTest::addColumn<bool>("sqlServer");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("control");

    QTest::newRow("SQL Server") << false << int(Qt::Key_S) << u"optSqlServer"_s;
    QTest::newRow("Access") << true << int(Qt::Key_A) << u"optAccess"_s;
    QTest::newRow("server") << true << int(Qt::Key_T) << u"txtServer"_s;
    QTest::newRow("database") << false << int(Qt::Key_Z) << u"txtDatabase"_s;
    QTest::newRow("user name") << false << int(Qt::Key_U) << u"txtUsername"_s;
    QTest::newRow("password") << false << int(Qt::Key_G) << u"txtPassword"_s;
    QTest::newRow("page file") << false << int(Qt::Key_D) << u"txtTempFilename"_s;
}

// Every box of the dialog is reached with Alt and the underlined letter of its label.
void tst_frmSettings::accessKeys()
{
    QFETCH(bool, sqlServer);
    QFETCH(int, key);
    // This local name hides the function template control(), so the call further down needs the
    // leading :: to reach it.
    QFETCH(QString, control);

    frmSettings dlg;
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    // Access keys work only in the active window, so the test waits for it before it sends a key.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    ::control<QRadioButton>(dlg, sqlServer ? u"optSqlServer"_s : u"optAccess"_s)->click();
    // The focus starts on a button that is no row's target; without this, a box that already had
    // the focus would pass with a dead access key.
    button(dlg, u"cmdOK"_s)->setFocus();
    QTest::keyClick(&dlg, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(dlg.focusWidget()->objectName(), control);
    // On an option the key must also choose it, not just move the focus. The button's click ends a
    // moment after the key event, so the check polls before it looks at the server box.
    if (auto *option = qobject_cast<QRadioButton *>(dlg.focusWidget())) {
        QTRY_VERIFY(option->isChecked());
        QCOMPARE(box(dlg, u"txtServer"_s)->isVisible(), control == u"optSqlServer");
    }
}

// A failed OK must leave the dialog usable: the message is shown once, the wait pointer is gone
// and the dialog stays open. The missing file must not be created either, which SQLite would do by
// default when it opens a path that does not exist.
void tst_frmSettings::okWithMissingFileKeepsDialogOpen()
{
    const QString missing = QDir(m_folders->workDir()).filePath(u"ni.mdb"_s);
    UiScript script;
    frmSettings dlg;
    dlg.show();
    box(dlg, u"txtDatabase"_s)->setText(missing);
    box(dlg, u"txtUsername"_s)->setText(u"kuhar"_s);
    button(dlg, u"cmdOK"_s)->click();

    QVERIFY(!modDatabase::IsConnectionOpen());
    QVERIFY(!modDatabase::LastConnectionError().isEmpty());
    // The error text is known only after the attempt, so the complete message is compared
    // afterwards instead of being queued as an expectation.
    QCOMPARE(script.shown(), QStringList { kNotConnected + modDatabase::LastConnectionError() });
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.cursor().shape() != Qt::WaitCursor);
    QVERIFY(!QFile::exists(missing));
    // What was entered stays in memory for the next try; the store keeps the old values.
    QCOMPARE(CurrentSettings().DatabaseName, missing);
    QCOMPARE(CurrentSettings().Username, u"kuhar"_s);
    QCOMPARE(ReadSettings().DatabaseName, u"Jedilko.mdb"_s);
    QVERIFY(ReadSettings().Username.isEmpty());
}

// The main window's menu command shows the wait pointer on the whole screen before it opens
// the dialog; the user must not face a dialog under a wait pointer.
void tst_frmSettings::loadingRestoresTheScreenPointer()
{
    ui::ScreenWaitPointer wait;
    QVERIFY(QGuiApplication::overrideCursor());
    // Constructing the dialog is enough: the pointer has to be back before the dialog is shown.
    frmSettings dlg;
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_frmSettings::okWithGoodFileStoresAndCloses_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("Potrdi") << false;
    QTest::newRow("Enter in a box") << true;
}

void tst_frmSettings::okWithGoodFileStoresAndCloses()
{
    QFETCH(bool, byEnter);
    const QString database = m_folders->makeDatabase(u"recepti.db"_s);
    const QString page = QDir(m_folders->runtimeDir()).filePath(u"stran.html"_s);
    // The semicolon, the quote and the non-ASCII letter have to survive both the connection
    // attempt and the trip through the store.
    const QString password = u"Tajno;geslo\"ž"_s;
    UiScript script;
    frmSettings dlg;
    dlg.show();
    box(dlg, u"txtDatabase"_s)->setText(database);
    box(dlg, u"txtUsername"_s)->setText(u"kuhar"_s);
    box(dlg, u"txtPassword"_s)->setText(password);
    box(dlg, u"txtTempFilename"_s)->setText(page);
    if (byEnter)
        QTest::keyClick(box(dlg, u"txtPassword"_s), Qt::Key_Return);
    else
        button(dlg, u"cmdOK"_s)->click();

    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // endProgram() tells the caller whether the program has to stop after the dialog; after a
    // successful connection it must be false.
    QVERIFY(!dlg.endProgram());
    QVERIFY(modDatabase::IsConnectionOpen());

    const Settings stored = ReadSettings();
    QCOMPARE(stored.DatabaseType, 1);
    QVERIFY(stored.ServerName.isEmpty());
    QCOMPARE(stored.DatabaseName, database);
    QCOMPARE(stored.TempFilename, page);
    QCOMPARE(stored.Username, u"kuhar"_s);
    QCOMPARE(stored.Password, password);
    // ReadSettings has just returned the password, so it is in the store, but the file must not
    // hold it in readable form.
    QVERIFY(!hiveText().contains(password));
    QCOMPARE(CurrentSettings().Password, password);
}

void tst_frmSettings::switchToAccessStoresEmptyServer()
{
    const QString database = m_folders->makeDatabase();
    // Type 2 with a real database file: once Access is chosen the same name can be opened, so OK
    // succeeds and only the left-over server name is in question.
    storeAndLoad({ u"strežnik"_s, database, DefaultTempFilename(), {}, {}, 2 });
    UiScript script;
    frmSettings dlg;
    dlg.show();
    QVERIFY(control<QRadioButton>(dlg, u"optSqlServer"_s)->isChecked());
    control<QRadioButton>(dlg, u"optAccess"_s)->click();
    button(dlg, u"cmdOK"_s)->click();

    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(ReadSettings().DatabaseType, 1);
    QVERIFY(ReadSettings().ServerName.isEmpty());
    // The name has to be cleared in memory as well as in the store, or the running program would
    // go on with the old server.
    QVERIFY(CurrentSettings().ServerName.isEmpty());
}

void tst_frmSettings::failedOkThenCancelRestoresPrevious()
{
    const QString database = m_folders->makeDatabase();
    storeAndLoad({ {}, database, DefaultTempFilename(), u"kuhar"_s, u"geslo"_s, 1 });
    modDatabase::OpenConnection();
    // This shared pointer keeps the connection alive through the failed attempt and lets the test
    // compare identity later.
    const std::shared_ptr<Connection> previous = modDatabase::SharedConnection();
    QVERIFY(previous && previous->isOpen());

    UiScript script;
    script.expectMessageStartingWith(kNotConnected);
    frmSettings dlg;
    dlg.show();
    box(dlg, u"txtDatabase"_s)->setText(u"ni.mdb"_s);
    box(dlg, u"txtUsername"_s)->setText(u"drugi"_s);
    button(dlg, u"cmdOK"_s)->click();
    QVERIFY(dlg.isVisible());
    // The failed attempt has already replaced the shared connection. Cancel must therefore put the
    // earlier object back, still open, and not merely leave things as they are or open a new
    // connection.
    QVERIFY(modDatabase::SharedConnection() != previous);

    button(dlg, u"cmdCancel"_s)->click();
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.endProgram());
    QCOMPARE(modDatabase::SharedConnection(), previous);
    QVERIFY(previous->isOpen());
    // The failed OK had put the new entries into the settings in memory, so Cancel has to restore
    // these along with the connection. The store still holds the old values because it is written
    // only on success.
    QCOMPARE(CurrentSettings().DatabaseName, database);
    QCOMPARE(CurrentSettings().Username, u"kuhar"_s);
    QCOMPARE(CurrentSettings().Password, u"geslo"_s);
    QCOMPARE(ReadSettings().DatabaseName, database);
}

namespace {

// True when some program, this one included, holds the cookbook's lock.
bool Held(const QString &path)
{
    InstanceLock probe(InstanceLock::FileKey(path));
    return !probe.acquire();
}

} // namespace

void tst_frmSettings::okMovesTheCookbookLock_data()
{
    QTest::addColumn<QString>("chosen"); // the file chosen in the dialog
    QTest::addColumn<bool>("openElsewhere"); // another program has it open
    QTest::addColumn<bool>("moved"); // the lock follows to the chosen cookbook
    QTest::newRow("another cookbook") << u"druga.db"_s << false << true;
    QTest::newRow("another cookbook open elsewhere") << u"druga.db"_s << true << false;
    QTest::newRow("a file that does not open") << u"ni.mdb"_s << false << false;
    QTest::newRow("the same cookbook") << u"Jedilko.mdb"_s << false << false;
}

// The running program's one-window lock goes with the cookbook it works on, and a cookbook that
// another program has open is refused before anything changes.
void tst_frmSettings::okMovesTheCookbookLock()
{
    QFETCH(QString, chosen);
    QFETCH(bool, openElsewhere);
    QFETCH(bool, moved);
    const QString database = m_folders->makeDatabase();
    const QString target = QDir(m_folders->workDir()).filePath(chosen);
    if (chosen != u"ni.mdb"_s && target != database)
        m_folders->makeDatabase(chosen);
    storeAndLoad({ {}, database, DefaultTempFilename(), {}, {}, 1 });
    modDatabase::OpenConnection();
    const std::shared_ptr<Connection> previous = modDatabase::SharedConnection();
    InstanceLock lock(InstanceLock::FileKey(database));
    QVERIFY(lock.acquire());
    auto elsewhere = std::make_unique<InstanceLock>(InstanceLock::FileKey(target));
    if (openElsewhere)
        QVERIFY(elsewhere->acquire());

    UiScript script;
    if (openElsewhere)
        script.expectMessage(u"Zbirko receptov »"_s + target
                + u"« ima odprto že drug program Jedilko. Zaprite tisti program ali izberite "
                  u"drugo zbirko."_s,
            ui::Icon::Exclamation);
    else if (chosen == u"ni.mdb"_s)
        script.expectMessageStartingWith(kNotConnected);
    frmSettings dlg;
    dlg.setCookbookLock(&lock);
    dlg.show();
    box(dlg, u"txtDatabase"_s)->setText(target);
    button(dlg, u"cmdOK"_s)->click();
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    const bool refused = openElsewhere || chosen == u"ni.mdb"_s;
    QCOMPARE(dlg.isVisible(), refused);
    if (openElsewhere) {
        // Nothing changed: the settings, the connection, the lock.
        QCOMPARE(CurrentSettings().DatabaseName, database);
        QCOMPARE(modDatabase::SharedConnection(), previous);
        QVERIFY(previous->isOpen());
    }
    elsewhere.reset();
    QCOMPARE(Held(database), !moved);
    if (target != database)
        QCOMPARE(Held(target), moved);
    if (refused)
        button(dlg, u"cmdCancel"_s)->click();
}

void tst_frmSettings::cancelWithoutWorkingConnectionEndsProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("triedToConnect");
    // Two states times three ways to cancel give six rows, with names such as "Esc, no
    // connection".
    for (const bool tried : { false, true }) {
        const char *state = tried ? "failed connection" : "no connection";
        for (const char *how : { "button", "Esc", "close box" })
            QTest::addRow("%s, %s", how, state) << QString::fromLatin1(how) << tried;
    }
}

void tst_frmSettings::cancelWithoutWorkingConnectionEndsProgram()
{
    QFETCH(QString, how);
    QFETCH(bool, triedToConnect);
    if (triedToConnect)
        modDatabase::OpenConnection(); // "Jedilko.mdb" does not exist
    QVERIFY(!modDatabase::IsConnectionOpen());

    UiScript script;
    frmSettings dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    box(dlg, u"txtDatabase"_s)->setText(u"drugo.mdb"_s);
    if (how == u"button")
        button(dlg, u"cmdCancel"_s)->click();
    else if (how == u"Esc")
        QTest::keyClick(&dlg, Qt::Key_Escape);
    else if (how == u"close box")
        dlg.close();
    else
        QFAIL(qPrintable(u"no such way: "_s + how));

    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(dlg.endProgram());
    QVERIFY(!QFile::exists(modRegistry::HiveFilePath(true)));
}

void tst_frmSettings::fileDialogs_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("database") << u"cmdDatabase"_s << u"txtDatabase"_s
                              << u"Izberite zbirko podatkov"_s
                              << u"Zbirka podatkov (*.mdb *.accdb *.db *.sqlite)"_s << u"mdb"_s
                              << false << u"druga.mdb"_s;
    QTest::newRow("page file") << u"cmdTempFilename"_s << u"txtTempFilename"_s
                               << u"Izberite začasno datoteko"_s << u"Dokument HTML (*.html)"_s
                               << u"html"_s << true << u"nova.html"_s;
}

// The dialog opens where the box points, with the box's file selected; the chosen file lands
// in the box.
void tst_frmSettings::fileDialogs()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, boxName);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QFETCH(bool, save);
    QFETCH(QString, chosen);

    const QDir work(m_folders->workDir());
    work.mkdir(u"mapa"_s);
    // The start file lies in a subfolder and has an ending that no filter lists. The dialog must
    // still open in that folder with this file selected, so the box decides and not the filter.
    const QString start = m_folders->makeDatabase(u"mapa/zdaj.x"_s);
    const QString target = work.filePath(chosen);
    // The target is made as a real file outside the start folder, because the database row accepts
    // only files that exist.
    QVERIFY(QFile::copy(start, target));

    UiScript script;
    script.expectDialog(u"QFileDialog"_s, [&](QDialog &shown) {
        auto *fd = qobject_cast<QFileDialog *>(&shown);
        if (!fd)
            return int(QDialog::Rejected);
        // QCOMPARE and QVERIFY leave the function with a plain return on failure, which does not
        // compile in a lambda that returns int. The inner lambda takes that return, and the outer
        // one still goes on to answer the dialog, so a failed check does not leave it open.
        [&] {
            QCOMPARE(fd->windowTitle(), title);
            QCOMPARE(fd->nameFilters().value(0), filter);
            QCOMPARE(fd->defaultSuffix(), suffix);
            QCOMPARE(fd->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            QCOMPARE(fd->fileMode(), save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
            QVERIFY(!fd->testOption(QFileDialog::DontConfirmOverwrite));
            QCOMPARE(fd->directory().absolutePath(), work.filePath(u"mapa"_s));
            QCOMPARE(fd->selectedFiles().value(0), start);
        }();
        fd->selectFile(target);
        return int(QDialog::Accepted);
    });
    frmSettings dlg;
    // The box is filled before the click because the file dialog takes its folder and selection
    // from the box at that moment.
    box(dlg, boxName)->setText(start);
    button(dlg, buttonName)->click();

    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(box(dlg, boxName)->text(), target);
}

void tst_frmSettings::cancelledFileDialogChangesNothing_data()
{
    addFileButtonRows();
}

void tst_frmSettings::cancelledFileDialogChangesNothing()
{
    QFETCH(QString, buttonName);
    UiScript script;
    script.expectDialog(u"QFileDialog"_s, [](QDialog &) { return int(QDialog::Rejected); });
    frmSettings dlg;
    const QStringList names = { u"txtDatabase"_s, u"txtTempFilename"_s };
    // Both boxes are remembered, not just the one that belongs to the button, so a result written
    // to the wrong box would show too.
    const QStringList before = { box(dlg, names[0])->text(), box(dlg, names[1])->text() };
    button(dlg, buttonName)->click();

    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(script.shown().isEmpty());
    QCOMPARE(QStringList({ box(dlg, names[0])->text(), box(dlg, names[1])->text() }), before);
    // The working folder must stay empty; this matters most for the new-database button, which
    // could create a file before the name is confirmed.
    QCOMPARE(QDir(m_folders->workDir()).entryList(QDir::Files), QStringList());
}

void tst_frmSettings::enterAfterAnotherButtonConfirms_data()
{
    addFileButtonRows();
}

// A button pressed with the mouse keeps the focus; Enter still means "Potrdi", not that button.
void tst_frmSettings::enterAfterAnotherButtonConfirms()
{
    QFETCH(QString, buttonName);
    UiScript script;
    script.expectDialog(u"QFileDialog"_s, [](QDialog &) { return int(QDialog::Rejected); });
    // The default Jedilko.mdb does not exist in the test folders, so confirming ends in this
    // message. Its arrival shows that Enter really started the connection attempt.
    script.expectMessageStartingWith(kNotConnected);
    frmSettings dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QPushButton *used = button(dlg, buttonName);
    QTest::mouseClick(used, Qt::LeftButton);
    // Without the focus on the used button the Enter key would prove nothing, since a push button
    // in a dialog normally answers Enter itself while it has the focus.
    QCOMPARE(QApplication::focusWidget(), used);

    // The spies are created after the mouse click, so that click is not counted: one confirmation
    // and no further click of the used button are expected from Enter alone.
    QSignalSpy confirmed(button(dlg, u"cmdOK"_s), &QPushButton::clicked);
    QSignalSpy usedAgain(used, &QPushButton::clicked);
    QTest::keyClick(used, Qt::Key_Return);

    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(confirmed.count(), 1);
    QCOMPARE(usedAgain.count(), 0);
}

void tst_frmSettings::newDatabase_data()
{
    QTest::addColumn<bool>("fill");
    QTest::newRow("with the sample cookbook") << true;
    QTest::newRow("empty") << false;
}

void tst_frmSettings::newDatabase()
{
    QFETCH(bool, fill);
    const QString path = QDir(m_folders->workDir()).filePath(u"nova.mdb"_s);
    UiScript script;
    script.expectDialog(u"QFileDialog"_s, [&](QDialog &shown) {
        auto *fd = qobject_cast<QFileDialog *>(&shown);
        if (!fd)
            return int(QDialog::Rejected);
        [&] {
            QCOMPARE(fd->windowTitle(), u"Nova zbirka podatkov"_s);
            QCOMPARE(fd->acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(fd->defaultSuffix(), u"mdb"_s);
        }();
        fd->selectFile(path);
        return int(QDialog::Accepted);
    });
    // The question follows the file dialog, so it is queued second; the row's value is the answer
    // given to it.
    script.expectQuestion(kFillQuestion, fill);
    frmSettings dlg;
    button(dlg, u"cmdNew"_s)->click();

    QVERIFY2(script.finished(), qPrintable(script.problems()));
    // Creating the database only puts its path into the box. The dialog is not confirmed here, so
    // the file is read through a connection of the test's own.
    QCOMPARE(box(dlg, u"txtDatabase"_s)->text(), path);
    const int recipes = recipeCount(path);
    if (fill)
        QVERIFY(recipes > 0);
    else
        QCOMPARE(recipes, 0);
}

void tst_frmSettings::newDatabaseRefusesExistingFile()
{
    // The inner block closes the file, so its text is on disk before the dialog looks at it.
    const QString path = QDir(m_folders->workDir()).filePath(u"obstaja.mdb"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("moji podatki");
    }
    UiScript script;
    script.expectDialog(u"QFileDialog"_s, [&](QDialog &shown) {
        if (auto *fd = qobject_cast<QFileDialog *>(&shown))
            fd->selectFile(path);
        return int(QDialog::Accepted);
    });
    // No question about the sample cookbook is queued: the refusal has to end the command before
    // that point.
    script.expectMessage(u"Datoteka s tem imenom že obstaja. Izberite drugo ime."_s);
    frmSettings dlg;
    button(dlg, u"cmdNew"_s)->click();

    QVERIFY2(script.finished(), qPrintable(script.problems()));
    // The refused name must not reach the box, which keeps the default, and the existing file must
    // keep its bytes unchanged.
    QCOMPARE(box(dlg, u"txtDatabase"_s)->text(), u"Jedilko.mdb"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("moji podatki"));
}

QTEST_MAIN(tst_frmSettings)
#include "tst_frmSettings.moc"
