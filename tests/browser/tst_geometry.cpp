#include "browser/Geometry.h"
#include "browser/PageSetup.h"
#include "browser/PdfFileName.h"
#include "core/modRegistry.h"
#include "support/TestFolders.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_geometry : public QObject
{
    Q_OBJECT

private slots:
    void splitterLeft_data();
    void splitterLeft();
    void shownSplitter_data();
    void shownSplitter();
    void webWidth_data();
    void webWidth();
    void toInt16_data();
    void toInt16();
    void storedSize_data();
    void storedSize();
    void placeWindow_data();
    void placeWindow();
    void keepOnScreen_data();
    void keepOnScreen();
    void keepTwips_data();
    void keepTwips();
    void windowState_data();
    void windowState();

    // Has no _data partner, so it runs once, without a table.
    void overlappingJobsKeepTheUsersPageSetup();
    void pdfFileNameFromTitle_data();
    void pdfFileNameFromTitle();
};

void tst_geometry::splitterLeft_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("expected");
    // The expected values leave 50 to the right of the splitter's left edge: in a client width of
    // 7880 the furthest position is 7830.
    QTest::newRow("default") << 2000 << 7880 << 2000;
    QTest::newRow("below the minimum") << 100 << 7880 << 500;
    QTest::newRow("just below the minimum") << 499 << 7880 << 500;
    QTest::newRow("the minimum") << 500 << 7880 << 500;
    QTest::newRow("negative") << -300 << 7880 << 500;
    QTest::newRow("at the right edge") << 7830 << 7880 << 7830;
    QTest::newRow("past the right edge") << 7831 << 7880 << 7830;
    QTest::newRow("narrow window pulls back") << 3000 << 1000 << 950;
    QTest::newRow("narrower than the minimum") << 500 << 300 << 250;
    // A request under 500 becomes 500 before the width is looked at, so 100 in a width of 300
    // gives 500, while a request of exactly 500 is pulled back to 300 - 50 = 250.
    QTest::newRow("minimum ignores the width") << 100 << 300 << 500;
    // 30 - 50 would be -20; the result stops at 0.
    QTest::newRow("no room at all") << 600 << 30 << 0;
}

void tst_geometry::splitterLeft()
{
    QFETCH(int, requested);
    QFETCH(int, clientWidth);
    QFETCH(int, expected);
    QCOMPARE(geometry::SplitterLeft(requested, clientWidth), expected);
}

void tst_geometry::shownSplitter_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("normalWidth");
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("shown");
    QTest::newRow("normal window") << 2000 << 7880 << 7880 << 2000;
    QTest::newRow("twice as wide") << 2000 << 8000 << 16000 << 4000;
    QTest::newRow("rounded") << 2000 << 7880 << 19170 << 4865;
    QTest::newRow("at the right edge") << 7830 << 7880 << 19170 << 19048;
    QTest::newRow("no normal width known") << 2000 << 0 << 19170 << 2000;
}

// The shown position keeps the tree's share, and the stored one comes back from it.
void tst_geometry::shownSplitter()
{
    QFETCH(int, stored);
    QFETCH(int, normalWidth);
    QFETCH(int, clientWidth);
    QFETCH(int, shown);
    QCOMPARE(geometry::ShownSplitterLeft(stored, normalWidth, clientWidth), shown);
    QCOMPARE(geometry::StoredSplitterLeft(shown, normalWidth, clientWidth), stored);
    QVERIFY(shown <= clientWidth - geometry::kSplitterWidth);
}

void tst_geometry::webWidth_data()
{
    QTest::addColumn<int>("splitterLeft");
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("expected");
    // The web area gets what remains after the splitter and its 50: 7880 - 2000 - 50 = 5830.
    QTest::newRow("room") << 2000 << 7880 << 5830;
    QTest::newRow("flush") << 7830 << 7880 << 0;
    // 300 - 500 - 50 is negative, and a width must not be, so 0 is expected.
    QTest::newRow("splitter outside") << 500 << 300 << 0;
}

void tst_geometry::webWidth()
{
    QFETCH(int, splitterLeft);
    QFETCH(int, clientWidth);
    QFETCH(int, expected);
    QCOMPARE(geometry::WebWidth(splitterLeft, clientWidth), expected);
}

void tst_geometry::toInt16_data()
{
    QTest::addColumn<qint32>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("largest") << 32767 << 32767;
    // Values outside 16 bits stick at the nearest limit. A plain cast would wrap 32768 round to
    // -32768.
    QTest::newRow("one past") << 32768 << 32767;
    QTest::newRow("far past") << 1000000 << 32767;
    QTest::newRow("smallest") << -32768 << -32768;
    QTest::newRow("below") << -40000 << -32768;
}

void tst_geometry::toInt16()
{
    QFETCH(qint32, stored);
    QFETCH(int, expected);
    QCOMPARE(int(geometry::ToInt16(stored)), expected);
}

