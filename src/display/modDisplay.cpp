#include "display/modDisplay.h"

#include "core/Errors.h"
#include "core/Settings.h"
#include "data/modDatabase.h"
#include "display/PageFile.h"

#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace modDisplay {

namespace {

// A Display call uses its tag twice: once while the page is built and once while it is written.
constexpr const char *kRecipeTag = "modDisplay:DisplayRecipe";
constexpr const char *kTypeTag = "modDisplay:DisplayType";
constexpr const char *kGroupTag = "modDisplay:DisplayGroup";

// Leaves the body element open, so a builder has to finish with AppendEnd. The title must come in
// unescaped: an & escaped beforehand would end up as &amp;amp;.
void AppendHead(QString &page, const QString &title, bool withTable)
{
    page += u"<html><head><title>";
    page += EscapeHtml(title);
    // The charset has to agree with EncodeWindows1250, which makes the bytes of the file. Under
    // another name a browser would misread a letter such as č, which is stored as the single byte
    // 0xE8.
    page += u"</title><meta http-equiv=\"Content-Type\" "
            u"content=\"text/html; charset=windows-1250\"><style type=\"text/css\"><!--"
            u"body{font-family:verdana;font-size:12px;}h1{font-size:22px;}h2{font-size:18px;}"
            u"h3{font-size:14px;margin-bottom:5px;}";
    // The page has no doctype, so a browser lays it out in quirks mode, where a table does not
    // inherit the font size of body. The rule repeats it for pages that hold a table.
    if (withTable)
        page += u"table{font-family:verdana;font-size:12px;}";
    // Ends the style block, so the optional table rule has to be added before this.
    page += u"--></style></head><body>";
}

void AppendEnd(QString &page)
{
    page += u"</body></html>";
}

// Callers hand over the field as it was read. Those that test for NULL first, for a section title
// and a source name, do so to leave out the heading or label around it as well.
void AppendEscaped(QString &page, const QVariant &value)
{
    page += EscapeHtml(modDatabase::NullToStr(value));
}

// The row the page is about; a key that matches nothing stops the page.
Recordset ReadRow(const QString &sql, const QString &missing)
{
    Recordset rs = modDatabase::GetRecordset(sql);
    if (rs.isEOF())
        throw AppError::fromProgram(missing);
    // Handed back open and on its first row: the builder reads the fields and closes it.
    return rs;
}

// Text the page cannot do without: NULL stops the page like a missing row.
QString RequiredText(const Recordset &rs, const QString &column, const QString &missing)
{
    const QVariant value = rs.field(column);
    // Only NULL is refused. A title that is present but empty passes and gives an empty heading.
    if (value.isNull())
        throw AppError::fromProgram(missing);
    return value.toString();
}

// Only the space character is trimmed: tabs and line breaks at the ends are the cook's own.
QStringView TrimSpaces(QStringView text)
{
    // For "  ab " first stops at 2 and last at 4, which leaves the two characters "ab". For three
    // blanks first runs up to 3, the second loop does not start, and the result is empty.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.sliced(first, last - first);
}

void AppendInstructions(QString &page, const QVariant &value)
{
    const QString text = modDatabase::NullToStr(value);
    const QStringView trimmed = TrimSpaces(text);
    if (trimmed.isEmpty())
        return;
    page += u"<h3>Potek dela:</h3>";
    // CR LF as the cookbook stores it; a bare LF or CR may come from a server or an import.
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    page += EscapeHtml(trimmed.toString()).replace(lineBreak, u"<br>"_s);
}

void AppendIngredientLines(QString &page, qint64 sectionID)
{
    // Both joins are inner: a line whose ingredient or unit has no row is left out of the page.
    Recordset rs = modDatabase::GetRecordset(
        u"SELECT [SectionIngredient].sectionID, [SectionIngredient].amount, [Unit].name AS "
        u"unitName, [Ingredient].name AS ingredientName FROM ([SectionIngredient] INNER JOIN "
        u"[Ingredient] ON [SectionIngredient].ingredientID = [Ingredient].ingredientID) INNER "
        u"JOIN [Unit] ON [SectionIngredient].unitID = [Unit].unitID WHERE sectionID = "_s
        + QString::number(sectionID));
    for (; !rs.isEOF(); rs.moveNext()) {
        // A number column of an SQLite file may still hold text.
        AppendEscaped(page, rs.field(u"amount"_s));
        page += u' ';
        AppendEscaped(page, rs.field(u"unitName"_s));
        page += u' ';
        AppendEscaped(page, rs.field(u"ingredientName"_s));
        page += u"<br>";
    }
}

// Sections follow the place column, which WriteSection in RecipeStore numbers from 1.
void AppendSections(QString &page, qint64 recipeID)
{
    Recordset rs = modDatabase::GetRecordset(
        u"SELECT [RecipeSection].recipeID, [Section].sectionID, [Section].title, "
        u"[Section].instructions, [RecipeSection].place FROM [RecipeSection] INNER JOIN "
        u"[Section] ON [RecipeSection].sectionID = [Section].sectionID WHERE recipeID = "_s
        + QString::number(recipeID) + u" ORDER BY place;"_s);
    for (; !rs.isEOF(); rs.moveNext()) {
        const QVariant title = rs.field(u"title"_s);
        // A recipe saved in single-section mode has a NULL title, and its page then goes straight
        // to the ingredients without an h2.
        if (!title.isNull()) {
            page += u"<h2>";
            AppendEscaped(page, title);
            page += u"</h2>";
        }
        page += u"<h3>Sestavine:</h3>";
        // This runs a query of its own while rs is still open, so rs does not come from
        // GetForwardRecordset, which is kept for loops where no other query runs.
        AppendIngredientLines(page, rs.field(u"sectionID"_s).toLongLong());
        AppendInstructions(page, rs.field(u"instructions"_s));
    }
}

void AppendRecipeTable(QString &page, qint64 typeID)
{
    // Read forward: a subgroup may list many thousand recipes, and no other query runs meanwhile.
    Recordset rs
        = modDatabase::GetForwardRecordset(u"SELECT title, recipeID FROM [Recipe] WHERE typeID = "_s
            + QString::number(typeID) + u" ORDER BY title;"_s);
    // The table is written even when the subgroup has no recipes; it is then empty.
    page += u"<table width=\"100%\" border=\"0\">";
    for (; !rs.isEOF(); rs.moveNext()) {
        page += u"<tr><td>";
        AppendEscaped(page, rs.field(u"title"_s));
        page += u"</td><td align=\"right\">";
        AppendEscaped(page, rs.field(u"recipeID"_s));
        page += u"</td></tr>";
    }
    page += u"</table>";
}

// Subgroup and group pages open alike: the head with the table rule, the heading, the description.
QString StartListPage(const QString &title, const QVariant &description)
{
    QString page;
    // Room for 4096 characters up front spares the first appends from reallocating; a longer page
    // still grows as needed.
    page.reserve(4096);
    AppendHead(page, title, true);
    page += u"<h1>";
    page += EscapeHtml(title);
    page += u"</h1>";
    AppendEscaped(page, description);
    return page;
}

QString BuildRecipePage(qint64 recipeID)
{
    const QString key = QString::number(recipeID);
    // The inner joins mean that a recipe whose subgroup or group row is missing gives no row and
    // stops like an unknown recipe. The outer join lets a recipe without a source through, with
    // sourceName NULL.
    Recordset rs = ReadRow(
        u"SELECT [Recipe].recipeID, [Recipe].title, [Type].name AS typeName, [Group].name AS "
        u"groupName, [Source].name AS sourceName FROM (([Recipe] INNER JOIN [Type] ON "
        u"[Recipe].typeID = [Type].typeID) INNER JOIN [Group] ON [Type].groupID = "
        u"[Group].groupID) LEFT OUTER JOIN [Source] ON [Recipe].sourceID = [Source].sourceID "
        u"WHERE recipeID = "_s
            + key + u";"_s,
        u"Recepta št. "_s + key + u" ni v zbirki podatkov."_s);
    const QString title
        = RequiredText(rs, u"title"_s, u"Recept št. "_s + key + u" nima naslova."_s);
    const QString typeName
        = RequiredText(rs, u"typeName"_s, u"Podskupina recepta št. "_s + key + u" nima imena."_s);
    const QString groupName
        = RequiredText(rs, u"groupName"_s, u"Skupina recepta št. "_s + key + u" nima imena."_s);
    const QVariant sourceName = rs.field(u"sourceName"_s);
    // The fields needed are copied by now, so this recordset is closed before AppendSections opens
    // its own.
    rs.close();

    QString page;
    page.reserve(4096);
    // Recipe 12 with the title Potica gets the head title "12 - Potica".
    AppendHead(page, key + u" - "_s + title, false);
    page += EscapeHtml(groupName);
    page += u" - ";
    page += EscapeHtml(typeName);
    page += u"<br>Recept št. ";
    page += key;
    page += u"<br>";
    if (!sourceName.isNull()) {
        page += u"Vir: ";
        AppendEscaped(page, sourceName);
    }
    page += u"<h1>";
    page += EscapeHtml(title);
    page += u"</h1>";
    AppendSections(page, recipeID);
    AppendEnd(page);
    return page;
}

QString BuildTypePage(qint64 typeID)
{
    const QString key = QString::number(typeID);
    Recordset rs = ReadRow(
        u"SELECT [Group].name AS groupName, [Type].name as typeName, [Type].description FROM "
        u"[Type] INNER JOIN [Group] ON [Type].groupID = [Group].groupID WHERE [Type].typeID = "_s
            + key + u";"_s,
        u"Podskupine št. "_s + key + u" ni v zbirki podatkov."_s);
    // Neither name is required here, unlike on the recipe page, where a NULL name stops the page.
    const QString title = modDatabase::NullToStr(rs.field(u"groupName"_s)) + u" - "_s
        + modDatabase::NullToStr(rs.field(u"typeName"_s));
    const QVariant description = rs.field(u"description"_s);
    rs.close();

    QString page = StartListPage(title, description);
    AppendRecipeTable(page, typeID);
    AppendEnd(page);
    return page;
}

QString BuildGroupPage(qint64 groupID)
{
    const QString key = QString::number(groupID);
    Recordset rs
        = ReadRow(u"SELECT name, description FROM [Group] WHERE groupID = "_s + key + u";"_s,
            u"Skupine št. "_s + key + u" ni v zbirki podatkov."_s);
    const QString name = RequiredText(rs, u"name"_s, u"Skupina št. "_s + key + u" nima imena."_s);
    const QVariant description = rs.field(u"description"_s);
    rs.close();

    QString page = StartListPage(name, description);

    Recordset types = modDatabase::GetRecordset(
        u"SELECT typeID, name, description FROM [Type] WHERE groupID = "_s + key
        + u" ORDER BY name;"_s);
    // types stays open while AppendRecipeTable reads the recipes of each subgroup to the end, one
    // subgroup after another.
    for (; !types.isEOF(); types.moveNext()) {
        page += u"<h2>";
        AppendEscaped(page, types.field(u"name"_s));
        page += u"</h2>";
        AppendEscaped(page, types.field(u"description"_s));
        AppendRecipeTable(page, types.field(u"typeID"_s).toLongLong());
    }
    AppendEnd(page);
    return page;
}

void WritePage(const QString &page)
{
    pagefile::WritePageFile(CurrentSettings().TempFilename, page);
}

} // namespace

