#pragma once

#include "exchange/FoundRecipe.h"
#include "exchange/HtmlPage.h"

// schema.org Recipe items in a page's microdata (itemscope, itemtype, itemprop).
namespace exchange {

QList<FoundRecipe> findMicrodataRecipes(const HtmlPage &page);

} // namespace exchange
