#include "core/Errors.h"
#include "core/Settings.h"
#include "data/modDatabase.h"
#include "display/PageFile.h"
#include "display/modDisplay.h"
#include "support/Cookbook.h"
#include "support/TestFolders.h"
#include "support/WriteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// These metatypes let addColumn and QFETCH carry callables as test data, which
// failure_keeps_old_page uses.
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(std::function<void(Cookbook &)>)

namespace {

// Builds the expected page from the doctype-free start up to the opening body tag. The title goes
// in as given, so callers pass it already escaped. Recipe pages are compared with withTable false,
// subgroup and group pages with true, and the group page has the table style even when it shows no
// table.
QString Head(const QString &title, bool withTable)
{
    return u"<html><head><title>"_s + title
        + u"</title><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">"
          u"<style type=\"text/css\"><!--body{font-family:verdana;font-size:12px;}"
          u"h1{font-size:22px;}h2{font-size:18px;}h3{font-size:14px;margin-bottom:5px;}"_s
        + (withTable ? u"table{font-family:verdana;font-size:12px;}"_s : QString())
        + u"--></style></head><body>"_s;
}

// Table({}) gives the empty table that pages show for a subgroup without recipes.
QString Table(const QString &rows)
{
    return u"<table width=\"100%\" border=\"0\">"_s + rows + u"</table>"_s;
}

// One recipe in a listing: title on the left, key on the right. The title must already be escaped,
// as nothing is escaped here.
QString Row(const QString &title, qint64 recipeID)
{
    return u"<tr><td>"_s + title + u"</td><td align=\"right\">"_s + QString::number(recipeID)
        + u"</td></tr>"_s;
}

// A file that can't be opened gives the same result as an empty one, so a missing page shows up as
// a mismatch with the expected bytes.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// Qt Test calls init and cleanup around each test function and each data row, so rows and settings
// from one case don't reach the next. A slot ending in _data fills the table for the slot of the
// same name without that ending.
class DisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void worked_example_is_written_byte_for_byte();
    void recipe_header_data();
    void recipe_header();
    void section_data();
    void section();
    void sections_follow_place_and_keep_their_own_lines();
    void ingredient_line_escapes_names_and_writes_amount_in_decimal();
    void amount_is_written_as_text_data();
    void amount_is_written_as_text();
    void control_characters_never_reach_the_page_file_raw();
    void nulls_write_nothing_data();
    void nulls_write_nothing();
    void type_page_data();
    void type_page();
    void type_page_lists_recipes_in_slovenian_order();
    void type_page_with_null_names();
    void group_page_lists_subgroups_in_order();
    void group_without_subgroups();
    void failure_keeps_old_page_data();
    void failure_keeps_old_page();
    void unwritable_page_file_data();
    void unwritable_page_file();
    void characters_outside_windows1250_become_references();
    void same_page_twice_gives_same_bytes_and_another_replaces_it();
    void planted_link_is_replaced_not_followed();
    void encode_windows1250_data();
    void encode_windows1250();

private:
    void openDatabase(const QString &path);
    void useDatabaseWithoutNotNull();
    // Reads the setting on each call, so it follows a change of TempFilename instead of keeping
    // the path from init.
    QString pagePath() const { return CurrentSettings().TempFilename; }

    // Owns the folders that hold the databases and the page file, so it has to outlive m_book and
    // the open connection.
    std::unique_ptr<TestFolders> m_folders;
    // Adds rows to the database that modDisplay reads. openDatabase replaces it, which makes keys
    // taken from the earlier database meaningless.
    std::unique_ptr<Cookbook> m_book;
};

// The folders come first because openDatabase asks them for the page path as well as for the
// database.
void DisplayTest::init()
{
    m_folders = std::make_unique<TestFolders>();
    openDatabase(m_folders->makeDatabase());
}

// Goes in the reverse order of init: the connection and the Cookbook let go of the database before
// the folders that contain it are given up.
void DisplayTest::cleanup()
{
    modDatabase::CloseConnection();
    m_book.reset();
    m_folders.reset();
}

// Points both the fixture writer and modDisplay at the same database file. It can be called again
// within a test: the old connection is closed first and the old Cookbook is replaced.
void DisplayTest::openDatabase(const QString &path)
{
    modDatabase::CloseConnection();
    m_book = std::make_unique<Cookbook>(path);
    // Starts from default settings, so a value changed by an earlier test, such as TempFilename,
    // is gone. The whole object is assigned before OpenConnection is called.
    Settings settings;
    settings.DatabaseType = 1;
    settings.DatabaseName = path;
    settings.TempFilename = QDir(m_folders->runtimeDir()).filePath(u"tmpRecipeDB.html"_s);
    CurrentSettings() = settings;
    modDatabase::OpenConnection();
    QVERIFY2(modDatabase::IsConnectionOpen(), qPrintable(modDatabase::LastConnectionError()));
}

// Switches to a second database whose columns accept null, for cases the normal one would reject.
// Call it before adding rows, since whatever was added earlier stays behind in the first database.
void DisplayTest::useDatabaseWithoutNotNull()
{
    const QString path = QDir(m_folders->workDir()).filePath(u"Prost.db"_s);
    Cookbook::CreateWithoutNotNull(path);
    openDatabase(path);
}