// The characters tested are the ones toHtmlEscaped replaces, so both have to stay in step. An
// apostrophe is left alone, so the result must not go into an attribute in single quotes.
QString EscapeHtml(const QString &text)
{
    // Names and titles seldom hold markup; those are shared as they are instead of rebuilt.
    const bool plain = std::none_of(text.cbegin(), text.cend(),
        [](QChar c) { return c == u'<' || c == u'>' || c == u'&' || c == u'"'; });
    return plain ? text : text.toHtmlEscaped();
}

QString RecipePage(qint64 lngRecipeID)
{
    return passOn(kRecipeTag, [&] { return BuildRecipePage(lngRecipeID); });
}

QString TypePage(qint64 lngTypeID)
{
    return passOn(kTypeTag, [&] { return BuildTypePage(lngTypeID); });
}

QString GroupPage(qint64 lngGroupID)
{
    return passOn(kGroupTag, [&] { return BuildGroupPage(lngGroupID); });
}

// The page is complete in memory before the file is touched, so a failure leaves the old page.
void DisplayRecipe(qint64 lngRecipeID)
{
    // Built outside the passOn below, so an error from the builder goes through passOn once, in
    // RecipePage, and not a second time with the same tag.
    const QString page = RecipePage(lngRecipeID);
    passOn(kRecipeTag, [&] { WritePage(page); });
}

void DisplayType(qint64 lngTypeID)
{
    const QString page = TypePage(lngTypeID);
    passOn(kTypeTag, [&] { WritePage(page); });
}

void DisplayGroup(qint64 lngGroupID)
{
    const QString page = GroupPage(lngGroupID);
    passOn(kGroupTag, [&] { WritePage(page); });
}

} // namespace modDisplay
