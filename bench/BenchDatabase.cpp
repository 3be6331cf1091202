#include "BenchDatabase.h"

#include "core/Settings.h"
#include "data/modDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace bench {

static QString DataFolder()
{
    const QString configured = qEnvironmentVariable("JEDILKO_BENCH_DATA");
    const QString folder
        = configured.isEmpty() ? QDir::current().absoluteFilePath(u"bench-data"_s) : configured;
    QDir().mkpath(folder);
    return folder;
}

QString CookbookWithRecipes(int recipes)
{
    const QString path = DataFolder() + u"/recipes-"_s + QString::number(recipes) + u".mdb"_s;
    if (QFileInfo::exists(path))
        return path;
    QProcess tool;
    tool.start(QString::fromUtf8(JEDILKO_DB_TOOL),
        { u"generate"_s, path, u"--recipes"_s, QString::number(recipes), u"--seed"_s, u"1"_s });
    if (!tool.waitForFinished(15 * 60 * 1000) || tool.exitCode() != 0)
        throw std::runtime_error(
            "jedilko-db generate failed: " + tool.readAllStandardError().toStdString());
    return path;
}

void UseCookbook(const QString &path)
{
    Settings &settings = CurrentSettings();
    settings.DatabaseType = 1;
    settings.DatabaseName = path;
    settings.TempFilename = DefaultTempFilename();
    modDatabase::OpenConnection();
    if (!modDatabase::IsConnectionOpen())
        throw std::runtime_error(modDatabase::LastConnectionError().toStdString());
}

} // namespace bench
