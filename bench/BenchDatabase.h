#pragma once

#include <QString>

// Generated cookbooks for the benchmarks, made once with jedilko-db and kept between runs in
// $JEDILKO_BENCH_DATA (default: bench-data in the working directory).
namespace bench {

QString CookbookWithRecipes(int recipes);

// Points the settings at the cookbook and the page file at its default place, and opens the
// shared connection.
void UseCookbook(const QString &path);

} // namespace bench
