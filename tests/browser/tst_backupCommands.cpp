#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "browser/Fixture.h"
#include "browser/frmMain.h"
#include "core/Settings.h"
#include "data/modDatabase.h"
#include "lists/frmChangeLink.h"
#include "safety/Backups.h"
#include "safety/OnlineCopy.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"
#include "support/RootObeysPermissions.h"
#include "support/UnwritableFolder.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

// The backup commands of the Dokument menu, and the copy before a replacement.
class tst_backupCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void backupSavesACheckedCopyWhereTheUserSays();
    void backupOverTheCookbookIsRefused_data();
    void backupOverTheCookbookIsRefused();
    void backupThatCannotBeWrittenNamesItsPlace_data();
    void backupThatCannotBeWrittenNamesItsPlace();
    void restoreListsTheCopiesAndReadsTheTreeAnew();
    void declinedRestoreChangesNothing();
    void fileThatIsNoCookbookIsRefusedBeforeTheQuestion_data();
    void fileThatIsNoCookbookIsRefusedBeforeTheQuestion();
    void restoreWindowKeepsItsPlaceAndSize();
    void serverKeepsItsOwnBackups_data();
    void serverKeepsItsOwnBackups();
    void replacementIsCopiedFirst();
    void failedCopyBeforeWorkIsSaidOnceAndTheWorkGoesOn();

private:
    QStringList TopNodes() const;
    std::unique_ptr<TestFolders> m_folders;
    QString m_cookbook;
    std::unique_ptr<Fixture> m_db;
    std::unique_ptr<frmMain> m_window;
};

