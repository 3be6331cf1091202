/*
 * Fills an empty cookbook database with the recipes that the search tests look for, and hands back
 * their keys. Rows are written from the top down, since each one takes the key of the row above
 * it: source, groups and types first, then recipes, then sections with their ingredient lines. The
 * recipe helper notes each key under its title on the way, and OneSection adds what hangs below
 * the recipe.
 */
#include "SearchCookbook.h"

#include "support/Cookbook.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The lines of a section differ only in the ingredient. Without a title the section gets a null
// QVariant, not an empty text.
qint64 OneSection(Cookbook &db, qint64 recipeID, const QString &instructions,
    const QStringList &ingredients, const QVariant &title = {}, int place = 1)
{
    const qint64 sectionID = db.section(recipeID, place, title, instructions);
    for (const QString &ingredient : ingredients)
        db.line(sectionID, 1, u"kos"_s, ingredient);
    return sectionID;
}

} // namespace

QHash<QString, qint64> SearchCookbook::Write(const QString &path)
{
    Cookbook db(path);
    QHash<QString, qint64> keys;
    const qint64 source = db.source(u"Babica"_s);
    const qint64 sladice = db.group(u"Sladice"_s);
    const qint64 torta = db.type(sladice, u"Torta"_s);
    const qint64 pita = db.type(sladice, u"Pita in torta"_s);
    const qint64 juhe = db.group(u"Juhe"_s);
    const qint64 mesne = db.type(juhe, u"Mesne juhe"_s);
    const qint64 zelenjavne = db.type(juhe, u"Zelenjavne juhe"_s);
    const qint64 beli = db.type(db.group(u"Kruh"_s), u"Beli kruh"_s);

    // The assignment yields the stored key, so one call both notes it and passes it on. Titles
    // must differ, or the later key replaces the earlier one.
    const auto recipe = [&](qint64 typeID, const QString &title) {
        return keys[title] = db.recipe(typeID, source, title);
    };
    OneSection(db, recipe(torta, u"Sirova torta"_s), u"Skuto zmešaj z jajci."_s,
        { u"skuta"_s, u"jajca"_s, u"sladkor"_s });
    // The key is kept because two sections, at places 1 and 2, go under this recipe.
    const qint64 cokoladna = recipe(torta, u"Čokoladna torta"_s);
    OneSection(db, cokoladna, u"Stepi beljake."_s, { u"jajca"_s, u"moka"_s }, u"Biskvit"_s, 1);
    OneSection(db, cokoladna, u"Stopi čokolado."_s, { u"čokolada"_s, u"smetana"_s }, u"Krema"_s, 2);
    OneSection(db, recipe(pita, u"Jabolčna pita"_s), u"Jabolka naribaj, 50% sladkorja."_s,
        { u"jabolka"_s, u"moka"_s, u"sladkor"_s });
    // "Čebula" is capitalised here and small in Špinačna juha, so a search for "čeb" finds both
    // only if it ignores the case of Č.
    OneSection(db, recipe(mesne, u"Goveja juha"_s), u"Kuhaj 2 uri."_s,
        { u"govedina"_s, u"Čebula"_s, u"korenje"_s });
    OneSection(
        db, recipe(zelenjavne, u"Špinačna juha"_s), u"Prevri."_s, { u"ŠPINAČA"_s, u"čebula"_s });
    OneSection(
        db, recipe(beli, u"Babičin 'ta pravi' kruh"_s), u"Gnetemo."_s, { u"moka"_s, u"kvas"_s });
    return keys;
}
