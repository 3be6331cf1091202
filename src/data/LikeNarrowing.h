#pragma once

#include <QByteArrayList>
#include <QList>
#include <QStringList>

// Texts in the order a query gave them, narrowed in memory by a LIKE pattern exactly as
// "WHERE text LIKE pattern" narrows them in a file database: the same texts in the same order,
// without running the query again for every key the user types. Not for a server, whose LIKE
// follows its own collation.
class LikeNarrowing
{
public:
    LikeNarrowing() = default;
    explicit LikeNarrowing(const QStringList &ordered);

    // True when the shared connection is open on a file, whose LIKE this narrowing is.
    static bool fitsSharedConnection();

    const QStringList &texts() const { return m_texts; }
    // The positions of the texts the pattern matches, in ascending order.
    QList<qsizetype> matching(const QString &pattern) const;
    QStringList narrowed(const QString &pattern) const;

private:
    QStringList m_texts;
    QByteArrayList m_utf8; // each text as the database holds it, converted once
};