// Spells out the whole file by hand, without Head or EncodeWindows1250, so a mistake shared by
// those helpers and the page code would still be noticed here.
void DisplayTest::worked_example_is_written_byte_for_byte()
{
    const qint64 group = m_book->group(u"Jedi"_s);
    const qint64 type = m_book->type(group, u"Sladice"_s);
    const qint64 source = m_book->source(u"Babica"_s);
    m_book->recipe(type, source, u"Palačinke"_s, 12);
    // The second argument is the place of the section within the recipe, and {} is a null section
    // title, which is why no h2 appears in the expected bytes.
    const qint64 section = m_book->section(12, 1, {}, u"Zmešaj."_s);
    // The amount, unit and ingredient are given in the order they are printed: 2, "kos", "jajce"
    // becomes "2 kos jajce<br>".
    m_book->line(section, 2, u"kos"_s, u"jajce"_s);
    m_book->line(section, 250, u"g"_s, u"moka"_s);

    modDisplay::DisplayRecipe(12);

    // Windows-1250: č is E8, š is 9A.
    const QByteArray expected
        = "<html><head><title>12 - Pala\xe8"
          "inke</title><meta http-equiv=\"Content-Type\" "
          "content=\"text/html; charset=windows-1250\"><style type=\"text/css\"><!--"
          "body{font-family:verdana;font-size:12px;}h1{font-size:22px;}h2{font-size:18px;}"
          "h3{font-size:14px;margin-bottom:5px;}--></style></head><body>"
          "Jedi - Sladice<br>Recept \x9a"
          "t. 12<br>Vir: Babica<h1>Pala\xe8"
          "inke</h1><h3>Sestavine:</h3>2 kos jajce<br>250 g moka<br>"
          "<h3>Potek dela:</h3>Zme\x9a"
          "aj.</body></html>";
    QCOMPARE(ReadFile(pagePath()), expected);
}

// The page column holds the complete expected text. Leaving out the source drops "Vir: ..." but
// keeps the <br> after the recipe number.
void DisplayTest::recipe_header_data()
{
    QTest::addColumn<QString>("groupName");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QVariant>("source"); // null: the recipe's source row is missing
    QTest::addColumn<QString>("page");

    QTest::newRow("with source") << u"Jedi"_s << u"Juhe"_s << u"Goveja juha"_s
                                 << QVariant(u"Babica"_s)
                                 << Head(u"5 - Goveja juha"_s, false)
            + u"Jedi - Juhe<br>Recept št. 5<br>Vir: Babica<h1>Goveja juha</h1></body></html>"_s;
    QTest::newRow("no source") << u"Jedi"_s << u"Juhe"_s << u"Goveja juha"_s << QVariant()
                               << Head(u"5 - Goveja juha"_s, false)
            + u"Jedi - Juhe<br>Recept št. 5<br><h1>Goveja juha</h1></body></html>"_s;
    QTest::newRow("markup in title")
        << u"Jedi"_s << u"Juhe"_s << u"<b>Juha</b>"_s << QVariant(u"Babica"_s)
        << Head(u"5 - &lt;b&gt;Juha&lt;/b&gt;"_s, false)
            + u"Jedi - Juhe<br>Recept št. 5<br>Vir: Babica<h1>&lt;b&gt;Juha&lt;/b&gt;</h1>"
              u"</body></html>"_s;
    QTest::newRow("ampersand and quote in every name")
        << u"Jedi & pijače"_s << u"\"Hitro\""_s << u"Kruh & mast"_s
        << QVariant(u"Mama & \"teta\""_s)
        << Head(u"5 - Kruh &amp; mast"_s, false)
            + u"Jedi &amp; pijače - &quot;Hitro&quot;<br>Recept št. 5<br>"
              u"Vir: Mama &amp; &quot;teta&quot;<h1>Kruh &amp; mast</h1></body></html>"_s;
}

// A recipe with no sections ends right after its heading.
void DisplayTest::recipe_header()
{
    QFETCH(QString, groupName);
    QFETCH(QString, typeName);
    QFETCH(QString, title);
    QFETCH(QVariant, source);
    QFETCH(QString, page);

    const qint64 type = m_book->type(m_book->group(groupName), typeName);
    // 999 is a key with no source row behind it, so the recipe is stored with a reference that
    // leads nowhere. The page is still expected, just without the source text.
    const qint64 sourceID = source.isNull() ? 999 : m_book->source(source.toString());
    m_book->recipe(type, sourceID, title, 5);

    // First the text is checked, then the file, which must be that same text encoded. A failure
    // therefore shows whether building or writing went wrong.
    QCOMPARE(modDisplay::RecipePage(5), page);
    modDisplay::DisplayRecipe(5);
    QCOMPARE(ReadFile(pagePath()), pagefile::EncodeWindows1250(page));
}

