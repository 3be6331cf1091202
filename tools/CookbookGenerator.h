#pragma once

#include <QString>
#include <cstdint>

// A synthetic cookbook for measuring the program on large databases.
struct GeneratedCookbook
{
    int groups = 0;
    int types = 0;
    int recipes = 0;
    int sections = 0;
    int lines = 0;
};

// Fills the empty file database at path with recipeCount recipes; groups and subgroups grow
// with the count. The same seed always gives the same content. Throws AppError.
GeneratedCookbook GenerateCookbook(const QString &path, int recipeCount, std::uint32_t seed);
