#include "exchange/JsonListFile.h"

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

qsizetype SkipBlanks(QByteArrayView bytes, qsizetype at)
{
    while (at < bytes.size() && IsBlank(bytes[at]))
        ++at;
    return at;
}

} // namespace

std::unique_ptr<JsonListFile> JsonListFile::Open(const QString &path)
{
    std::unique_ptr<JsonListFile> list(new JsonListFile(path));
    if (!list->m_file.open(QIODevice::ReadOnly) || list->m_file.size() == 0)
        return nullptr;
    const uchar *mapped = list->m_file.map(0, list->m_file.size());
    if (!mapped)
        return nullptr;
    QByteArrayView bytes(reinterpret_cast<const char *>(mapped), list->m_file.size());
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const qsizetype start = SkipBlanks(bytes, 0);
    if (start == bytes.size() || bytes[start] != '[')
        return nullptr;
    list->m_bytes = QByteArrayView(reinterpret_cast<const char *>(mapped), list->m_file.size());
    list->split(bytes.sliced(start + 1));
    return list;
}

qint64 JsonListFile::placeOf(qsizetype index) const
{
    return m_elements.at(index).data() - m_bytes.data();
}

// One pass over the bytes that follows strings and nesting only; what is inside an element is
// left to the JSON reader when the element is read.
void JsonListFile::split(QByteArrayView bytes)
{
    qsizetype at = SkipBlanks(bytes, 0);
    if (at < bytes.size() && bytes[at] == ']')
        return;
    int depth = 0;
    bool inString = false;
    qsizetype start = at;
    for (; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (inString) {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        } else if (depth == 0 && (c == ',' || c == ']')) {
            m_elements.append(bytes.sliced(start, at - start).trimmed());
            if (c == ']')
                return;
            start = SkipBlanks(bytes, at + 1);
        }
    }
    m_elements.clear();
    m_why = u"Datoteka JSON je pokvarjena: seznam receptov se ne konča."_s;
}

} // namespace exchange
