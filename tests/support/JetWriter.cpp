#include "support/JetWriter.h"

#include <QFile>
#include <QStringEncoder>
#include <QtEndian>
#include <algorithm>
#include <stdexcept>

namespace {

constexpr int kMostRowsOnPage = 255; // a row's number is one byte of its pointer
constexpr quint32 kStructureTag = 1625;
constexpr int kUsageBitmapBytes = 59; // a type 0 map: type, first page, then the bits

// Where the two formats differ.
struct Layout
{
    bool jet3;
    int pageSize;
    int dataHeader; // page type, free space, owner, (Jet 4: stamp), row count
    int longValueChunk; // the most bytes of a text on one long-value page

    int pagesPerMapPage() const { return (pageSize - 4) * 8; }
};

const Layout kJet4 { false, 4096, 14, 4000 };
const Layout kJet3 { true, 2048, 10, 1900 };

void put16(QByteArray &bytes, int at, quint32 value)
{
    qToLittleEndian(static_cast<quint16>(value), bytes.data() + at);
}

void put32(QByteArray &bytes, int at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void append16(QByteArray &bytes, quint32 value)
{
    bytes.append(2, '\0');
    put16(bytes, static_cast<int>(bytes.size()) - 2, value);
}

void append32(QByteArray &bytes, quint32 value)
{
    bytes.append(4, '\0');
    put32(bytes, static_cast<int>(bytes.size()) - 4, value);
}

// A row's counts and offsets: two bytes in Jet 4, one in Jet 3.
void appendSmall(QByteArray &bytes, const Layout &layout, quint32 value)
{
    if (layout.jet3)
        bytes.append(static_cast<char>(value));
    else
        append16(bytes, value);
}

void rc4(const QByteArray &key, char *data, int length)
{
    unsigned char state[256];
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + static_cast<unsigned char>(key.at(i % key.size()))) & 0xFF;
        std::swap(state[i], state[j]);
    }
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        data[n] = static_cast<char>(data[n] ^ state[(state[i] + state[j]) & 0xFF]);
    }
}

QByteArray utf16(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text)
        append16(bytes, c.unicode());
    return bytes;
}

// Access's compressed Unicode: 0xFF 0xFE, then single bytes for characters up to U+00FF; a zero
// byte switches to two bytes a character and back. A character whose low byte is zero cannot be
// written that way, and the form is used only where it is shorter. Jet 3 has no Unicode: its
// texts are in the Windows code page.
QByteArray encodeText(const QString &text, JetWriter::Compression compression, const Layout &layout)
{
    if (layout.jet3) {
        QStringEncoder windows1250("windows-1250");
        return windows1250(text);
    }
    const QByteArray plain = utf16(text);
    if (compression == JetWriter::Compression::Plain)
        return plain;
    QByteArray packed("\xFF\xFE", 2);
    bool single = true;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if ((code & 0xFF) == 0)
            return plain;
        const bool fits = code <= 0xFF;
        if (fits != single) {
            packed.append('\0');
            single = fits;
        }
        if (fits)
            packed.append(static_cast<char>(code));
        else
            append16(packed, code);
    }
    return packed.size() < plain.size() ? packed : plain;
}

bool isFixed(JetWriter::Type type)
{
    return type == JetWriter::Type::Long || type == JetWriter::Type::Integer;
}

int fixedSize(JetWriter::Type type)
{
    return type == JetWriter::Type::Long ? 4 : 2;
}

quint8 typeCode(JetWriter::Type type)
{
    switch (type) {
    case JetWriter::Type::Long:
        return 0x04;
    case JetWriter::Type::Integer:
        return 0x03;
    case JetWriter::Type::Text:
        return 0x0A;
    case JetWriter::Type::Memo:
        return 0x0C;
    case JetWriter::Type::Ole:
        return 0x0B;
    }
    return 0;
}

