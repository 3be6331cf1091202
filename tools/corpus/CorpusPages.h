#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// The saved recipe pages of the corpus, each beside what a careful reader took from it
// (NAME.html and NAME.expected.json), unpacked from their archive into a folder of the build
// that goes away with the pages.
struct CorpusPage
{
    QString name;
    QByteArray bytes;
    QJsonObject expected;
};

class CorpusPages
{
public:
    // archive is a .tar.xz file or a folder already holding the pages; folder is where an
    // archive is unpacked. Throws std::runtime_error with a message that says what failed.
    CorpusPages(const QString &archive, const QString &folder);

    const QList<CorpusPage> &pages() const { return m_pages; }

private:
    std::unique_ptr<QTemporaryDir> m_unpacked;
    QList<CorpusPage> m_pages;
};