void DisplayTest::section_data()
{
    QTest::addColumn<QVariant>("title");
    QTest::addColumn<QString>("instructions");
    QTest::addColumn<QString>("expected");

    const QString noSteps = u"<h3>Sestavine:</h3>"_s;
    const QString steps = u"<h3>Sestavine:</h3><h3>Potek dela:</h3>"_s;
    QTest::newRow("null title") << QVariant() << u"Speči."_s << steps + u"Speči."_s;
    QTest::newRow("empty title") << QVariant(u""_s) << u"Speči."_s
                                 << u"<h2></h2>"_s + steps + u"Speči."_s;
    QTest::newRow("markup in title")
        << QVariant(u"<b>Testo</b>"_s) << u"Speči."_s
        << u"<h2>&lt;b&gt;Testo&lt;/b&gt;</h2>"_s + steps + u"Speči."_s;
    QTest::newRow("only a blank") << QVariant() << u" "_s << noSteps;
    QTest::newRow("only blanks") << QVariant() << u"    "_s << noSteps;
    QTest::newRow("only CR LF") << QVariant() << u"\r\n"_s << steps + u"<br>"_s;
    QTest::newRow("two lines") << QVariant() << u"Zmešaj.\r\nSpeči."_s
                               << steps + u"Zmešaj.<br>Speči."_s;
    QTest::newRow("blanks around the text and the lines")
        << QVariant() << u"   Zmešaj  jajca.  \r\n  Speči.   "_s
        << steps + u"Zmešaj  jajca.  <br>  Speči."_s;
    // Texts from a server or an import may break their lines with a bare LF or CR.
    QTest::newRow("LF only") << QVariant() << u"Zmešaj.\nSpeči.\nPostrezi."_s
                             << steps + u"Zmešaj.<br>Speči.<br>Postrezi."_s;
    QTest::newRow("CR only") << QVariant() << u"Zmešaj.\rSpeči.\rPostrezi."_s
                             << steps + u"Zmešaj.<br>Speči.<br>Postrezi."_s;
    QTest::newRow("lone CR and lone LF mixed")
        << QVariant() << u"a\rb\nc\n\rd\r\r\ne"_s << steps + u"a<br>b<br>c<br><br>d<br><br>e"_s;
    QTest::newRow("two CR LF in a row") << QVariant() << u"a\r\n\r\nb"_s << steps + u"a<br><br>b"_s;
    QTest::newRow("tabs and line breaks at the ends stay")
        << QVariant() << u" \tSpeči.\t\r\n "_s << steps + u"\tSpeči.\t<br>"_s;
    QTest::newRow("markup in instructions")
        << QVariant() << u"1 < 2 & \"3\" > 0"_s << steps + u"1 &lt; 2 &amp; &quot;3&quot; &gt; 0"_s;
    QTest::newRow("escaped before line breaks")
        << QVariant() << u"<\r\n>"_s << steps + u"&lt;<br>&gt;"_s;
    QTest::newRow("a reference in the text is escaped too")
        << QVariant() << u"&amp;"_s << steps + u"&amp;amp;"_s;
}

// Everything around the section is fixed, so a mismatch comes from the title or the instructions
// of the row.
void DisplayTest::section()
{
    QFETCH(QVariant, title);
    QFETCH(QString, instructions);
    QFETCH(QString, expected);

    const qint64 type = m_book->type(m_book->group(u"G"_s), u"S"_s);
    m_book->recipe(type, m_book->source(u"V"_s), u"T"_s, 3);
    m_book->section(3, 1, title, instructions);

    QCOMPARE(modDisplay::RecipePage(3),
        Head(u"3 - T"_s, false) + u"G - S<br>Recept št. 3<br>Vir: V<h1>T</h1>"_s + expected
            + u"</body></html>"_s);
}

void DisplayTest::sections_follow_place_and_keep_their_own_lines()
{
    const qint64 type = m_book->type(m_book->group(u"G"_s), u"S"_s);
    m_book->recipe(type, m_book->source(u"V"_s), u"T"_s, 4);
    // Added in the order 3, 1, 2, so neither the order of insertion nor the order of keys would
    // give the expected page; the place has to be used.
    const qint64 third = m_book->section(4, 3, u"Preliv"_s, u"Prelij."_s);
    const qint64 first = m_book->section(4, 1, u"Testo"_s, u" "_s);
    const qint64 second = m_book->section(4, 2, u"Nadev"_s, u"Namaži."_s);
    // Lines are added to the sections in turns. Within "Nadev", 100 g comes before 50 g, so lines
    // keep the order they were added in and are not sorted by amount.
    m_book->line(second, 100, u"g"_s, u"orehi"_s);
    m_book->line(third, 2, u"dl"_s, u"smetana"_s);
    m_book->line(first, 3, u"kos"_s, u"jajce"_s);
    m_book->line(second, 50, u"g"_s, u"sladkor"_s);
    // A section of another recipe must not show up.
    m_book->recipe(type, 1, u"Drugi"_s, 40);
    m_book->line(m_book->section(40, 1, u"Tuje"_s, u"Ne."_s), 1, u"kos"_s, u"tuje"_s);

    QCOMPARE(modDisplay::RecipePage(4),
        Head(u"4 - T"_s, false)
            + u"G - S<br>Recept št. 4<br>Vir: V<h1>T</h1>"
              u"<h2>Testo</h2><h3>Sestavine:</h3>3 kos jajce<br>"
              u"<h2>Nadev</h2><h3>Sestavine:</h3>100 g orehi<br>50 g sladkor<br>"
              u"<h3>Potek dela:</h3>Namaži."
              u"<h2>Preliv</h2><h3>Sestavine:</h3>2 dl smetana<br>"
              u"<h3>Potek dela:</h3>Prelij.</body></html>"_s);
}

