#include "exchange/RecipeExport.h"

#include "core/Errors.h"
#include "data/modDatabase.h"

#include <QBuffer>
#include <QFileDevice>
#include <QHash>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

QString Condition(ExportScope scope, qint64 id)
{
    const QString key = QString::number(id);
    switch (scope) {
    case ExportScope::Recipe:
        return u"[Recipe].recipeID = "_s % key;
    case ExportScope::Type:
        return u"[Recipe].typeID = "_s % key;
    case ExportScope::Group:
        return u"[Recipe].typeID IN (SELECT typeID FROM [Type] WHERE groupID = "_s % key % u')';
    case ExportScope::All:
        break;
    }
    return u"1 = 1"_s;
}

struct Line
{
    int amount = 0;
    QString unit;
    QString ingredient;
};

struct Section
{
    QString title;
    QString instructions;
    QList<Line> lines;
};

struct Recipe
{
    qint64 id = 0;
    QString title;
    QString source;
    QList<Section> sections;
};

QString LineText(const Line &line)
{
    return QString::number(line.amount) % u' ' % line.unit % u' ' % line.ingredient;
}

// The same line with its parts apart, so that a unit or an ingredient of several words is read
// back as it was.
QJsonObject Supply(const Line &line)
{
    return { { u"@type"_s, u"HowToSupply"_s }, { u"name"_s, line.ingredient },
        { u"requiredQuantity"_s,
            QJsonObject { { u"@type"_s, u"QuantitativeValue"_s }, { u"value"_s, line.amount },
                { u"unitText"_s, line.unit } } } };
}

// The recipes by title with their sections and lines, read in three queries whatever their
// number.
QList<Recipe> ReadRecipes(const QString &condition)
{
    QList<Recipe> recipes;
    QHash<qint64, qsizetype> indexes;
    Recordset rs = modDatabase::GetForwardRecordset(
        u"SELECT [Recipe].recipeID, [Recipe].title, [Source].name FROM [Recipe] LEFT OUTER JOIN "
        u"[Source] ON [Source].sourceID = [Recipe].sourceID WHERE "_s
        % condition % u" ORDER BY [Recipe].title, [Recipe].recipeID;"_s);
    for (; !rs.isEOF(); rs.moveNext()) {
        indexes.insert(rs.field(0).toLongLong(), recipes.size());
        recipes.append({ rs.field(0).toLongLong(), modDatabase::NullToStr(rs.field(1)),
            modDatabase::NullToStr(rs.field(2)), {} });
    }
    rs.close();

    QHash<qint64, std::pair<qsizetype, qsizetype>> sectionPlaces; // section: recipe, section
    rs = modDatabase::GetForwardRecordset(
        u"SELECT [RecipeSection].recipeID, [Section].sectionID, [Section].title, "
        u"[Section].instructions FROM ([RecipeSection] INNER JOIN [Section] ON "
        u"[Section].sectionID = [RecipeSection].sectionID) INNER JOIN [Recipe] ON "
        u"[Recipe].recipeID = [RecipeSection].recipeID WHERE "_s
        % condition % u" ORDER BY [RecipeSection].recipeID, [RecipeSection].place;"_s);
    for (; !rs.isEOF(); rs.moveNext()) {
        const auto index = indexes.constFind(rs.field(0).toLongLong());
        if (index == indexes.constEnd())
            continue;
        Recipe &recipe = recipes[*index];
        sectionPlaces.insert(rs.field(1).toLongLong(), { *index, recipe.sections.size() });
        recipe.sections.append({ modDatabase::NullToStr(rs.field(2)),
            modDatabase::NullToStr(rs.field(3)).trimmed(), {} });
    }
    rs.close();

    rs = modDatabase::GetForwardRecordset(
        u"SELECT [SectionIngredient].sectionID, [SectionIngredient].amount, [Unit].name AS "
        u"unitName, [Ingredient].name AS ingredientName FROM ((([SectionIngredient] INNER JOIN "
        u"[Ingredient] ON [Ingredient].ingredientID = [SectionIngredient].ingredientID) INNER "
        u"JOIN [Unit] ON [Unit].unitID = [SectionIngredient].unitID) INNER JOIN [RecipeSection] "
        u"ON [RecipeSection].sectionID = [SectionIngredient].sectionID) INNER JOIN [Recipe] ON "
        u"[Recipe].recipeID = [RecipeSection].recipeID WHERE "_s
        % condition % u" ORDER BY [SectionIngredient].sectionIngredientID;"_s);
    for (; !rs.isEOF(); rs.moveNext()) {
        const auto place = sectionPlaces.constFind(rs.field(0).toLongLong());
        if (place == sectionPlaces.constEnd())
            continue;
        recipes[place->first].sections[place->second].lines.append(
            { rs.field(u"amount"_s).toInt(), modDatabase::NullToStr(rs.field(u"unitName"_s)),
                modDatabase::NullToStr(rs.field(u"ingredientName"_s)) });
    }
    rs.close();
    return recipes;
}

