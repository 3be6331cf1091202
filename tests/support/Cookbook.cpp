/*
 * Fills an SQLite file with test recipes through a connection of its own, apart from the one the
 * program under test uses. The row methods all go through insert() and return the new key, which
 * the caller passes on: a group's key to its types, a type's and a source's to a recipe, a
 * recipe's to its sections, a section's to its lines. Database errors end the process through
 * qFatal, so callers get no error to check.
 */
#include "support/Cookbook.h"

#include "data/Schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

void Execute(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        qFatal("Cookbook: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

// A fixture needs no durability: without a journal on disk and without syncs, every row is still
// committed at once, where the program under test reads it.
QSqlDatabase OpenFixtureConnection(const QString &connectionName, const QString &path)
{
    // Qt keeps the connection registered under its name after the returned handle is gone. The
    // constructor relies on this: it drops the handle and later calls look the connection up by
    // name.
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connectionName);
    db.setDatabaseName(path);
    if (!db.open())
        qFatal("Cookbook: cannot open %s: %s", qPrintable(path), qPrintable(db.lastError().text()));
    // Both settings belong to this connection, not to the file, and must be made before a
    // transaction begins, as SQLite refuses to change them inside one.
    QSqlQuery query(db);
    Execute(query, u"PRAGMA journal_mode = MEMORY"_s);
    Execute(query, u"PRAGMA synchronous = OFF"_s);
    return db;
}

// The rows of one fixture call are written whole, in one transaction.
class Batch
{
public:
    // SQLite does not nest transactions, so a second Batch on the same connection while one is
    // alive ends the process here.
    explicit Batch(const QString &connectionName)
        : m_db(QSqlDatabase::database(connectionName))
    {
        if (!m_db.transaction())
            qFatal("Cookbook: %s", qPrintable(m_db.lastError().text()));
    }
    // There is no rollback path: a failed statement has already ended the process, so reaching
    // this point means that the rows are in.
    ~Batch()
    {
        if (!m_db.commit())
            qFatal("Cookbook: %s", qPrintable(m_db.lastError().text()));
    }
    // A copy would commit the same transaction a second time.
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

private:
    QSqlDatabase m_db;
};

} // namespace

// A random name lets several Cookbooks exist at once without replacing each other's connection.
Cookbook::Cookbook(const QString &path)
    : m_connectionName(QUuid::createUuid().toString())
{
    OpenFixtureConnection(m_connectionName, path);
}

Cookbook::~Cookbook()
{
    // The handle is a temporary that dies with this statement. Qt requires that none is left when
    // removeDatabase is called; false keeps the lookup from opening the connection again.
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

// Creates the program's tables with every NOT NULL removed, so that tests can store NULL where the
// normal schema forbids it. The split at semicolons relies on the schema having none inside a
// comment or a text literal.
void Cookbook::CreateWithoutNotNull(const QString &path)
{
    const QString connectionName = QUuid::createUuid().toString();
    {
        // The inner block ends the query, the batch and the handle, in that order, so the commit
        // happens before the connection is closed and removed below.
        QSqlDatabase db = OpenFixtureConnection(connectionName, path);
        Batch batch(connectionName);
        QSqlQuery query(db);
        const QStringList statements
            = schema::SqliteSchema().remove(u" NOT NULL"_s).split(u';', Qt::SkipEmptyParts);
        for (const QString &statement : statements) {
            // Comment lines are left out so that a piece holding nothing else becomes empty and is
            // skipped; Qt reports an empty query as an error. The line breaks stay, so a comment
            // at the end of a line still ends there.
            QString sql;
            for (const QString &line : statement.split(u'\n')) {
                if (!line.trimmed().startsWith(u"--"_s))
                    sql += line + u'\n';
            }
            if (!sql.trimmed().isEmpty())
                Execute(query, sql);
        }
    }
    QSqlDatabase::database(connectionName, false).close();
    QSqlDatabase::removeDatabase(connectionName);
}

// Values must match the columns in number and order. They are bound, so a null QVariant is stored
// as NULL. For a group the text is INSERT INTO [Group] (name, description) VALUES (?, ?); the
// brackets are needed because Group is an SQL keyword.
qint64 Cookbook::insert(
    const QString &table, const QStringList &columns, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    QStringList markers;
    for (qsizetype i = 0; i < columns.size(); ++i)
        markers << u"?"_s;
    const QString sql = u"INSERT INTO ["_s + table + u"] ("_s + columns.join(u", "_s)
        + u") VALUES ("_s + markers.join(u", "_s) + u")"_s;
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("Cookbook: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query.lastInsertId().toLongLong();
}

qint64 Cookbook::group(const QVariant &name, const QVariant &description)
{
    return insert(u"Group"_s, { u"name"_s, u"description"_s }, { name, description });
}

qint64 Cookbook::type(qint64 groupID, const QVariant &name, const QVariant &description)
{
    return insert(
        u"Type"_s, { u"groupID"_s, u"name"_s, u"description"_s }, { groupID, name, description });
}

qint64 Cookbook::source(const QString &name)
{
    return insert(u"Source"_s, { u"name"_s }, { name });
}

// A recipeID of 0 leaves the choice of key to the database; any other number is written as the
// key.
qint64 Cookbook::recipe(qint64 typeID, qint64 sourceID, const QVariant &title, qint64 recipeID)
{
    if (recipeID == 0)
        return insert(
            u"Recipe"_s, { u"typeID"_s, u"sourceID"_s, u"title"_s }, { typeID, sourceID, title });
    return insert(u"Recipe"_s, { u"recipeID"_s, u"typeID"_s, u"sourceID"_s, u"title"_s },
        { recipeID, typeID, sourceID, title });
}

// Writes the section and its link to the recipe together, so no reader sees one without the other.
// The result is the section's key, not that of the link row.
qint64 Cookbook::section(
    qint64 recipeID, int place, const QVariant &title, const QVariant &instructions)
{
    Batch batch(m_connectionName);
    const qint64 sectionID
        = insert(u"Section"_s, { u"title"_s, u"instructions"_s }, { title, instructions });
    insert(u"RecipeSection"_s, { u"recipeID"_s, u"sectionID"_s, u"place"_s },
        { recipeID, sectionID, place });
    return sectionID;
}

// Adds a new unit and a new ingredient on each call, without looking for an existing name, so two
// lines with the same ingredient refer to two rows.
void Cookbook::line(
    qint64 sectionID, const QVariant &amount, const QVariant &unit, const QVariant &ingredient)
{
    Batch batch(m_connectionName);
    const qint64 unitID = insert(u"Unit"_s, { u"name"_s }, { unit });
    const qint64 ingredientID = insert(u"Ingredient"_s, { u"name"_s }, { ingredient });
    insert(u"SectionIngredient"_s, { u"sectionID"_s, u"ingredientID"_s, u"unitID"_s, u"amount"_s },
        { sectionID, ingredientID, unitID, amount });
}

void Cookbook::exec(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    Execute(query, sql);
}

// Reads the first column of the first row and ignores further rows. A NULL there comes back as 0,
// while a result without rows ends the process.
qint64 Cookbook::number(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    Execute(query, sql);
    if (!query.next())
        qFatal("Cookbook: %s: no row", qPrintable(sql));
    return query.value(0).toLongLong();
}
