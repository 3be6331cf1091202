#include "FreshCookbook.h"

#include "core/Errors.h"
#include "core/Settings.h"
#include "data/Schema.h"
#include "data/modDatabase.h"
#include "exchange/RecipeDraftStore.h"

#include <QDir>
#include <QHash>

using namespace Qt::StringLiterals;

namespace {

qint64 addNamed(
    const QString &table, const QString &keyColumn, const QString &name, qint64 groupID = 0)
{
    Recordset rs = modDatabase::GetRecordset(u"SELECT * FROM ["_s + table + u"] WHERE 1 = 0;"_s);
    rs.addNew();
    rs.setField(u"name"_s, name);
    if (groupID != 0)
        rs.setField(u"groupID"_s, groupID);
    rs.update();
    return rs.field(keyColumn).toLongLong();
}

} // namespace

FreshCookbook::FreshCookbook(const QString &folder)
    : m_folder(QDir(folder).filePath(u"cookbook-XXXXXX"_s))
{
    if (!m_folder.isValid())
        throw AppError::fromProgram(u"No folder for a new cookbook under "_s + folder);
    const QString file = m_folder.filePath(u"corpus.db"_s);
    schema::CreateDatabaseFile(file);
    Settings &settings = CurrentSettings();
    settings = Settings {};
    settings.DatabaseType = 1;
    settings.DatabaseName = file;
    modDatabase::OpenConnection();
    if (!modDatabase::IsConnectionOpen())
        throw AppError::fromProgram(modDatabase::LastConnectionError());
    m_typeID = addNamed(u"Type"_s, u"typeID"_s, u"Uvoženo"_s,
        addNamed(u"Group"_s, u"groupID"_s, u"Uvoženi recepti"_s));
}

FreshCookbook::~FreshCookbook()
{
    modDatabase::CloseConnection();
}

exchange::ImportedRecipe FreshCookbook::storeAndReadBack(const exchange::ImportedRecipe &recipe)
{
    const qint64 id = exchange::storeRecipes({ recipe }, m_typeID).value(0);
    exchange::ImportedRecipe stored;
    Recordset rs = modDatabase::GetForwardRecordset(
        u"SELECT [Recipe].title, [Source].name FROM [Recipe] INNER JOIN [Source] ON "
        u"[Source].sourceID = [Recipe].sourceID WHERE [Recipe].recipeID = ?;"_s,
        { id });
    if (rs.isEOF())
        throw AppError::fromProgram(u"The stored recipe is not in the cookbook"_s);
    stored.title = modDatabase::NullToStr(rs.field(0));
    stored.source = modDatabase::NullToStr(rs.field(1));
    rs.close();
    QHash<qint64, qsizetype> places;
    rs = modDatabase::GetForwardRecordset(
        u"SELECT [Section].sectionID, [Section].title, [Section].instructions FROM [RecipeSection] "
        u"INNER JOIN [Section] ON [Section].sectionID = [RecipeSection].sectionID WHERE "
        u"[RecipeSection].recipeID = ? ORDER BY [RecipeSection].place;"_s,
        { id });
    for (; !rs.isEOF(); rs.moveNext()) {
        places.insert(rs.field(0).toLongLong(), stored.sections.size());
        stored.sections.append(
            { modDatabase::NullToStr(rs.field(1)), {}, {}, modDatabase::NullToStr(rs.field(2)) });
    }
    rs.close();
    rs = modDatabase::GetForwardRecordset(
        u"SELECT [SectionIngredient].sectionID, [SectionIngredient].amount, [Unit].name, "
        u"[Ingredient].name FROM (([SectionIngredient] INNER JOIN [Unit] ON [Unit].unitID = "
        u"[SectionIngredient].unitID) INNER JOIN [Ingredient] ON [Ingredient].ingredientID = "
        u"[SectionIngredient].ingredientID) INNER JOIN [RecipeSection] ON "
        u"[RecipeSection].sectionID = "
        u"[SectionIngredient].sectionID WHERE [RecipeSection].recipeID = ? ORDER BY "
        u"[SectionIngredient].sectionIngredientID;"_s,
        { id });
    for (; !rs.isEOF(); rs.moveNext())
        stored.sections[places.value(rs.field(0).toLongLong())].lines.append({ rs.field(1).toInt(),
            modDatabase::NullToStr(rs.field(2)), modDatabase::NullToStr(rs.field(3)) });
    return stored;
}
