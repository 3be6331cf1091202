#include "ExchangeCommands.h"

#include "CommandLine.h"
#include "TerminalError.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "data/modDatabase.h"
#include "exchange/ImportTarget.h"
#include "exchange/RecipeDraft.h"
#include "exchange/RecipeExport.h"
#include "exchange/RecipeFile.h"
#include "safety/Backups.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

struct Arguments
{
    QStringList files;
    QString group = exchange::ImportedGroupName();
    QString subgroup = exchange::ImportedTypeName();
    exchange::ExportScope scope = exchange::ExportScope::All;
    qint64 id = 0;
    QString error; // set when the arguments make no sense
};

QString Quoted(const QString &text)
{
    return u'»' % text % u'«';
}

Arguments Parse(const QStringList &arguments)
{
    Arguments parsed;
    const bool import = arguments.first() == u"import"_s;
    bool scoped = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(u"--"_s)) {
            parsed.files.append(argument);
            continue;
        }
        const bool name = argument == u"--group"_s || argument == u"--subgroup"_s;
        const bool scope
            = argument == u"--recipe"_s || argument == u"--subgroup"_s || argument == u"--group"_s;
        if (import ? !name : !scope) {
            parsed.error = u"Neznana možnost "_s % Quoted(argument) % u'.';
            return parsed;
        }
        if (i + 1 == arguments.size()) {
            parsed.error = u"Možnosti "_s % argument % u" manjka vrednost."_s;
            return parsed;
        }
        const QString value = arguments.at(++i);
        if (import) {
            const QString clean = exchange::CleanName(value);
            if (clean.isEmpty() || clean.size() > exchange::kMostNameLength) {
                parsed.error = u"Ime za "_s % argument % u" mora imeti od 1 do "_s
                    % QString::number(exchange::kMostNameLength) % u" znakov, ne "_s % Quoted(value)
                    % u'.';
                return parsed;
            }
            (argument == u"--group"_s ? parsed.group : parsed.subgroup) = clean;
            continue;
        }
        if (scoped) {
            parsed.error = u"Izberete lahko le eno od možnosti --recipe, --subgroup in --group."_s;
            return parsed;
        }
        scoped = true;
        bool ok = false;
        parsed.id = value.toLongLong(&ok);
        if (!ok || parsed.id < 1 || value.startsWith(u'+')) {
            parsed.error = u"Ključ za "_s % argument % u" mora biti pozitivno celo število, ne "_s
                % Quoted(value) % u'.';
            return parsed;
        }
        parsed.scope = argument == u"--recipe"_s ? exchange::ExportScope::Recipe
            : argument == u"--subgroup"_s        ? exchange::ExportScope::Type
                                                 : exchange::ExportScope::Group;
    }
    if (parsed.files.size() < 2)
        parsed.error = import ? u"Ukaz »import« potrebuje zbirko in vsaj en vir."_s
                              : u"Ukaz »export« potrebuje zbirko in izhodno datoteko."_s;
    else if (!import && parsed.files.size() > 2)
        parsed.error = u"Ukaz »export« ima odvečne argumente."_s;
    return parsed;
}

// The program's own connection to the cookbook, which is never created here.
void OpenCookbook(const QString &path)
{
    Settings &settings = CurrentSettings();
    settings = Settings {};
    settings.DatabaseType = 1;
    settings.DatabaseName = path;
    modDatabase::OpenConnection();
    if (!modDatabase::IsConnectionOpen())
        throw AppError::fromProgram(modDatabase::LastConnectionError());
}

// As before "Uvozi recepte...": many recipes arrive at once, and a copy from just before takes
// them all back. A copy that fails is said and the import goes on.
void CopyBeforeImport(const QString &cookbook, QTextStream &err)
{
    try {
        backups::MakeBeforeWork(backups::Folder(), QFileInfo(cookbook).absoluteFilePath(),
            u"uvoz"_s, QDateTime::currentDateTime());
    } catch (const AppError &error) {
        const QString cause = backups::FailureCause(error);
        err << u"jedilko-db: Varnostne kopije pred uvozom ni bilo mogoče narediti ("_s
            << (cause.isEmpty() ? InnermostText(error) : cause)
            << u"). Uvoz se vseeno nadaljuje.\n"_s;
        err.flush();
    }
}

