#pragma once

#include <QString>
#include <QVariant>

// Fixture rows written straight into a database file on a connection of the test's own, as a
// plain SQLite tool writes them: SQLite's own NOCASE, foreign keys off (so a test can leave a
// reference dangling on purpose), and no syncs. Each call's rows are committed before it returns,
// so the program under test reads them at once.
class Cookbook
{
public:
    explicit Cookbook(const QString &path);
    ~Cookbook();
    Cookbook(const Cookbook &) = delete;
    Cookbook &operator=(const Cookbook &) = delete;

    // A database file with the program's tables but no NOT NULL anywhere, as an old or
    // hand-made database may be.
    static void CreateWithoutNotNull(const QString &path);

    qint64 group(const QVariant &name, const QVariant &description = {});
    qint64 type(qint64 groupID, const QVariant &name, const QVariant &description = {});
    qint64 source(const QString &name);
    // recipeID 0 lets the database choose the key.
    qint64 recipe(qint64 typeID, qint64 sourceID, const QVariant &title, qint64 recipeID = 0);
    // A section and its link row at the given place.
    qint64 section(qint64 recipeID, int place, const QVariant &title, const QVariant &instructions);
    // An ingredient line with its own new unit and ingredient rows.
    void line(
        qint64 sectionID, const QVariant &amount, const QVariant &unit, const QVariant &ingredient);

    void exec(const QString &sql);
    // The first column of the first row.
    qint64 number(const QString &sql);

private:
    qint64 insert(const QString &table, const QStringList &columns, const QVariantList &values);
    QString m_connectionName;
};