// The pages of the file as they are made.
class Pages
{
public:
    explicit Pages(const Layout &layout)
        : m_layout(layout)
    { }
    int add()
    {
        m_pages.append(QByteArray(m_layout.pageSize, '\0'));
        return static_cast<int>(m_pages.size()) - 1;
    }
    QByteArray &at(int page) { return m_pages[page]; }
    QByteArray joined() const
    {
        QByteArray all;
        for (const QByteArray &page : m_pages)
            all += page;
        return all;
    }
    const Layout &layout() const { return m_layout; }

private:
    const Layout &m_layout;
    QList<QByteArray> m_pages;
};

// Rows on data pages of one owner (a table's definition page, or "LVAL" for long values), each
// page filled from its end.
class RowPages
{
public:
    RowPages(Pages &pages, QByteArray owner)
        : m_pages(pages)
        , m_owner(std::move(owner))
    { }

    // Returns the row's pointer: its page in the upper three bytes, its number in the lowest.
    quint32 add(const QByteArray &row)
    {
        if (m_page < 0 || m_rows == kMostRowsOnPage || m_free < row.size() + 2)
            startPage();
        const Layout &layout = m_pages.layout();
        QByteArray &page = m_pages.at(m_page);
        m_end -= static_cast<int>(row.size());
        page.replace(m_end, row.size(), row);
        put16(page, layout.dataHeader + 2 * m_rows, static_cast<quint32>(m_end));
        ++m_rows;
        m_free -= static_cast<int>(row.size()) + 2;
        put16(page, 2, static_cast<quint32>(m_free));
        put16(page, layout.dataHeader - 2, static_cast<quint32>(m_rows));
        return (static_cast<quint32>(m_page) << 8) | static_cast<quint32>(m_rows - 1);
    }
    const QList<int> &pageNumbers() const { return m_used; }

private:
    void startPage()
    {
        const Layout &layout = m_pages.layout();
        m_page = m_pages.add();
        m_used << m_page;
        QByteArray &page = m_pages.at(m_page);
        page[0] = 0x01;
        page[1] = 0x01;
        page.replace(4, 4, m_owner);
        m_rows = 0;
        m_end = layout.pageSize;
        m_free = layout.pageSize - layout.dataHeader;
        put16(page, 2, static_cast<quint32>(m_free));
    }

    Pages &m_pages;
    QByteArray m_owner;
    int m_page = -1;
    int m_rows = 0;
    int m_end = 0;
    int m_free = 0;
    QList<int> m_used;
};

QByteArray ownerOf(int tdefPage)
{
    QByteArray owner(4, '\0');
    put32(owner, 0, static_cast<quint32>(tdefPage));
    return owner;
}

// A memo's 12 bytes in its row: the length with the kind in its top bits, where the text lies,
// and (inline only) the text itself after them.
QByteArray memoField(const QByteArray &text, RowPages &longValues, const Layout &layout)
{
    QByteArray field;
    const auto length = static_cast<quint32>(text.size());
    // Jet 3 rows stay short: its memos always lie on long-value pages.
    if (text.size() <= 64 && !layout.jet3) {
        append32(field, length | 0x80000000u);
        append32(field, 0);
        append32(field, 0);
        return field + text;
    }
    if (text.size() <= layout.longValueChunk) {
        append32(field, length | 0x40000000u);
        append32(field, longValues.add(text));
        append32(field, 0);
        return field;
    }
    // A long text is a chain of rows, each starting with the pointer to the next.
    QList<QByteArray> chunks;
    for (qsizetype at = 0; at < text.size(); at += layout.longValueChunk)
        chunks << text.mid(at, layout.longValueChunk);
    quint32 next = 0;
    for (qsizetype i = chunks.size() - 1; i >= 0; --i) {
        QByteArray row;
        append32(row, next);
        next = longValues.add(row + chunks.at(i));
    }
    append32(field, length);
    append32(field, next);
    append32(field, 0);
    return field;
}

