#include "data/SlovenianText.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unicode/ucol.h>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace slovenianText {

namespace {

// The order of QCollator for Slovenian, case ignored (ICU, strength secondary), worked out on
// the UTF-8 bytes that SQLite holds: no conversion to UTF-16 for each of the many comparisons
// of a sort.
class Order
{
public:
    Order()
    {
        UErrorCode status = U_ZERO_ERROR;
        const QByteArray name = QLocale(QLocale::Slovenian, QLocale::Slovenia)
                                    .bcp47Name()
                                    .toLatin1()
                                    .replace('-', '_');
        m_collator = ucol_open(name.constData(), &status);
        ucol_setAttribute(m_collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(m_collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(m_collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(m_collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        if (U_FAILURE(status)) {
            ucol_close(m_collator);
            m_collator = nullptr;
            return;
        }
        rankAscii();
    }
    ~Order() { ucol_close(m_collator); }
    Order(const Order &) = delete;
    Order &operator=(const Order &) = delete;

    int compare(const char *left, int leftLength, const char *right, int rightLength) const
    {
        // An empty text comes first even before one made only of ignored characters.
        if (leftLength == 0 || rightLength == 0)
            return leftLength == rightLength ? 0 : (leftLength == 0 ? -1 : 1);
        if (!m_collator) {
            return QString::compare(QString::fromUtf8(left, leftLength),
                QString::fromUtf8(right, rightLength), Qt::CaseInsensitive);
        }
        if (const int start = compareAsciiStart(left, leftLength, right, rightLength);
            start != kUndecided)
            return start;
        if (isAscii(left, leftLength) && isAscii(right, rightLength))
            return compareAscii(left, leftLength, right, rightLength);
        UErrorCode status = U_ZERO_ERROR;
        return ucol_strcollUTF8(m_collator, left, leftLength, right, rightLength, &status);
    }

private:
    static bool isAscii(const char *text, int length)
    {
        unsigned char any = 0;
        for (int i = 0; i < length; ++i)
            any |= static_cast<unsigned char>(text[i]);
        return any < 0x80;
    }

    // Plain ASCII sorts by one weight per character in this order, case and the control
    // characters that the collator ignores (weight 0) left out; the ranks come from the
    // collator itself.
    void rankAscii()
    {
        std::array<char, 128> characters {};
        std::iota(characters.begin(), characters.end(), char(0));
        const auto collate = [this](char a, char b) {
            UErrorCode status = U_ZERO_ERROR;
            return ucol_strcollUTF8(m_collator, &a, 1, &b, 1, &status);
        };
        std::stable_sort(characters.begin(), characters.end(),
            [&](char a, char b) { return collate(a, b) < 0; });
        quint8 rank = 0;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            UErrorCode status = U_ZERO_ERROR;
            const bool ignored
                = ucol_strcollUTF8(m_collator, &characters[i], 1, "", 0, &status) == UCOL_EQUAL;
            if (!ignored && (rank == 0 || collate(characters[i - 1], characters[i]) != 0))
                ++rank;
            m_asciiWeight[static_cast<unsigned char>(characters[i])] = ignored ? 0 : rank;
        }
    }

    int compareAscii(const char *left, int leftLength, const char *right, int rightLength) const
    {
        int i = 0;
        int j = 0;
        for (;;) {
            while (i < leftLength && weight(left[i]) == 0)
                ++i;
            while (j < rightLength && weight(right[j]) == 0)
                ++j;
            if (i == leftLength || j == rightLength)
                return (i == leftLength ? 0 : 1) - (j == rightLength ? 0 : 1);
            if (weight(left[i]) != weight(right[j]))
                return weight(left[i]) < weight(right[j]) ? -1 : 1;
            ++i;
            ++j;
        }
    }

    static constexpr int kUndecided = 2;

    // Nearly every pair of texts differs in plain ASCII soon after a start they share. The same
    // bytes are the same letters on both sides; after them, two ASCII letters of different weight
    // decide the order, as long as neither is followed by a byte beyond ASCII, which may be a
    // combining mark that makes another letter of it (c and a combining caron are č). The text
    // that ends first where the other goes on with a letter comes first. A character the
    // collator ignores, or differing bytes beyond ASCII, leave the order kUndecided.
    int compareAsciiStart(
        const char *left, int leftLength, const char *right, int rightLength) const
    {
        const auto plain = [](const char *text, int length, int at) {
            return at >= length || static_cast<unsigned char>(text[at]) < 0x80;
        };
        const int shorter = std::min(leftLength, rightLength);
        for (int k = 0;; ++k) {
            k = firstDifference(left, right, k, shorter);
            const bool leftEnds = k == leftLength;
            const bool rightEnds = k == rightLength;
            if (leftEnds && rightEnds)
                return 0;
            if (!plain(left, leftLength, k) || !plain(right, rightLength, k))
                return kUndecided;
            const quint8 a = leftEnds ? 0 : weight(left[k]);
            const quint8 b = rightEnds ? 0 : weight(right[k]);
            if (leftEnds || rightEnds)
                return (leftEnds ? b : a) == 0 ? kUndecided : (leftEnds ? -1 : 1);
            if (a == 0 || b == 0)
                return kUndecided;
            if (a != b) {
                if (!plain(left, leftLength, k + 1) || !plain(right, rightLength, k + 1))
                    return kUndecided;
                return a < b ? -1 : 1;
            }
        }
    }

    // The first position from k on where the bytes differ, or the end: a sort compares many
    // texts that start alike, and equal titles (there are many) to their end.
    static int firstDifference(const char *left, const char *right, int k, int length)
    {
        if constexpr (std::endian::native == std::endian::little) {
            for (; k + 8 <= length; k += 8) {
                quint64 a = 0;
                quint64 b = 0;
                std::memcpy(&a, left + k, 8);
                std::memcpy(&b, right + k, 8);
                if (a != b)
                    return k + std::countr_zero(a ^ b) / 8;
            }
        }
        while (k < length && left[k] == right[k])
            ++k;
        return k;
    }

    quint8 weight(char c) const { return m_asciiWeight[static_cast<unsigned char>(c)]; }

    UCollator *m_collator = nullptr;
    std::array<quint8, 128> m_asciiWeight {};
};

const Order &order()
{
    static const Order instance;
    return instance;
}

int compareNoCase(void *, int leftLength, const void *left, int rightLength, const void *right)
{
    const int result = order().compare(
        static_cast<const char *>(left), leftLength, static_cast<const char *>(right), rightLength);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

QString textArgument(sqlite3_value *value)
{
    return QString::fromUtf8(
        reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

// Letters compare by their case-folded code points, so "Č" matches "č" and "ŠPINAČA" "špinača".
constexpr char32_t folded(char32_t c)
{
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    return QChar::toCaseFolded(c);
}

// The code point that starts at text[i], i moved past it; a malformed byte gives U+FFFD.
char32_t decodeOne(const unsigned char *text, int length, int &i)
{
    const unsigned char lead = text[i];
    const int extra = lead >= 0xF8 ? -1
        : lead >= 0xF0             ? 3
        : lead >= 0xE0             ? 2
        : lead >= 0xC0             ? 1
                                   : -1;
    char32_t c = extra == 3 ? lead & 0x07u : extra == 2 ? lead & 0x0Fu : lead & 0x1Fu;
    bool valid = extra > 0 && i + extra < length;
    for (int k = 1; valid && k <= extra; ++k) {
        if ((text[i + k] & 0xC0) != 0x80)
            valid = false;
        else
            c = (c << 6) | (text[i + k] & 0x3Fu);
    }
    i += valid ? extra + 1 : 1;
    return valid ? c : U'\uFFFD';
}

void decodeFolded(const unsigned char *text, int length, std::u32string &out)
{
    out.clear();
    for (int i = 0; i < length;)
        out.push_back(text[i] < 0x80 ? folded(text[i++]) : folded(decodeOne(text, length, i)));
}

// Writes c as UTF-8 at out, which has room for four bytes; returns the number of bytes.
std::size_t encodeUtf8(char32_t c, char *out)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (c < 0x80) {
        out[0] = byte(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = byte(0xC0 | (c >> 6));
        out[1] = byte(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = byte(0xE0 | (c >> 12));
        out[1] = byte(0x80 | ((c >> 6) & 0x3F));
        out[2] = byte(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = byte(0xF0 | (c >> 18));
    out[1] = byte(0x80 | ((c >> 12) & 0x3F));
    out[2] = byte(0x80 | ((c >> 6) & 0x3F));
    out[3] = byte(0x80 | (c & 0x3F));
    return 4;
}

// The folding of ASCII, the bulk of any recipe, by a table.
constexpr std::array<char, 128> kAsciiFolded = [] {
    std::array<char, 128> folding {};
    for (int c = 0; c < 128; ++c)
        folding[c] = static_cast<char>(folded(static_cast<char32_t>(c)));
    return folding;
}();

// The same folding, written as UTF-8 again into buffer. No byte of the text grows to more than
// three: a malformed one becomes U+FFFD.
std::string_view foldUtf8(const unsigned char *text, int length, std::string &buffer)
{
    const std::array<char, 128> &lower = kAsciiFolded;
    // Grown, never shrunk: the buffer is kept from row to row.
    if (buffer.size() < 3 * static_cast<std::size_t>(length))
        buffer.resize(3 * static_cast<std::size_t>(length));
    std::size_t n = 0;
    for (int i = 0; i < length;) {
        if (text[i] < 0x80)
            buffer[n++] = lower[text[i++]];
        else
            n += encodeUtf8(folded(decodeOne(text, length, i)), &buffer[n]);
    }
    return std::string_view(buffer.data(), n);
}

// For each ASCII character, the first bytes of the letters beyond ASCII that fold to it (the
// Kelvin sign to k, the long s to s). A byte inside a letter or a stray one (U+FFFD) never does.
const std::array<std::string, 128> &leadsFoldingToAscii()
{
    static const auto leads = [] {
        std::array<std::string, 128> table;
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
            const char32_t lower = folded(c);
            if (lower >= 0x80)
                continue;
            char encoded[4];
            encodeUtf8(c, encoded);
            if (table[lower].find(encoded[0]) == std::string::npos)
                table[lower].push_back(encoded[0]);
        }
        return table;
    }();
    return leads;
}

} // namespace

// A LIKE pattern cut at its percent signs; in each piece kAnyOne stands for "_". A pattern
// without "_" is also kept as UTF-8, which is compared byte by byte: UTF-8 never matches in the
// middle of a letter.
struct LikePattern
{
    static constexpr char32_t kAnyOne = 0xFFFFFFFF;
    std::vector<std::u32string> pieces;
    std::vector<std::string> bytePieces; // empty when a piece holds "_"
    bool percent = false; // at least one %: the pieces are start, middles and end
    // For "%word%" whose word starts with ASCII: the bytes of a text where word may start.
    std::string wordStarts;
    // When only ASCII folds to the word's first two letters, both ASCII: the bytes of a text
    // that may stand for its second letter. Empty otherwise.
    std::string secondStarts;
};

namespace {

// The ASCII characters that fold to c, an ASCII character: c and its other case.
std::string foldingToAscii(char c)
{
    std::string characters;
    for (int b = 1; b < 0x80; ++b)
        if (kAsciiFolded[b] == c)
            characters.push_back(static_cast<char>(b));
    return characters;
}

LikePattern compile(const std::u32string &pattern, char32_t escape, bool hasEscape)
{
    LikePattern compiled;
    compiled.pieces.emplace_back();
    bool anyOne = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        if (hasEscape && c == escape && i + 1 < pattern.size()) {
            compiled.pieces.back().push_back(pattern[++i]);
        } else if (c == U'%') {
            compiled.percent = true;
            compiled.pieces.emplace_back();
        } else {
            anyOne = anyOne || c == U'_';
            compiled.pieces.back().push_back(c == U'_' ? LikePattern::kAnyOne : c);
        }
    }
    if (!anyOne) {
        for (const std::u32string &piece : compiled.pieces) {
            std::string &bytes = compiled.bytePieces.emplace_back();
            char encoded[4];
            for (const char32_t c : piece)
                bytes.append(encoded, encodeUtf8(c, encoded));
        }
    }
    if (compiled.bytePieces.size() == 3 && !compiled.bytePieces[1].empty()
        && compiled.bytePieces[1].front() > 0) {
        const std::string_view word = compiled.bytePieces[1];
        const std::array<std::string, 128> &leads = leadsFoldingToAscii();
        compiled.wordStarts = foldingToAscii(word[0]) + leads[word[0]];
        if (word.size() > 1 && word[1] > 0 && leads[word[0]].empty() && leads[word[1]].empty())
            compiled.secondStarts = foldingToAscii(word[1]);
    }
    return compiled;
}

bool matchesAt(std::u32string_view text, std::size_t at, std::u32string_view piece)
{
    if (at + piece.size() > text.size())
        return false;
    for (std::size_t k = 0; k < piece.size(); ++k)
        if (piece[k] != LikePattern::kAnyOne && piece[k] != text[at + k])
            return false;
    return true;
}

bool matchesAt(std::string_view text, std::size_t at, std::string_view piece)
{
    return at + piece.size() <= text.size() && text.compare(at, piece.size(), piece) == 0;
}

// The earliest place from at on where piece matches, or npos.
std::size_t find(std::u32string_view text, std::size_t at, std::u32string_view piece)
{
    for (; at + piece.size() <= text.size(); ++at)
        if (matchesAt(text, at, piece))
            return at;
    return std::u32string_view::npos;
}

std::size_t find(std::string_view text, std::size_t at, std::string_view piece)
{
    return text.find(piece, at);
}

// With only "%" for any run, the leftmost place of each middle piece is always good enough.
template <typename Text>
bool matches(const std::vector<std::basic_string<typename Text::value_type>> &pieces, bool percent,
    Text text)
{
    if (!percent)
        return pieces.front().size() == text.size() && matchesAt(text, 0, pieces.front());
    const Text first = pieces.front();
    const Text last = pieces.back();
    if (first.size() + last.size() > text.size() || !matchesAt(text, 0, first)
        || !matchesAt(text, text.size() - last.size(), last))
        return false;
    std::size_t at = first.size();
    const std::size_t end = text.size() - last.size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        at = find(text, at, pieces[i]);
        if (at == Text::npos || at + pieces[i].size() > end)
            return false;
        at += pieces[i].size();
    }
    return true;
}

// Whether the folded text, read from the letter that starts at text[at], begins with word.
bool foldedStartsWith(const unsigned char *text, int length, int at, std::string_view word)
{
    const std::array<char, 128> &lower = kAsciiFolded;
    std::size_t k = 0;
    while (k < word.size()) {
        if (at == length)
            return false;
        if (text[at] < 0x80) {
            if (lower[text[at++]] != word[k++])
                return false;
        } else {
            char encoded[4];
            const std::size_t n = encodeUtf8(folded(decodeOne(text, length, at)), encoded);
            if (k + n > word.size() || word.compare(k, n, encoded, n) != 0)
                return false;
            k += n;
        }
    }
    return true;
}

// "%word%" whose first two letters only ASCII folds to: the word may start only where a byte
// that may stand for its first letter is followed by one for its second, and those pairs are
// found sixteen places at a time.
bool containsByPairs(const unsigned char *text, int length, const LikePattern &pattern)
{
    const std::string_view word = pattern.bytePieces[1];
    const std::string &first = pattern.wordStarts;
    const std::string &second = pattern.secondStarts;
    int i = 0;
#if defined(__SSE2__)
    const __m128i first0 = _mm_set1_epi8(first.front());
    const __m128i first1 = _mm_set1_epi8(first.back());
    const __m128i second0 = _mm_set1_epi8(second.front());
    const __m128i second1 = _mm_set1_epi8(second.back());
    // Each step reads text[i] to text[i + 16].
    for (; i + 16 < length; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + 1));
        const __m128i firsts
            = _mm_or_si128(_mm_cmpeq_epi8(here, first0), _mm_cmpeq_epi8(here, first1));
        const __m128i seconds
            = _mm_or_si128(_mm_cmpeq_epi8(next, second0), _mm_cmpeq_epi8(next, second1));
        for (auto pairs = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firsts, seconds)));
             pairs != 0; pairs &= pairs - 1) {
            if (foldedStartsWith(text, length, i + std::countr_zero(pairs), word))
                return true;
        }
    }
#endif
    const auto oneOf = [](const std::string &bytes, unsigned char c) {
        return c == static_cast<unsigned char>(bytes.front())
            || c == static_cast<unsigned char>(bytes.back());
    };
    for (; i + 1 < length; ++i) {
        if (oneOf(first, text[i]) && oneOf(second, text[i + 1])
            && foldedStartsWith(text, length, i, word))
            return true;
    }
    return false;
}

// "%word%" without "_", the search's own shape: the text is scanned as it stands and folded
// only where it is compared. Letters beyond ASCII are folded too, since a few fold to ASCII (the
// Kelvin sign, the long s).
bool containsFolded(const unsigned char *text, int length, const LikePattern &pattern)
{
    const std::string_view word = pattern.bytePieces[1];
    if (word.empty())
        return true;
    if (!pattern.secondStarts.empty())
        return containsByPairs(text, length, pattern);
    if (!pattern.wordStarts.empty()) {
        // The bytes that may start the word start a letter as a reading from the beginning
        // would, so the bytes between are skipped unread; the text ends in a zero, and may hold
        // others.
        const char *bytes = reinterpret_cast<const char *>(text);
        for (int i = 0; i < length; ++i) {
            i += static_cast<int>(std::strcspn(bytes + i, pattern.wordStarts.c_str()));
            if (i < length && text[i] != 0 && foldedStartsWith(text, length, i, word))
                return true;
        }
        return false;
    }
    for (int i = 0; i < length;) {
        if (text[i] < 0x80) {
            if (kAsciiFolded[text[i++]] == word.front()
                && foldedStartsWith(text, length, i, word.substr(1)))
                return true;
        } else {
            // Decoded in turn from the start, so that malformed bytes split the text into
            // letters exactly as a folding of the whole text does.
            char encoded[4];
            const std::size_t n = encodeUtf8(folded(decodeOne(text, length, i)), encoded);
            if (word.compare(0, n, encoded, n) == 0
                && foldedStartsWith(text, length, i, word.substr(n)))
                return true;
        }
    }
    return false;
}

bool isContainsShape(const LikePattern &pattern)
{
    return pattern.bytePieces.size() == 3 && pattern.bytePieces.front().empty()
        && pattern.bytePieces.back().empty();
}

// Whether the UTF-8 text, which ends in a zero byte, is matched by the pattern.
bool matches(const LikePattern &pattern, const unsigned char *text, int length)
{
    if (isContainsShape(pattern))
        return containsFolded(text, length, pattern);
    if (!pattern.bytePieces.empty()) {
        thread_local std::string buffer;
        return matches(pattern.bytePieces, pattern.percent, foldUtf8(text, length, buffer));
    }
    thread_local std::u32string letters;
    decodeFolded(text, length, letters);
    return matches(pattern.pieces, pattern.percent, std::u32string_view(letters));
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
    // The pattern is usually the same for every row; compile it once per statement.
    auto *pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        char32_t escape = 0;
        if (argc == 3) {
            const QList<uint> escapeText = textArgument(argv[2]).toUcs4();
            if (escapeText.size() != 1) {
                sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
                return;
            }
            escape = folded(escapeText.front());
        }
        std::u32string text;
        decodeFolded(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), text);
        sqlite3_set_auxdata(
            context, 0, new LikePattern(compile(text, escape, argc == 3)), deletePattern);
        pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(context, 0));
        if (!pattern) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    const bool found = matches(*pattern, sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]));
    sqlite3_result_int(context, found ? 1 : 0);
}

} // namespace

