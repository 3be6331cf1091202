#include "search/SearchStatement.h"

#include "core/Errors.h"
#include "core/Settings.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace searchStatement {

namespace {

// The search window reads these columns by position, so their order is fixed. The text must stay
// free of the word WHERE, which JoinQueries looks for. The inner joins leave out a recipe whose
// typeID has no match.
const QString kSelectPart
    = u"SELECT [Recipe].[title], [Recipe].[recipeID], "
      "[Group].[name] AS [groupName], [Type].[name] AS [typeName] "
      "FROM ([Recipe] INNER JOIN [Type] ON [Recipe].[typeID] = [Type].[typeID]) "
      "INNER JOIN [Group] ON [Type].[groupID] = [Group].[groupID]"_s;

// Each criterion is matched against the smallest table that holds its text, and the recipes are
// reached from there through the key indexes: a few ingredient names lead to their lines, their
// sections and the recipes that hold them, instead of every line of the cookbook being joined
// and tested. The nested IN form plans this way on SQLite and on SQL Server alike.
const QString kRecipesOfTypes
    = u"[Recipe].[typeID] IN (SELECT [Type].[typeID] FROM [Type] WHERE "_s;

const QString kRecipesOfGroups
    = u"[Recipe].[typeID] IN (SELECT [Type].[typeID] FROM [Type] WHERE [Type].[groupID] IN "
      "(SELECT [Group].[groupID] FROM [Group] WHERE "_s;

const QString kRecipesOfSections
    = u"[Recipe].[recipeID] IN (SELECT [RecipeSection].[recipeID] FROM [RecipeSection] "
      "WHERE [RecipeSection].[sectionID] IN (SELECT [Section].[sectionID] FROM [Section] WHERE "_s;

// The index of the ingredient lines by ingredient holds only their keys. The keys are gathered
// first and the lines then read in the order of their keys, in one pass over the table, instead
// of in one pass per ingredient found: a common ingredient such as "skuta" reaches lines on
// nearly every page of the table, and each further pass would read those pages again.
const QString kRecipesOfIngredients
    = u"[Recipe].[recipeID] IN (SELECT [RecipeSection].[recipeID] FROM [RecipeSection] "
      "WHERE [RecipeSection].[sectionID] IN (SELECT [SectionIngredient].[sectionID] "
      "FROM [SectionIngredient] WHERE [SectionIngredient].[sectionIngredientID] IN "
      "(SELECT [SectionIngredient].[sectionIngredientID] FROM [SectionIngredient] "
      "WHERE [SectionIngredient].[ingredientID] IN "
      "(SELECT [Ingredient].[ingredientID] FROM [Ingredient] WHERE "_s;

// Where the values that exist for each field come from; none for the instructions.
struct ValueSource
{
    const char16_t *column;
    const char16_t *table;
    // The key of a table whose texts repeat many times over (the titles).
    const char16_t *key;
};
const std::array<ValueSource, kFieldCount> kValueSources = { {
    { u"[name]", u"[Group]", nullptr },
    { u"[name]", u"[Type]", nullptr },
    { u"[title]", u"[Recipe]", u"[recipeID]" },
    { u"[title]", u"[Section]", u"[sectionID]" },
    { u"[name]", u"[Ingredient]", nullptr },
    { nullptr, nullptr, nullptr },
} };

// The result columns by their position, from 1.
const std::array<QString, 4> kSortColumns
    = { u"[title]"_s, u"[recipeID]"_s, u"[Group].[name]"_s, u"[Type].[name]"_s };

// Percent signs and underscores in a value are left as they are: they act as wildcards.
QVariant Pattern(const QString &value)
{
    return QVariant(u'%' + value + u'%');
}

// The values' tests, each in parentheses, joined with the operator, the whole in parentheses.
QString JoinValueTests(const QString &strTest, const QString &strOperator,
    const QStringList &values, QVariantList &params)
{
    // For the values x and y, the test "[title] LIKE ?" and OR, the result is (([title] LIKE ?) OR
    // ([title] LIKE ?)) with the parameters %x% and %y%. The outer parentheses keep an OR within a
    // field apart from an AND between fields. Without values both the condition and its parameters
    // are absent.
    QString condition;
    for (const QString &value : values) {
        if (!condition.isEmpty())
            condition += u' ' + strOperator + u' ';
        condition += u'(' + strTest + u')';
        params.append(Pattern(value));
    }
    return condition.isEmpty() ? QString() : u'(' + condition + u')';
}

QString GenerateSubQuery(const QString &strColumn, const QString &strOperator,
    const QStringList &values, QVariantList &params)
{
    return JoinValueTests(strColumn + u" LIKE ?"_s, strOperator, values, params);
}

// A name or text of a table the recipes are reached from, tested value by value: with all values
// required, one row must hold them all, as when the joined row was tested.
QString GenerateKeyQuery(const QString &strKeys, const QString &strColumn, int closing,
    const QString &strOperator, const QStringList &values, QVariantList &params)
{
    return JoinValueTests(
        strKeys + strColumn + u" LIKE ?"_s + QString(closing, u')'), strOperator, values, params);
}

QString GenerateGroupQuery(
    const QString &strOperator, const QStringList &values, QVariantList &params)
{
    return GenerateKeyQuery(kRecipesOfGroups, u"[Group].[name]"_s, 2, strOperator, values, params);
}

QString GenerateTypeQuery(
    const QString &strOperator, const QStringList &values, QVariantList &params)
{
    return GenerateKeyQuery(kRecipesOfTypes, u"[Type].[name]"_s, 1, strOperator, values, params);
}

QString GenerateSectionQuery(
    const QString &strOperator, const QStringList &values, QVariantList &params)
{
    return GenerateKeyQuery(
        kRecipesOfSections, u"[Section].[title]"_s, 2, strOperator, values, params);
}

QString GenerateIngredientQuery(
    const QString &strOperator, const QStringList &values, QVariantList &params)
{
    return GenerateKeyQuery(
        kRecipesOfIngredients, u"[Ingredient].[name]"_s, 4, strOperator, values, params);
}

QString GenerateInstructionsQuery(
    const QString &strOperator, const QStringList &values, QVariantList &params)
{
    return GenerateKeyQuery(
        kRecipesOfSections, u"[Section].[instructions]"_s, 2, strOperator, values, params);
}

QString JoinQueries(const QString &strSQL, const QString &strCondition, const QString &strOperator)
{
    if (strCondition.isEmpty())
        return strSQL;
    // Only the first condition finds no WHERE and adds it; the later ones follow behind the
    // operator.
    if (!strSQL.contains(u"WHERE"_s, Qt::CaseInsensitive))
        return strSQL + u" WHERE "_s + strCondition;
    return strSQL + u' ' + strOperator + u' ' + strCondition;
}

QString GenerateOrderSubQuery(qint16 sortState)
{
    return passOn("frmFind:GenerateOrderSubQuery", [&]() -> QString {
        const int column = std::abs(sortState);
        if (column < 1 || column > static_cast<int>(kSortColumns.size()))
            throw AppError::fromProgram(
                u"Neznan stolpec za razvrščanje: "_s + QString::number(sortState));
        // Equal values come by key, as SQLite gives them from a scan of the recipes; on SQL
        // Server their order would otherwise be left to the plan.
        return u" ORDER BY "_s + kSortColumns.at(column - 1)
            + (sortState >= 1 ? u" ASC"_s : u" DESC"_s)
            + (column == 2 ? u";"_s : u", [Recipe].[recipeID] ASC;"_s);
    });
}

} // namespace