int Import(const Arguments &arguments, QTextStream &out, QTextStream &err)
{
    OpenCookbook(arguments.files.first());
    bool everyOne = true;
    bool copyTried = false;
    const exchange::ImportTarget target { .groupName = arguments.group,
        .typeName = arguments.subgroup };
    for (const QString &source : arguments.files.mid(1)) {
        // Asked once the source is read and before anything of it is stored.
        const auto copyFirst = [&](qsizetype stored, qsizetype) {
            if (stored == 0 && !copyTried) {
                CopyBeforeImport(arguments.files.first(), err);
                copyTried = true;
            }
            return true;
        };
        const exchange::StoredSource stored
            = exchange::ImportRecipeSource(source, target, copyFirst);
        // The store's message is the last link of its chain.
        const QString why = stored.error.isEmpty()
            ? stored.whyNone
            : stored.error.mid(stored.error.lastIndexOf(u"->"_s) + 2);
        if (stored.recipes > 0) {
            out << source << u": receptov: "_s << stored.recipes
                << u", vrstic sestavin v poteku dela: "_s << stored.textLines << u'\n';
        } else {
            everyOne = false;
            out << source << u": ni receptov: "_s << why << u'\n';
        }
        out.flush();
    }
    return everyOne ? 0 : 1;
}

int Export(const Arguments &arguments, QTextStream &out)
{
    const QString &file = arguments.files.at(1);
    if (QFileInfo::exists(file))
        throw AppError::fromProgram(u"Datoteka že obstaja: "_s + file);
    OpenCookbook(arguments.files.first());
    if (arguments.scope != exchange::ExportScope::All) {
        const auto [table, key, what] = arguments.scope == exchange::ExportScope::Recipe
            ? std::tuple { u"Recipe"_s, u"recipeID"_s, u"Recepta"_s }
            : arguments.scope == exchange::ExportScope::Type
            ? std::tuple { u"Type"_s, u"typeID"_s, u"Podskupine"_s }
            : std::tuple { u"Group"_s, u"groupID"_s, u"Skupine"_s };
        if (modDatabase::GetRecordset(u"SELECT "_s % key % u" FROM ["_s % table % u"] WHERE "_s
                % key % u" = "_s % QString::number(arguments.id) % u';')
                .isEOF())
            throw AppError::fromProgram(
                what % u" s ključem "_s % QString::number(arguments.id) % u" ni v zbirki."_s);
    }
    const int count = exchange::ExportRecipes(arguments.scope, arguments.id, file);
    out << file << u": receptov: "_s << count << u'\n';
    return 0;
}

} // namespace

bool IsExchangeCommand(const QStringList &arguments)
{
    return !AsksForHelp(arguments) && !arguments.isEmpty()
        && (arguments.first() == u"import"_s || arguments.first() == u"export"_s);
}

QString ExchangeUsageText()
{
    return u"Uvoz in izvoz receptov:\n"
           u"  jedilko-db import ZBIRKA VIR... [--group IME] [--subgroup IME]\n"
           u"      uvozi vse recepte iz virov (shranjene spletne strani, datoteke JSON\n"
           u"      in MealMaster ali naslovi http:// in https://) v podskupino, ki se\n"
           u"      naredi, ko je ni (privzeto »Uvoženi recepti« in »Uvoženo«); za vsak\n"
           u"      vir izpiše število receptov in vrstic sestavin, zapisanih v potek\n"
           u"      dela, ali zakaj ni dal nobenega; izhodna koda 0, ko je vsak vir dal\n"
           u"      vsaj en recept, sicer 1; pred prvim receptom naredi varnostno kopijo\n"
           u"      zbirke v mapo varnostnih kopij\n"
           u"  jedilko-db export ZBIRKA IZHOD.json [--recipe KLJUČ | --subgroup KLJUČ |\n"
           u"                                        --group KLJUČ]\n"
           u"      zapiše recept, podskupino, skupino ali vso zbirko kot schema.org\n"
           u"      JSON-LD\n"_s;
}

int RunExchangeCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const Arguments parsed = Parse(arguments);
    if (!parsed.error.isEmpty()) {
        err << u"jedilko-db: "_s << parsed.error << u"\nZa pomoč: jedilko-db --help\n"_s;
        return 2;
    }
    try {
        return arguments.first() == u"import"_s ? Import(parsed, out, err) : Export(parsed, out);
    } catch (const AppError &error) {
        out.flush();
        err << u"jedilko-db: "_s << InnermostText(error) << u'\n';
        return 1;
    }
}