void DisplayTest::ingredient_line_escapes_names_and_writes_amount_in_decimal()
{
    const qint64 type = m_book->type(m_book->group(u"G"_s), u"S"_s);
    m_book->recipe(type, m_book->source(u"V"_s), u"T"_s, 6);
    const qint64 section = m_book->section(6, 1, {}, u" "_s);
    // 1000 must appear as plain digits, without a group separator or an exponent such as 1e+03.
    m_book->line(section, 1000, u"<ml>"_s, u"mleko & \"voda\""_s);
    // Zero is a real amount and is printed as "0 g sol", unlike a null amount, which prints
    // nothing.
    m_book->line(section, 0, u"g"_s, u"sol"_s);

    QCOMPARE(modDisplay::RecipePage(6),
        Head(u"6 - T"_s, false)
            + u"G - S<br>Recept št. 6<br>Vir: V<h1>T</h1><h3>Sestavine:</h3>"
              u"1000 &lt;ml&gt; mleko &amp; &quot;voda&quot;<br>0 g sol<br></body></html>"_s);
}

// The amount can't be assumed to be a number: the column also accepts text, so the value needs the
// same escaping as a name. Real numbers keep their plain form, with a point in 2.5.
void DisplayTest::amount_is_written_as_text_data()
{
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("written");

    QTest::newRow("markup stored in the number column")
        << QVariant(u"<img src=\"file:///etc/passwd\">"_s)
        << u"&lt;img src=&quot;file:///etc/passwd&quot;&gt;"_s;
    QTest::newRow("ampersand") << QVariant(u"1 & pol"_s) << u"1 &amp; pol"_s;
    QTest::newRow("whole number") << QVariant(250) << u"250"_s;
    QTest::newRow("decimal number") << QVariant(2.5) << u"2.5"_s;
}

void DisplayTest::amount_is_written_as_text()
{
    QFETCH(QVariant, amount);
    QFETCH(QString, written);

    const qint64 type = m_book->type(m_book->group(u"G"_s), u"S"_s);
    m_book->recipe(type, m_book->source(u"V"_s), u"T"_s, 7);
    m_book->line(m_book->section(7, 1, {}, u" "_s), amount, u"g"_s, u"sol"_s);

    QCOMPARE(modDisplay::RecipePage(7),
        Head(u"7 - T"_s, false) + u"G - S<br>Recept št. 7<br>Vir: V<h1>T</h1><h3>Sestavine:</h3>"_s
            + written + u" g sol<br></body></html>"_s);
}

void DisplayTest::control_characters_never_reach_the_page_file_raw()
{
    const qint64 type = m_book->type(m_book->group(u"Jedi"_s), u"Čaji\x1b"_s);
    m_book->recipe(type, m_book->source(u"V"_s), u"Ča\0j\x01"_s, 9);
    const qint64 section = m_book->section(9, 1, {}, u"Vre\x7f\tna\r\nognju\u0085\n."_s);
    m_book->line(section, 1, u"\x0c"_s, u"čaj"_s);

    modDisplay::DisplayRecipe(9);

    const QByteArray bytes = ReadFile(pagePath());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        QVERIFY2(code >= 0x20 || code == '\t' || code == '\r' || code == '\n',
            qPrintable(u"raw control character %1 in the page"_s.arg(code)));
    }
    QVERIFY(bytes.contains("<title>9 - \xc8"
                           "a&#65533;j&#65533;</title>"));
    QVERIFY(bytes.contains("Jedi - \xc8"
                           "aji&#65533;<br>"));
    QVERIFY(bytes.contains("<h1>\xc8"
                           "a&#65533;j&#65533;</h1>"));
    QVERIFY(bytes.contains("1 &#65533; \xe8"
                           "aj<br>"));
    QVERIFY(bytes.contains("<h3>Potek dela:</h3>Vre&#65533;\tna<br>ognju&#65533;<br>.</body>"));
}

// A null part prints as nothing but its separators remain: a null unit gives "2  jajce" with two
// blanks, and a null ingredient leaves the blank before <br>. Null instructions also leave out
// their heading.
void DisplayTest::nulls_write_nothing_data()
{
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QVariant>("unit");
    QTest::addColumn<QVariant>("ingredient");
    QTest::addColumn<QVariant>("instructions");
    QTest::addColumn<QString>("expected");

    QTest::newRow("null amount") << QVariant() << QVariant(u"kos"_s) << QVariant(u"jajce"_s)
                                 << QVariant(u"Speči."_s)
                                 << u" kos jajce<br><h3>Potek dela:</h3>Speči."_s;
    QTest::newRow("null unit") << QVariant(2) << QVariant() << QVariant(u"jajce"_s)
                               << QVariant(u"Speči."_s)
                               << u"2  jajce<br><h3>Potek dela:</h3>Speči."_s;
    QTest::newRow("null ingredient")
        << QVariant(2) << QVariant(u"kos"_s) << QVariant() << QVariant(u"Speči."_s)
        << u"2 kos <br><h3>Potek dela:</h3>Speči."_s;
    QTest::newRow("null instructions") << QVariant(2) << QVariant(u"kos"_s) << QVariant(u"jajce"_s)
                                       << QVariant() << u"2 kos jajce<br>"_s;
}

