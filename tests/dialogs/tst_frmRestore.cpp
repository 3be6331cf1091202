#include "app/controls/ListView.h"
#include "dialogs/frmRestore.h"
#include "safety/Backups.h"
#include "safety/OnlineCopy.h"
#include "support/FocusOrder.h"
#include "support/LeakCheck.h"
#include "support/TestFolders.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// The restore window on its own: what it lists and how the keyboard goes through it.
class tst_frmRestore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void longNamesAreShownWhole();
    void tabOrder();
    void accessKeys_data();
    void accessKeys();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void tst_frmRestore::init()
{
    m_folders = std::make_unique<TestFolders>();
}

void tst_frmRestore::cleanup()
{
    m_folders.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void tst_frmRestore::longNamesAreShownWhole()
{
    const QString cookbook = m_folders->makeDatabase();
    const QDir folder(backups::Folder());
    onlineCopy::Copy(
        cookbook, folder.filePath(u"Pred poletjem 2026, s kuharico babice Marije.mdb"_s));
    backups::MakeBeforeWork(folder.path(), cookbook, u"zamenjavo"_s, QDateTime::currentDateTime());
    {
        QFile other(folder.filePath(u"ni zbirka.mdb"_s));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("To ni zbirka receptov.");
    }
    frmRestore dlg;
    dlg.show();
    const auto *list = dlg.findChild<ListView *>(u"lstBackups"_s);
    QCOMPARE(list->topLevelItemCount(), 3);
    QStringList unreadable;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        for (int column = 0; column < list->columnCount(); ++column) {
            const int needed = list->fontMetrics().horizontalAdvance(item->text(column));
            QVERIFY2(list->columnWidth(column) > needed, qPrintable(item->text(column)));
        }
        if (item->text(2) == u"ni berljiva"_s)
            unreadable << item->text(3);
    }
    QCOMPARE(unreadable, QStringList { u"ni zbirka.mdb"_s });
}

void tst_frmRestore::tabOrder()
{
    frmRestore dlg;
    const QStringList expected = { u"lstBackups"_s, u"cmdOK"_s, u"cmdCancel"_s, u"cmdOther"_s };
    QCOMPARE(FocusOrder(dlg.findChild<QWidget *>(u"lstBackups"_s), expected), expected);
}

void tst_frmRestore::accessKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("control");
    QTest::newRow("the list") << int(Qt::Key_V) << u"lstBackups"_s;
    QTest::newRow("restore") << int(Qt::Key_O) << u"cmdOK"_s;
    QTest::newRow("another copy") << int(Qt::Key_D) << u"cmdOther"_s;
}

// Each control is reached with Alt and its underlined letter; the buttons' letters press them,
// which is seen here without a copy to restore as the button taking the focus.
void tst_frmRestore::accessKeys()
{
    QFETCH(int, key);
    QFETCH(QString, control);
    frmRestore dlg;
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.findChild<QPushButton *>(u"cmdCancel"_s)->setFocus();
    bool pressed = false;
    if (auto *button = dlg.findChild<QPushButton *>(control)) {
        // The press itself is the other tests' business; here only that the letter reaches it.
        button->disconnect();
        connect(button, &QPushButton::clicked, this, [&] { pressed = true; });
    }
    QTest::keyClick(&dlg, Qt::Key(key), Qt::AltModifier);
    if (control == u"lstBackups"_s)
        QCOMPARE(dlg.focusWidget()->objectName(), control);
    else
        QTRY_VERIFY(pressed);
}

QTEST_MAIN(tst_frmRestore)
#include "tst_frmRestore.moc"
