#include "PageFloor.h"

#include "Require.h"

#include "data/Connection.h"
#include "data/modDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <charconv>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

// Qt hands out the driver's handle as a QVariant holding a sqlite3 pointer, so the type name is
// checked before the cast. The handle still belongs to the Qt connection and must not be closed
// here.
sqlite3 *SharedHandle()
{
    const QVariant handle = modDatabase::SharedConnection()->database().driver()->handle();
    Require(qstrcmp(handle.typeName(), "sqlite3*") == 0, "not an SQLite connection");
    return *static_cast<sqlite3 *const *>(handle.constData());
}

bool IsMarkup(QChar c)
{
    return c == u'<' || c == u'>' || c == u'&' || c == u'"';
}

// What was appended to page since from, escaped when it holds markup characters.
void EscapeTail(QString &page, qsizetype from)
{
    if (std::none_of(page.cbegin() + from, page.cend(), IsMarkup))
        return;
    // toString makes a copy of the tail before truncate cuts it off the page; without the copy the
    // view would point into text being changed.
    const QString escaped = QStringView(page).sliced(from).toString().toHtmlEscaped();
    page.truncate(from);
    page += escaped;
}

void AppendEscaped(QString &page, const QString &text)
{
    const qsizetype from = page.size();
    page += text;
    EscapeTail(page, from);
}

// The charset named here has to agree with the encoder in ShowPageThroughFile, since the decoder
// there is picked from this meta tag.
void AppendHead(QString &page, const QString &title, bool withTable)
{
    page += u"<html><head><title>";
    AppendEscaped(page, title);
    page += u"</title><meta http-equiv=\"Content-Type\" "
            u"content=\"text/html; charset=windows-1250\"><style type=\"text/css\"><!--"
            u"body{font-family:verdana;font-size:12px;}h1{font-size:22px;}h2{font-size:18px;}"
            u"h3{font-size:14px;margin-bottom:5px;}";
    if (withTable)
        page += u"table{font-family:verdana;font-size:12px;}";
    page += u"--></style></head><body>";
}

// Only spaces are trimmed off instructions, as the window trims them.
QStringView TrimSpaces(QStringView text)
{
    // QString::trimmed would also take line breaks and tabs, which must stay.
    while (text.startsWith(u' '))
        text = text.sliced(1);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

// One of the window's queries with its key as the one parameter.
class PageFloor::Statement
{
public:
    Statement(sqlite3 *db, const char *sql)
    {
        // When preparing fails SQLite leaves the statement null, so the throw leaks nothing
        // although the destructor does not run.
        Require(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr)
                == SQLITE_OK,
            sqlite3_errmsg(db));
    }
    // Finalizing needs the connection still open, which is why the owner may not outlive it.
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &run(qint64 key)
    {
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
        // comes first. BEGIN and COMMIT have no parameter; the result of the bind is not looked
        // at, which lets run(0) serve them too.
        sqlite3_reset(m_statement);
        sqlite3_bind_int64(m_statement, 1, key);
        return *this;
    }
    // Steps to the next row: true with a row to read, false at the end, an exception on any other
    // result. Statements without rows, such as BEGIN, are carried out by one call.
    bool next()
    {
        const int rc = sqlite3_step(m_statement);
        Require(
            rc == SQLITE_ROW || rc == SQLITE_DONE, sqlite3_errmsg(sqlite3_db_handle(m_statement)));
        return rc == SQLITE_ROW;
    }
    // The row read, the statement lets go of what it holds.
    void done() { sqlite3_reset(m_statement); }
    bool isNull(int column) const
    {
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
    }
    qint64 number(int column) const { return sqlite3_column_int64(m_statement, column); }
    // A NULL column gives an empty string, because append then adds nothing.
    QString text(int column) const
    {
        QString text;
        append(text, column, false);
        return text;
    }
    // The column as the page shows a value: a number in digits, text decoded straight into the
    // page, escaped as HTML text when asked.
    void append(QString &page, int column, bool escaped = true) const
    {
        // The type is asked before any column is read as text, since SQLite may convert the value
        // in place and the type is then undefined.
        const int type = sqlite3_column_type(m_statement, column);
        if (type == SQLITE_NULL)
            return;
        if (type == SQLITE_INTEGER) {
            // The longest 64-bit number, -9223372036854775808, takes 20 characters. to_chars
            // writes no terminator, so the length comes from end.ptr.
            char digits[24];
            const auto end = std::to_chars(
                digits, digits + sizeof digits, sqlite3_column_int64(m_statement, column));
            page += QLatin1StringView(digits, end.ptr);
            return;
        }
        if (type == SQLITE_FLOAT) {
            page += QString::number(
                sqlite3_column_double(m_statement, column), 'g', QLocale::FloatingPointShortest);
            return;
        }
        // Text first, then its byte count: sqlite3_column_bytes gives the size of the form the
        // previous call produced.
        const auto *bytes
            = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        const qsizetype size = sqlite3_column_bytes(m_statement, column);
        const qsizetype from = page.size();
        // The page grows by the byte count, is decoded into, and is then cut to what was written:
        // "št" is 3 bytes but 2 units, so one unit is dropped again.
        page.resize(from + size); // UTF-8 never takes fewer bytes than UTF-16 takes units
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        const QChar *end = utf8.appendToBuffer(page.data() + from, QByteArrayView(bytes, size));
        page.truncate(end - page.constData());
        if (escaped)
            EscapeTail(page, from);
    }

private:
    sqlite3_stmt *m_statement = nullptr;
};

