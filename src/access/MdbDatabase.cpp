#include "access/MdbDatabase.h"

#include "core/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <optional>
// glib's headers must come first: libmdb's header includes them inside extern "C".
#include <glib.h>
#include <mdbtools.h>

namespace mdb {

namespace {

// libmdb reads Jet 3 text in the code page this variable names when a file is opened. The
// Windows version ran on Slovenian Windows, whose code page is Windows-1250.
class Jet3CodePage
{
public:
    Jet3CodePage()
    {
        if (const char *old = std::getenv(kName))
            m_previous = QByteArray(old);
        setenv(kName, "CP1250", 1);
    }
    ~Jet3CodePage()
    {
        if (m_previous)
            setenv(kName, m_previous->constData(), 1);
        else
            unsetenv(kName);
    }
    Jet3CodePage(const Jet3CodePage &) = delete;
    Jet3CodePage &operator=(const Jet3CodePage &) = delete;

private:
    static constexpr const char *kName = "MDB_JET3_CHARSET";
    std::optional<QByteArray> m_previous;
};

[[noreturn]] void unreadable(const QString &path)
{
    throw AppError::fromProgram(
        QStringLiteral("Datoteke ni mogoče prebrati kot zbirke podatkov Access (poškodovana ali "
                       "neznane oblike): ")
        + path);
}

Table::Kind kindOf(int type)
{
    switch (type) {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return Table::Kind::Integer;
    case MDB_TEXT:
    case MDB_MEMO:
        return Table::Kind::Text;
    default:
        return Table::Kind::Other;
    }
}

} // namespace

struct Database::Handle
{
    MdbHandle *mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

struct Table::Definition
{
    MdbHandle *mdb = nullptr;
    MdbTableDef *table = nullptr;
    QList<MdbColumn *> columns;
    ~Definition()
    {
        if (table)
            mdb_free_tabledef(table);
    }
};

Database::Database(const QString &path)
    : m_handle(std::make_unique<Handle>())
    , m_format(accessFile::FileFormat(path))
{
    if (m_format == accessFile::Format::None)
        unreadable(path);
    {
        Jet3CodePage codePage;
        m_handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    }
    if (!m_handle->mdb || !mdb_read_catalog(m_handle->mdb, MDB_TABLE))
        unreadable(path);
}

Database::~Database() = default;

QStringList Database::tableNames() const
{
    QStringList names;
    MdbHandle *mdb = m_handle->mdb;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (mdb_is_user_table(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

std::unique_ptr<Table> Database::table(const QString &name) const
{
    MdbHandle *mdb = m_handle->mdb;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (!mdb_is_user_table(entry)
            || QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        auto definition = std::make_unique<Table::Definition>();
        definition->mdb = mdb;
        definition->table = mdb_read_table(entry);
        if (!definition->table || !mdb_read_columns(definition->table))
            throw AppError::fromProgram(QStringLiteral("Tabele ni mogoče prebrati: ")
                + QString::fromUtf8(entry->object_name));
        mdb_rewind_table(definition->table);
        return std::unique_ptr<Table>(new Table(std::move(definition)));
    }
    return {};
}

Table::Table(std::unique_ptr<Definition> definition)
    : m_definition(std::move(definition))
    , m_name(QString::fromUtf8(m_definition->table->name))
{
    MdbTableDef *table = m_definition->table;
    for (unsigned int i = 0; i < table->num_cols; ++i) {
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        m_definition->columns << column;
        m_columns << Column { QString::fromUtf8(column->name), kindOf(column->col_type) };
    }
}

Table::~Table() = default;

int Table::columnIndex(const QString &name) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

qint64 Table::rowCount() const
{
    return m_definition->table->num_rows;
}

bool Table::next()
{
    return mdb_fetch_row(m_definition->table) != 0;
}

// libmdb keeps where each value of the row it just read lies on the page in its buffer, bound
// or not; the values are converted from there.
bool Table::isNull(int column) const
{
    return m_definition->columns.at(column)->cur_value_len == 0;
}

qint32 Table::integer(int column) const
{
    const MdbColumn *col = m_definition->columns.at(column);
    if (col->cur_value_len == 0)
        return 0;
    unsigned char *page = m_definition->mdb->pg_buf;
    switch (col->col_type) {
    case MDB_BYTE:
        return page[col->cur_value_start];
    case MDB_INT:
        return static_cast<qint16>(mdb_get_int16(page, col->cur_value_start));
    default:
        return static_cast<qint32>(static_cast<quint32>(mdb_get_int32(page, col->cur_value_start)));
    }
}

QString Table::text(int column) const
{
    const MdbColumn *col = m_definition->columns.at(column);
    if (col->cur_value_len == 0)
        return {};
    MdbHandle *mdb = m_definition->mdb;
    size_t stored = 0;
    if (col->col_type == MDB_MEMO && col->cur_value_len >= MDB_MEMO_OVERHEAD) {
        // libmdb writes a memo into a buffer of its bind size and cuts it there without a word.
        // A stored byte becomes at most three bytes of UTF-8, so this size always holds it.
        stored = static_cast<size_t>(
            static_cast<quint32>(mdb_get_int32(mdb->pg_buf, col->cur_value_start)) & 0x3FFFFFFF);
        mdb_set_bind_size(mdb, std::max<size_t>(MDB_BIND_SIZE, 3 * stored + 16));
    }
    char *converted = mdb_col_to_string(
        mdb, mdb->pg_buf, col->cur_value_start, col->col_type, col->cur_value_len);
    const QString result = QString::fromUtf8(converted);
    g_free(converted);
    // Even Jet 4's compression at its least favourable (every character switching between one
    // and two bytes) keeps five bytes for two characters: a memo that comes back shorter than
    // its stored length allows was not read, and libmdb says nothing about it.
    if (5 * static_cast<size_t>(result.size()) + 6 < 2 * stored)
        throw AppError::fromProgram(QStringLiteral("Datoteka je poškodovana: v tabeli »") + m_name
            + QStringLiteral("« je besedilo, ki ga ni mogoče prebrati celega."));
    return result;
}

QVariant Table::value(int column) const
{
    if (isNull(column))
        return {};
    if (m_columns.at(column).kind == Kind::Integer)
        return integer(column);
    return text(column);
}

} // namespace mdb
