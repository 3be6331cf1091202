#include "editor/RecipeStore.h"

#include "core/Errors.h"
#include "data/modDatabase.h"
#include "exchange/ListEntries.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace RecipeStore {

namespace {

// Instructions are never stored empty: a blank stands for none.
QString StoredInstructions(const QString &instructions)
{
    const QString trimmed = instructions.trimmed();
    // Text made only of spaces and line breaks counts as none too, since trimmed() strips both.
    return trimmed.isEmpty() ? u" "_s : trimmed;
}

// The three empty selections that the new rows of every section are added to.
struct NewRows
{
    Recordset sections
        = modDatabase::GetRecordset(u"SELECT * FROM [Section] WHERE sectionID = 0;"_s);
    Recordset links
        = modDatabase::GetRecordset(u"SELECT * FROM [RecipeSection] WHERE recipeSectionID = 0;"_s);
    Recordset lines = modDatabase::GetRecordset(
        u"SELECT * FROM [SectionIngredient] WHERE sectionIngredientID = 0;"_s);
};

void WriteSection(
    NewRows &rows, qint64 recipeID, int place, const SectionEntry &section, bool titled)
{
    rows.sections.addNew();
    rows.sections.setField(u"title"_s, titled ? QVariant(section.title.trimmed()) : QVariant());
    rows.sections.setField(u"instructions"_s, StoredInstructions(section.instructions));
    rows.sections.update();
    const qint64 sectionID = rows.sections.field(u"sectionID"_s).toLongLong();

    rows.links.addNew();
    rows.links.setField(u"recipeID"_s, recipeID);
    rows.links.setField(u"sectionID"_s, sectionID);
    rows.links.setField(u"place"_s, place);
    rows.links.update();

    for (qsizetype i = 1; i < section.lines.size(); ++i) {
        const LineEntry &line = section.lines.at(i);
        rows.lines.addNew();
        rows.lines.setField(u"sectionID"_s, sectionID);
        rows.lines.setField(u"ingredientID"_s, line.ingredientID);
        rows.lines.setField(u"amount"_s, line.amount);
        rows.lines.setField(u"unitID"_s, line.unitID);
        rows.lines.update();
    }
}

// The recipe with every entry of key 0 found or made by its name.
RecipeEntry WithEntriesMade(RecipeEntry recipe)
{
    using exchange::ListEntries;
    if (recipe.sourceID <= 0 && !recipe.sourceName.trimmed().isEmpty())
        recipe.sourceID = ListEntries(ListEntries::Source).idOf(recipe.sourceName);
    std::optional<ListEntries> units;
    std::optional<ListEntries> ingredients;
    for (SectionEntry &section : recipe.sections) {
        for (qsizetype i = 1; i < section.lines.size(); ++i) {
            LineEntry &line = section.lines[i];
            if (line.unitID <= 0 && !line.unitName.trimmed().isEmpty()) {
                if (!units)
                    units.emplace(ListEntries::Unit);
                line.unitID = units->idOf(line.unitName);
            }
            if (line.ingredientID <= 0 && !line.ingredientName.trimmed().isEmpty()) {
                if (!ingredients)
                    ingredients.emplace(ListEntries::Ingredient);
                line.ingredientID = ingredients->idOf(line.ingredientName);
            }
        }
    }
    return recipe;
}

} // namespace

qint64 SaveRecipe(qint64 lngRecipeID, const RecipeEntry &entry)
{
    return passOn("RecipeStore:SaveRecipe", [&] {
        // Saved whole or not at all: a failure leaves neither half a recipe nor a second row.
        modDatabase::Transaction transaction;
        const RecipeEntry recipe = WithEntriesMade(entry);
        const QString id = QString::number(lngRecipeID);
        Recordset rsRecipe = modDatabase::GetRecordset(
            u"SELECT * FROM [Recipe] WHERE recipeID = "_s % id % u";"_s);
        if (rsRecipe.isEOF())
            rsRecipe.addNew();
        rsRecipe.setField(u"typeID"_s, recipe.typeID);
        rsRecipe.setField(u"title"_s, recipe.title.trimmed());
        rsRecipe.setField(u"sourceID"_s, recipe.sourceID);
        rsRecipe.update();
        const qint64 recipeID = rsRecipe.field(u"recipeID"_s).toLongLong();
        rsRecipe.close();

        if (lngRecipeID > -1) {
            Recordset rsSections = modDatabase::GetRecordset(
                u"SELECT sectionID FROM [RecipeSection] WHERE recipeID = "_s % id % u";"_s);
            for (; !rsSections.isEOF(); rsSections.moveNext())
                DeleteSection(rsSections.field(u"sectionID"_s).toLongLong());
            rsSections.close();
        }

        NewRows rows;
        for (qsizetype i = 1; i < recipe.sections.size(); ++i)
            WriteSection(rows, recipeID, int(i), recipe.sections.at(i), recipe.booSectionList);
        transaction.commit();
        return recipeID;
    });
}

void DeleteSection(qint64 lngSectionID)
{
    passOn("RecipeStore:DeleteSection", [&] {
        const QString id = QString::number(lngSectionID);
        // Section comes last, so that lines and links are gone before the row they refer to.
        for (const QString &table : { u"SectionIngredient"_s, u"RecipeSection"_s, u"Section"_s }) {
            Recordset rs = modDatabase::GetRecordset(
                u"SELECT * FROM ["_s % table % u"] WHERE sectionID = "_s % id % u";"_s);
            modDatabase::DeleteRecordset(rs);
            rs.close();
        }
    });
}

void DeleteRecipe(qint64 lngRecipeID)
{
    passOn("RecipeStore:DeleteRecipe", [&] {
        modDatabase::Transaction transaction;
        const QString id = QString::number(lngRecipeID);
        Recordset sections = modDatabase::GetRecordset(
            u"SELECT sectionID FROM [RecipeSection] WHERE recipeID = "_s % id % u";"_s);
        for (; !sections.isEOF(); sections.moveNext())
            DeleteSection(sections.field(u"sectionID"_s).toLongLong());
        sections.close();
        Recordset recipe = modDatabase::GetRecordset(
            u"SELECT * FROM [Recipe] WHERE recipeID = "_s % id % u";"_s);
        modDatabase::DeleteRecordset(recipe);
        recipe.close();
        transaction.commit();
    });
}

} // namespace RecipeStore
