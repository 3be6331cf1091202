#include "browser/PdfFileName.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace pdfFileName {

namespace {

// Leaves room for ".pdf" and for two bytes a letter within the usual 255-byte limit.
constexpr qsizetype kLongestName = 120;

bool Unsafe(QChar ch)
{
    return ch.unicode() < 0x20 || ch.unicode() == 0x7f || u"/\\:*?\"<>|"_s.contains(ch);
}

} // namespace

QString FromTitle(const QString &title)
{
    QString name = title;
    for (QChar &ch : name)
        if (Unsafe(ch))
            ch = u'_';
    // A leading dot hides the file; trailing dots and blanks are dropped by other systems.
    qsizetype first = 0;
    while (first < name.size() && (name.at(first) == u'.' || name.at(first).isSpace()))
        ++first;
    name = name.mid(first).left(kLongestName);
    if (!name.isEmpty() && name.back().isHighSurrogate())
        name.chop(1);
    while (!name.isEmpty() && (name.back() == u'.' || name.back().isSpace()))
        name.chop(1);
    return name.isEmpty() ? u"Jedilko"_s : name;
}

QString Proposed(const QString &title)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(FromTitle(title) + u".pdf"_s);
}

} // namespace pdfFileName
