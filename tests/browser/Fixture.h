#pragma once

#include <QString>
#include <QVariantList>

// Rows written straight into a database file on a connection of the test's own.
class Fixture
{
public:
    explicit Fixture(const QString &path);
    ~Fixture();
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    qint64 group(const QString &name);
    qint64 type(qint64 groupID, const QString &name);
    qint64 recipe(qint64 typeID, const QString &title);
    // A section linked to the recipe at place, with lines ingredient lines.
    qint64 section(qint64 recipeID, int place, int lines);

    void exec(const QString &sql);
    // The first column of the first row.
    qint64 number(const QString &sql);

private:
    qint64 insert(const QString &sql, const QVariantList &values);
    QString m_connectionName;
    qint64 m_sourceID = 0;
    qint64 m_unitID = 0;
};