QByteArray encodeRow(const QList<JetWriter::Column> &columns, const QVariantList &values,
    RowPages &longValues, const Layout &layout)
{
    QByteArray row;
    appendSmall(row, layout, static_cast<quint32>(columns.size()));
    QByteArray nullMask((columns.size() + 7) / 8, '\0');
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (!values.value(i).isNull())
            nullMask[i / 8] = static_cast<char>(nullMask.at(i / 8) | (1 << (i % 8)));
    bool anyVariable = false;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const JetWriter::Type type = columns.at(i).type;
        if (!isFixed(type)) {
            anyVariable = true;
            continue;
        }
        const qint32 number = values.value(i).toInt();
        if (type == JetWriter::Type::Long)
            append32(row, static_cast<quint32>(number));
        else
            append16(row, static_cast<quint16>(number));
    }
    if (!anyVariable)
        return row + nullMask;
    QList<quint32> offsets;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const JetWriter::Column &column = columns.at(i);
        if (isFixed(column.type))
            continue;
        offsets << static_cast<quint32>(row.size());
        const QVariant value = values.value(i);
        if (value.isNull())
            continue;
        if (column.type == JetWriter::Type::Text)
            row += encodeText(value.toString(), column.compression, layout);
        // Access keeps an empty memo as an empty value, without the memo's 12 bytes.
        else if (column.type == JetWriter::Type::Memo && !value.toString().isEmpty())
            // Access compresses only memos of up to 1024 characters.
            row += memoField(encodeText(value.toString(),
                                 value.toString().size() <= 1024 ? column.compression
                                                                 : JetWriter::Compression::Plain,
                                 layout),
                longValues, layout);
    }
    // The offsets stand reversed before the count of variable columns: the end first.
    appendSmall(row, layout, static_cast<quint32>(row.size()));
    for (qsizetype i = offsets.size() - 1; i >= 0; --i)
        appendSmall(row, layout, offsets.at(i));
    appendSmall(row, layout, static_cast<quint32>(offsets.size()));
    row += nullMask;
    if (layout.jet3 && row.size() > 255)
        throw std::runtime_error("a Jet 3 row of more than 255 bytes needs a jump table");
    return row;
}

// The usage map of a table's data pages: the bits inline when they fit, else map pages.
QByteArray usageMap(const QList<int> &dataPages, Pages &pages)
{
    QByteArray map;
    const int first = dataPages.isEmpty() ? 0 : dataPages.first();
    const int last = dataPages.isEmpty() ? 0 : dataPages.last();
    if (last - first < kUsageBitmapBytes * 8) {
        map.append('\0');
        append32(map, static_cast<quint32>(first));
        QByteArray bits(kUsageBitmapBytes, '\0');
        for (const int page : dataPages)
            bits[(page - first) / 8]
                = static_cast<char>(bits.at((page - first) / 8) | (1 << ((page - first) % 8)));
        return map + bits;
    }
    map.append('\1');
    const int perMapPage = pages.layout().pagesPerMapPage();
    QList<int> mapPages;
    for (const int page : dataPages) {
        const int index = page / perMapPage;
        while (mapPages.size() <= index)
            mapPages << 0;
        if (mapPages.at(index) == 0) {
            mapPages[index] = pages.add();
            QByteArray &bitmap = pages.at(mapPages.at(index));
            bitmap[0] = 0x05;
            bitmap[1] = 0x01;
        }
        QByteArray &bitmap = pages.at(mapPages.at(index));
        const int bit = page % perMapPage;
        bitmap[4 + bit / 8] = static_cast<char>(bitmap.at(4 + bit / 8) | (1 << (bit % 8)));
    }
    for (const int page : mapPages)
        append32(map, static_cast<quint32>(page));
    return map;
}

QByteArray emptyMap()
{
    return QByteArray(1 + 4 + kUsageBitmapBytes, '\0');
}

// The offsets of the definition block and of a column's entry in it.
struct DefinitionLayout
{
    int rowCount, nextKey, tableType, maxColumns, variableColumns, columnCount, usageMap, freeMap,
        columnsStart, columnEntry;
    // Within a column's entry.
    int number, variableNumber, id, sortOrder, flags, fixedOffset, length;
};

const DefinitionLayout kJet4Definition { 16, 20, 40, 41, 43, 45, 55, 59, 63, 25, 5, 7, 9, 11, 15,
    21, 23 };
const DefinitionLayout kJet3Definition { 12, 16, 20, 21, 23, 25, 35, 39, 43, 18, 1, 3, 5, 9, 13, 14,
    16 };

