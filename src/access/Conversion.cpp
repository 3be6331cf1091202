#include "access/Conversion.h"

#include "access/CookbookTables.h"
#include "access/MdbDatabase.h"
#include "access/TemporaryCookbook.h"
#include "core/Errors.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace conversion {

namespace {

using namespace cookbookTables;

constexpr qint64 kProgressEvery = 1000;

// Counts the rows done and asks the progress after every thousand of them.
class Steps
{
public:
    Steps(const Progress &progress, qint64 total)
        : m_progress(progress)
        , m_total(total)
    {
        ask();
    }
    void step()
    {
        if (++m_done % kProgressEvery == 0)
            ask();
    }
    void ask()
    {
        if (m_progress && !m_progress(std::min(m_done, m_total), m_total))
            throw Cancelled();
    }

private:
    const Progress &m_progress;
    qint64 m_total;
    qint64 m_done = 0;
};

[[noreturn]] void sqliteFailed(sqlite3 *db)
{
    throw AppError(QStringLiteral("SQLite"), QString::fromUtf8(sqlite3_errmsg(db)));
}

// The new file on a connection of its own: explicit keys, prepared statements, one
// transaction, neither journal nor syncs while it is filled (a failed file is thrown away), then
// the checks.
class NewFile
{
public:
    explicit NewFile(const QString &path)
    {
        if (sqlite3_open_v2(
                QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK)
            sqliteFailed(m_db);
        exec("PRAGMA journal_mode = OFF");
        exec("PRAGMA synchronous = OFF");
        exec("PRAGMA cache_size = -262144");
        exec("BEGIN");
    }
    ~NewFile()
    {
        for (sqlite3_stmt *statement : m_statements)
            sqlite3_finalize(statement);
        sqlite3_close(m_db);
    }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
            != SQLITE_OK)
            sqliteFailed(m_db);
        m_statements << statement;
        return statement;
    }
    void bindKey(sqlite3_stmt *statement, int at, qint64 key)
    {
        if (key == kNull)
            sqlite3_bind_null(statement, at);
        else
            sqlite3_bind_int64(statement, at, key);
    }
    // A column that may be NULL holds no empty text: the program never stores one, and libmdb
    // cannot tell an empty text from a missing one anyway.
    void bindText(sqlite3_stmt *statement, int at, const QString &text, bool mayBeNull)
    {
        if (text.isEmpty() && mayBeNull) {
            sqlite3_bind_null(statement, at);
            return;
        }
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(
            statement, at, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    void run(sqlite3_stmt *statement)
    {
        if (sqlite3_step(statement) != SQLITE_DONE)
            sqliteFailed(m_db);
        sqlite3_reset(statement);
    }
    void commitAndCheck()
    {
        exec("COMMIT");
        const QString integrity = firstValue("PRAGMA integrity_check");
        if (integrity != QStringLiteral("ok"))
            throw AppError::fromProgram(
                QStringLiteral("Nova zbirka ni prestala preverjanja celovitosti: ") + integrity);
        const QString foreignKey = firstValue("PRAGMA foreign_key_check");
        if (!foreignKey.isNull())
            throw AppError::fromProgram(
                QStringLiteral("V novi zbirki kaže sklic v prazno, v tabeli ") + foreignKey);
    }

private:
    void exec(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            sqliteFailed(m_db);
    }
    // The first column of the first row; a null text when there is no row.
    QString firstValue(const char *sql)
    {
        sqlite3_stmt *statement = prepare(sql);
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            return {};
        if (rc != SQLITE_ROW)
            sqliteFailed(m_db);
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    }

    sqlite3 *m_db = nullptr;
    QList<sqlite3_stmt *> m_statements;
};

void writeEntries(NewFile &file, const char *sql, const QList<Entry> &entries, Steps &steps)
{
    sqlite3_stmt *insert = file.prepare(sql);
    for (const Entry &entry : entries) {
        file.bindKey(insert, 1, entry.id);
        file.bindText(insert, 2, entry.name, false);
        file.bindText(insert, 3, entry.description, true);
        file.run(insert);
        steps.step();
    }
}

void write(NewFile &file, const Cookbook &book, Steps &steps)
{
    writeEntries(file, "INSERT INTO [Group] (groupID, name, description) VALUES (?, ?, ?)",
        book.groups, steps);
    sqlite3_stmt *type = file.prepare(
        "INSERT INTO [Type] (typeID, groupID, name, description) VALUES (?, ?, ?, ?)");
    for (const Type &row : book.types) {
        file.bindKey(type, 1, row.id);
        file.bindKey(type, 2, row.groupID);
        file.bindText(type, 3, row.name, false);
        file.bindText(type, 4, row.description, true);
        file.run(type);
        steps.step();
    }
    writeEntries(file, "INSERT INTO [Source] (sourceID, name, description) VALUES (?, ?, ?)",
        book.sources, steps);
    writeEntries(
        file, "INSERT INTO [Unit] (unitID, name, description) VALUES (?, ?, ?)", book.units, steps);
    writeEntries(file,
        "INSERT INTO [Ingredient] (ingredientID, name, description) VALUES (?, ?, ?)",
        book.ingredients, steps);
    sqlite3_stmt *recipe = file.prepare(
        "INSERT INTO [Recipe] (recipeID, typeID, sourceID, title) VALUES (?, ?, ?, ?)");
    for (const Recipe &row : book.recipes) {
        file.bindKey(recipe, 1, row.id);
        file.bindKey(recipe, 2, row.typeID);
        file.bindKey(recipe, 3, row.sourceID);
        file.bindText(recipe, 4, row.title, false);
        file.run(recipe);
        steps.step();
    }
    sqlite3_stmt *section
        = file.prepare("INSERT INTO [Section] (sectionID, title, instructions) VALUES (?, ?, ?)");
    for (const Section &row : book.sections) {
        file.bindKey(section, 1, row.id);
        file.bindText(section, 2, row.title, true);
        file.bindText(section, 3, row.instructions, false);
        file.run(section);
        steps.step();
    }
    sqlite3_stmt *link = file.prepare("INSERT INTO [RecipeSection] (recipeSectionID, recipeID, "
                                      "sectionID, place) VALUES (?, ?, ?, ?)");
    for (const RecipeSection &row : book.recipeSections) {
        file.bindKey(link, 1, row.id);
        file.bindKey(link, 2, row.recipeID);
        file.bindKey(link, 3, row.sectionID);
        file.bindKey(link, 4, row.place);
        file.run(link);
        steps.step();
    }
    sqlite3_stmt *line = file.prepare("INSERT INTO [SectionIngredient] (sectionIngredientID, "
                                      "sectionID, ingredientID, unitID, amount) VALUES (?, ?, ?, "
                                      "?, ?)");
    for (const SectionIngredient &row : book.sectionIngredients) {
        file.bindKey(line, 1, row.id);
        file.bindKey(line, 2, row.sectionID);
        file.bindKey(line, 3, row.ingredientID);
        file.bindKey(line, 4, row.unitID);
        file.bindKey(line, 5, row.amount);
        file.run(line);
        steps.step();
    }
    file.commitAndCheck();
}

// Written with the syncs off: on the disk before it takes its name, and the name after.
void syncToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw AppError::fromProgram(QStringLiteral("Nove zbirke ni mogoče zapisati: ") + path);
}

Report reportOf(const Cookbook &book, repairs::Repairs made)
{
    const QList<qint64> counts { book.groups.size(), book.types.size(), book.sources.size(),
        book.units.size(), book.ingredients.size(), book.recipes.size(), book.sections.size(),
        book.recipeSections.size(), book.sectionIngredients.size() };
    Report report;
    for (qsizetype i = 0; i < counts.size(); ++i)
        report.tables << TableRows { TableNames().at(i), counts.at(i) };
    report.repairs = std::move(made);
    return report;
}

} // namespace

