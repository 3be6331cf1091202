#include "access/AccessFile.h"

#include <QFile>

namespace accessFile {

Format FileFormat(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Format::None;
    // The engine's name stands at offset 4, the format's code at 0x14.
    const QByteArray head = file.read(0x15);
    if (head.size() < 0x15 || head.at(0) != 0)
        return Format::None;
    const QByteArray engine = head.mid(4, 15);
    if (engine == QByteArrayLiteral("Standard ACE DB"))
        return Format::Ace;
    if (engine != QByteArrayLiteral("Standard Jet DB"))
        return Format::None;
    switch (head.at(0x14)) {
    case 0:
        return Format::Jet3;
    case 1:
        return Format::Jet4;
    default:
        return Format::Ace;
    }
}

} // namespace accessFile
