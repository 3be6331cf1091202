#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>
#include <memory>

namespace exchange {

// A JSON file holding a list, too large to be parsed as a whole: the export of a big cookbook
// writes one recipe per element. The file is mapped and cut into its elements, which are then
// read one at a time, so the memory an import needs stays that of one element.
class JsonListFile
{
public:
    // Nothing when the file cannot be mapped or does not start with a list. A list whose
    // elements cannot be told apart (a bracket or a quote left open) is opened, with why set.
    static std::unique_ptr<JsonListFile> Open(const QString &path);

    qsizetype size() const { return m_elements.size(); }
    // The bytes of one element of the list, without the commas between them.
    QByteArrayView element(qsizetype index) const { return m_elements.at(index); }
    // Where the element starts in the file, counted from 0.
    qint64 placeOf(qsizetype index) const;
    // Why the list cannot be read; empty when its elements were told apart.
    const QString &why() const { return m_why; }

private:
    explicit JsonListFile(const QString &path)
        : m_file(path)
    { }
    void split(QByteArrayView bytes);

    QFile m_file;
    QByteArrayView m_bytes;
    QList<QByteArrayView> m_elements;
    QString m_why;
};

} // namespace exchange
