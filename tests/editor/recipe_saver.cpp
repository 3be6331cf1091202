// Saves recipes in a loop through the editor's own save, until it is killed: new ones and
// stored ones rewritten. Every recipe's title says what it must hold: "k x m" is k sections of
// m lines each. Prints one line per finished save.
#include "core/Settings.h"
#include "data/modDatabase.h"
#include "editor/RecipeStore.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

qint32 First(const QString &sql)
{
    Recordset rs = modDatabase::GetRecordset(sql);
    return rs.isEOF() ? -1 : rs.field(0).toInt();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    CurrentSettings().DatabaseType = 1;
    CurrentSettings().DatabaseName = arguments.at(1);
    modDatabase::OpenConnection();
    if (!modDatabase::IsConnectionOpen())
        return 3;
    QRandomGenerator random(arguments.at(2).toUInt());
    const qint32 typeID = First(u"SELECT typeID FROM [Type];"_s);
    const qint32 sourceID = First(u"SELECT sourceID FROM [Source];"_s);
    const qint32 unitID = First(u"SELECT unitID FROM [Unit];"_s);
    const qint32 ingredientID = First(u"SELECT ingredientID FROM [Ingredient];"_s);
    for (int saved = 0;; ++saved) {
        const int sections = random.bounded(1, 5);
        const int lines = random.bounded(1, 6);
        RecipeEntry recipe;
        recipe.typeID = typeID;
        recipe.sourceID = sourceID;
        recipe.title = u"%1 x %2"_s.arg(sections).arg(lines);
        recipe.booSectionList = sections > 1;
        for (int s = 1; s <= sections; ++s) {
            SectionEntry section;
            section.title = u"Del %1"_s.arg(s);
            section.instructions = u"Korak %1."_s.arg(s);
            for (int l = 1; l <= lines; ++l)
                section.lines.append({ qint16(l), unitID, {}, ingredientID, {} });
            recipe.sections.append(section);
        }
        // Every other save rewrites a stored recipe.
        const qint32 recipeID = random.bounded(2) == 0
            ? -1
            : First(u"SELECT recipeID FROM [Recipe] ORDER BY random() LIMIT 1;"_s);
        try {
            RecipeStore::SaveRecipe(recipeID, recipe);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
        std::printf("%d\n", saved + 1);
        std::fflush(stdout);
    }
}
