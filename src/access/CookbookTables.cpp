#include "access/CookbookTables.h"

#include "access/MdbDatabase.h"
#include "core/Errors.h"

namespace cookbookTables {

namespace {

struct ColumnShape
{
    const char *name;
    mdb::Table::Kind kind;
};

struct TableShape
{
    const char *name;
    QList<ColumnShape> columns;
};

constexpr auto kInteger = mdb::Table::Kind::Integer;
constexpr auto kText = mdb::Table::Kind::Text;

const QList<TableShape> &Shapes()
{
    static const QList<TableShape> shapes {
        { "Group", { { "groupID", kInteger }, { "name", kText }, { "description", kText } } },
        { "Type",
            { { "typeID", kInteger }, { "groupID", kInteger }, { "name", kText },
                { "description", kText } } },
        { "Source", { { "sourceID", kInteger }, { "name", kText }, { "description", kText } } },
        { "Unit", { { "unitID", kInteger }, { "name", kText }, { "description", kText } } },
        { "Ingredient",
            { { "ingredientID", kInteger }, { "name", kText }, { "description", kText } } },
        { "Recipe",
            { { "recipeID", kInteger }, { "typeID", kInteger }, { "sourceID", kInteger },
                { "title", kText } } },
        { "Section", { { "sectionID", kInteger }, { "title", kText }, { "instructions", kText } } },
        { "RecipeSection",
            { { "recipeSectionID", kInteger }, { "recipeID", kInteger }, { "sectionID", kInteger },
                { "place", kInteger } } },
        { "SectionIngredient",
            { { "sectionIngredientID", kInteger }, { "sectionID", kInteger },
                { "ingredientID", kInteger }, { "unitID", kInteger }, { "amount", kInteger } } },
    };
    return shapes;
}

QString quoted(const QString &text)
{
    return u'»' + text + u'«';
}

// One table's rows through its columns in the order of its shape.
class Rows
{
public:
    Rows(const mdb::Database &database, const TableShape &shape)
        : m_table(database.table(QString::fromUtf8(shape.name)))
    {
        if (!m_table)
            throw AppError::fromProgram(
                QStringLiteral("Manjka tabela ") + quoted(QString::fromUtf8(shape.name)));
        for (const ColumnShape &column : shape.columns)
            m_columns << m_table->columnIndex(QString::fromUtf8(column.name));
    }
    bool next() { return m_table->next(); }
    qint64 expected() const { return m_table->rowCount(); }
    const QString &name() const { return m_table->name(); }
    qint64 number(int i) const
    {
        const int column = m_columns.at(i);
        return m_table->isNull(column) ? kNull : m_table->integer(column);
    }
    QString text(int i) const { return m_table->text(m_columns.at(i)); }

private:
    std::unique_ptr<mdb::Table> m_table;
    QList<int> m_columns;
};

template <typename Row, typename Make>
QList<Row> readTable(
    const mdb::Database &database, int shape, const std::function<void()> &step, Make make)
{
    QList<Row> rows;
    Rows table(database, Shapes().at(shape));
    while (table.next()) {
        rows << make(table);
        step();
    }
    // libmdb stops quietly at a page it cannot read; the table's definition says how many rows
    // there are.
    if (rows.size() != table.expected())
        throw AppError::fromProgram(QStringLiteral("Datoteka je poškodovana: v tabeli ")
            + quoted(table.name()) + QStringLiteral(" je ") + QString::number(table.expected())
            + QStringLiteral(" vrstic, prebrati jih je mogoče ") + QString::number(rows.size())
            + u'.');
    return rows;
}

Entry entry(const Rows &row)
{
    return { row.number(0), row.text(1), row.text(2) };
}

} // namespace

const QStringList &TableNames()
{
    static const QStringList names = [] {
        QStringList all;
        for (const TableShape &shape : Shapes())
            all << QString::fromUtf8(shape.name);
        return all;
    }();
    return names;
}

QStringList MissingParts(const mdb::Database &database)
{
    QStringList missing;
    for (const TableShape &shape : Shapes()) {
        const QString tableName = QString::fromUtf8(shape.name);
        const std::unique_ptr<mdb::Table> table = database.table(tableName);
        if (!table) {
            missing << quoted(tableName);
            continue;
        }
        for (const ColumnShape &column : shape.columns) {
            const int index = table->columnIndex(QString::fromUtf8(column.name));
            if (index < 0 || table->columns().at(index).kind != column.kind)
                missing << quoted(tableName + u'.' + QString::fromUtf8(column.name));
        }
    }
    return missing;
}

qint64 RowCount(const mdb::Database &database)
{
    qint64 count = 0;
    for (const QString &name : TableNames())
        if (const std::unique_ptr<mdb::Table> table = database.table(name))
            count += table->rowCount();
    return count;
}

Cookbook Read(const mdb::Database &database, const std::function<void()> &step)
{
    Cookbook book;
    book.groups = readTable<Entry>(database, 0, step, entry);
    book.types = readTable<Type>(database, 1, step, [](const Rows &row) {
        return Type { row.number(0), row.number(1), row.text(2), row.text(3) };
    });
    book.sources = readTable<Entry>(database, 2, step, entry);
    book.units = readTable<Entry>(database, 3, step, entry);
    book.ingredients = readTable<Entry>(database, 4, step, entry);
    book.recipes = readTable<Recipe>(database, 5, step, [](const Rows &row) {
        return Recipe { row.number(0), row.number(1), row.number(2), row.text(3) };
    });
    book.sections = readTable<Section>(database, 6, step, [](const Rows &row) {
        return Section { row.number(0), row.text(1), row.text(2) };
    });
    book.recipeSections = readTable<RecipeSection>(database, 7, step, [](const Rows &row) {
        return RecipeSection { row.number(0), row.number(1), row.number(2), row.number(3) };
    });
    book.sectionIngredients = readTable<SectionIngredient>(database, 8, step, [](const Rows &row) {
        return SectionIngredient { row.number(0), row.number(1), row.number(2), row.number(3),
            row.number(4) };
    });
    return book;
}

} // namespace cookbookTables
