#include "search/ValuesAhead.h"

#include "core/Errors.h"
#include "data/FileReader.h"
#include "data/modDatabase.h"

using namespace Qt::StringLiterals;
using namespace searchStatement;

namespace {

std::optional<Connection::ChangeStamp> CurrentStamp()
{
    const std::shared_ptr<Connection> connection = modDatabase::SharedConnection();
    return connection ? connection->changeStamp() : std::nullopt;
}

} // namespace

ValuesAhead::ValuesAhead()
{
    start();
}

void ValuesAhead::start()
{
    passOn("ValuesAhead:start", [&] {
        m_reads = {};
        m_stamp = CurrentStamp();
        if (!m_stamp)
            return;
        m_path = modDatabase::SharedConnection()->filePath();
        for (int field = 0; field < kFieldCount; ++field)
            m_reads.at(field)
                = std::async(std::launch::async, &ValuesAhead::read, m_path, Field(field));
    });
}

ValuesAhead::Values ValuesAhead::read(const QString &path, Field field)
{
    return passOn("ValuesAhead:read", [&] {
        Values values;
        const QString sql = AllValuesStatement(field);
        if (sql.isEmpty())
            return values;
        QStringList texts;
        FileReader reader(path);
        reader.forEachRow(sql, [&](const FileReader::Row &row) {
            texts.append(row.text(0));
            const qint64 group = row.number(1);
            if (values.groups.isEmpty() || values.groups.constLast() != group)
                values.firsts.append(texts.constLast());
            values.groups.append(group);
        });
        values.texts = LikeNarrowing(texts);
        return values;
    });
}

QStringList ValuesAhead::narrowed(const Values &values, const QString &filter)
{
    if (filter.isEmpty())
        return values.firsts;
    // Of the texts a group has that match, the statement keeps the one with the first key.
    QStringList texts;
    qint64 group = 0;
    for (const qsizetype i : values.texts.matching(u'%' + filter + u'%')) {
        if (values.groups.at(i) != group) {
            group = values.groups.at(i);
            texts.append(values.texts.texts().at(i));
        }
    }
    return texts;
}

std::optional<QStringList> ValuesAhead::values(Field field, const QString &filter)
{
    return passOn("ValuesAhead:values", [&]() -> std::optional<QStringList> {
        if (!m_stamp)
            return std::nullopt;
        if (const std::optional<Connection::ChangeStamp> now = CurrentStamp(); now != m_stamp) {
            start();
            if (!m_stamp)
                return std::nullopt;
        }
        std::shared_future<Values> &reading = m_reads.at(field);
        if (!reading.valid())
            reading = std::async(std::launch::async, &ValuesAhead::read, m_path, field);
        try {
            return narrowed(reading.get(), filter);
        } catch (...) {
            reading = {};
            throw;
        }
    });
}