PageFloor::PageFloor()
    : m_db(SharedHandle())
{
    m_begin = std::make_unique<Statement>(m_db, "BEGIN");
    m_commit = std::make_unique<Statement>(m_db, "COMMIT");
    // The inner joins make a recipe without a subgroup or group come back as no row at all, while
    // a missing source only leaves column 4 NULL. The methods read columns by position, so the
    // order in these SELECT lists must not change on its own.
    m_recipe = std::make_unique<Statement>(m_db,
        "SELECT [Recipe].recipeID, [Recipe].title, [Type].name AS typeName, [Group].name AS "
        "groupName, [Source].name AS sourceName FROM (([Recipe] INNER JOIN [Type] ON "
        "[Recipe].typeID = [Type].typeID) INNER JOIN [Group] ON [Type].groupID = "
        "[Group].groupID) LEFT OUTER JOIN [Source] ON [Recipe].sourceID = [Source].sourceID "
        "WHERE recipeID = ?;");
    m_sections = std::make_unique<Statement>(m_db,
        "SELECT [RecipeSection].recipeID, [Section].sectionID, [Section].title, "
        "[Section].instructions, [RecipeSection].place FROM [RecipeSection] INNER JOIN "
        "[Section] ON [RecipeSection].sectionID = [Section].sectionID WHERE recipeID = ? "
        "ORDER BY place;");
    m_lines = std::make_unique<Statement>(m_db,
        "SELECT [SectionIngredient].sectionID, [SectionIngredient].amount, [Unit].name AS "
        "unitName, [Ingredient].name AS ingredientName FROM ([SectionIngredient] INNER JOIN "
        "[Ingredient] ON [SectionIngredient].ingredientID = [Ingredient].ingredientID) INNER "
        "JOIN [Unit] ON [SectionIngredient].unitID = [Unit].unitID WHERE sectionID = ?");
    m_group = std::make_unique<Statement>(
        m_db, "SELECT name, description FROM [Group] WHERE groupID = ?;");
    m_groupTypes = std::make_unique<Statement>(
        m_db, "SELECT typeID, name, description FROM [Type] WHERE groupID = ? ORDER BY name;");
    m_type = std::make_unique<Statement>(m_db,
        "SELECT [Group].name AS groupName, [Type].name as typeName, [Type].description FROM "
        "[Type] INNER JOIN [Group] ON [Type].groupID = [Group].groupID WHERE [Type].typeID = ?;");
    m_recipes = std::make_unique<Statement>(
        m_db, "SELECT title, recipeID FROM [Recipe] WHERE typeID = ? ORDER BY title;");
}

