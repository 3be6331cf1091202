#pragma once

#include <QString>

// What kind of file a path holds, told from its first page alone.
namespace accessFile {

enum class Format {
    None, // not an Access file (an SQLite cookbook, a missing file, anything else)
    Jet3, // Access 97
    Jet4, // Access 2000 to 2003, the format of Jedilko for Windows
    Ace, // Access 2007 and later
};

Format FileFormat(const QString &path);

inline bool IsAccessFile(const QString &path)
{
    return FileFormat(path) != Format::None;
}

} // namespace accessFile
