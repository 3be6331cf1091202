#include "JetCookbook.h"

using Type = JetWriter::Type;

namespace {

QList<JetWriter::Column> columnsOf(JetCookbook::Table table, JetWriter::Compression how)
{
    const auto key = [](const char *name) {
        return JetWriter::Column { QString::fromUtf8(name), Type::Long };
    };
    const auto text = [how](const char *name) {
        return JetWriter::Column { QString::fromUtf8(name), Type::Text, how };
    };
    const auto memo = [how](const char *name) {
        return JetWriter::Column { QString::fromUtf8(name), Type::Memo, how };
    };
    const auto integer = [](const char *name) {
        return JetWriter::Column { QString::fromUtf8(name), Type::Integer };
    };
    switch (table) {
    case JetCookbook::Group:
        return { key("groupID"), text("name"), memo("description") };
    case JetCookbook::Type:
        return { key("typeID"), key("groupID"), text("name"), memo("description") };
    case JetCookbook::Source:
        return { key("sourceID"), text("name"), memo("description") };
    case JetCookbook::Unit:
        return { key("unitID"), text("name"), memo("description") };
    case JetCookbook::Ingredient:
        return { key("ingredientID"), text("name"), memo("description") };
    case JetCookbook::Recipe:
        return { key("recipeID"), key("typeID"), key("sourceID"), text("title") };
    case JetCookbook::Section:
        return { key("sectionID"), text("title"), memo("instructions") };
    case JetCookbook::RecipeSection:
        return { key("recipeSectionID"), key("recipeID"), key("sectionID"), integer("place") };
    case JetCookbook::SectionIngredient:
        return { key("sectionIngredientID"), key("sectionID"), key("ingredientID"), key("unitID"),
            integer("amount") };
    case JetCookbook::TableCount:
        break;
    }
    return {};
}

} // namespace

QString JetCookbook::tableName(Table table)
{
    static const char *const names[] = { "Group", "Type", "Source", "Unit", "Ingredient", "Recipe",
        "Section", "RecipeSection", "SectionIngredient" };
    return QString::fromUtf8(names[table]);
}

JetCookbook &JetCookbook::add(Table table, QVariantList row)
{
    m_rows[table] << std::move(row);
    return *this;
}

JetCookbook &JetCookbook::group(int id, const QVariant &name, const QVariant &description)
{
    return add(Group, { id, name, description });
}

JetCookbook &JetCookbook::type(
    int id, const QVariant &groupID, const QVariant &name, const QVariant &description)
{
    return add(Type, { id, groupID, name, description });
}

JetCookbook &JetCookbook::source(int id, const QVariant &name, const QVariant &description)
{
    return add(Source, { id, name, description });
}

JetCookbook &JetCookbook::unit(int id, const QVariant &name, const QVariant &description)
{
    return add(Unit, { id, name, description });
}

JetCookbook &JetCookbook::ingredient(int id, const QVariant &name, const QVariant &description)
{
    return add(Ingredient, { id, name, description });
}

JetCookbook &JetCookbook::recipe(
    int id, const QVariant &typeID, const QVariant &sourceID, const QVariant &title)
{
    return add(Recipe, { id, typeID, sourceID, title });
}

JetCookbook &JetCookbook::section(int id, const QVariant &title, const QVariant &instructions)
{
    return add(Section, { id, title, instructions });
}

JetCookbook &JetCookbook::link(
    int id, const QVariant &recipeID, const QVariant &sectionID, const QVariant &place)
{
    return add(RecipeSection, { id, recipeID, sectionID, place });
}

JetCookbook &JetCookbook::line(int id, const QVariant &sectionID, const QVariant &ingredientID,
    const QVariant &unitID, const QVariant &amount)
{
    return add(SectionIngredient, { id, sectionID, ingredientID, unitID, amount });
}

JetCookbook JetCookbook::Small()
{
    JetCookbook book;
    book.group(1, QStringLiteral("Juhe"))
        .type(1, 1, QStringLiteral("Goveje juhe"))
        .source(1, QStringLiteral("Babica"))
        .unit(1, QStringLiteral("g"))
        .ingredient(1, QStringLiteral("govedina"))
        .recipe(1, 1, 1, QStringLiteral("Goveja juha"))
        .section(1, {}, QStringLiteral("Meso skuhamo."))
        .link(1, 1, 1, 1)
        .line(1, 1, 1, 1, 500);
    return book;
}

JetCookbook JetCookbook::Generated(int recipes)
{
    JetCookbook book;
    const int groups = std::max(1, recipes / 2000);
    const int types = std::max(1, recipes / 200);
    for (int g = 1; g <= groups; ++g)
        book.group(g, QString(QStringLiteral("Skupina ") + QString::number(g)));
    for (int t = 1; t <= types; ++t)
        book.type(t, 1 + t % groups, QString(QStringLiteral("Podskupina ") + QString::number(t)));
    for (int s = 1; s <= 20; ++s)
        book.source(s, QString(QStringLiteral("Vir ") + QString::number(s)));
    for (int u = 1; u <= 15; ++u)
        book.unit(u, QString(QStringLiteral("enota ") + QString::number(u)));
    for (int i = 1; i <= 500; ++i)
        book.ingredient(i, QString(QStringLiteral("sestavina ") + QString::number(i)));
    int section = 0;
    int line = 0;
    for (int r = 1; r <= recipes; ++r) {
        book.recipe(r, 1 + r % types, 1 + r % 20,
            QString(QStringLiteral("Recept št. ") + QString::number(r)));
        for (int place = 1; place <= 2; ++place) {
            ++section;
            book.section(section, QString(QStringLiteral("Del ") + QString::number(place)),
                QStringLiteral("Sestavine zmešamo.\r\nPečemo pol ure pri 180 stopinjah; "
                               "postrežemo toplo, s solato ali kruhom.\r\nDober tek!"));
            book.link(section, r, section, place);
            for (int n = 0; n < 3; ++n) {
                ++line;
                book.line(line, section, 1 + line % 500, 1 + line % 15, 10 * (1 + line % 50));
            }
        }
    }
    return book;
}

bool JetCookbook::write(const QString &path, JetWriter::Compression compression,
    const QStringList &leaveOut, JetWriter::Format format) const
{
    JetWriter file(format);
    for (int t = 0; t < TableCount; ++t) {
        const auto table = static_cast<Table>(t);
        if (leaveOut.contains(tableName(table)))
            continue;
        QList<JetWriter::Column> columns = columnsOf(table, compression);
        QList<QVariantList> rows = m_rows[t];
        for (qsizetype c = columns.size() - 1; c >= 0; --c) {
            if (!leaveOut.contains(tableName(table) + u'.' + columns.at(c).name))
                continue;
            columns.removeAt(c);
            for (QVariantList &row : rows)
                row.removeAt(c);
        }
        file.addTable(tableName(table), columns, rows);
    }
    return file.write(path);
}