QString GetOperator(int intMode)
{
    switch (intMode) {
    case 0:
        return u"AND"_s;
    case 1:
        return u"OR"_s;
    default:
        return {};
    }
}

Statement GenerateStatement(const Criteria &criteria)
{
    Statement statement;
    QVariantList &params = statement.params;
    const auto &fields = criteria.fields;
    const auto field = [&](Field f) -> const FieldCriteria & { return fields.at(f); };
    const auto op = [&](Field f) { return GetOperator(field(f).mode); };
    const QString conditions[] = {
        GenerateGroupQuery(op(fldGroup), field(fldGroup).values, params),
        GenerateTypeQuery(op(fldType), field(fldType).values, params),
        GenerateSubQuery(u"[title]"_s, op(fldRecipeTitle), field(fldRecipeTitle).values, params),
        GenerateSectionQuery(op(fldSectionTitle), field(fldSectionTitle).values, params),
        GenerateIngredientQuery(op(fldIngredient), field(fldIngredient).values, params),
        GenerateInstructionsQuery(op(fldInstructions), field(fldInstructions).values, params),
    };
    const QString overall = GetOperator(criteria.condition);
    statement.sql = kSelectPart;
    for (const QString &condition : conditions)
        statement.sql = JoinQueries(statement.sql, condition, overall);
    statement.sql += GenerateOrderSubQuery(criteria.sortState);
    return statement;
}

Statement AvailableStatement(Field field, const QString &strFilter)
{
    const ValueSource &source = kValueSources.at(field);
    if (!source.column)
        return { u"SELECT DISTINCT [name] FROM [Group] WHERE [groupID] = -1;"_s, {} };
    const QString column = QString::fromUtf16(source.column);
    const QString table = QString::fromUtf16(source.table);
    if (!source.key || CurrentSettings().DatabaseType != 1)
        return { u"SELECT DISTINCT "_s + column + u" FROM "_s + table + u" WHERE "_s + column
                + u" LIKE ? ORDER BY "_s + column + u';',
            { Pattern(strFilter) } };
    // SQLite makes a value list of a quarter of a million titles distinct by comparing each with
    // the Slovenian order. Equal texts are made one first, byte for byte, keeping each one's
    // first row; only those rows are compared, in the order of their keys, so that the same row
    // of each value is kept as by the plain statement, which keeps the first one it reads.
    const QString key = QString::fromUtf16(source.key);
    return { u"SELECT DISTINCT "_s + column + u" FROM "_s + table + u" WHERE "_s + key
            + u" IN (SELECT min("_s + key + u") FROM "_s + table + u" WHERE "_s + column
            + u" LIKE ? GROUP BY "_s + column + u" COLLATE BINARY) ORDER BY "_s + column + u';',
        { Pattern(strFilter) } };
}

QString StoredValuesStatement(Field field)
{
    const ValueSource &source = kValueSources.at(field);
    if (!source.column)
        return {};
    const QString column = QString::fromUtf16(source.column);
    return u"SELECT "_s + column + u" FROM "_s + QString::fromUtf16(source.table) + u" WHERE "_s
        + column + u" IS NOT NULL ORDER BY rowid;"_s;
}

qint16 SortStateAfterClick(qint16 sortState, int p)
{
    // From 1, a click on column 1 gives -1 and the next one 1 again; a click on column 3 gives 3
    // from either.
    return p == std::abs(sortState) ? static_cast<qint16>(-sortState) : static_cast<qint16>(p);
}

} // namespace searchStatement
