#include "support/Jet4Writer.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>

namespace {

constexpr int kPageSize = 4096;
constexpr int kDataHeader = 14; // page type, free space, owner, stamp, row count
constexpr int kMostRowsOnPage = 255; // a row's number is one byte of its pointer
constexpr quint32 kStructureTag = 1625;
constexpr int kUsageBitmapBytes = 59; // a type 0 map: type, first page, then the bits
constexpr int kPagesPerMapPage = (kPageSize - 4) * 8;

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
// written that way, and the form is used only where it is shorter.
QByteArray encodeText(const QString &text, Jet4Writer::Compression compression)
{
    const QByteArray plain = utf16(text);
    if (compression == Jet4Writer::Compression::Plain)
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

bool isFixed(Jet4Writer::Type type)
{
    return type == Jet4Writer::Type::Long || type == Jet4Writer::Type::Integer;
}

int fixedSize(Jet4Writer::Type type)
{
    return type == Jet4Writer::Type::Long ? 4 : 2;
}

quint8 typeCode(Jet4Writer::Type type)
{
    switch (type) {
    case Jet4Writer::Type::Long:
        return 0x04;
    case Jet4Writer::Type::Integer:
        return 0x03;
    case Jet4Writer::Type::Text:
        return 0x0A;
    case Jet4Writer::Type::Memo:
        return 0x0C;
    case Jet4Writer::Type::Ole:
        return 0x0B;
    }
    return 0;
}

// The pages of the file as they are made; each data or long-value page fills from its end.
class Pages
{
public:
    int add()
    {
        m_pages.append(QByteArray(kPageSize, '\0'));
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
    int count() const { return static_cast<int>(m_pages.size()); }

private:
    QList<QByteArray> m_pages;
};

// Rows on data pages of one owner (a table's definition page, or "LVAL" for long values).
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
        QByteArray &page = m_pages.at(m_page);
        m_end -= static_cast<int>(row.size());
        page.replace(m_end, row.size(), row);
        put16(page, kDataHeader + 2 * m_rows, static_cast<quint32>(m_end));
        ++m_rows;
        m_free -= static_cast<int>(row.size()) + 2;
        put16(page, 2, static_cast<quint32>(m_free));
        put16(page, 12, static_cast<quint32>(m_rows));
        return (static_cast<quint32>(m_page) << 8) | static_cast<quint32>(m_rows - 1);
    }
    const QList<int> &pageNumbers() const { return m_used; }

private:
    void startPage()
    {
        m_page = m_pages.add();
        m_used << m_page;
        QByteArray &page = m_pages.at(m_page);
        page[0] = 0x01;
        page[1] = 0x01;
        page.replace(4, 4, m_owner);
        m_rows = 0;
        m_end = kPageSize;
        m_free = kPageSize - kDataHeader;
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
QByteArray memoField(const QByteArray &text, RowPages &longValues)
{
    QByteArray field;
    const auto length = static_cast<quint32>(text.size());
    if (text.size() <= 64) {
        append32(field, length | 0x80000000u);
        append32(field, 0);
        append32(field, 0);
        return field + text;
    }
    constexpr int kChunk = 4000;
    if (text.size() <= kChunk) {
        append32(field, length | 0x40000000u);
        append32(field, longValues.add(text));
        append32(field, 0);
        return field;
    }
    // A long text is a chain of rows, each starting with the pointer to the next.
    QList<QByteArray> chunks;
    for (qsizetype at = 0; at < text.size(); at += kChunk)
        chunks << text.mid(at, kChunk);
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

QByteArray encodeRow(
    const QList<Jet4Writer::Column> &columns, const QVariantList &values, RowPages &longValues)
{
    QByteArray row;
    append16(row, static_cast<quint32>(columns.size()));
    QByteArray nullMask((columns.size() + 7) / 8, '\0');
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (!values.value(i).isNull())
            nullMask[i / 8] = static_cast<char>(nullMask.at(i / 8) | (1 << (i % 8)));
    bool anyVariable = false;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Jet4Writer::Type type = columns.at(i).type;
        if (!isFixed(type)) {
            anyVariable = true;
            continue;
        }
        const qint32 number = values.value(i).toInt();
        if (type == Jet4Writer::Type::Long)
            append32(row, static_cast<quint32>(number));
        else
            append16(row, static_cast<quint16>(number));
    }
    if (!anyVariable)
        return row + nullMask;
    QList<quint32> offsets;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Jet4Writer::Column &column = columns.at(i);
        if (isFixed(column.type))
            continue;
        offsets << static_cast<quint32>(row.size());
        const QVariant value = values.value(i);
        if (value.isNull())
            continue;
        if (column.type == Jet4Writer::Type::Text)
            row += encodeText(value.toString(), column.compression);
        // Access keeps an empty memo as an empty value, without the memo's 12 bytes.
        else if (column.type == Jet4Writer::Type::Memo && !value.toString().isEmpty())
            // Access compresses only memos of up to 1024 characters.
            row += memoField(encodeText(value.toString(),
                                 value.toString().size() <= 1024 ? column.compression
                                                                 : Jet4Writer::Compression::Plain),
                longValues);
    }
    // The offsets stand reversed before the count of variable columns: the end first.
    append16(row, static_cast<quint32>(row.size()));
    for (qsizetype i = offsets.size() - 1; i >= 0; --i)
        append16(row, offsets.at(i));
    append16(row, static_cast<quint32>(offsets.size()));
    return row + nullMask;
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
    QList<int> mapPages;
    for (const int page : dataPages) {
        const int index = page / kPagesPerMapPage;
        while (mapPages.size() <= index)
            mapPages << 0;
        if (mapPages.at(index) == 0) {
            mapPages[index] = pages.add();
            QByteArray &bitmap = pages.at(mapPages.at(index));
            bitmap[0] = 0x05;
            bitmap[1] = 0x01;
        }
        QByteArray &bitmap = pages.at(mapPages.at(index));
        const int bit = page % kPagesPerMapPage;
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

void writeDefinition(QByteArray &page, const QList<Jet4Writer::Column> &columns, int rowCount,
    quint32 nextKey, bool system, quint32 usageMapRow, quint32 freeMapRow)
{
    page[0] = 0x02;
    page[1] = 0x01;
    put32(page, 12, kStructureTag);
    put32(page, 16, static_cast<quint32>(rowCount));
    put32(page, 20, nextKey);
    page[24] = nextKey ? 1 : 0;
    page[40] = system ? 0x53 : 0x4E;
    int variable = 0;
    for (const Jet4Writer::Column &column : columns)
        variable += isFixed(column.type) ? 0 : 1;
    put16(page, 41, static_cast<quint32>(columns.size()));
    put16(page, 43, static_cast<quint32>(variable));
    put16(page, 45, static_cast<quint32>(columns.size()));
    put32(page, 55, usageMapRow);
    put32(page, 59, freeMapRow);
    int at = 63;
    int fixedOffset = 0;
    int variableNumber = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Jet4Writer::Column &column = columns.at(i);
        const bool fixed = isFixed(column.type);
        const bool text
            = column.type == Jet4Writer::Type::Text || column.type == Jet4Writer::Type::Memo;
        page[at] = static_cast<char>(typeCode(column.type));
        put32(page, at + 1, kStructureTag);
        put16(page, at + 5, static_cast<quint32>(i));
        put16(page, at + 7, fixed ? 0 : static_cast<quint32>(variableNumber++));
        put16(page, at + 9, static_cast<quint32>(i));
        if (text)
            put16(page, at + 11, 0x409); // the "General" sort order
        // Fixed and updatable; the first column of a table with keys numbers itself.
        quint8 flags = fixed ? 0x03 : 0x02;
        if (i == 0 && nextKey && column.type == Jet4Writer::Type::Long)
            flags |= 0x04;
        page[at + 15] = static_cast<char>(flags);
        page[at + 16] = text && column.compression == Jet4Writer::Compression::Compressed ? 1 : 0;
        put16(page, at + 21, fixed ? static_cast<quint32>(fixedOffset) : 0);
        const int length = fixed                    ? fixedSize(column.type)
            : column.type == Jet4Writer::Type::Text ? 2 * column.length
                                                    : 0;
        put16(page, at + 23, static_cast<quint32>(length));
        if (fixed)
            fixedOffset += fixedSize(column.type);
        at += 25;
    }
    for (const Jet4Writer::Column &column : columns) {
        const QByteArray name = utf16(column.name);
        put16(page, at, static_cast<quint32>(name.size()));
        page.replace(at + 2, name.size(), name);
        at += 2 + static_cast<int>(name.size());
    }
    put16(page, at, 0xFFFF);
    at += 2;
    put32(page, 8, static_cast<quint32>(at - 8));
    put16(page, 2, static_cast<quint32>(kPageSize - at - 8));
}

// The table's pages after its definition page, which the caller has made.
void writeTable(Pages &pages, int definitionPage, const QList<Jet4Writer::Column> &columns,
    const QList<QVariantList> &rows, bool system)
{
    const int mapPage = pages.add();
    RowPages data(pages, ownerOf(definitionPage));
    RowPages longValues(pages, QByteArrayLiteral("LVAL"));
    quint32 highestKey = 0;
    for (const QVariantList &row : rows) {
        data.add(encodeRow(columns, row, longValues));
        if (!columns.isEmpty() && columns.first().type == Jet4Writer::Type::Long)
            highestKey
                = std::max(highestKey, static_cast<quint32>(std::max(0, row.value(0).toInt())));
    }
    QByteArray &map = pages.at(mapPage);
    map[0] = 0x01;
    map[1] = 0x01;
    const QByteArray used = usageMap(data.pageNumbers(), pages);
    const QByteArray free = emptyMap();
    // Both maps are rows of the map page, as on any data page.
    int end = kPageSize;
    end -= static_cast<int>(used.size());
    map.replace(end, used.size(), used);
    put16(map, kDataHeader, static_cast<quint32>(end));
    end -= static_cast<int>(free.size());
    map.replace(end, free.size(), free);
    put16(map, kDataHeader + 2, static_cast<quint32>(end));
    put16(map, 12, 2);
    put16(map, 2, static_cast<quint32>(end - kDataHeader - 4));
    const quint32 nextKey = system || highestKey == 0 ? 0 : highestKey + 1;
    writeDefinition(pages.at(definitionPage), columns, static_cast<int>(rows.size()), nextKey,
        system, static_cast<quint32>(mapPage) << 8, (static_cast<quint32>(mapPage) << 8) | 1);
}

void writeDatabasePage(QByteArray &page)
{
    page[1] = 0x01;
    page.replace(4, 15, "Standard Jet DB");
    page[0x14] = 0x01; // Jet 4
    // What follows is kept under RC4 with a fixed key; in the clear: no database key (the
    // pages are not encrypted), code page 1250, Slovenian sort order.
    QByteArray clear(128, '\0');
    put16(clear, 0x3C - 0x18, 1250);
    put16(clear, 0x6E - 0x18, 0x424);
    rc4(QByteArray("\xC7\xDA\x39\x6B", 4), clear.data(), static_cast<int>(clear.size()));
    page.replace(0x18, clear.size(), clear);
}

} // namespace

void Jet4Writer::addTable(
    const QString &name, const QList<Column> &columns, const QList<QVariantList> &rows)
{
    m_tables << Table { name, columns, rows };
}

QByteArray Jet4Writer::bytes() const
{
    Pages pages;
    writeDatabasePage(pages.at(pages.add()));
    {
        QByteArray &global = pages.at(pages.add());
        global[0] = 0x01;
        global[1] = 0x01;
        put16(global, 2, kPageSize - kDataHeader);
    }
    const int catalogPage = pages.add(); // always page 2
    QList<QVariantList> catalog;
    catalog << QVariantList { catalogPage, 0, QStringLiteral("MSysObjects"), 1,
        static_cast<qint32>(0x80000000u), {} };
    QList<int> definitionPages;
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

bool Jet4Writer::write(const QString &path) const
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes()) >= 0
        && file.flush();
}
