#pragma once

#include <QString>
#include <QtGlobal>

// Generated cookbooks for the benchmarks, made once with jedilko-db and kept between runs in
// $JEDILKO_BENCH_DATA (default: bench-data in the working directory).
namespace bench {

// That folder, made when missing.
QString DataFolder();

QString CookbookWithRecipes(int recipes);
// The cookbook of that many recipes with all of them in its first subgroup, BigSubgroup.
QString CookbookWithOneSubgroup(int recipes);
qint32 BigSubgroup();
// The cookbook of that many recipes with one more ingredient, "Črni tartufi", in one recipe.
QString CookbookWithRareIngredient(int recipes);

// Points the settings at the cookbook and the page file at its default place, and opens the
// shared connection.
void UseCookbook(const QString &path);

} // namespace bench
