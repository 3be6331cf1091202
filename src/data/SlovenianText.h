#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <string_view>

struct sqlite3;

// Slovenian text rules for a file database: NOCASE becomes a case-insensitive Slovenian order
// (c < č < d, s < š < t, z < ž) and LIKE a Unicode case-insensitive match, so that sorting, the
// name check and the search filters behave as a Slovenian user expects.
namespace slovenianText {

struct LikePattern;

// "text LIKE pattern" of a file database (without ESCAPE), for texts held in memory: the
// pattern read once, then matched as the database would match each text.
class Like
{
public:
    explicit Like(const QString &pattern);
    ~Like();

    bool matches(const QByteArray &utf8) const;

private:
    std::unique_ptr<LikePattern> m_pattern;
};

// Below zero, zero or above as left comes before, with or after right in the order NOCASE
// stands for once registered; both UTF-8.
int CompareNoCase(std::string_view left, std::string_view right);

// Returns SQLITE_OK or the first failing SQLite result code.
int Register(sqlite3 *db);
// LIKE alone, for a file whose own indexes keep SQLite's NOCASE.
int RegisterLike(sqlite3 *db);

} // namespace slovenianText
