#include "data/LikeNarrowing.h"

#include "data/Connection.h"
#include "data/SlovenianText.h"
#include "data/modDatabase.h"

LikeNarrowing::LikeNarrowing(const QStringList &ordered)
    : m_texts(ordered)
{
    m_utf8.reserve(ordered.size());
    for (const QString &text : ordered)
        m_utf8.append(text.toUtf8());
}

bool LikeNarrowing::fitsSharedConnection()
{
    const std::shared_ptr<Connection> connection = modDatabase::SharedConnection();
    // Our like() is registered on SQLite's own connections only, not on one through ODBC.
    return connection && connection->sqliteHandle();
}

QList<qsizetype> LikeNarrowing::matching(const QString &pattern) const
{
    const slovenianText::Like like(pattern);
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < m_utf8.size(); ++i)
        if (like.matches(m_utf8.at(i)))
            positions.append(i);
    return positions;
}

QStringList LikeNarrowing::narrowed(const QString &pattern) const
{
    QStringList texts;
    for (const qsizetype i : matching(pattern))
        texts.append(m_texts.at(i));
    return texts;
}