void DisplayTest::nulls_write_nothing()
{
    QFETCH(QVariant, amount);
    QFETCH(QVariant, unit);
    QFETCH(QVariant, ingredient);
    QFETCH(QVariant, instructions);
    QFETCH(QString, expected);

    // Has to come before the first row is added, because it swaps m_book for one on another
    // database.
    useDatabaseWithoutNotNull();
    const qint64 type = m_book->type(m_book->group(u"G"_s), u"S"_s);
    m_book->recipe(type, m_book->source(u"V"_s), u"T"_s, 8);
    m_book->line(m_book->section(8, 1, {}, instructions), amount, unit, ingredient);

    QCOMPARE(modDisplay::RecipePage(8),
        Head(u"8 - T"_s, false)
            + u"G - S<br>Recept št. 8<br>Vir: V<h1>T</h1>"
              u"<h3>Sestavine:</h3>"_s
            + expected + u"</body></html>"_s);
}

// The description is escaped but otherwise left alone. Unlike recipe instructions, its CR LF does
// not become <br> and blanks at its end are kept.
void DisplayTest::type_page_data()
{
    QTest::addColumn<QVariant>("description");
    QTest::addColumn<QString>("shown");

    QTest::newRow("null description") << QVariant() << QString();
    QTest::newRow("empty description") << QVariant(u""_s) << QString();
    QTest::newRow("line breaks stay as they are") << QVariant(
        u"Prva vrstica\r\nDruga  vrstica\n "_s) << u"Prva vrstica\r\nDruga  vrstica\n "_s;
    QTest::newRow("markup is escaped") << QVariant(u"<i>Sladko</i> & \"lepo\""_s)
                                       << u"&lt;i&gt;Sladko&lt;/i&gt; &amp; &quot;lepo&quot;"_s;
}

void DisplayTest::type_page()
{
    QFETCH(QVariant, description);
    QFETCH(QString, shown);

    const qint64 group = m_book->group(u"Jedi & co"_s);
    const qint64 type = m_book->type(group, u"Sladice"_s, description);
    const qint64 other = m_book->type(group, u"Juhe"_s);
    // A recipe in a sibling subgroup of the same group. The expected empty table shows that the
    // listing is limited to the requested subgroup.
    m_book->recipe(other, m_book->source(u"V"_s), u"Ni tu"_s);

    const QString page = modDisplay::TypePage(qint32(type));
    QCOMPARE(page,
        Head(u"Jedi &amp; co - Sladice"_s, true) + u"<h1>Jedi &amp; co - Sladice</h1>"_s + shown
            + Table({}) + u"</body></html>"_s);
    modDisplay::DisplayType(qint32(type));
    QCOMPARE(ReadFile(pagePath()), pagefile::EncodeWindows1250(page));
}

// Slovenian order treats č as a letter of its own after c, so "Cvetačna" comes before "Čokoladna";
// if č counted as c, "Čo" would come before "Cv". The lowercase "ajdovi" comes first, although by
// character code it would follow the titles that start with a plain capital.
void DisplayTest::type_page_lists_recipes_in_slovenian_order()
{
    const qint64 type = m_book->type(m_book->group(u"Jedi"_s), u"Sladice"_s);
    const qint64 source = m_book->source(u"V"_s);
    const qint64 cokolada = m_book->recipe(type, source, u"Čokoladna torta"_s);
    const qint64 cvetaca = m_book->recipe(type, source, u"Cvetačna juha"_s);
    const qint64 datlji = m_book->recipe(type, source, u"Datljevi piškoti"_s);
    const qint64 ajda = m_book->recipe(type, source, u"ajdovi žganci"_s);
    const qint64 zganci = m_book->recipe(type, source, u"Žganci & <mleko>"_s);
    const qint64 zele = m_book->recipe(type, source, u"Zelje"_s);

    QCOMPARE(modDisplay::TypePage(qint32(type)),
        Head(u"Jedi - Sladice"_s, true) + u"<h1>Jedi - Sladice</h1>"_s
            + Table(Row(u"ajdovi žganci"_s, ajda) + Row(u"Cvetačna juha"_s, cvetaca)
                + Row(u"Čokoladna torta"_s, cokolada) + Row(u"Datljevi piškoti"_s, datlji)
                + Row(u"Zelje"_s, zele) + Row(u"Žganci &amp; &lt;mleko&gt;"_s, zganci))
            + u"</body></html>"_s);
}

// On a subgroup page a null name counts as empty and the " - " stays. Recipe pages are stricter:
// the same nulls make DisplayRecipe fail, as failure_keeps_old_page_data lists.
void DisplayTest::type_page_with_null_names()
{
    useDatabaseWithoutNotNull();
    const qint64 type = m_book->type(m_book->group({}), u"Sladice"_s);
    const qint64 unnamed = m_book->type(m_book->group(u"Jedi"_s), {});

    QCOMPARE(modDisplay::TypePage(qint32(type)),
        Head(u" - Sladice"_s, true) + u"<h1> - Sladice</h1>"_s + Table({}) + u"</body></html>"_s);
    QCOMPARE(modDisplay::TypePage(qint32(unnamed)),
        Head(u"Jedi - "_s, true) + u"<h1>Jedi - </h1>"_s + Table({}) + u"</body></html>"_s);
}

