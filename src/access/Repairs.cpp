#include "access/Repairs.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

namespace repairs {

namespace {

using namespace cookbookTables;

const QString kHomeGroup = QStringLiteral("Pretvorba");
const QString kHomeType = QStringLiteral("Recepti brez podskupine");
const QString kUnknown = QStringLiteral("(neznano)");

template <typename Row> QSet<qint64> keysOf(const QList<Row> &rows)
{
    QSet<qint64> keys;
    keys.reserve(rows.size());
    for (const Row &row : rows)
        keys.insert(row.id);
    return keys;
}

template <typename Row> qint64 highestKey(const QList<Row> &rows)
{
    qint64 highest = 0;
    for (const Row &row : rows)
        highest = std::max(highest, row.id);
    return highest;
}

// Names compare as the program's name check compares them: without regard to letter case.
QString nameKey(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

// A name not yet taken in names: the name itself, else with " (2)", " (3)", ... after it.
QString freeName(const QString &name, QSet<QString> &names)
{
    QString candidate = name;
    for (int n = 2; names.contains(nameKey(candidate)); ++n)
        candidate = name + QStringLiteral(" (") + QString::number(n) + u')';
    names.insert(nameKey(candidate));
    return candidate;
}

qint64 renameDuplicates(QList<Entry> &entries)
{
    QSet<QString> names;
    qint64 renamed = 0;
    for (Entry &entry : entries) {
        const QString name = freeName(entry.name, names);
        renamed += name == entry.name ? 0 : 1;
        entry.name = name;
    }
    return renamed;
}

// A row of its own for references that point nowhere, made the first time one is needed.
class Home
{
public:
    Home(QList<Entry> &entries, QString name)
        : m_entries(entries)
        , m_name(std::move(name))
    { }
    qint64 key()
    {
        if (m_key == 0) {
            m_key = highestKey(m_entries) + 1;
            QSet<QString> names;
            for (const Entry &entry : m_entries)
                names.insert(nameKey(entry.name));
            m_entries << Entry { m_key, freeName(m_name, names), {} };
        }
        return m_key;
    }

private:
    QList<Entry> &m_entries;
    QString m_name;
    qint64 m_key = 0;
};

} // namespace

Repairs Mend(Cookbook &book)
{
    std::map<Kind, qint64> counts;
    Home homeGroup(book.groups, kHomeGroup);
    Home unknownSource(book.sources, kUnknown);
    Home unknownUnit(book.units, kUnknown);
    Home unknownIngredient(book.ingredients, kUnknown);

    // Subgroups: one whose group is missing keeps its recipes in "Pretvorba".
    const QSet<qint64> groups = keysOf(book.groups);
    QSet<qint64> usedTypes;
    for (const Recipe &recipe : book.recipes)
        usedTypes.insert(recipe.typeID);
    QList<Type> types;
    types.reserve(book.types.size());
    for (Type type : book.types) {
        if (!groups.contains(type.groupID)) {
            if (!usedTypes.contains(type.id)) {
                ++counts[Kind::UnusedTypesWithoutGroup];
                continue;
            }
            type.groupID = homeGroup.key();
            ++counts[Kind::TypesWithoutGroup];
        }
        types << type;
    }
    book.types = types;

    // Recipes: every one is kept.
    QSet<qint64> typeKeys = keysOf(book.types);
    const QSet<qint64> sources = keysOf(book.sources);
    qint64 homeType = 0;
    for (Recipe &recipe : book.recipes) {
        if (!typeKeys.contains(recipe.typeID)) {
            if (homeType == 0) {
                homeType = highestKey(book.types) + 1;
                const qint64 group = homeGroup.key();
                QSet<QString> names;
                for (const Type &type : book.types)
                    if (type.groupID == group)
                        names.insert(nameKey(type.name));
                book.types << Type { homeType, group, freeName(kHomeType, names), {} };
            }
            recipe.typeID = homeType;
            ++counts[Kind::RecipesWithoutType];
        }
        if (!sources.contains(recipe.sourceID)) {
            recipe.sourceID = unknownSource.key();
            ++counts[Kind::RecipesWithoutSource];
        }
    }

    // Sections live only through their links to recipes.
    const QSet<qint64> recipes = keysOf(book.recipes);
    const QSet<qint64> allSections = keysOf(book.sections);
    QList<RecipeSection> links;
    links.reserve(book.recipeSections.size());
    QSet<qint64> linkedSections;
    for (RecipeSection link : book.recipeSections) {
        if (!recipes.contains(link.recipeID) || !allSections.contains(link.sectionID)) {
            ++counts[Kind::BrokenLinks];
            continue;
        }
        if (link.place == kNull) {
            link.place = 0;
            ++counts[Kind::EmptyNumbers];
        }
        linkedSections.insert(link.sectionID);
        links << link;
    }
    book.recipeSections = links;
    QList<Section> sections;
    sections.reserve(book.sections.size());
    for (const Section &section : book.sections) {
        if (linkedSections.contains(section.id))
            sections << section;
        else
            ++counts[Kind::UnusedSections];
    }
    book.sections = sections;

    const QSet<qint64> units = keysOf(book.units);
    const QSet<qint64> ingredients = keysOf(book.ingredients);
    QList<SectionIngredient> lines;
    lines.reserve(book.sectionIngredients.size());
    for (SectionIngredient line : book.sectionIngredients) {
        if (!linkedSections.contains(line.sectionID)) {
            ++counts[Kind::LinesOfMissingSections];
            continue;
        }
        if (!units.contains(line.unitID)) {
            line.unitID = unknownUnit.key();
            ++counts[Kind::LinesWithoutUnit];
        }
        if (!ingredients.contains(line.ingredientID)) {
            line.ingredientID = unknownIngredient.key();
            ++counts[Kind::LinesWithoutIngredient];
        }
        if (line.amount == kNull) {
            line.amount = 0;
            ++counts[Kind::EmptyNumbers];
        }
        lines << line;
    }
    book.sectionIngredients = lines;

    // Names the program keeps unique: groups, sources, units, ingredients, and subgroups within
    // their group.
    qint64 renamed = renameDuplicates(book.groups) + renameDuplicates(book.sources)
        + renameDuplicates(book.units) + renameDuplicates(book.ingredients);
    QHash<qint64, QSet<QString>> typeNames;
    for (Type &type : book.types) {
        const QString name = freeName(type.name, typeNames[type.groupID]);
        renamed += name == type.name ? 0 : 1;
        type.name = name;
    }
    if (renamed)
        counts[Kind::DuplicateNames] = renamed;

    Repairs made;
    for (const auto &[kind, count] : counts)
        made << Repair { kind, count };
    return made;
}

QString Describe(const Repair &repair)
{
    const QString count = QString::number(repair.count);
    switch (repair.kind) {
    case Kind::TypesWithoutGroup:
        return QStringLiteral("Podskupine brez skupine, premaknjene v skupino »Pretvorba«: ")
            + count;
    case Kind::UnusedTypesWithoutGroup:
        return QStringLiteral("Podskupine brez skupine in brez receptov, izpuščene: ") + count;
    case Kind::RecipesWithoutType:
        return QStringLiteral("Recepti brez podskupine, v podskupini »Recepti brez podskupine«: ")
            + count;
    case Kind::RecipesWithoutSource:
        return QStringLiteral("Recepti brez vira, z virom »(neznano)«: ") + count;
    case Kind::BrokenLinks:
        return QStringLiteral("Povezave z manjkajočim receptom ali delom recepta, izpuščene: ")
            + count;
    case Kind::UnusedSections:
        return QStringLiteral("Deli receptov, ki jih noben recept ne uporablja, izpuščeni: ")
            + count;
    case Kind::LinesOfMissingSections:
        return QStringLiteral("Vrstice sestavin manjkajočih delov receptov, izpuščene: ") + count;
    case Kind::LinesWithoutUnit:
        return QStringLiteral("Vrstice sestavin brez enote, z enoto »(neznano)«: ") + count;
    case Kind::LinesWithoutIngredient:
        return QStringLiteral("Vrstice sestavin brez sestavine, s sestavino »(neznano)«: ") + count;
    case Kind::DuplicateNames:
        return QStringLiteral("Podvojena imena, preimenovana s številko: ") + count;
    case Kind::EmptyNumbers:
        return QStringLiteral("Prazna mesta delov in količine, zapisani kot 0: ") + count;
    }
    return {};
}

} // namespace repairs
