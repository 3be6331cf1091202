#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Writes a whole cookbook into an empty file database: its own connection, one transaction,
// prepared statements with bound values. Every key is the one the database assigns.
// Rolls back unless committed; every failure throws AppError.
class CookbookWriter
{
public:
    // Fast gives up the journal and the syncs: for a new file that is thrown away when the
    // writing fails.
    enum class Durability { Safe, Fast };

    explicit CookbookWriter(const QString &path, Durability durability = Durability::Safe);
    ~CookbookWriter();
    CookbookWriter(const CookbookWriter &) = delete;
    CookbookWriter &operator=(const CookbookWriter &) = delete;

    // An empty description is stored as NULL.
    qint32 addGroup(const QString &name, const QString &description = {});
    qint32 addType(qint32 groupID, const QString &name, const QString &description = {});
    qint32 addSource(const QString &name, const QString &description = {});
    qint32 addUnit(const QString &name, const QString &description = {});
    qint32 addIngredient(const QString &name, const QString &description = {});
    qint32 addRecipe(qint32 typeID, qint32 sourceID, const QString &title);
    // The Section row and its RecipeSection link at place. A recipe's only section has no
    // title: an empty one is stored as NULL.
    qint32 addSection(
        qint32 recipeID, qint32 place, const QString &title, const QString &instructions);
    void addIngredientLine(qint32 sectionID, qint32 ingredientID, qint32 unitID, qint32 amount);

    void commit();

private:
    QSqlQuery prepare(const QString &sql);
    qint32 insert(QSqlQuery &query, const QVariantList &values);

    QString m_connectionName;
    QSqlDatabase m_database;
    bool m_inTransaction = false;
    QSqlQuery m_group, m_type, m_source, m_unit, m_ingredient, m_recipe, m_section, m_recipeSection,
        m_sectionIngredient;
};