namespace {

const QString kRestored = u"Zbirka receptov je obnovljena iz varnostne kopije."_s;

ino_t Inode(const QString &path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

QString RestoreQuestion(const QString &path)
{
    return u"Ali res želite zbirko receptov nadomestiti z varnostno kopijo »"_s
        + QFileInfo(path).fileName() + u"«? Sedanja zbirka se prej shrani med varnostne kopije."_s;
}

} // namespace

void tst_backupCommands::init()
{
    m_folders = std::make_unique<TestFolders>();
    m_cookbook = m_folders->makeDatabase();
    m_db = std::make_unique<Fixture>(m_cookbook);
    const qint64 soups = m_db->group(u"Juhe"_s);
    m_db->section(m_db->recipe(m_db->type(soups, u"Goveje"_s), u"Goveja juha"_s), 1, 2);
    UseDatabase(*m_folders, m_cookbook);
    m_window = std::make_unique<frmMain>();
    m_window->show();
}

void tst_backupCommands::cleanup()
{
    m_window.reset();
    m_db.reset();
    modDatabase::CloseConnection();
    m_folders.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

QStringList tst_backupCommands::TopNodes() const
{
    QStringList names;
    const TreeView *tree = TreeOf(*m_window);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    return names;
}

void tst_backupCommands::backupSavesACheckedCopyWhereTheUserSays()
{
    const QString dest = m_folders->root() + u"/kopija za USB.mdb"_s;
    QString proposed;
    QString title;
    UiScript script;
    script.expectDialog(u"QFileDialog"_s, [&](QDialog &dlg) {
        auto &files = dynamic_cast<QFileDialog &>(dlg);
        title = files.windowTitle();
        proposed = files.selectedFiles().value(0);
        files.selectFile(dest);
        return QDialog::Accepted;
    });
    script.expectMessage(u"Varnostna kopija je shranjena v datoteko "_s + dest + u'.');
    Trigger(*m_window, u"mnuDocumentBackup"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(title, u"Varnostna kopija"_s);
    QCOMPARE(proposed,
        backups::Folder() + u"/Jedilko-kopija-"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s)
            + u".mdb"_s);
    QVERIFY(onlineCopy::QuickCheck(dest).isEmpty());
    QCOMPARE(backups::CountRecipes(dest), 1);
}

void tst_backupCommands::backupOverTheCookbookIsRefused_data()
{
    QTest::addColumn<bool>("throughALink"); // the settings name a link to the cookbook
    QTest::newRow("its own name") << false;
    QTest::newRow("the file behind the settings' link") << true;
}

// A copy renamed over the cookbook would leave the program writing into a file that is gone.
void tst_backupCommands::backupOverTheCookbookIsRefused()
{
    QFETCH(bool, throughALink);
    if (throughALink) {
        const QString link = m_folders->root() + u"/povezava.mdb"_s;
        QVERIFY(QFile::link(m_cookbook, link));
        CurrentSettings().DatabaseName = link;
        modDatabase::OpenConnection();
    }
    const ino_t before = Inode(m_cookbook);
    UiScript script;
    script.expectDialog(u"QFileDialog"_s, [&](QDialog &dlg) {
        dynamic_cast<QFileDialog &>(dlg).selectFile(m_cookbook);
        return QDialog::Accepted;
    });
    script.expectMessage(u"Kopije ni mogoče shraniti čez zbirko samo. Izberite drugo ime."_s);
    ActionOf(*m_window, u"mnuDocumentBackup"_s)->trigger();
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(Inode(m_cookbook), before);
}

void tst_backupCommands::backupThatCannotBeWrittenNamesItsPlace_data()
{
    QTest::addColumn<bool>("full"); // a full disk, else a folder that cannot be written
    QTest::newRow("full disk") << true;
    QTest::newRow("read-only folder") << false;
}

// A copy onto a full stick or into a folder of someone else's says so, not that the cookbook
// cannot be written; the cookbook goes on working and nothing is left at the place.
void tst_backupCommands::backupThatCannotBeWrittenNamesItsPlace()
{
    QFETCH(bool, full);
    const QString folder = m_folders->root() + u"/usb"_s;
    const UnwritableFolder place(folder, full);
    if (!place.ready())
        QSKIP(qPrintable(place.why()));
    const QString dest = folder + u"/kopija.mdb"_s;
    UiScript script;
    script.expectDialog(u"QFileDialog"_s, [&](QDialog &dlg) {
        dynamic_cast<QFileDialog &>(dlg).selectFile(dest);
        return QDialog::Accepted;
    });
    script.expectMessage(u"Varnostne kopije ni bilo mogoče shraniti v datoteko "_s + dest
            + (full ? u": na disku ni več prostora."_s : u": v to mapo ni mogoče pisati."_s)
            + u"\r\n\r\nIzberite drugo mapo ali disk."_s,
        ui::Icon::Exclamation);
    ActionOf(*m_window, u"mnuDocumentBackup"_s)->trigger();
    if (!full)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(!QFileInfo::exists(dest));
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(!onlineCopy::IsTemporaryName(name), qPrintable(name));
    QVERIFY(ErrorLog(*m_folders).contains(u"backupCommands:MakeHandCopy->"_s));
    QVERIFY(modDatabase::IsConnectionOpen());
}

void tst_backupCommands::restoreListsTheCopiesAndReadsTheTreeAnew()
{
    const QString folder = backups::Folder();
    const QDateTime first(QDate(2026, 11, 2), QTime(7, 5));
    const QString older = backups::MakeDaily(folder, m_cookbook, first);
    m_db->group(u"Sladice"_s);
    const QString newer = backups::MakeDaily(folder, m_cookbook, first.addDays(1));
    m_db->group(u"Zelenjava"_s);
    // Another cookbook of the same name in another folder: its copies are not this one's.
    const QString elsewhere = m_folders->root() + u"/drugje/"_s + QFileInfo(m_cookbook).fileName();
    QVERIFY(QDir().mkpath(QFileInfo(elsewhere).absolutePath()));
    QVERIFY(QFile::copy(m_cookbook, elsewhere));
    backups::MakeDaily(folder, elsewhere, first.addDays(2));
    m_window->RefreshTreeView();
    QCOMPARE(TopNodes(), QStringList({ u"Juhe"_s, u"Sladice"_s, u"Zelenjava"_s }));

    QStringList rows;
    UiScript script;
    script.expectDialog(u"frmRestore"_s, [&](QDialog &dlg) {
        auto *list = dlg.findChild<ListView *>(u"lstBackups"_s);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList texts;
            for (int column = 0; column < 4; ++column)
                texts << list->topLevelItem(i)->text(column);
            rows << texts.join(u'|');
        }
        list->selectItem(list->topLevelItem(1));
        dlg.findChild<QPushButton *>(u"cmdOK"_s)->click();
        return dlg.result();
    });
    script.expectQuestion(RestoreQuestion(older), true);
    script.expectMessage(kRestored);
    Trigger(*m_window, u"mnuDocumentRestore"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));

    const QString size
        = QLocale(QLocale::Slovenian).toString((QFileInfo(older).size() + 1023) / 1024);
    QCOMPARE(rows,
        QStringList({ u"3. 11. 2026 7:05|"_s + size + u" KB|1|"_s + QFileInfo(newer).fileName(),
            u"2. 11. 2026 7:05|"_s + size + u" KB|1|"_s + QFileInfo(older).fileName() }));
    QCOMPARE(TopNodes(), QStringList { u"Juhe"_s });
    // The cookbook as it was is among the copies now, and the program goes on working.
    bool kept = false;
    for (const backups::Copy &copy : backups::List(folder, false))
        kept = kept || QFileInfo(copy.path).fileName().contains(u"-pred-obnovo-"_s);
    QVERIFY(kept);
    QVERIFY(modDatabase::IsConnectionOpen());
    QCOMPARE(modDatabase::GetRecordset(u"SELECT count(*) FROM [Group]"_s).field(0).toInt(), 1);
}

