#include "data/SlovenianText.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace slovenianText {

namespace {

const QCollator &collator()
{
    static const QCollator instance = [] {
        QCollator c(QLocale(QLocale::Slovenian, QLocale::Slovenia));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return instance;
}

int compareNoCase(void *, int leftLength, const void *left, int rightLength, const void *right)
{
    const QString a = QString::fromUtf8(static_cast<const char *>(left), leftLength);
    const QString b = QString::fromUtf8(static_cast<const char *>(right), rightLength);
    const int order = collator().compare(a, b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

QString textArgument(sqlite3_value *value)
{
    return QString::fromUtf8(
        reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

// Letters compare by their case-folded code points, so "Č" matches "č" and "ŠPINAČA" "špinača".
char32_t folded(char32_t c)
{
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    return QChar::toCaseFolded(c);
}

// UTF-8 as SQLite hands it over, decoded and folded; a malformed byte becomes U+FFFD.
void decodeFolded(const unsigned char *text, int length, std::u32string &out)
{
    out.clear();
    for (int i = 0; i < length;) {
        const unsigned char lead = text[i];
        if (lead < 0x80) {
            out.push_back(folded(lead));
            ++i;
            continue;
        }
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        char32_t c = extra == 3 ? lead & 0x07u : extra == 2 ? lead & 0x0Fu : lead & 0x1Fu;
        bool valid = extra > 0 && i + extra < length;
        for (int k = 1; valid && k <= extra; ++k) {
            if ((text[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (text[i + k] & 0x3Fu);
        }
        out.push_back(valid ? folded(c) : U'\uFFFD');
        i += valid ? extra + 1 : 1;
    }
}

// A LIKE pattern cut at its percent signs; in each piece kAnyOne stands for "_".
struct LikePattern
{
    static constexpr char32_t kAnyOne = 0xFFFFFFFF;
    std::vector<std::u32string> pieces;
    bool percent = false; // at least one %: the pieces are start, middles and end
};

LikePattern compile(const std::u32string &pattern, char32_t escape, bool hasEscape)
{
    LikePattern compiled;
    compiled.pieces.emplace_back();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        if (hasEscape && c == escape && i + 1 < pattern.size()) {
            compiled.pieces.back().push_back(pattern[++i]);
        } else if (c == U'%') {
            compiled.percent = true;
            compiled.pieces.emplace_back();
        } else {
            compiled.pieces.back().push_back(c == U'_' ? LikePattern::kAnyOne : c);
        }
    }
    return compiled;
}

bool matchesAt(const std::u32string &text, std::size_t at, const std::u32string &piece)
{
    if (at + piece.size() > text.size())
        return false;
    for (std::size_t k = 0; k < piece.size(); ++k)
        if (piece[k] != LikePattern::kAnyOne && piece[k] != text[at + k])
            return false;
    return true;
}

// The earliest place from at on where piece matches, or npos.
std::size_t find(const std::u32string &text, std::size_t at, const std::u32string &piece)
{
    for (; at + piece.size() <= text.size(); ++at)
        if (matchesAt(text, at, piece))
            return at;
    return std::u32string::npos;
}

// With only "%" for any run, the leftmost place of each middle piece is always good enough.
bool matches(const LikePattern &pattern, const std::u32string &text)
{
    const auto &pieces = pattern.pieces;
    if (!pattern.percent)
        return pieces.front().size() == text.size() && matchesAt(text, 0, pieces.front());
    const std::u32string &first = pieces.front();
    const std::u32string &last = pieces.back();
    if (first.size() + last.size() > text.size() || !matchesAt(text, 0, first)
        || !matchesAt(text, text.size() - last.size(), last))
        return false;
    std::size_t at = first.size();
    const std::size_t end = text.size() - last.size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        at = find(text, at, pieces[i]);
        if (at == std::u32string::npos || at + pieces[i].size() > end)
            return false;
        at += pieces[i].size();
    }
    return true;
}

void deletePattern(void *pattern)
{
    delete static_cast<LikePattern *>(pattern);
}

// like(pattern, text [, escape]): the function SQLite calls for "text LIKE pattern".
void like(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    thread_local std::u32string buffer;
    // The pattern is usually the same for every row; compile it once per statement.
    auto *pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        char32_t escape = 0;
        if (argc == 3) {
            const QString escapeText = textArgument(argv[2]);
            if (escapeText.toUcs4().size() != 1) {
                sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
                return;
            }
            escape = folded(escapeText.toUcs4().front());
        }
        decodeFolded(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), buffer);
        sqlite3_set_auxdata(
            context, 0, new LikePattern(compile(buffer, escape, argc == 3)), deletePattern);
        pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(context, 0));
        if (!pattern) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    decodeFolded(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), buffer);
    sqlite3_result_int(context, matches(*pattern, buffer) ? 1 : 0);
}

} // namespace

int Register(sqlite3 *db)
{
    int rc
        = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, compareNoCase, nullptr);
    for (int argc : { 2, 3 }) {
        if (rc == SQLITE_OK) {
            rc = sqlite3_create_function_v2(db, "like", argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                nullptr, like, nullptr, nullptr, nullptr);
        }
    }
    return rc;
}

} // namespace slovenianText
