#include "Corpus.h"

#include <QDir>
#include <QFileInfo>

namespace corpus {

QString AccessFolder()
{
    const QString source = qEnvironmentVariable("JEDILKO_SOURCE_DIR");
    const QString folder = QDir(source).absoluteFilePath(QStringLiteral("../shared/corpus/access"));
    if (source.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return QDir::cleanPath(folder);
}

} // namespace corpus