QStringList ReportLines(const Report &report)
{
    QStringList lines;
    for (const TableRows &table : report.tables)
        lines << table.table + QStringLiteral(": ") + QString::number(table.rows);
    for (const repairs::Repair &repair : report.repairs)
        lines << repairs::Describe(repair);
    return lines;
}

Report Convert(const QString &source, const QString &target, const Progress &progress)
{
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() || targetInfo.isSymLink())
        throw AppError::fromProgram(QStringLiteral("Datoteka ali mapa že obstaja: ") + target);
    const mdb::Database database(source);
    const QStringList missing = MissingParts(database);
    if (!missing.isEmpty())
        throw AppError::fromProgram(
            QStringLiteral("Datoteka ni kuharska knjiga Jedilka za Windows: ") + source
            + QStringLiteral("\nManjka: ") + missing.join(QStringLiteral(", ")) + u'.');

    // Every row is read once and written once.
    const qint64 rows = RowCount(database);
    Steps steps(progress, 2 * rows);
    Cookbook book = Read(database, [&] { steps.step(); });
    repairs::Repairs made = repairs::Mend(book);

    TemporaryCookbook temporary(targetInfo);
    schema::CreateDatabaseFile(temporary.path());
    {
        NewFile file(temporary.path());
        write(file, book, steps);
    }
    steps.ask();
    syncToDisk(temporary.path());
    if (!QFile::rename(temporary.path(), targetInfo.absoluteFilePath()))
        throw AppError::fromProgram(QStringLiteral("Nove zbirke ni mogoče shraniti kot ") + target);
    temporary.keep();
    syncToDisk(targetInfo.absolutePath());
    return reportOf(book, std::move(made));
}

QString ConvertedName(const QString &source)
{
    const QFileInfo info(source);
    const QString stem = info.absolutePath() + u'/' + info.completeBaseName();
    QString name = stem + QStringLiteral(" (pretvorjeno).mdb");
    for (int n = 2; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++n)
        name = stem + QStringLiteral(" (pretvorjeno ") + QString::number(n)
            + QStringLiteral(").mdb");
    return name;
}

} // namespace conversion