// Both levels are sorted: subgroups by name, and recipes by title within each subgroup, so "Pita"
// precedes "Torta" although it was added later. "Solate" has no recipes and still gets its heading
// and an empty table, while the group "Pijače" must not appear.
void DisplayTest::group_page_lists_subgroups_in_order()
{
    const qint64 group = m_book->group(u"Jedi"_s, u"Vse, kar\r\nje <dobro>."_s);
    const qint64 source = m_book->source(u"V"_s);
    const qint64 sladice = m_book->type(group, u"Sladice"_s, u"Sladko & lepo"_s);
    const qint64 cufti = m_book->type(group, u"Čufti"_s);
    const qint64 cmoki = m_book->type(group, u"Cmoki"_s);
    m_book->type(group, u"Solate"_s);
    const qint64 other = m_book->type(m_book->group(u"Pijače"_s), u"Čaji"_s);
    const qint64 torta = m_book->recipe(sladice, source, u"Torta"_s);
    const qint64 pita = m_book->recipe(sladice, source, u"Pita"_s);
    const qint64 cufti1 = m_book->recipe(cufti, source, u"Paradižnikova omaka"_s);
    const qint64 cmoki1 = m_book->recipe(cmoki, source, u"Slivovi cmoki"_s);
    m_book->recipe(other, source, u"Kamilica"_s);

    QCOMPARE(modDisplay::GroupPage(qint32(group)),
        Head(u"Jedi"_s, true) + u"<h1>Jedi</h1>Vse, kar\r\nje &lt;dobro&gt;."_s
            + u"<h2>Cmoki</h2>"_s + Table(Row(u"Slivovi cmoki"_s, cmoki1)) + u"<h2>Čufti</h2>"_s
            + Table(Row(u"Paradižnikova omaka"_s, cufti1)) + u"<h2>Sladice</h2>Sladko &amp; lepo"_s
            + Table(Row(u"Pita"_s, pita) + Row(u"Torta"_s, torta)) + u"<h2>Solate</h2>"_s
            + Table({}) + u"</body></html>"_s);
}

// Without subgroups the page ends after the heading and the optional description, with no table at
// all.
void DisplayTest::group_without_subgroups()
{
    const qint64 group = m_book->group(u"<Prazna>"_s);
    const qint64 described = m_book->group(u"Pijače"_s, u"Za žejne"_s);

    QCOMPARE(modDisplay::GroupPage(qint32(group)),
        Head(u"&lt;Prazna&gt;"_s, true) + u"<h1>&lt;Prazna&gt;</h1></body></html>"_s);
    QCOMPARE(modDisplay::GroupPage(qint32(described)),
        Head(u"Pijače"_s, true) + u"<h1>Pijače</h1>Za žejne</body></html>"_s);
}

// Data functions run before init, when m_book does not exist yet. The rows therefore carry
// callables: one adds the broken data later to the Cookbook it is handed, the other asks for the
// page. The tag is the source name that the error must report.
void DisplayTest::failure_keeps_old_page_data()
{
    QTest::addColumn<bool>("withoutNotNull");
    QTest::addColumn<std::function<void(Cookbook &)>>("fixture");
    QTest::addColumn<std::function<void()>>("display");
    QTest::addColumn<QString>("tag");

    const auto nothing = [](Cookbook &) {};
    // Captures the key by value, because the returned callable runs long after this function has
    // ended.
    const auto recipe = [](qint32 id) { return [id] { modDisplay::DisplayRecipe(id); }; };
    const QString recipeTag = u"modDisplay:DisplayRecipe"_s;
    // Each callable is wrapped explicitly because a test row checks the type of every value
    // against its column, and a bare lambda has a type of its own.
    QTest::newRow("no such recipe") << false << std::function<void(Cookbook &)>(nothing)
                                    << std::function<void()>(recipe(99)) << recipeTag;
    QTest::newRow("recipe key 0") << false << std::function<void(Cookbook &)>(nothing)
                                  << std::function<void()>(recipe(0)) << recipeTag;
    QTest::newRow("recipe key -1") << false << std::function<void(Cookbook &)>(nothing)
                                   << std::function<void()>(recipe(-1)) << recipeTag;
    // No row with key 77 is added, so the recipe points to a subgroup that doesn't exist. The
    // group case below breaks the chain one step higher.
    QTest::newRow("recipe whose subgroup is gone")
        << false << std::function<void(Cookbook &)>([](Cookbook &book) {
               book.recipe(77, book.source(u"V"_s), u"Sirota"_s, 21);
           })
        << std::function<void()>(recipe(21)) << recipeTag;
    QTest::newRow("recipe whose group is gone")
        << false << std::function<void(Cookbook &)>([](Cookbook &book) {
               book.recipe(book.type(77, u"S"_s), book.source(u"V"_s), u"Sirota"_s, 21);
           })
        << std::function<void()>(recipe(21)) << recipeTag;
    // Source 1 is not added here. A missing source merely drops the "Vir" text, so the failure has
    // to come from the null title. The next two rows rely on the same point.
    QTest::newRow("recipe without title")
        << true << std::function<void(Cookbook &)>([](Cookbook &book) {
               book.recipe(book.type(book.group(u"G"_s), u"S"_s), 1, {}, 21);
           })
        << std::function<void()>(recipe(21)) << recipeTag;
    QTest::newRow("recipe whose subgroup has no name")
        << true << std::function<void(Cookbook &)>([](Cookbook &book) {
               book.recipe(book.type(book.group(u"G"_s), {}), 1, u"T"_s, 21);
           })
        << std::function<void()>(recipe(21)) << recipeTag;
    QTest::newRow("recipe whose group has no name")
        << true << std::function<void(Cookbook &)>([](Cookbook &book) {
               book.recipe(book.type(book.group({}), u"S"_s), 1, u"T"_s, 21);
           })
        << std::function<void()>(recipe(21)) << recipeTag;
    QTest::newRow("no such subgroup") << false << std::function<void(Cookbook &)>(nothing)
                                      << std::function<void()>([] { modDisplay::DisplayType(99); })
                                      << u"modDisplay:DisplayType"_s;
    // The key is written as 1 because the row doesn't exist yet when this callable is built. It
    // relies on the first row in a fresh table getting key 1, as does the group without a name
    // below.
    QTest::newRow("subgroup whose group is gone")
        << false << std::function<void(Cookbook &)>([](Cookbook &book) { book.type(77, u"S"_s); })
        << std::function<void()>([] { modDisplay::DisplayType(1); }) << u"modDisplay:DisplayType"_s;
    QTest::newRow("no such group") << false << std::function<void(Cookbook &)>(nothing)
                                   << std::function<void()>([] { modDisplay::DisplayGroup(99); })
                                   << u"modDisplay:DisplayGroup"_s;
    QTest::newRow("group without name")
        << true << std::function<void(Cookbook &)>([](Cookbook &book) { book.group({}); })
        << std::function<void()>([] { modDisplay::DisplayGroup(1); })
        << u"modDisplay:DisplayGroup"_s;
}

