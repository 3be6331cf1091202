#include "search/ValuesAhead.h"

#include "core/Errors.h"
#include "data/FileReader.h"
#include "data/modDatabase.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

using namespace searchStatement;

namespace {

// Lets the texts seen be looked up by the bytes of a row, without a copy for each.
struct TextHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const
    {
        return std::hash<std::string_view>()(text);
    }
};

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
        const QString sql = StoredValuesStatement(field);
        if (sql.isEmpty())
            return values;
        // Each text once, byte for byte, in the order of its first row; then sorted, equal texts
        // under NOCASE kept in that order: what the statement makes of the rows that match.
        FileReader reader(path);
        std::unordered_set<std::string, TextHash, std::equal_to<>> seen;
        std::vector<std::string_view> texts;
        reader.forEachRow(sql, [&](const FileReader::Row &row) {
            const std::string_view text = row.utf8(0);
            if (seen.find(text) == seen.end())
                texts.push_back(*seen.emplace(text).first);
        });
        std::stable_sort(texts.begin(), texts.end(),
            [&](std::string_view a, std::string_view b) { return reader.compareNoCase(a, b) < 0; });
        QStringList ordered;
        ordered.reserve(qsizetype(texts.size()));
        values.groups.reserve(qsizetype(texts.size()));
        qint64 group = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ordered.append(QString::fromUtf8(texts[i].data(), qsizetype(texts[i].size())));
            if (i == 0 || reader.compareNoCase(texts[i - 1], texts[i]) != 0) {
                ++group;
                values.firsts.append(ordered.constLast());
            }
            values.groups.append(group);
        }
        values.texts = LikeNarrowing(ordered);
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
