#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Recipes of the cookbook written as schema.org JSON-LD: a list of Recipe objects, UTF-8. Each
// ingredient line is a text ("250 g moka") in recipeIngredient and, in the same order, a
// HowToSupply with its amount, unit and ingredient apart. A recipe of several sections has one
// HowToSection per section with its title, and its lines under a heading of the same title
// ("Testo:"); the source is the publisher.
namespace exchange {

enum class ExportScope { Recipe, Type, Group, All };

// The recipes of one recipe, subgroup or group (id), or of the whole cookbook, by title; count,
// when given, receives their number.
QByteArray WriteRecipes(ExportScope scope, qint64 id, int *count = nullptr);

// Writes them to the file at path, whole or not at all (an existing file is replaced), and
// returns their number. Throws on failure.
int ExportRecipes(ExportScope scope, qint64 id, const QString &path);

} // namespace exchange
