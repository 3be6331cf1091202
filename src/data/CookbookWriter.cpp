/*
 * Fills a cookbook database through a private SQLite connection, with one prepared INSERT per
 * table and one transaction around all rows. Each add method hands its values to insert, which
 * binds them, runs the statement and returns the new key. Those keys tie the rows together, so
 * parents come first: group, type and source, then recipe, section and ingredient line. Nothing is
 * kept until commit succeeds; destroying the writer earlier asks for a rollback.
 */
#include "data/CookbookWriter.h"

#include "core/Errors.h"
#include "data/SqliteFile.h"
#include "data/modDatabase.h"

#include <QSqlError>
#include <QStringList>
#include <QUuid>
#include <limits>

namespace {

// Takes the error as an argument because a failure may be recorded on the query or on the
// connection, and the caller knows which.
[[noreturn]] void throwDatabaseError(const QSqlDatabase &database, const QSqlError &error)
{
    throw AppError(database.driverName(), error.text());
}

} // namespace

// A random UUID in the name keeps writers apart in Qt's connection table. The tables must already
// exist, since the INSERT statements are prepared here.
CookbookWriter::CookbookWriter(const QString &path, Durability durability)
    : m_connectionName(
        QStringLiteral("jedilko-writer-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_database = sqliteFile::Open(m_connectionName, path);
    if (!m_database.isOpen())
        throwDatabaseError(m_database, m_database.lastError());

    // These settings have to precede the transaction: inside one, SQLite ignores a change of
    // foreign_keys and refuses a change of synchronous. The cache of -524288 is in KiB, so it may
    // grow to 512 MiB.
    QStringList pragmas;
    // Fast writes hundreds of megabytes: the indexes on the references stay in memory, and
    // the references, made from keys just read back, are not looked up again.
    if (durability == Durability::Fast)
        pragmas << QStringLiteral("PRAGMA journal_mode = OFF")
                << QStringLiteral("PRAGMA synchronous = OFF")
                << QStringLiteral("PRAGMA cache_size = -524288");
    else
        pragmas << QStringLiteral("PRAGMA foreign_keys = ON");
    for (const QString &pragma : pragmas) {
        QSqlQuery query(m_database);
        if (!query.exec(pragma))
            throwDatabaseError(m_database, query.lastError());
    }
    if (!m_database.transaction())
        throwDatabaseError(m_database, m_database.lastError());
    // Set only once the transaction has really begun, as the destructor relies on it to decide
    // about the rollback.
    m_inTransaction = true;

    m_group = prepare(QStringLiteral("INSERT INTO [Group] (name, description) VALUES (?, ?)"));
    m_type = prepare(
        QStringLiteral("INSERT INTO [Type] (groupID, name, description) VALUES (?, ?, ?)"));
    m_source = prepare(QStringLiteral("INSERT INTO [Source] (name, description) VALUES (?, ?)"));
    m_unit = prepare(QStringLiteral("INSERT INTO [Unit] (name, description) VALUES (?, ?)"));
    m_ingredient
        = prepare(QStringLiteral("INSERT INTO [Ingredient] (name, description) VALUES (?, ?)"));
    m_recipe = prepare(
        QStringLiteral("INSERT INTO [Recipe] (typeID, sourceID, title) VALUES (?, ?, ?)"));
    m_section
        = prepare(QStringLiteral("INSERT INTO [Section] (title, instructions) VALUES (?, ?)"));
    m_recipeSection = prepare(QStringLiteral(
        "INSERT INTO [RecipeSection] (recipeID, sectionID, place) VALUES (?, ?, ?)"));
    m_sectionIngredient
        = prepare(QStringLiteral("INSERT INTO [SectionIngredient] (sectionID, ingredientID, "
                                 "unitID, amount) VALUES (?, ?, ?, ?)"));
}

CookbookWriter::~CookbookWriter()
{
    // Under Fast there is no journal to undo from, so the rollback cannot restore the file and the
    // caller has to discard it.
    if (m_inTransaction)
        m_database.rollback();
    // Each query holds on to the connection, so all nine are replaced by empty ones before it is
    // closed and its name removed.
    for (QSqlQuery *query : { &m_group, &m_type, &m_source, &m_unit, &m_ingredient, &m_recipe,
             &m_section, &m_recipeSection, &m_sectionIngredient })
        *query = QSqlQuery();
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlQuery CookbookWriter::prepare(const QString &sql)
{
    QSqlQuery query(m_database);
    if (!query.prepare(sql))
        throwDatabaseError(m_database, query.lastError());
    return query;
}

// Binds by position, so the values must stand in the order of the question marks in the
// constructor's SQL. The same query is reused for each row, and every call binds all of its places
// anew.
qint32 CookbookWriter::insert(QSqlQuery &query, const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), values.at(i));
    if (!query.exec())
        throwDatabaseError(m_database, query.lastError());
    const qint64 key = query.lastInsertId().toLongLong();
    // Keys travel as qint32, so 2147483647 is the last one accepted and 2147483648 throws instead
    // of wrapping to a negative number. A missing id converts to 0 and is refused as well.
    if (key <= 0 || key > std::numeric_limits<qint32>::max())
        throw AppError::fromProgram(
            QStringLiteral("Zbirka podatkov je dala neveljaven ključ: ") + QString::number(key));
    return static_cast<qint32>(key);
}

qint32 CookbookWriter::addGroup(const QString &name, const QString &description)
{
    return insert(m_group, { name, modDatabase::StrToNull(description) });
}

// The groupID must be a key that addGroup returned. In Safe mode SQLite enforces such references;
// in Fast mode nothing checks them.
qint32 CookbookWriter::addType(qint32 groupID, const QString &name, const QString &description)
{
    return insert(m_type, { groupID, name, modDatabase::StrToNull(description) });
}

qint32 CookbookWriter::addSource(const QString &name, const QString &description)
{
    return insert(m_source, { name, modDatabase::StrToNull(description) });
}

qint32 CookbookWriter::addUnit(const QString &name, const QString &description)
{
    return insert(m_unit, { name, modDatabase::StrToNull(description) });
}

qint32 CookbookWriter::addIngredient(const QString &name, const QString &description)
{
    return insert(m_ingredient, { name, modDatabase::StrToNull(description) });
}

qint32 CookbookWriter::addRecipe(qint32 typeID, qint32 sourceID, const QString &title)
{
    return insert(m_recipe, { typeID, sourceID, title });
}

// The section goes in first because the link needs its key. If the second insert throws, the
// section row is already in the transaction, so the caller should give up the writer rather than
// commit.
qint32 CookbookWriter::addSection(
    qint32 recipeID, qint32 place, const QString &title, const QString &instructions)
{
    const qint32 sectionID = insert(m_section, { modDatabase::StrToNull(title), instructions });
    insert(m_recipeSection, { recipeID, sectionID, place });
    return sectionID;
}

void CookbookWriter::addIngredientLine(
    qint32 sectionID, qint32 ingredientID, qint32 unitID, qint32 amount)
{
    insert(m_sectionIngredient, { sectionID, ingredientID, unitID, amount });
}

// The flag is cleared only after success, so a commit that fails still leads to a rollback in the
// destructor.
void CookbookWriter::commit()
{
    if (!m_database.commit())
        throwDatabaseError(m_database, m_database.lastError());
    m_inTransaction = false;
}
