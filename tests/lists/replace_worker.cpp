// The list editor's replacement, over and over until it is killed: every line's ingredient is
// moved to another ingredient and the old one deleted. Prints one line after each replacement.
#include "core/Settings.h"
#include "data/modDatabase.h"
#include "lists/MoveLinks.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 2;
    Settings &settings = CurrentSettings();
    settings.DatabaseType = 1;
    settings.DatabaseName = arguments.at(1);
    modDatabase::OpenConnection();
    if (!modDatabase::IsConnectionOpen())
        return 3;
    const LinkedList ingredients { u"[Ingredient]"_s, u"ingredientID"_s, u"[SectionIngredient]"_s };
    try {
        for (int round = 1;; ++round) {
            // The used ingredient is marked before it is replaced: a marked ingredient that
            // no line uses is one whose replacement was left half done.
            Recordset used = modDatabase::GetRecordset(u"SELECT * FROM [Ingredient] WHERE "
                                                       u"ingredientID = (SELECT MIN(ingredientID) "
                                                       u"FROM [SectionIngredient]);"_s);
            const qint32 oldID = used.field(0).toInt();
            used.setField(u"description"_s, u"v uporabi"_s);
            used.update();
            // The spare left by a kill before the replacement, or a new one.
            Recordset spare = modDatabase::GetRecordset(
                u"SELECT * FROM [Ingredient] WHERE ingredientID <> "_s + QString::number(oldID));
            if (spare.isEOF()) {
                spare.addNew();
                spare.setField(u"name"_s, QString(u"sestavina "_s + QString::number(round)));
                spare.update();
            }
            MoveLinksAndDelete(ingredients, oldID, spare.field(0).toInt());
            std::printf("%d\n", round);
            std::fflush(stdout);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