void DisplayTest::failure_keeps_old_page()
{
    QFETCH(bool, withoutNotNull);
    QFETCH(std::function<void(Cookbook &)>, fixture);
    QFETCH(std::function<void()>, display);
    QFETCH(QString, tag);

    // The switch has to precede the fixture, or the broken rows would go into a database that
    // modDisplay no longer reads.
    if (withoutNotNull)
        useDatabaseWithoutNotNull();
    fixture(*m_book);
    const QByteArray previous = "<html><body>prej</body></html>";
    // An earlier page is put in place so that the last check can tell "left alone" from "emptied",
    // "removed" or "half written".
    WriteFile(pagePath(), previous);

    try {
        display();
        // Reached when no exception came. QFAIL leaves the test, so the comparison at the end runs
        // after a caught AppError.
        QFAIL("the page was written");
    } catch (const AppError &error) {
        QCOMPARE(error.source(), tag);
        QVERIFY2(error.description().startsWith(u"Jedilko->"_s), qPrintable(error.description()));
    }
    QCOMPARE(ReadFile(pagePath()), previous);
}

void DisplayTest::unwritable_page_file_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("folder missing") << u"ni/tmpRecipeDB.html"_s;
    QTest::newRow("path is a folder") << u"mapa"_s;
}

// The group exists and has a name, so building the page succeeds and only the writing can fail.
void DisplayTest::unwritable_page_file()
{
    QFETCH(QString, name);

    const QDir runtime(m_folders->runtimeDir());
    // Serves the second row, where the page path is this folder. The folder "ni" from the first
    // row is deliberately not made.
    QVERIFY(runtime.mkdir(u"mapa"_s));
    const QString path = runtime.filePath(name);
    CurrentSettings().TempFilename = path;
    const qint64 group = m_book->group(u"Jedi"_s);
    // Taken after mkdir and before the attempt. An equal list afterwards means that no temporary
    // file, hidden or not, was left behind and that "ni" was not created.
    const QStringList before
        = runtime.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    try {
        modDisplay::DisplayGroup(qint32(group));
        QFAIL("the page was written");
    } catch (const AppError &error) {
        QCOMPARE(error.source(), u"modDisplay:DisplayGroup"_s);
        const QString prefix = u"Jedilko->Datoteke "_s + path + u" ni mogoče zapisati: "_s;
        QVERIFY2(error.description().startsWith(prefix), qPrintable(error.description()));
        // Something must follow the prefix, so the message also carries a reason and not just the
        // path.
        QVERIFY(error.description().size() > prefix.size());
    }
    QCOMPARE(runtime.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

// Characters that windows-1250 lacks become decimal references: ø is &#248; and the fish, U+1F41F,
// is &#128031;. ő and € exist there and take one byte each, F5 and 80. The references keep a bare
// & because encoding comes after escaping.
void DisplayTest::characters_outside_windows1250_become_references()
{
    const qint64 type = m_book->type(m_book->group(u"Jedi"_s), u"Ribe"_s);
    m_book->recipe(type, m_book->source(u"V"_s), u"Smørrebrød 🐟 ő €"_s, 9);

    modDisplay::DisplayRecipe(9);

    const QByteArray bytes = ReadFile(pagePath());
    const QByteArray title = "Sm&#248;rrebr&#248;d &#128031; \xf5 \x80";
    QVERIFY(bytes.contains(QByteArray("<title>9 - " + title + "</title>")));
    QVERIFY(bytes.contains(QByteArray("<h1>" + title + "</h1>")));
    QVERIFY(bytes.contains("Recept \x9a"
                           "t. 9"));
}

void DisplayTest::same_page_twice_gives_same_bytes_and_another_replaces_it()
{
    const qint64 group = m_book->group(u"Jedi"_s);
    const qint64 type = m_book->type(group, u"Sladice"_s);
    m_book->recipe(type, m_book->source(u"Babica"_s), u"Palačinke"_s, 12);
    const qint64 section = m_book->section(12, 1, {}, u"Zmešaj in speci na vroči ponvi."_s);
    // Twenty lines make the recipe page longer than the group page that replaces it, so any tail
    // of the old file would show up in the comparison. The size check below confirms that this
    // holds.
    for (int i = 1; i <= 20; ++i)
        m_book->line(section, i, u"g"_s, u"sestavina"_s);

    modDisplay::DisplayRecipe(12);
    const QByteArray first = ReadFile(pagePath());
    modDisplay::DisplayRecipe(12);
    QCOMPARE(ReadFile(pagePath()), first);

    modDisplay::DisplayGroup(qint32(group));
    const QByteArray groupPage = ReadFile(pagePath());
    QVERIFY(groupPage.size() < first.size());
    QCOMPARE(groupPage, pagefile::EncodeWindows1250(modDisplay::GroupPage(qint32(group))));
}

// A symbolic link waits at the page path and points to a file outside the runtime folder. The
// write has to replace the link itself.
void DisplayTest::planted_link_is_replaced_not_followed()
{
    const QString target = QDir(m_folders->root()).filePath(u"tuje.txt"_s);
    WriteFile(target, "tuja vsebina");
    QVERIFY(QFile::link(target, pagePath()));
    const qint64 group = m_book->group(u"Jedi"_s);

    modDisplay::DisplayGroup(qint32(group));

    // Comparing the page alone would not be enough, since reading through a link that was followed
    // would give the same bytes. The link must be gone and its target unchanged.
    QVERIFY(!QFileInfo(pagePath()).isSymLink());
    QCOMPARE(ReadFile(target), QByteArray("tuja vsebina"));
    QCOMPARE(
        ReadFile(pagePath()), pagefile::EncodeWindows1250(modDisplay::GroupPage(qint32(group))));
    // The page is the sole entry, so a temporary file used for the replacement would be noticed
    // here.
    QCOMPARE(QDir(m_folders->runtimeDir())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { u"tmpRecipeDB.html"_s });
}

// Each character has one of three outcomes: its windows-1250 byte, a decimal reference when the
// code page lacks it, or &#65533; for control characters other than tab, CR and LF.
void DisplayTest::encode_windows1250_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // Markup passes through untouched. The encoder does not escape, so names and texts have to be
    // escaped before the page reaches it.
    QTest::newRow("ascii and markup")
        << u"<a href=\"x\">&amp;</a>\r\n\t"_s << QByteArray("<a href=\"x\">&amp;</a>\r\n\t");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("slovenian letters")
        << u"čšžČŠŽćđĆĐ"_s << QByteArray("\xe8\x9a\x9e\xc8\x8a\x8e\xe6\xf0\xc6\xd0");
    QTest::newRow("held by windows-1250")
        << u"ő€ßä„“–"_s << QByteArray("\xf5\x80\xdf\xe4\x84\x93\x96");
    QTest::newRow("not held") << u"øāñ"_s << QByteArray("&#248;&#257;&#241;");
    // The two UTF-16 units of the emoji are joined into U+1F600, which is 128512. The lone half
    // below, 0xD83D, has no partner and is written by its own value, 55357.
    QTest::newRow("surrogate pair is one code point") << u"a😀b"_s << QByteArray("a&#128512;b");
    QTest::newRow("byte order mark kept as a reference") << u"\uFEFFx"_s << QByteArray("&#65279;x");
    QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << QByteArray("&#55357;");
    QTest::newRow("NUL") << u"a\0b"_s << QByteArray("a&#65533;b");
    // Six characters in, six references out: each control is replaced separately, and a run of
    // them is not merged into one.
    QTest::newRow("controls other than tab, CR and LF")
        << u"\x01\x0b\x0c\x1b\x1f\x7f"_s << QByteArray("&#65533;").repeated(6);
    // A reference to 0x80 would be read as the Windows-1252 euro sign.
    QTest::newRow("C1 controls") << u"\u0080\u0085\u009f"_s << QByteArray("&#65533;").repeated(3);
}

void DisplayTest::encode_windows1250()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QCOMPARE(pagefile::EncodeWindows1250(text), bytes);
}

// Runs the tests with a core application and no window system. The moc include after it is needed
// because a class with Q_OBJECT is defined in this source file, and it must follow the class
// definition.
QTEST_GUILESS_MAIN(DisplayTest)
#include "tst_display.moc"