QJsonObject RecipeObject(const Recipe &recipe)
{
    QJsonObject object { { u"@context"_s, u"https://schema.org"_s }, { u"@type"_s, u"Recipe"_s },
        { u"name"_s, recipe.title } };
    if (!recipe.source.isEmpty())
        object.insert(u"publisher"_s,
            QJsonObject { { u"@type"_s, u"Organization"_s }, { u"name"_s, recipe.source } });
    QJsonArray ingredients;
    QJsonArray supplies;
    QJsonArray sections;
    const bool titled = recipe.sections.size() > 1;
    for (const Section &section : recipe.sections) {
        // The heading ties the lines to the section of the same name.
        if (titled)
            ingredients.append(QString(section.title % u':'));
        for (const Line &line : section.lines) {
            ingredients.append(LineText(line));
            supplies.append(Supply(line));
        }
        sections.append(
            QJsonObject { { u"@type"_s, u"HowToSection"_s }, { u"name"_s, section.title },
                { u"itemListElement"_s,
                    QJsonArray { QJsonObject { { u"@type"_s, u"HowToStep"_s },
                        { u"text"_s, section.instructions } } } } });
    }
    object.insert(u"recipeIngredient"_s, ingredients);
    object.insert(u"supply"_s, supplies);
    if (titled)
        object.insert(u"recipeInstructions"_s, sections);
    else
        object.insert(u"recipeInstructions"_s, recipe.sections.value(0).instructions);
    return object;
}

// A file that cannot be written is its place's fault, not the cookbook's: the cause says which,
// so that the window can tell the user where to look.
AppError FileError(const QString &text, const QIODevice &device)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    if (!file)
        return AppError::fromProgram(text);
    const AppError plain = AppError::fromProgram(text % file->errorString());
    return AppError(plain.source(), plain.description(),
        file->error() == QFileDevice::ResourceError ? AppError::Cause::DiskFull
                                                    : AppError::Cause::NotWritable);
}

// Recipes are read a thousand at a time: a cookbook of any size is exported in little memory.
constexpr qsizetype kRecipesAtATime = 1000;

// One recipe a line, each written as soon as it is made.
int WriteRecipesTo(QIODevice &device, ExportScope scope, qint64 id)
{
    QList<qint64> ids;
    Recordset rs = modDatabase::GetForwardRecordset(u"SELECT recipeID FROM [Recipe] WHERE "_s
        % Condition(scope, id) % u" ORDER BY title, recipeID;"_s);
    for (; !rs.isEOF(); rs.moveNext())
        ids.append(rs.field(0).toLongLong());
    rs.close();

    bool written = device.write("[") == 1;
    for (qsizetype start = 0; start < ids.size() && written; start += kRecipesAtATime) {
        QStringList keys;
        for (const qint64 key : ids.mid(start, kRecipesAtATime))
            keys.append(QString::number(key));
        // The same order as the whole list: a slice of it, read by title again.
        const QList<Recipe> recipes
            = ReadRecipes(u"[Recipe].recipeID IN ("_s % keys.join(u',') % u')');
        for (qsizetype i = 0; i < recipes.size() && written; ++i) {
            const QByteArray line
                = (start + i > 0 ? QByteArrayLiteral(",\n") : QByteArrayLiteral("\n"))
                + QJsonDocument(RecipeObject(recipes.at(i))).toJson(QJsonDocument::Compact);
            written = device.write(line) == line.size();
        }
    }
    written = written && device.write("\n]\n") == 3;
    if (!written)
        throw FileError(u"Izvoza ni mogoče zapisati: "_s, device);
    return int(ids.size());
}

} // namespace

QByteArray WriteRecipes(ExportScope scope, qint64 id, int *count)
{
    return passOn("RecipeExport:WriteRecipes", [&] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const int written = WriteRecipesTo(buffer, scope, id);
        if (count)
            *count = written;
        return buffer.data();
    });
}

int ExportRecipes(ExportScope scope, qint64 id, const QString &path)
{
    return passOn("RecipeExport:ExportRecipes", [&] {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw FileError(u"Datoteke %1 ni mogoče zapisati: "_s.arg(path), file);
        const int count = WriteRecipesTo(file, scope, id);
        if (!file.commit())
            throw FileError(u"Datoteke %1 ni mogoče zapisati: "_s.arg(path), file);
        return count;
    });
}

} // namespace exchange