PageFloor::~PageFloor() = default;

// Fills html only; rows stays 0, so asLines is false and the view shows the text read from the
// file.
FloorPage PageFloor::recipe(qint64 recipeID)
{
    // One transaction around the page's queries gives them the same state of the database and
    // saves SQLite from locking anew for each.
    m_begin->run(0).next();
    Statement &recipe = m_recipe->run(recipeID);
    Require(
        recipe.next() && !recipe.isNull(1) && !recipe.isNull(2) && !recipe.isNull(3), "no recipe");
    const QString key = QString::number(recipeID);
    const QString title = recipe.text(1);
    FloorPage page;
    QString &html = page.html;
    html.reserve(4096);
    AppendHead(html, key + u" - "_s + title, false);
    recipe.append(html, 3);
    html += u" - ";
    recipe.append(html, 2);
    html += u"<br>Recept št. ";
    html += key;
    html += u"<br>";
    if (!recipe.isNull(4)) {
        html += u"Vir: ";
        recipe.append(html, 4);
    }
    // From here the row's columns can no longer be read, which is why the title was copied into a
    // string above.
    recipe.done();
    html += u"<h1>";
    AppendEscaped(html, title);
    html += u"</h1>";
    Statement &sections = m_sections->run(recipeID);
    while (sections.next()) {
        if (!sections.isNull(2)) {
            html += u"<h2>";
            sections.append(html, 2);
            html += u"</h2>";
        }
        html += u"<h3>Sestavine:</h3>";
        // The same lines statement is run again for each section. The sections statement is a
        // separate one and keeps its row meanwhile, so its instructions can still be read after
        // the inner loop.
        Statement &lines = m_lines->run(sections.number(1));
        while (lines.next()) {
            lines.append(html, 1);
            html += u' ';
            lines.append(html, 2);
            html += u' ';
            lines.append(html, 3);
            html += u"<br>";
        }
        const QString instructions = sections.text(3);
        const QStringView trimmed = TrimSpaces(instructions);
        if (!trimmed.isEmpty()) {
            html += u"<h3>Potek dela:</h3>";
            QString text = trimmed.toString();
            // Escaping has to come before the line breaks are replaced, or the new tags would be
            // escaped as well: "a<b", CR LF, "c" becomes "a&lt;b<br>c".
            if (std::any_of(text.cbegin(), text.cend(), IsMarkup))
                text = text.toHtmlEscaped();
            html += text.replace(u"\r\n"_s, u"<br>"_s);
        }
    }
    html += u"</body></html>";
    m_commit->run(0).next();
    return page;
}

// Writes one subgroup's recipes three ways in a single pass: an HTML table into html, unescaped
// lines into tables, and a mark into shown. The caller's own statement is left alone, so group can
// call this in the middle of its loop.
void PageFloor::appendRecipes(FloorPage &page, qint64 typeID)
{
    page.html += u"<table width=\"100%\" border=\"0\">";
    QString lines;
    Statement &recipes = m_recipes->run(typeID);
    while (recipes.next()) {
        page.html += u"<tr><td>";
        recipes.append(page.html, 0);
        page.html += u"</td><td align=\"right\">";
        recipes.append(page.html, 1);
        page.html += u"</td></tr>";
        // The newline goes before each line but the first, so the text has no empty last line.
        // Titles Juha and Potica numbered 7 and 12 give "Juha\t7\nPotica\t12".
        if (!lines.isEmpty())
            lines += u'\n';
        recipes.append(lines, 0, false);
        lines += u'\t';
        recipes.append(lines, 1, false);
        ++page.rows;
    }
    page.html += u"</table>";
    // A subgroup without recipes adds neither mark nor entry, which keeps marks and tables paired
    // one to one and in the same order.
    if (!lines.isEmpty()) {
        page.shown += u"<p style=\"margin:0;white-space:pre\">\uE000</p>";
        page.tables.append(lines);
    }
}

