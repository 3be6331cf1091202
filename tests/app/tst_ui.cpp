#include "LeakCheck.h"
#include "app/ui/Translations.h"
#include "app/ui/Ui.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QtTest>

class TestUi : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void screenGuardsNest();
    void restoreClearsOnlyTheGuardsPointers();
    void guardAfterRestoreStillRestores();
    void windowGuardPutsBackThePointerItHad_data();
    void windowGuardPutsBackThePointerItHad();
    void windowGuardSurvivesItsWindow();
    void slovenianQtTexts();
};

void TestUi::cleanup()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

static Qt::CursorShape screenShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

void TestUi::screenGuardsNest()
{
    {
        ui::ScreenWaitPointer outer;
        {
            ui::ScreenWaitPointer inner;
            QCOMPARE(screenShape(), Qt::WaitCursor);
        }
        QCOMPARE(screenShape(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestUi::restoreClearsOnlyTheGuardsPointers()
{
    // A pointer that something else set before the command stays after it.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        ui::ScreenWaitPointer outer;
        ui::ScreenWaitPointer inner;
        ui::RestoreScreenPointer();
        QCOMPARE(screenShape(), Qt::CrossCursor);
    }
    // Neither guard restores a second time.
    QCOMPARE(screenShape(), Qt::CrossCursor);
}

void TestUi::guardAfterRestoreStillRestores()
{
    ui::ScreenWaitPointer outer;
    ui::RestoreScreenPointer();
    {
        ui::ScreenWaitPointer later;
        QCOMPARE(screenShape(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestUi::windowGuardPutsBackThePointerItHad_data()
{
    QTest::addColumn<bool>("hadCursor");
    QTest::newRow("default pointer") << false;
    QTest::newRow("own pointer") << true;
}

void TestUi::windowGuardPutsBackThePointerItHad()
{
    QFETCH(bool, hadCursor);
    QWidget window;
    if (hadCursor)
        window.setCursor(Qt::PointingHandCursor);
    {
        ui::WindowWaitPointer wait(&window);
        QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
    }
    QCOMPARE(window.cursor().shape(), hadCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TestUi::windowGuardSurvivesItsWindow()
{
    auto *window = new QWidget;
    ui::WindowWaitPointer wait(window);
    delete window; // the guard ends after its window; it must not touch it
}

void TestUi::slovenianQtTexts()
{
    const QString file
        = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qt_sl.qm");
    if (!QFileInfo::exists(file))
        QSKIP("Qt's Slovenian translation is not installed");
    QVERIFY(ui::InstallTranslations(*QCoreApplication::instance()));
    QVERIFY(QCoreApplication::translate("QFileDialog", "&Open") != QStringLiteral("&Open"));
}

QTEST_MAIN(TestUi)
#include "tst_ui.moc"
