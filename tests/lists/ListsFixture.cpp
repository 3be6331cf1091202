/*
 * Stores rows for the list tests and frames each test with startSession() and endSession(), which
 * takes things down in the reverse order of their making. Faults that dialog handlers report
 * through check() are gathered and returned by endSession() as one text.
 */
#include "ListsFixture.h"

#include "data/modDatabase.h"
#include "support/MainWindowTest.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QWidget>

using namespace Qt::StringLiterals;

qint32 ListsFixture::entry(const QString &table, const QString &name)
{
    QString quoted = name;
    // Doubled so that a quote stays inside the SQL text: d'or becomes 'd''or'.
    quoted.replace(u'\'', u"''"_s);
    exec(u"INSERT INTO ["_s + table + u"] (name) VALUES ('"_s + quoted + u"')"_s);
    return qint32(number(u"SELECT last_insert_rowid()"_s));
}

void ListsFixture::use(qint32 sectionID, qint32 unitID, qint32 ingredientID, int amount)
{
    exec(u"INSERT INTO [SectionIngredient] (sectionID, ingredientID, unitID, amount) VALUES ("_s
        + QString::number(sectionID) + u", "_s + QString::number(ingredientID) + u", "_s
        + QString::number(unitID) + u", "_s + QString::number(amount) + u')');
}

// Defined here because the header only declares TestFolders and UiScript, and unique_ptr needs the
// full types to delete them.
ListsTest::ListsTest() = default;
ListsTest::~ListsTest() = default;

void ListsTest::startSession()
{
    m_folders = std::make_unique<TestFolders>();
    const QString path = m_folders->makeDatabase();
    m_db = std::make_unique<ListsFixture>(path);
    UseDatabase(*m_folders, path);
    m_script = std::make_unique<UiScript>();
}

QString ListsTest::endSession()
{
    QStringList problems = m_problems;
    m_problems.clear();
    if (!m_script->finished())
        problems.append(m_script->problems());
    m_script.reset();
    modDatabase::CloseConnection();
    m_db.reset();
    m_folders.reset();
    return problems.join(u"; "_s);
}

void ListsTest::check(bool ok, const QString &problem)
{
    if (!ok)
        m_problems.append(problem);
}
