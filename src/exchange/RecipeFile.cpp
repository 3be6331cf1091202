#include "exchange/RecipeFile.h"

#include "core/Errors.h"
#include "data/modDatabase.h"
#include "exchange/JsonListFile.h"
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

// A file's address as a browser shows it names the same file.
QString LocalPath(const QString &fileOrUrl)
{
    return fileOrUrl.startsWith(u"file:"_s, Qt::CaseInsensitive) ? QUrl(fileOrUrl).toLocalFile()
                                                                 : fileOrUrl;
}

// A JSON list too large to be read whole, as the export of a big cookbook is.
std::unique_ptr<JsonListFile> LargeJsonList(const QString &fileOrAddress)
{
    if (PageFetch::IsAddress(fileOrAddress))
        return nullptr;
    const QFileInfo info(LocalPath(fileOrAddress));
    if (!info.isFile() || info.size() <= kLargestImport)
        return nullptr;
    return JsonListFile::Open(info.filePath());
}

// Stores the recipes next gives into the target's subgroup, made when missing, in one
// transaction; stored has the count and why none, and total is what goOn is told. whyBroken is
// looked at once next has given its last recipe: a reason there leaves nothing stored.
void StoreInto(StoredSource &stored, const ImportTarget &target, qsizetype total,
    const std::function<const ImportedRecipe *()> &next, const QString &whyBroken,
    const std::function<bool(qsizetype stored, qsizetype total)> &goOn)
{
    if (goOn && !goOn(0, total)) {
        stored.cancelled = true;
        return;
    }
    try {
        // A subgroup still to be made comes with the first recipes that go into it, or not at all.
        modDatabase::Transaction transaction;
        const qint64 typeID = SubgroupOf(target);
        bool stopped = false;
        const QList<qint64> ids
            = storeRecipes(next, typeID, &stored.textLines, [&](qsizetype done) {
                  stopped = goOn && !goOn(done, total);
                  return !stopped;
              });
        if (stopped || ids.isEmpty() || !whyBroken.isEmpty()) {
            stored.cancelled = stopped;
            stored.textLines = 0;
            if (!stopped)
                stored.whyNone = whyBroken.isEmpty() ? u"V viru ni recepta."_s : whyBroken;
            return;
        }
        transaction.commit();
        stored.typeID = typeID;
        stored.recipes = int(ids.size());
    } catch (const AppError &error) {
        stored.error = error.source() % u"->"_s % error.description();
        stored.whyNone = u"Receptov ni bilo mogoče shraniti."_s;
        stored.textLines = 0;
    }
}

// The elements are read while the recipes are stored, so a list of any length takes the
// memory of one element; a broken element leaves nothing of the file.
StoredSource ImportList(const JsonListFile &list, const ImportTarget &target,
    const std::function<bool(qsizetype stored, qsizetype total)> &goOn)
{
    StoredSource stored;
    if (!list.why().isEmpty()) {
        stored.whyNone = list.why();
        return stored;
    }
    QString whyBroken;
    qsizetype element = 0;
    QList<ImportedRecipe> read;
    qsizetype taken = 0;
    const auto next = [&]() -> const ImportedRecipe * {
        while (taken == read.size() && whyBroken.isEmpty() && element < list.size()) {
            ReadResult result
                = readJsonElement(list.element(element).toByteArray(), list.placeOf(element));
            ++element;
            if (result.broken)
                whyBroken = result.whyNone;
            read = std::move(result.recipes);
            taken = 0;
        }
        return taken < read.size() && whyBroken.isEmpty() ? &read.at(taken++) : nullptr;
    };
    StoreInto(stored, target, list.size(), next, whyBroken, goOn);
    return stored;
}

} // namespace

ReadResult ReadRecipeFile(const QString &fileOrUrl)
{
    const QString path = LocalPath(fileOrUrl);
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
    if (const std::unique_ptr<JsonListFile> list = LargeJsonList(fileOrAddress))
        return ImportList(*list, target, goOn);
    StoredSource stored;
    const ReadResult read = ReadRecipeSource(fileOrAddress);
    if (read.recipes.isEmpty()) {
        stored.whyNone = read.whyNone.isEmpty() ? u"V viru ni recepta."_s : read.whyNone;
        return stored;
    }
    qsizetype next = 0;
    StoreInto(
        stored, target, read.recipes.size(),
        [&] { return next == read.recipes.size() ? nullptr : &read.recipes.at(next++); }, QString(),
        goOn);
    return stored;
}

} // namespace exchange