void writeDefinition(QByteArray &page, const Layout &layout,
    const QList<JetWriter::Column> &columns, int rowCount, quint32 nextKey, bool system,
    quint32 usageMapRow, quint32 freeMapRow)
{
    const DefinitionLayout &d = layout.jet3 ? kJet3Definition : kJet4Definition;
    page[0] = 0x02;
    page[1] = 0x01;
    if (layout.jet3) {
        page.replace(2, 2, "VC");
    } else {
        put32(page, 12, kStructureTag);
        page[24] = nextKey ? 1 : 0;
    }
    put32(page, d.rowCount, static_cast<quint32>(rowCount));
    put32(page, d.nextKey, nextKey);
    page[d.tableType] = system ? 0x53 : 0x4E;
    int variable = 0;
    for (const JetWriter::Column &column : columns)
        variable += isFixed(column.type) ? 0 : 1;
    put16(page, d.maxColumns, static_cast<quint32>(columns.size()));
    put16(page, d.variableColumns, static_cast<quint32>(variable));
    put16(page, d.columnCount, static_cast<quint32>(columns.size()));
    put32(page, d.usageMap, usageMapRow);
    put32(page, d.freeMap, freeMapRow);
    int at = d.columnsStart;
    int fixedOffset = 0;
    int variableNumber = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const JetWriter::Column &column = columns.at(i);
        const bool fixed = isFixed(column.type);
        const bool text
            = column.type == JetWriter::Type::Text || column.type == JetWriter::Type::Memo;
        page[at] = static_cast<char>(typeCode(column.type));
        if (!layout.jet3)
            put32(page, at + 1, kStructureTag);
        put16(page, at + d.number, static_cast<quint32>(i));
        put16(page, at + d.variableNumber, fixed ? 0 : static_cast<quint32>(variableNumber++));
        put16(page, at + d.id, static_cast<quint32>(i));
        if (text) {
            put16(page, at + d.sortOrder, 0x409); // the "General" sort order
            if (layout.jet3)
                put16(page, at + 11, 1250); // the text's code page
        }
        // Fixed and updatable; the first column of a table with keys numbers itself.
        quint8 flags = fixed ? 0x03 : 0x02;
        if (i == 0 && nextKey && column.type == JetWriter::Type::Long)
            flags |= 0x04;
        page[at + d.flags] = static_cast<char>(flags);
        if (!layout.jet3)
            page[at + 16]
                = text && column.compression == JetWriter::Compression::Compressed ? 1 : 0;
        put16(page, at + d.fixedOffset, fixed ? static_cast<quint32>(fixedOffset) : 0);
        const int characterBytes = layout.jet3 ? 1 : 2;
        const int length = fixed                   ? fixedSize(column.type)
            : column.type == JetWriter::Type::Text ? characterBytes * column.length
                                                   : 0;
        put16(page, at + d.length, static_cast<quint32>(length));
        if (fixed)
            fixedOffset += fixedSize(column.type);
        at += d.columnEntry;
    }
    for (const JetWriter::Column &column : columns) {
        const QByteArray name = encodeText(column.name, JetWriter::Compression::Plain, layout);
        if (layout.jet3) {
            page[at] = static_cast<char>(name.size());
            page.replace(at + 1, name.size(), name);
            at += 1 + static_cast<int>(name.size());
        } else {
            put16(page, at, static_cast<quint32>(name.size()));
            page.replace(at + 2, name.size(), name);
            at += 2 + static_cast<int>(name.size());
        }
    }
    put16(page, at, 0xFFFF);
    at += 2;
    put32(page, 8, static_cast<quint32>(at - 8));
    if (!layout.jet3)
        put16(page, 2, static_cast<quint32>(layout.pageSize - at - 8));
}

