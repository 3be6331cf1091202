#include "exchange/RecipeDraftStore.h"

#include "core/Errors.h"
#include "data/modDatabase.h"
#include "exchange/ListEntries.h"
#include "exchange/RecipeDraft.h"

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

// The prepared inserts of one import, so that thousands of rows cost one parse each.
struct Inserts
{
    ListEntries sources { ListEntries::Source };
    ListEntries units { ListEntries::Unit };
    ListEntries ingredients { ListEntries::Ingredient };
    PreparedStatement recipe { u"Recipe"_s, { u"typeID"_s, u"sourceID"_s, u"title"_s },
        u"recipeID"_s };
    PreparedStatement section { u"Section"_s, { u"title"_s, u"instructions"_s }, u"sectionID"_s };
    PreparedStatement link { u"INSERT INTO [RecipeSection] (recipeID, sectionID, place) VALUES "
                             u"(?, ?, ?);"_s };
    PreparedStatement line { u"INSERT INTO [SectionIngredient] (sectionID, ingredientID, unitID, "
                             u"amount) VALUES (?, ?, ?, ?);"_s };
};

qint64 StoreRecipe(Inserts &inserts, const RecipeDraft &draft, qint64 typeID)
{
    const qint64 sourceID = inserts.sources.idOf(draft.source);
    const qint64 recipeID = inserts.recipe.insert({ typeID, sourceID, draft.title });
    const bool titled = draft.sections.size() > 1;
    int place = 0;
    for (const DraftSection &section : draft.sections) {
        // Instructions are never stored empty: a blank stands for none.
        const qint64 sectionID
            = inserts.section.insert({ titled ? QVariant(section.title) : QVariant(),
                section.instructions.isEmpty() ? u" "_s : section.instructions });
        inserts.link.run({ recipeID, sectionID, ++place });
        for (const DraftLine &line : section.lines)
            inserts.line.run({ sectionID, inserts.ingredients.idOf(line.ingredient),
                inserts.units.idOf(line.unit), line.amount });
    }
    return recipeID;
}

} // namespace

QList<qint64> storeRecipes(const QList<ImportedRecipe> &recipes, qint64 typeID, int *textLines,
    const std::function<bool(qsizetype stored)> &goOn)
{
    qsizetype next = 0;
    return storeRecipes([&]() { return next == recipes.size() ? nullptr : &recipes.at(next++); },
        typeID, textLines, goOn);
}

QList<qint64> storeRecipes(const std::function<const ImportedRecipe *()> &next, qint64 typeID,
    int *textLines, const std::function<bool(qsizetype stored)> &goOn)
{
    return passOn("RecipeDraftStore:storeRecipes", [&] {
        modDatabase::Transaction transaction;
        QList<qint64> stored;
        {
            Inserts inserts;
            int written = 0;
            while (const ImportedRecipe *recipe = next()) {
                const RecipeDraft draft = PrepareRecipe(*recipe);
                written += draft.textLines;
                stored.append(StoreRecipe(inserts, draft, typeID));
                if (goOn && !goOn(stored.size()))
                    return QList<qint64>();
            }
            if (textLines)
                *textLines = written;
        }
        transaction.commit();
        return stored;
    });
}

} // namespace exchange
