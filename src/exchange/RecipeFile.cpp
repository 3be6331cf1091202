#include "exchange/RecipeFile.h"

#include "core/Errors.h"
#include "data/modDatabase.h"
#include "exchange/PageFetch.h"
#include "exchange/RecipeDraftStore.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

ReadResult None(const QString &why)
{
    ReadResult result;
    result.whyNone = why;
    return result;
}

} // namespace

ReadResult ReadRecipeFile(const QString &fileOrUrl)
{
    // A file's address as a browser shows it names the same file.
    const QString path = fileOrUrl.startsWith(u"file:"_s, Qt::CaseInsensitive)
        ? QUrl(fileOrUrl).toLocalFile()
        : fileOrUrl;
    const QFileInfo info(path);
    if (!info.exists())
        return None(u"Datoteke %1 ni."_s.arg(path));
    if (info.isDir())
        return None(u"%1 je mapa, ne datoteka."_s.arg(path));
    if (info.size() > kLargestImport)
        return None(u"Datoteka %1 je večja od %2 MB."_s.arg(
            path, QString::number(kLargestImport / (1024 * 1024))));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return None(u"Datoteke %1 ni mogoče brati: %2"_s.arg(path, file.errorString()));
    const QByteArray bytes = file.read(kLargestImport + 1);
    if (bytes.size() > kLargestImport)
        return None(u"Datoteka %1 je večja od %2 MB."_s.arg(
            path, QString::number(kLargestImport / (1024 * 1024))));
    // A file's own place on this computer is no source worth keeping on the recipe: a saved
    // page names its address itself.
    return readRecipes(bytes, info.fileName(), QString());
}

ReadResult ReadRecipeSource(const QString &fileOrAddress)
{
    if (!PageFetch::IsAddress(fileOrAddress))
        return ReadRecipeFile(fileOrAddress);
    const FetchedPage page = FetchPage(fileOrAddress);
    if (!page.error.isEmpty())
        return None(page.error);
    return readRecipes(page.bytes, page.fileName, page.address);
}

StoredSource ImportRecipeSource(const QString &fileOrAddress, const ImportTarget &target,
    const std::function<bool(qsizetype stored, qsizetype total)> &goOn)
{
    StoredSource stored;
    const ReadResult read = ReadRecipeSource(fileOrAddress);
    if (read.recipes.isEmpty()) {
        stored.whyNone = read.whyNone.isEmpty() ? u"V viru ni recepta."_s : read.whyNone;
        return stored;
    }
    const qsizetype total = read.recipes.size();
    if (goOn && !goOn(0, total)) {
        stored.cancelled = true;
        return stored;
    }
    try {
        // A subgroup still to be made comes with the first recipes that go into it, or not at all.
        modDatabase::Transaction transaction;
        const qint64 typeID = SubgroupOf(target);
        const QList<qint64> ids = storeRecipes(read.recipes, typeID, &stored.textLines,
            [&](qsizetype done) { return !goOn || goOn(done, total); });
        if (ids.isEmpty()) {
            stored.cancelled = true;
            stored.textLines = 0;
            return stored;
        }
        transaction.commit();
        stored.typeID = typeID;
    } catch (const AppError &error) {
        stored.error = error.source() % u"->"_s % error.description();
        stored.whyNone = u"Receptov ni bilo mogoče shraniti."_s;
        stored.textLines = 0;
        return stored;
    }
    stored.recipes = int(total);
    return stored;
}

} // namespace exchange
