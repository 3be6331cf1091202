#include "StoredRecipes.h"

#include "data/modDatabase.h"

using namespace Qt::StringLiterals;

StoredRecipe ReadStoredRecipe(qint64 recipeID)
{
    const QString id = QString::number(recipeID);
    StoredRecipe recipe;
    Recordset rs = modDatabase::GetRecordset(
        u"SELECT [Recipe].title, [Source].name FROM [Recipe] LEFT OUTER JOIN [Source] ON "
        u"[Source].sourceID = [Recipe].sourceID WHERE recipeID = "_s
        % id);
    if (rs.isEOF())
        return recipe;
    recipe.title = rs.field(0).toString();
    recipe.source = rs.field(1).toString();
    Recordset sections = modDatabase::GetRecordset(
        u"SELECT [Section].sectionID, [Section].title, [Section].instructions FROM [Section] "
        u"INNER JOIN [RecipeSection] ON [RecipeSection].sectionID = [Section].sectionID WHERE "
        u"recipeID = "_s
        % id % u" ORDER BY place"_s);
    for (; !sections.isEOF(); sections.moveNext()) {
        StoredSection section;
        section.title = sections.field(1).isNull() ? u"<NULL>"_s : sections.field(1).toString();
        section.instructions = sections.field(2).toString();
        Recordset lines = modDatabase::GetRecordset(
            u"SELECT amount, [Unit].name, [Ingredient].name FROM ([SectionIngredient] INNER JOIN "
            u"[Unit] ON [Unit].unitID = [SectionIngredient].unitID) INNER JOIN [Ingredient] ON "
            u"[Ingredient].ingredientID = [SectionIngredient].ingredientID WHERE sectionID = "_s
            % sections.field(0).toString() % u" ORDER BY sectionIngredientID"_s);
        for (; !lines.isEOF(); lines.moveNext())
            section.lines.append(lines.field(0).toString() % u'|' % lines.field(1).toString() % u'|'
                % lines.field(2).toString());
        recipe.sections.append(section);
    }
    return recipe;
}

QList<StoredRecipe> ReadAllStoredRecipes()
{
    QList<StoredRecipe> recipes;
    for (Recordset rs
         = modDatabase::GetRecordset(u"SELECT recipeID FROM [Recipe] ORDER BY title, recipeID"_s);
         !rs.isEOF(); rs.moveNext())
        recipes.append(ReadStoredRecipe(rs.field(0).toLongLong()));
    return recipes;
}

QString Describe(const StoredRecipe &recipe)
{
    QStringList text { u"title: "_s % recipe.title, u"source: "_s % recipe.source };
    for (const StoredSection &section : recipe.sections) {
        QString instructions = section.instructions;
        text << u"  section: "_s % section.title % u"  instructions: "_s
                % instructions.replace(u"\r"_s, u"\\r"_s).replace(u"\n"_s, u"\\n"_s)
                % u"  lines: "_s % section.lines.join(u", "_s);
    }
    return text.join(u'\n');
}

qint64 RowCount(const QString &table)
{
    return modDatabase::GetRecordset(u"SELECT COUNT(*) FROM ["_s % table % u']')
        .field(0)
        .toLongLong();
}
