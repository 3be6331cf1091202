#include "editor/RecipeVersion.h"

#include "core/Errors.h"
#include "data/modDatabase.h"

#include <QCryptographicHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace RecipeVersion {

namespace {

void AddRows(QCryptographicHash &hash, const QString &sql)
{
    Recordset rs = modDatabase::GetRecordset(sql);
    for (; !rs.isEOF(); rs.moveNext()) {
        for (int column = 0; column < rs.fieldCount(); ++column) {
            const QVariant value = rs.field(column);
            // NULL and empty text differ; a separator keeps "ab","c" apart from "a","bc".
            hash.addData(value.isNull() ? "\x01"_ba : value.toString().toUtf8());
            hash.addData("\x00"_ba);
        }
        hash.addData("\x02"_ba);
    }
    rs.close();
    hash.addData("\x03"_ba);
}

// The keys of table among ids that still have a row.
QSet<qint64> Existing(const QString &table, const QString &keyColumn, const QSet<qint64> &ids)
{
    QSet<qint64> found;
    if (ids.isEmpty())
        return found;
    QStringList list;
    for (const qint64 id : ids)
        list << QString::number(id);
    Recordset rs = modDatabase::GetRecordset(u"SELECT "_s % keyColumn % u" FROM ["_s % table
        % u"] WHERE "_s % keyColumn % u" IN ("_s % list.join(u',') % u");"_s);
    for (; !rs.isEOF(); rs.moveNext())
        found.insert(rs.field(0).toLongLong());
    rs.close();
    return found;
}

QString Where(const RecipeEntry &recipe, qsizetype section, qsizetype line)
{
    QString where = u"v "_s % QString::number(line) % u". vrstici"_s;
    if (recipe.booSectionList) {
        const QString title = recipe.sections.at(section).title.trimmed();
        where += title.isEmpty() ? QString(u" "_s % QString::number(section) % u". razdelka"_s)
                                 : QString(u" razdelka »"_s % title % u'«');
    }
    return where;
}

} // namespace

QByteArray Of(qint64 recipeID)
{
    return passOn("RecipeVersion:Of", [&] {
        const QString id = QString::number(recipeID);
        Recordset recipe = modDatabase::GetRecordset(
            u"SELECT typeID, sourceID, title FROM [Recipe] WHERE recipeID = "_s % id % u";"_s);
        if (recipe.isEOF())
            return QByteArray();
        recipe.close();
        QCryptographicHash hash(QCryptographicHash::Sha256);
        AddRows(hash,
            u"SELECT typeID, sourceID, title FROM [Recipe] WHERE recipeID = "_s % id % u";"_s);
        AddRows(hash,
            u"SELECT [RecipeSection].place, [Section].sectionID, [Section].title, "
            u"[Section].instructions FROM [RecipeSection] INNER JOIN [Section] ON "
            u"[Section].sectionID = [RecipeSection].sectionID WHERE [RecipeSection].recipeID = "_s
                % id % u" ORDER BY [RecipeSection].place, [Section].sectionID;"_s);
        AddRows(hash,
            u"SELECT [SectionIngredient].sectionIngredientID, [SectionIngredient].sectionID, "
            u"[SectionIngredient].ingredientID, [SectionIngredient].unitID, "
            u"[SectionIngredient].amount FROM [SectionIngredient] INNER JOIN [RecipeSection] ON "
            u"[RecipeSection].sectionID = [SectionIngredient].sectionID WHERE "
            u"[RecipeSection].recipeID = "_s
                % id % u" ORDER BY [SectionIngredient].sectionIngredientID;"_s);
        return hash.result();
    });
}

QString MissingReferences(const RecipeEntry &recipe)
{
    return passOn("RecipeVersion:MissingReferences", [&]() -> QString {
        QStringList missing;
        if (Existing(u"Type"_s, u"typeID"_s, { recipe.typeID }).isEmpty())
            missing << u"Podskupina recepta je bila medtem izbrisana."_s;
        // A key of 0 is an entry the save makes from its name: it cannot have gone.
        if (recipe.sourceID > 0
            && Existing(u"Source"_s, u"sourceID"_s, { recipe.sourceID }).isEmpty())
            missing << u"Vir recepta je bil medtem izbrisan."_s;
        QSet<qint64> units;
        QSet<qint64> ingredients;
        for (qsizetype s = 1; s < recipe.sections.size(); ++s) {
            for (qsizetype l = 1; l < recipe.sections.at(s).lines.size(); ++l) {
                const LineEntry &line = recipe.sections.at(s).lines.at(l);
                // A key of 0 is an entry the save makes from its name.
                if (line.unitID > 0)
                    units.insert(line.unitID);
                if (line.ingredientID > 0)
                    ingredients.insert(line.ingredientID);
            }
        }
        const QSet<qint64> unitsThere = Existing(u"Unit"_s, u"unitID"_s, units);
        const QSet<qint64> ingredientsThere
            = Existing(u"Ingredient"_s, u"ingredientID"_s, ingredients);
        for (qsizetype s = 1; s < recipe.sections.size(); ++s) {
            for (qsizetype l = 1; l < recipe.sections.at(s).lines.size(); ++l) {
                const LineEntry &line = recipe.sections.at(s).lines.at(l);
                if (line.unitID > 0 && !unitsThere.contains(line.unitID))
                    missing << u"Enota »"_s % line.unitName % u"« "_s % Where(recipe, s, l)
                            % u" je bila medtem izbrisana ali zamenjana."_s;
                if (line.ingredientID > 0 && !ingredientsThere.contains(line.ingredientID))
                    missing << u"Sestavina »"_s % line.ingredientName % u"« "_s
                            % Where(recipe, s, l) % u" je bila medtem izbrisana ali zamenjana."_s;
            }
        }
        if (missing.isEmpty())
            return QString();
        // The pronoun agrees with what is missing: one source, one unit or ingredient, two, more.
        const bool onlySource = missing.size() == 1 && missing.first().startsWith(u"Vir"_s);
        const QString them = missing.size() == 1 ? (onlySource ? u"ga"_s : u"jo"_s)
            : missing.size() == 2                ? u"ju"_s
                                                 : u"jih"_s;
        return missing.join(u"\r\n"_s) % u"\r\n\r\nIzberite "_s % them
            % u" znova in recept shranite še enkrat."_s;
    });
}

} // namespace RecipeVersion
