#pragma once

#include "support/JetWriter.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <array>

// A cookbook of Jedilko for Windows as the test writes it: the nine tables with the columns and
// types of the Windows version, filled row by row with any keys and any references.
class JetCookbook
{
public:
    enum Table {
        Group,
        Type,
        Source,
        Unit,
        Ingredient,
        Recipe,
        Section,
        RecipeSection,
        SectionIngredient,
        TableCount
    };

    JetCookbook &group(int id, const QVariant &name, const QVariant &description = {});
    JetCookbook &type(
        int id, const QVariant &groupID, const QVariant &name, const QVariant &description = {});
    JetCookbook &source(int id, const QVariant &name, const QVariant &description = {});
    JetCookbook &unit(int id, const QVariant &name, const QVariant &description = {});
    JetCookbook &ingredient(int id, const QVariant &name, const QVariant &description = {});
    JetCookbook &recipe(
        int id, const QVariant &typeID, const QVariant &sourceID, const QVariant &title);
    JetCookbook &section(int id, const QVariant &title, const QVariant &instructions);
    JetCookbook &link(
        int id, const QVariant &recipeID, const QVariant &sectionID, const QVariant &place);
    JetCookbook &line(int id, const QVariant &sectionID, const QVariant &ingredientID,
        const QVariant &unitID, const QVariant &amount);

    // One of everything, all keys 1: group "Juhe", subgroup "Goveje juhe", source "Babica",
    // unit "g", ingredient "govedina", recipe "Goveja juha" with one untitled section and one line.
    static JetCookbook Small();
    // recipes recipes in a few groups and subgroups, each with two sections of three lines.
    static JetCookbook Generated(int recipes);

    QList<QVariantList> &rows(Table table) { return m_rows[table]; }
    static QString tableName(Table table);

    // Writes the tables but those named in leaveOut ("Recipe"), without the columns named
    // there ("Recipe.title"). False when the file cannot be written.
    bool write(const QString &path,
        JetWriter::Compression compression = JetWriter::Compression::Compressed,
        const QStringList &leaveOut = {}, JetWriter::Format format = JetWriter::Format::Jet4) const;

private:
    JetCookbook &add(Table table, QVariantList row);
    std::array<QList<QVariantList>, TableCount> m_rows;
};