// The restore window comes back where and as large as the user left it, in this run and the next.
void tst_backupCommands::restoreWindowKeepsItsPlaceAndSize()
{
    QRect first;
    QRect left(QPoint(45, 30), QSize());
    QRect second;
    UiScript script;
    script.expectDialog(u"frmRestore"_s, [&](QDialog &dlg) {
        first = dlg.geometry();
        left.setSize(first.size() + QSize(60, 45));
        dlg.resize(left.size());
        dlg.move(left.topLeft());
        return int(QDialog::Rejected);
    });
    script.expectDialog(u"frmRestore"_s, [&](QDialog &dlg) {
        second = QRect(dlg.pos(), dlg.size());
        return int(QDialog::Rejected);
    });
    ActionOf(*m_window, u"mnuDocumentRestore"_s)->trigger();
    // As a later start finds it: the settings read from the file.
    m_window.reset();
    m_window = std::make_unique<frmMain>();
    m_window->show();
    ActionOf(*m_window, u"mnuDocumentRestore"_s)->trigger();
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    // The first time the window has its own size.
    QCOMPARE(first.size(), QSize(TwipsToPixels(10200), TwipsToPixels(4500)));
    QCOMPARE(second, left);
}

void tst_backupCommands::declinedRestoreChangesNothing()
{
    const QString copy
        = backups::MakeDaily(backups::Folder(), m_cookbook, QDateTime::currentDateTime());
    m_db->group(u"Sladice"_s);
    UiScript script;
    script.expectDialog(u"frmRestore"_s, [&](QDialog &dlg) {
        dlg.findChild<QPushButton *>(u"cmdOK"_s)->click();
        dlg.findChild<QPushButton *>(u"cmdCancel"_s)->click();
        return dlg.result();
    });
    script.expectQuestion(RestoreQuestion(copy), false);
    Trigger(*m_window, u"mnuDocumentRestore"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(backups::List(backups::Folder()).size(), 1);
    QCOMPARE(m_db->number(u"SELECT count(*) FROM [Group]"_s), 2);
}

// A listed file that cannot be read, or a page chosen through "Druga kopija...": the message says
// why, the restore window stays for another choice, and the cookbook is not touched.
void tst_backupCommands::fileThatIsNoCookbookIsRefusedBeforeTheQuestion_data()
{
    QTest::addColumn<bool>("listed");
    QTest::newRow("listed among the copies") << true;
    QTest::newRow("chosen elsewhere") << false;
}

void tst_backupCommands::fileThatIsNoCookbookIsRefusedBeforeTheQuestion()
{
    QFETCH(bool, listed);
    const QString path = listed ? QDir(backups::Folder()).filePath(u"ni zbirka.mdb"_s)
                                : QDir(m_folders->workDir()).filePath(u"recept.html"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body>Palačinke</body></html>");
    }
    const QByteArray before = [&] {
        QFile cookbook(m_cookbook);
        return cookbook.open(QIODevice::ReadOnly) ? cookbook.readAll() : QByteArray();
    }();
    bool stayedOpen = false;
    UiScript script;
    script.expectDialog(u"frmRestore"_s, [&](QDialog &dlg) {
        if (listed) {
            auto *list = dlg.findChild<ListView *>(u"lstBackups"_s);
            list->selectItem(list->topLevelItem(0));
            dlg.findChild<QPushButton *>(u"cmdOK"_s)->click();
        } else {
            dlg.findChild<QPushButton *>(u"cmdOther"_s)->click();
        }
        stayedOpen = dlg.isVisible();
        dlg.findChild<QPushButton *>(u"cmdCancel"_s)->click();
        return dlg.result();
    });
    if (!listed)
        script.expectDialog(u"QFileDialog"_s, [&](QDialog &dlg) {
            dynamic_cast<QFileDialog &>(dlg).selectFile(path);
            return int(QDialog::Accepted);
        });
    script.expectMessage(u"Datoteka »"_s + QFileInfo(path).fileName()
            + u"« ni zbirka receptov ali pa je poškodovana, zato je ni mogoče obnoviti. "
              u"Izberite drugo varnostno kopijo."_s,
        ui::Icon::Exclamation);
    Trigger(*m_window, u"mnuDocumentRestore"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(stayedOpen);
    QCOMPARE(backups::List(backups::Folder(), false).size(), listed ? 1 : 0);
    QFile cookbook(m_cookbook);
    QVERIFY(cookbook.open(QIODevice::ReadOnly));
    QCOMPARE(cookbook.readAll(), before);
    QVERIFY(modDatabase::IsConnectionOpen());
}

void tst_backupCommands::serverKeepsItsOwnBackups_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("backup") << u"mnuDocumentBackup"_s;
    QTest::newRow("restore") << u"mnuDocumentRestore"_s;
}

void tst_backupCommands::serverKeepsItsOwnBackups()
{
    QFETCH(QString, command);
    CurrentSettings().DatabaseType = 2;
    UiScript script;
    script.expectMessage(u"Zbirka receptov je na strežniku SQL Server, ki sam skrbi za svoje "
                         u"varnostne kopije. Jedilko jih zanjo ne dela in iz njih ne obnavlja."_s);
    Trigger(*m_window, command);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    CurrentSettings().DatabaseType = 1;
    QVERIFY(backups::List(backups::Folder()).isEmpty());
}

namespace {

// Replaces the first line's ingredient by a new one through the reference replacement.
void Replace(Fixture &db, const QString &with)
{
    const qint64 used = db.number(u"SELECT min(ingredientID) FROM [SectionIngredient]"_s);
    db.exec(u"INSERT INTO [Ingredient] (name) VALUES ('"_s + with + u"')"_s);
    frmChangeLink dlg;
    dlg.intCount = 1;
    dlg.lngID = qint32(used);
    dlg.strTable = u"[Ingredient]"_s;
    dlg.strFieldID = u"ingredientID"_s;
    dlg.strRelTable = u"[SectionIngredient]"_s;
    ui::runModal(dlg);
}

int Choose(QDialog &dlg, const QString &text)
{
    auto *combo = dlg.findChild<ComboBox *>(u"cmbReplacement"_s);
    combo->selectIndex(combo->findText(text));
    dlg.findChild<QPushButton *>(u"cmdOK"_s)->click();
    return QDialog::Accepted;
}

} // namespace

void tst_backupCommands::replacementIsCopiedFirst()
{
    const qint64 before = m_db->number(u"SELECT min(ingredientID) FROM [SectionIngredient]"_s);
    UiScript script;
    script.expectDialog(
        u"frmChangeLink"_s, [](QDialog &dlg) { return Choose(dlg, u"Peteršilj"_s); });
    Replace(*m_db, u"Peteršilj"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    const QList<backups::Copy> copies = backups::List(backups::Folder());
    QCOMPARE(copies.size(), 1);
    QVERIFY(QFileInfo(copies.first().path).fileName().contains(u"-pred-zamenjavo-"_s));
    // The copy holds the uses as they were before.
    Fixture copy(copies.first().path);
    QCOMPARE(copy.number(u"SELECT min(ingredientID) FROM [SectionIngredient]"_s), before);
    QVERIFY(m_db->number(u"SELECT min(ingredientID) FROM [SectionIngredient]"_s) != before);
}

void tst_backupCommands::failedCopyBeforeWorkIsSaidOnceAndTheWorkGoesOn()
{
    RootObeysPermissions permissions;
    if (!permissions.inForce())
        QSKIP("root cannot give up its override of file permissions here");
    const QString folder = backups::Folder();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    UiScript script;
    script.expectDialog(u"frmChangeLink"_s, [](QDialog &dlg) { return Choose(dlg, u"Por"_s); });
    script.expectMessage(u"Varnostne kopije pred tem delom ni bilo mogoče narediti (v mapo "
                         u"varnostnih kopij ni mogoče pisati). Delo se vseeno nadaljuje."_s,
        ui::Icon::Exclamation);
    // The second time the same failure is only logged.
    script.expectDialog(u"frmChangeLink"_s, [](QDialog &dlg) { return Choose(dlg, u"Koper"_s); });
    Replace(*m_db, u"Por"_s);
    Replace(*m_db, u"Koper"_s);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(m_db->number(u"SELECT count(*) FROM [SectionIngredient] si JOIN [Ingredient] i ON "
                          u"i.ingredientID = si.ingredientID WHERE i.name = 'Koper'"_s),
        1);
    QVERIFY(ErrorLog(*m_folders).contains(u"backupCommands:CopyBeforeWork->"_s));
}

QTEST_MAIN(tst_backupCommands)
#include "tst_backupCommands.moc"