// Subgroup and group pages open alike: the head with the table rule, the heading and the
// description from the page's row.
void PageFloor::startList(FloorPage &page, const QString &title, Statement &row, int description)
{
    // The row must still be current on entry, as the description is read from it; it is released
    // right after. Up to this point html and shown are identical, so one copy serves both.
    page.html.reserve(4096);
    AppendHead(page.html, title, true);
    page.html += u"<h1>";
    AppendEscaped(page.html, title);
    page.html += u"</h1>";
    row.append(page.html, description);
    row.done();
    page.shown = page.html;
}

void PageFloor::endList(FloorPage &page)
{
    page.html += u"</body></html>";
    page.shown += u"</body></html>";
}

FloorPage PageFloor::group(qint64 groupID)
{
    m_begin->run(0).next();
    Statement &group = m_group->run(groupID);
    Require(group.next() && !group.isNull(0), "no group");
    const QString name = group.text(0);
    FloorPage page;
    startList(page, name, group, 1);
    Statement &types = m_groupTypes->run(groupID);
    while (types.next()) {
        // Remembers where this subgroup's heading starts, so that the finished, already escaped
        // piece can be copied to shown without the table that follows.
        const qsizetype from = page.html.size();
        page.html += u"<h2>";
        types.append(page.html, 1);
        page.html += u"</h2>";
        types.append(page.html, 2);
        page.shown += QStringView(page.html).sliced(from);
        appendRecipes(page, types.number(0));
    }
    endList(page);
    m_commit->run(0).next();
    return page;
}

FloorPage PageFloor::type(qint64 typeID)
{
    m_begin->run(0).next();
    Statement &type = m_type->run(typeID);
    Require(type.next(), "no subgroup");
    const QString title = type.text(0) + u" - "_s + type.text(1);
    FloorPage page;
    startList(page, title, type, 2);
    appendRecipes(page, typeID);
    endList(page);
    m_commit->run(0).next();
    return page;
}

void ShowPageThroughFile(QTextBrowser &view, const FloorPage &page, const QString &path)
{
    QFile out(path);
    Require(out.open(QIODevice::WriteOnly | QIODevice::Truncate), "page file not written");
    out.write(QStringEncoder("windows-1250")(page.html));
    out.close();
    QFile in(path);
    Require(in.open(QIODevice::ReadOnly), "page file not read");
    const QByteArray bytes = in.readAll();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    const QString html = decoder(bytes);
    // For 1000 rows or more the text read back is not displayed; the file round trip has still
    // been paid for, and page.shown is laid out below.
    if (!page.asLines()) {
        view.setHtml(html);
        return;
    }
    // The lines' numbers in a column at the right edge, where the view itself puts it: a tab
    // stop moved lays the whole document out again.
    const int numbers = view.fontMetrics().horizontalAdvance(u"00000000"_s);
    // With a viewport of 800, a scroll bar of 16, margins of 4 and numbers 64 wide, the stop is at
    // 800 - 16 - 8 - 64 = 712. In a very narrow view it does not fall below the width of the
    // numbers.
    view.setTabStopDistance(std::max<qreal>(view.viewport()->width()
            - view.style()->pixelMetric(QStyle::PM_ScrollBarExtent)
            - 2 * view.document()->documentMargin() - numbers,
        numbers));
    view.setHtml(page.shown);
    QTextDocument &document = *view.document();
    const QSizeF pageSize = document.pageSize();
    // The page size is set aside while the lines go in and restored after the last insertion,
    // which has the document laid out for the view's width again.
    document.setPageSize(QSizeF(0, 0));
    QTextCursor mark(&document);
    for (const QString &lines : page.tables) {
        // find returns the mark selected, so insertText replaces it. The cursor then stands behind
        // the inserted lines and the next search goes on from there, which pairs tables with marks
        // in order and does not search the lines just put in.
        mark = document.find(u"\uE000"_s, mark);
        mark.insertText(lines);
    }
    document.setPageSize(pageSize);
}

} // namespace bench
