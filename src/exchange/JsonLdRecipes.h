#pragma once

#include "exchange/FoundRecipe.h"

#include <QJsonValue>
#include <QList>

// schema.org Recipe objects in JSON-LD: one object, a list, an @graph, a mainEntity or an
// ItemList holds them.
namespace exchange {

struct JsonLdFind
{
    QList<FoundRecipe> recipes;
    QString siteName; // the name of a WebSite or Organization beside them
};

JsonLdFind findJsonLdRecipes(const QList<QJsonValue> &documents);

} // namespace exchange
