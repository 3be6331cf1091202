#pragma once

#include "support/Cookbook.h"
#include "support/Keyboard.h"

#include <QObject>
#include <QStringList>
#include <memory>

class QWidget;

// The cookbook of the list tests: rows of the reference lists by name, and the uses of them.
class ListsFixture : public Cookbook
{
public:
    using Cookbook::Cookbook;

    // A new row of [table] with that name; its key.
    qint32 entry(const QString &table, const QString &name);
    // An ingredient line of section sectionID.
    void use(qint32 sectionID, qint32 unitID, qint32 ingredientID, int amount = 1);
    qint64 count(const QString &from) { return number(u"SELECT COUNT(*) FROM "_qs + from); }
};

class TestFolders;
class UiScript;

// What every test of the lists shares: fresh folders and cookbook, the program's connection on
// it, the scripted message boxes and dialogs, and what the tests' dialog handlers found wrong.
class ListsTest : public QObject
{
protected:
    ListsTest();
    ~ListsTest() override;

    void startSession(); // from init()
    // From cleanup(): ends the session; what went wrong in it, empty when nothing did.
    QString endSession();
    // For the handlers of dialogs, which cannot fail the test themselves.
    void check(bool ok, const QString &problem);

    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<ListsFixture> m_db;
    std::unique_ptr<UiScript> m_script;
    QStringList m_problems;
};
