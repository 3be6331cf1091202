#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Writes small Access files in the Jet 4 format (Access 2000), or the Jet 3 format of Access 97,
// for the tests, laid out as Access lays them out: the database page, the catalog MSysObjects on
// page 2, and for each table its definition page, a page with its usage maps, its data pages and
// the long-value pages of its memos. No indexes and no properties: libmdb and mdbtools read such a
// file whole.
//
//   JetWriter file;
//   file.addTable(u"Unit"_s, { { u"unitID"_s, JetWriter::Type::Long },
//                              { u"name"_s, JetWriter::Type::Text } }, { { 1, u"žlica"_s } });
//   file.write(path);
class JetWriter
{
public:
    // Jet 3 keeps its texts in the Windows code page, here Windows-1250, on pages of 2 KB; its
    // rows stay under 256 bytes, so that no row needs a jump table.
    enum class Format { Jet4, Jet3 };
    explicit JetWriter(Format format = Format::Jet4)
        : m_format(format)
    { }

    enum class Type { Long, Integer, Text, Memo, Ole };
    // How a text is stored: Access's compressed form (single bytes for the letters up to
    // U+00FF, switching to two bytes for the others, such as č, š and ž) where that is
    // shorter, or always as plain UTF-16.
    enum class Compression { Compressed, Plain };

    struct Column
    {
        QString name;
        Type type;
        Compression compression = Compression::Compressed;
        int length = 50; // characters, for Text
    };

    // A row holds one value for each column: null for NULL, a number or a text. An empty text
    // is stored as Access stores one, not as NULL.
    void addTable(
        const QString &name, const QList<Column> &columns, const QList<QVariantList> &rows);

    // Writes the file, replacing what is at path. False when it cannot be written.
    bool write(const QString &path) const;
    QByteArray bytes() const;

private:
    struct Table
    {
        QString name;
        QList<Column> columns;
        QList<QVariantList> rows;
    };
    Format m_format;
    QList<Table> m_tables;
};
