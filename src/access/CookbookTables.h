#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <limits>

namespace mdb {
class Database;
}

// The nine tables of a cookbook as read from an Access file, whole, in the file's order.
namespace cookbookTables {

// A reference or number that was NULL in the file.
inline constexpr qint64 kNull = std::numeric_limits<qint64>::min();

// Group, Source, Unit and Ingredient.
struct Entry
{
    qint64 id;
    QString name;
    QString description;
};
struct Type
{
    qint64 id;
    qint64 groupID;
    QString name;
    QString description;
};
struct Recipe
{
    qint64 id;
    qint64 typeID;
    qint64 sourceID;
    QString title;
};
struct Section
{
    qint64 id;
    QString title;
    QString instructions;
};
struct RecipeSection
{
    qint64 id;
    qint64 recipeID;
    qint64 sectionID;
    qint64 place;
};
struct SectionIngredient
{
    qint64 id;
    qint64 sectionID;
    qint64 ingredientID;
    qint64 unitID;
    qint64 amount;
};

struct Cookbook
{
    QList<Entry> groups;
    QList<Type> types;
    QList<Entry> sources;
    QList<Entry> units;
    QList<Entry> ingredients;
    QList<Recipe> recipes;
    QList<Section> sections;
    QList<RecipeSection> recipeSections;
    QList<SectionIngredient> sectionIngredients;
};

// The table names, in the order their rows are written (referenced tables first).
const QStringList &TableNames();

// What the file lacks to be a cookbook of Jedilko for Windows: "»Recipe«" for a missing table,
// "»Recipe.title«" for a missing column (or one of a kind that cannot hold its values). Empty
// when it has everything.
QStringList MissingParts(const mdb::Database &database);

// The rows in the file's tables before any are read.
qint64 RowCount(const mdb::Database &database);

// Reads every row. step() is called after each row; it throws to stop the reading.
Cookbook Read(const mdb::Database &database, const std::function<void()> &step);

} // namespace cookbookTables