void tst_geometry::storedSize_data()
{
    QTest::addColumn<qint32>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("as stored") << 9000 << 9000;
    // Positive sizes are limited to 32767, but zero and negative ones give way to the default, so
    // -70000 yields 8000 and not -32768.
    QTest::newRow("outside 16 bits") << 70000 << 32767;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("zero: the default") << 0 << 8000;
    QTest::newRow("negative: the default") << -5 << 8000;
    QTest::newRow("below 16 bits: the default") << -70000 << 8000;
}

void tst_geometry::storedSize()
{
    QFETCH(qint32, stored);
    QFETCH(int, expected);
    QCOMPARE(geometry::StoredSize(stored, 8000), expected);
}

void tst_geometry::placeWindow_data()
{
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("inner");
    const QRect screen(0, 0, 1280, 1024);
    // A title bar of 30 and borders of 5, as a window manager draws them.
    const QMargins titled(5, 30, 5, 5);
    QTest::newRow("fits, no frame")
        << QSize(533, 400) << QMargins() << screen << QRect(373, 312, 533, 400);
    // The frame is centred, not the inner area. The outer height is 400 + 30 + 5 = 435, its top
    // (1024 - 435) / 2 = 294, and the inner top 294 + 30 = 324, which is 12 below the frameless
    // 312.
    QTest::newRow("fits, centred by the frame")
        << QSize(533, 400) << titled << screen << QRect(373, 312 + 12, 533, 400);
    // The inner size shrinks until the frame fits: 1280 - 10 = 1270 wide and 1024 - 35 = 989 high.
    QTest::newRow("larger than the screen: the frame fits")
        << QSize(2000, 2000) << titled << screen << QRect(5, 30, 1270, 989);
    QTest::newRow("as large as the screen")
        << QSize(1280, 1024) << titled << screen << QRect(5, 30, 1270, 989);
    QTest::newRow("too wide only")
        << QSize(1500, 400) << titled << screen << QRect(5, 312 + 12, 1270, 400);
    // A panel along the top leaves the area below it.
    QTest::newRow("panel above") << QSize(2000, 2000) << titled << QRect(0, 40, 1280, 984)
                                 << QRect(5, 70, 1270, 949);
    QTest::newRow("second screen") << QSize(400, 300) << QMargins(2, 2, 2, 2)
                                   << QRect(1280, 0, 800, 600) << QRect(1480, 150, 400, 300);
    // The inner size stops at 0, leaving a 20 by 20 frame on a 15 by 15 area. Halving -5 truncates
    // to -2, and adding the margin of 10 gives 8.
    QTest::newRow("frame larger than the screen")
        << QSize(100, 100) << QMargins(10, 10, 10, 10) << QRect(0, 0, 15, 15) << QRect(8, 8, 0, 0);
}

void tst_geometry::placeWindow()
{
    QFETCH(QSize, wanted);
    QFETCH(QMargins, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, inner);
    const QRect placed = geometry::PlaceWindow(wanted, frame, available);
    QCOMPARE(placed, inner);
    // An empty result means that the frame alone does not fit, so containment cannot be asked for.
    if (!placed.isEmpty()) {
        const QRect outer = placed.marginsAdded(frame);
        QVERIFY(available.contains(outer));
        // An odd remainder cannot be split evenly, as with 1280 - 533 = 747, hence the tolerance
        // of one pixel.
        QVERIFY(qAbs(outer.center().x() - available.center().x()) <= 1);
        QVERIFY(qAbs(outer.center().y() - available.center().y()) <= 1);
    }
}

void tst_geometry::keepOnScreen_data()
{
    QTest::addColumn<QRect>("remembered");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");
    const QRect screen(0, 0, 1280, 1024);
    QTest::newRow("on the screen")
        << QRect(100, 80, 620, 300) << screen << QRect(100, 80, 620, 300);
    QTest::newRow("reaches out right and below")
        << QRect(1000, 900, 620, 300) << screen << QRect(660, 724, 620, 300);
    QTest::newRow("left of and above the screen")
        << QRect(-300, -50, 620, 300) << screen << QRect(0, 0, 620, 300);
    // A second screen unplugged since.
    QTest::newRow("on a screen gone")
        << QRect(1500, 200, 620, 300) << screen << QRect(660, 200, 620, 300);
    QTest::newRow("larger than the screen")
        << QRect(50, 50, 2000, 1500) << screen << QRect(0, 0, 1280, 1024);
    QTest::newRow("below a panel")
        << QRect(10, 0, 620, 300) << QRect(0, 40, 1280, 984) << QRect(10, 40, 620, 300);
    QTest::newRow("on the second screen")
        << QRect(1400, 100, 620, 300) << QRect(1280, 0, 800, 600) << QRect(1400, 100, 620, 300);
}

void tst_geometry::keepOnScreen()
{
    QFETCH(QRect, remembered);
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    QCOMPARE(geometry::KeepOnScreen(remembered, available), placed);
}

void tst_geometry::keepTwips_data()
{
    QTest::addColumn<int>("earlier");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("expected");
    // At 15 twips to the pixel, 8000 twips are 533 whole pixels, but 533 * 15 is only 7995.
    // Keeping the earlier value while the pixels match stops a size from shrinking each time it is
    // saved.
    QTest::newRow("unchanged keeps the twips") << 8000 << 533 << 8000;
    QTest::newRow("changed") << 8000 << 600 << 9000;
    QTest::newRow("one pixel more") << 8000 << 534 << 8010;
}

