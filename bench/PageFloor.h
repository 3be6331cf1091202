#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QTextBrowser;
struct sqlite3;

namespace bench {

// A page as the floor builds it: the HTML its file holds and, for a list of a thousand recipes
// or more, the page the view lays out, with each table's lines to put in as plain text.
struct FloorPage
{
    QString html;
    QString shown; // a mark paragraph in place of each table
    QStringList tables; // each table's lines, "title\tnumber" joined by newlines
    qsizetype rows = 0;
    bool asLines() const { return rows >= 1000; }
};

// The window's page queries, prepared once on the shared connection and read straight through
// SQLite's own interface into the page text, each page's queries in one transaction as the
// window reads them. Lives no longer than the connection.
class PageFloor
{
public:
    PageFloor();
    ~PageFloor();
    PageFloor(const PageFloor &) = delete;
    PageFloor &operator=(const PageFloor &) = delete;

    FloorPage recipe(qint64 recipeID);
    FloorPage group(qint64 groupID);
    FloorPage type(qint64 typeID);

private:
    class Statement;
    static void startList(FloorPage &page, const QString &title, Statement &row, int description);
    static void endList(FloorPage &page);
    void appendRecipes(FloorPage &page, qint64 typeID);

    sqlite3 *m_db = nullptr;
    std::unique_ptr<Statement> m_begin, m_commit, m_recipe, m_sections, m_lines, m_group,
        m_groupTypes, m_type, m_recipes;
};

// As the window shows a page: written to the page file in its charset and read back by the
// view; a long list's lines go into the view as plain text from the floor's rows.
void ShowPageThroughFile(QTextBrowser &view, const FloorPage &page, const QString &path);

} // namespace bench
