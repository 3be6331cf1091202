#include "Fixture.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

Fixture::Fixture(const QString &path)
{
    static int serial = 0;
    m_connectionName = u"fixture%1"_s.arg(++serial);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
    db.setDatabaseName(path);
    if (!db.open())
        qFatal("fixture: %s", qPrintable(db.lastError().text()));
}

Fixture::~Fixture()
{
    QSqlDatabase::database(m_connectionName).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

qint64 Fixture::insert(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("fixture: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query.lastInsertId().toLongLong();
}

qint64 Fixture::group(const QString &name)
{
    return insert(u"INSERT INTO [Group] (name) VALUES (?)"_s, { name });
}

qint64 Fixture::type(qint64 groupID, const QString &name)
{
    return insert(u"INSERT INTO [Type] (groupID, name) VALUES (?, ?)"_s, { groupID, name });
}

qint64 Fixture::recipe(qint64 typeID, const QString &title)
{
    if (m_sourceID == 0)
        m_sourceID = insert(u"INSERT INTO [Source] (name) VALUES ('Babica')"_s, {});
    return insert(u"INSERT INTO [Recipe] (typeID, sourceID, title) VALUES (?, ?, ?)"_s,
        { typeID, m_sourceID, title });
}

qint64 Fixture::section(qint64 recipeID, int place, int lines)
{
    if (m_unitID == 0)
        m_unitID = insert(u"INSERT INTO [Unit] (name) VALUES ('g')"_s, {});
    const qint64 sectionID = insert(u"INSERT INTO [Section] (title, instructions) VALUES (?, ?)"_s,
        { u"Del %1"_s.arg(place), u"Zmešaj."_s });
    insert(u"INSERT INTO [RecipeSection] (recipeID, sectionID, place) VALUES (?, ?, ?)"_s,
        { recipeID, sectionID, place });
    for (int line = 0; line < lines; ++line) {
        const qint64 ingredientID = insert(u"INSERT INTO [Ingredient] (name) VALUES (?)"_s,
            { u"Sestavina %1-%2"_s.arg(sectionID).arg(line) });
        insert(
            u"INSERT INTO [SectionIngredient] (sectionID, ingredientID, unitID, amount) VALUES (?, ?, ?, ?)"_s,
            { sectionID, ingredientID, m_unitID, 100 + line });
    }
    return sectionID;
}

void Fixture::exec(const QString &sql)
{
    insert(sql, {});
}

qint64 Fixture::number(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    if (!query.exec(sql) || !query.next())
        qFatal("fixture: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query.value(0).toLongLong();
}