void tst_geometry::keepTwips()
{
    QFETCH(int, earlier);
    QFETCH(int, pixels);
    QFETCH(int, expected);
    QCOMPARE(geometry::KeepTwips(earlier, pixels), expected);
}

void tst_geometry::windowState_data()
{
    QTest::addColumn<qint32>("stored");
    QTest::addColumn<Qt::WindowStates>("state");
    QTest::addColumn<qint32>("storedAgain");
    QTest::newRow("normal") << 0 << Qt::WindowStates(Qt::WindowNoState) << 0;
    QTest::newRow("minimised") << 1 << Qt::WindowStates(Qt::WindowMinimized) << 1;
    QTest::newRow("maximised") << 2 << Qt::WindowStates(Qt::WindowMaximized) << 2;
    // Unknown numbers open as a normal window and are written back as 0, so only 0, 1 and 2
    // survive the round trip.
    QTest::newRow("unknown") << 7 << Qt::WindowStates(Qt::WindowNoState) << 0;
    QTest::newRow("negative") << -1 << Qt::WindowStates(Qt::WindowNoState) << 0;
}

void tst_geometry::windowState()
{
    QFETCH(qint32, stored);
    QFETCH(Qt::WindowStates, state);
    QFETCH(qint32, storedAgain);
    QCOMPARE(geometry::ToWindowState(stored), state);
    QCOMPARE(geometry::FromWindowState(state), storedAgain);
}

void tst_geometry::overlappingJobsKeepTheUsersPageSetup()
{
    const TestFolders folders;
    const QString key = QString::fromUtf8(modRegistry::kPageSetupKey);
    const auto value = [&](const QString &name) {
        // The marker differs from every value expected below, so it cannot be mistaken for the
        // empty footer.
        return modRegistry::GetRegistryString(key, name, u"(none)"_s, false);
    };
    modRegistry::SetRegistryString(key, u"header"_s, u"mine &p"_s, false);
    modRegistry::SetRegistryString(key, u"footer"_s, u"my footer"_s, false);

    PageSetup setup;
    setup.beginJob();
    setup.beginJob(); // must not take the program's values for the user's
    QCOMPARE(value(u"header"_s), u"&w&bStran &p od &P"_s);
    QCOMPARE(value(u"footer"_s), QString());
    // One of the two jobs is still open, so the program's header must stay until the second end.
    setup.endJob();
    QCOMPARE(value(u"header"_s), u"&w&bStran &p od &P"_s);
    setup.endJob();
    QCOMPARE(value(u"header"_s), u"mine &p"_s);
    QCOMPARE(value(u"footer"_s), u"my footer"_s);
    // An end without a job changes nothing.
    modRegistry::SetRegistryString(key, u"header"_s, u"changed"_s, false);
    setup.endJob();
    QCOMPARE(value(u"header"_s), u"changed"_s);
}

void tst_geometry::pdfFileNameFromTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("recipe page") << u"305 - Goveja juha"_s << u"305 - Goveja juha"_s;
    QTest::newRow("Slovenian letters") << u"Čokoladna šarlota"_s << u"Čokoladna šarlota"_s;
    QTest::newRow("slashes") << u"Kruh/pecivo\\drugo"_s << u"Kruh_pecivo_drugo"_s;
    QTest::newRow("what other systems refuse") << u"a:b*c?d\"e<f>g|h"_s << u"a_b_c_d_e_f_g_h"_s;
    // Control characters become underscores even at the end, where a blank would be trimmed: the
    // final 0x7f leaves "_".
    QTest::newRow("control characters") << u"Juha\tz\nrezanci\x7f"_s << u"Juha_z_rezanci_"_s;
    QTest::newRow("a leading dot would hide it") << u"..skrito"_s << u"skrito"_s;
    QTest::newRow("blanks and dots at the ends") << u"  Juha.  "_s << u"Juha"_s;
    // The blanks go and the slash becomes an underscore, so the name is not empty and the fallback
    // used in the next two rows does not apply.
    QTest::newRow("nothing left") << u" / "_s << u"_"_s;
    QTest::newRow("empty, as about:blank has it") << QString() << u"Jedilko"_s;
    QTest::newRow("only dots") << u"..."_s << u"Jedilko"_s;
    // The limit of 120 counts UTF-16 units, as QString does.
    QTest::newRow("long") << QString(300, u'ž') << QString(120, u'ž');
    // Cut between the two halves of a letter outside the basic plane, that letter goes whole.
    QTest::newRow("long, cut inside a letter")
        << QString(119, u'a') + u"😀😀"_s << QString(119, u'a');
}

void tst_geometry::pdfFileNameFromTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(pdfFileName::FromTitle(title), name);
}

// Runs on a QCoreApplication, so no display is needed. The moc file included after it must follow
// the class definition, since it holds the meta-object code for a class declared in a source file.
QTEST_GUILESS_MAIN(tst_geometry)
#include "tst_geometry.moc"
