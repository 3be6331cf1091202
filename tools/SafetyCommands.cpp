#include "SafetyCommands.h"

#include "CommandLine.h"
#include "TerminalError.h"
#include "core/Errors.h"
#include "safety/Backups.h"
#include "safety/CookbookCheck.h"
#include "safety/InstanceLock.h"
#include "safety/OnlineCopy.h"
#include "safety/Restore.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

int backUp(const QStringList &files, QTextStream &out)
{
    const QString &cookbook = files.at(0);
    QString dest = files.size() > 1 ? files.at(1) : backups::Folder();
    if (QFileInfo(dest).isDir())
        dest = QDir(dest).filePath(backups::HandName(cookbook, QDate::currentDate()));
    if (QFileInfo::exists(dest))
        throw AppError::fromProgram(u"Datoteka že obstaja: "_s + dest);
    if (!QFileInfo(cookbook).isFile())
        throw AppError::fromProgram(u"Zbirka ne obstaja: "_s + cookbook);
    onlineCopy::Copy(cookbook, dest);
    out << u"Varnostna kopija: "_s << dest << u" ("_s << backups::CountRecipes(dest)
        << u" receptov)\n"_s;
    return 0;
}

int check(const QString &cookbook, QTextStream &out)
{
    const QStringList findings = cookbookCheck::Check(cookbook);
    for (const QString &finding : findings)
        out << finding << u'\n';
    if (findings.isEmpty())
        out << cookbook << u": zbirka je brez napak.\n"_s;
    else
        out << cookbook << u": najdenih napak: "_s << findings.size() << u".\n"_s;
    return findings.isEmpty() ? 0 : 1;
}

int restoreFrom(const QString &backup, const QString &cookbook, QTextStream &out)
{
    // While a program has the cookbook open, it would go on writing into the replaced file.
    InstanceLock lock(InstanceLock::FileKey(cookbook));
    if (!lock.acquire())
        throw AppError::fromProgram(
            u"Zbirko ima odprto program Jedilko; zaprite ga in poskusite znova."_s);
    const QString kept = restore::Restore(backup, cookbook, backups::Folder());
    out << u"Zbirka "_s << cookbook << u" je obnovljena iz "_s << backup << u".\n"_s;
    if (!kept.isEmpty())
        out << u"Prejšnja zbirka je shranjena kot "_s << kept << u".\n"_s;
    return 0;
}

} // namespace

bool IsSafetyCommand(const QStringList &arguments)
{
    return !AsksForHelp(arguments) && !arguments.isEmpty()
        && (arguments.first() == u"backup"_s || arguments.first() == u"check"_s
            || arguments.first() == u"restore"_s);
}

QString SafetyUsageText()
{
    return u"Varnostne kopije:\n"
           u"  jedilko-db backup ZBIRKA [CILJ]\n"
           u"      naredi preverjeno varnostno kopijo zbirke; brez cilja v mapo\n"
           u"      varnostnih kopij, ciljna mapa dobi ime z datumom\n"
           u"  jedilko-db check ZBIRKA\n"
           u"      preveri celovitost, sklice in pravila zbirke in izpiše, kaj najde;\n"
           u"      izhodna koda 0, ko je zbirka brez napak, sicer 1\n"
           u"  jedilko-db restore KOPIJA ZBIRKA\n"
           u"      nadomesti zbirko s preverjeno kopijo; sedanja zbirka se prej\n"
           u"      shrani med varnostne kopije (edini ukaz, ki zamenja datoteko)\n"_s;
}

int RunSafetyCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString &verb = arguments.first();
    const QStringList files = arguments.mid(1);
    for (const QString &file : files) {
        if (file.startsWith(u'-') && file.size() > 1) {
            err << u"jedilko-db: Neznana možnost »"_s << file << u"«.\n"_s;
            return 2;
        }
    }
    const qsizetype least = verb == u"restore"_s ? 2 : 1;
    const qsizetype most = verb == u"check"_s ? 1 : 2;
    if (files.size() < least || files.size() > most) {
        err << u"jedilko-db: Ukaz »"_s << verb
            << (files.size() < least ? u"« potrebuje več argumentov.\n"_s
                                     : u"« ima odvečne argumente.\n"_s)
            << u"Za pomoč: jedilko-db --help\n"_s;
        return 2;
    }
    try {
        if (verb == u"backup"_s)
            return backUp(files, out);
        if (verb == u"check"_s)
            return check(files.at(0), out);
        return restoreFrom(files.at(0), files.at(1), out);
    } catch (const AppError &error) {
        err << u"jedilko-db: "_s << InnermostText(error) << u'\n';
        return 1;
    }
}