// The table's pages after its definition page, which the caller has made.
void writeTable(Pages &pages, int definitionPage, const QList<JetWriter::Column> &columns,
    const QList<QVariantList> &rows, bool system)
{
    const Layout &layout = pages.layout();
    const int mapPage = pages.add();
    RowPages data(pages, ownerOf(definitionPage));
    RowPages longValues(pages, QByteArrayLiteral("LVAL"));
    quint32 highestKey = 0;
    for (const QVariantList &row : rows) {
        data.add(encodeRow(columns, row, longValues, layout));
        if (!columns.isEmpty() && columns.first().type == JetWriter::Type::Long)
            highestKey
                = std::max(highestKey, static_cast<quint32>(std::max(0, row.value(0).toInt())));
    }
    QByteArray &map = pages.at(mapPage);
    map[0] = 0x01;
    map[1] = 0x01;
    const QByteArray used = usageMap(data.pageNumbers(), pages);
    const QByteArray free = emptyMap();
    // Both maps are rows of the map page, as on any data page.
    int end = layout.pageSize;
    end -= static_cast<int>(used.size());
    map.replace(end, used.size(), used);
    put16(map, layout.dataHeader, static_cast<quint32>(end));
    end -= static_cast<int>(free.size());
    map.replace(end, free.size(), free);
    put16(map, layout.dataHeader + 2, static_cast<quint32>(end));
    put16(map, layout.dataHeader - 2, 2);
    put16(map, 2, static_cast<quint32>(end - layout.dataHeader - 4));
    const quint32 nextKey = system || highestKey == 0 ? 0 : highestKey + 1;
    writeDefinition(pages.at(definitionPage), layout, columns, static_cast<int>(rows.size()),
        nextKey, system, static_cast<quint32>(mapPage) << 8,
        (static_cast<quint32>(mapPage) << 8) | 1);
}

void writeDatabasePage(QByteArray &page, const Layout &layout)
{
    page[1] = 0x01;
    page.replace(4, 15, "Standard Jet DB");
    page[0x14] = layout.jet3 ? 0x00 : 0x01;
    // What follows is kept under RC4 with a fixed key; in the clear: no database key (the
    // pages are not encrypted), the code page (which Access 97 leaves out), Slovenian sort order.
    QByteArray clear(layout.jet3 ? 126 : 128, '\0');
    put16(clear, 0x3C - 0x18, layout.jet3 ? 0 : 1250);
    put16(clear, (layout.jet3 ? 0x3A : 0x6E) - 0x18, 0x424);
    rc4(QByteArray("\xC7\xDA\x39\x6B", 4), clear.data(), static_cast<int>(clear.size()));
    page.replace(0x18, clear.size(), clear);
}

} // namespace

void JetWriter::addTable(
    const QString &name, const QList<Column> &columns, const QList<QVariantList> &rows)
{
    m_tables << Table { name, columns, rows };
}

QByteArray JetWriter::bytes() const
{
    const Layout &layout = m_format == Format::Jet3 ? kJet3 : kJet4;
    Pages pages(layout);
    writeDatabasePage(pages.at(pages.add()), layout);
    {
        QByteArray &global = pages.at(pages.add());
        global[0] = 0x01;
        global[1] = 0x01;
        put16(global, 2, static_cast<quint32>(layout.pageSize - layout.dataHeader));
    }
    const int catalogPage = pages.add(); // always page 2
    QList<QVariantList> catalog;
    catalog << QVariantList { catalogPage, 0, QStringLiteral("MSysObjects"), 1,
        static_cast<qint32>(0x80000000u), {} };
    for (const Table &table : m_tables) {
        const int definitionPage = pages.add();
        writeTable(pages, definitionPage, table.columns, table.rows, false);
        catalog << QVariantList { definitionPage, 0, table.name, 1, 0, {} };
    }
    const QList<Column> catalogColumns {
        { QStringLiteral("Id"), Type::Long },
        { QStringLiteral("ParentId"), Type::Long },
        { QStringLiteral("Name"), Type::Text, Compression::Compressed, 128 },
        { QStringLiteral("Type"), Type::Integer },
        { QStringLiteral("Flags"), Type::Long },
        { QStringLiteral("LvProp"), Type::Ole },
    };
    writeTable(pages, catalogPage, catalogColumns, catalog, true);
    return pages.joined();
}

bool JetWriter::write(const QString &path) const
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes()) >= 0
        && file.flush();
}