Like::Like(const QString &pattern)
{
    const QByteArray bytes = pattern.toUtf8();
    std::u32string text;
    decodeFolded(reinterpret_cast<const unsigned char *>(bytes.constData()),
        static_cast<int>(bytes.size()), text);
    m_pattern = std::make_unique<LikePattern>(compile(text, 0, false));
}

Like::~Like() = default;

bool Like::matches(const QByteArray &utf8) const
{
    return slovenianText::matches(*m_pattern,
        reinterpret_cast<const unsigned char *>(utf8.constData()), static_cast<int>(utf8.size()));
}

int CompareNoCase(std::string_view left, std::string_view right)
{
    return order().compare(
        left.data(), static_cast<int>(left.size()), right.data(), static_cast<int>(right.size()));
}

int Register(sqlite3 *db)
{
    const int rc
        = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, compareNoCase, nullptr);
    return rc == SQLITE_OK ? RegisterLike(db) : rc;
}

int RegisterLike(sqlite3 *db)
{
    int rc = SQLITE_OK;
    for (int argc : { 2, 3 }) {
        if (rc == SQLITE_OK) {
            // Innocuous as SQLite's own LIKE: a view or trigger may use it where the schema is not
            // trusted.
            rc = sqlite3_create_function_v2(db, "like", argc,
                SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, like, nullptr,
                nullptr, nullptr);
        }
    }
    return rc;
}

} // namespace slovenianText
