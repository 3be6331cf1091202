#include "CommandLine.h"

#include <limits>

namespace {

// Keys are 32-bit; even five sections of fifteen lines each stay far below that.
constexpr int kMostRecipes = 10'000'000;

// The other fields keep their defaults, so action stays Help; only error tells a mistake from a
// request for help.
CommandLine failed(const QString &error)
{
    CommandLine command;
    command.error = error;
    return command;
}

QString quoted(const QString &text)
{
    return u'»' + text + u'«';
}

} // namespace

QString UsageText()
{
    return QStringLiteral(
        "Uporaba:\n"
        "  jedilko-db create DATOTEKA\n"
        "      naredi novo, prazno zbirko receptov\n"
        "  jedilko-db sample DATOTEKA\n"
        "      naredi novo zbirko z vzorčno kuharsko knjigo\n"
        "  jedilko-db generate DATOTEKA --recipes N [--seed S]\n"
        "      naredi novo zbirko z N izmišljenimi recepti za merjenje hitrosti;\n"
        "      isto seme S (privzeto 1) vedno da enako vsebino\n"
        "  jedilko-db convert STARA.mdb NOVA.mdb\n"
        "      pretvori kuharsko knjigo Jedilka za Windows (datoteko Access) v novo\n"
        "      zbirko; izpiše, koliko vrstic je prevzela iz vsake tabele in kaj je popravila\n");
}

QString UsageEndText()
{
    return QStringLiteral(
        "Pomoč:\n"
        "  jedilko-db --help\n"
        "      izpiše to pomoč\n"
        "Obstoječe datoteke jedilko-db nikoli ne prepiše; le restore zamenja zbirko.\n");
}

bool AsksForHelp(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
}

CommandLine ParseCommandLine(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return failed(QStringLiteral("Manjka ukaz."));
    if (AsksForHelp(arguments))
        return {};

    CommandLine command;
    const QString &verb = arguments.first();
    if (verb == QStringLiteral("create"))
        command.action = CommandLine::Action::Create;
    else if (verb == QStringLiteral("sample"))
        command.action = CommandLine::Action::Sample;
    else if (verb == QStringLiteral("generate"))
        command.action = CommandLine::Action::Generate;
    else
        return failed(QStringLiteral("Neznan ukaz ") + quoted(verb) + u'.');

    bool recipesGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool isOption = argument.startsWith(u'-') && argument.size() > 1;
        if (!isOption) {
            if (!command.file.isEmpty())
                return failed(QStringLiteral("Odvečen argument ") + quoted(argument) + u'.');
            command.file = argument;
            continue;
        }
        const bool isRecipes = argument == QStringLiteral("--recipes");
        const bool isSeed = argument == QStringLiteral("--seed");
        if (command.action != CommandLine::Action::Generate || (!isRecipes && !isSeed))
            return failed(QStringLiteral("Neznana možnost ") + quoted(argument) + u'.');
        if (i + 1 == arguments.size())
            return failed(
                QStringLiteral("Možnosti ") + argument + QStringLiteral(" manjka vrednost."));
        const QString &value = arguments.at(++i);
        bool ok = false;
        if (isRecipes) {
            command.recipes = value.toInt(&ok);
            if (!ok || command.recipes < 1 || command.recipes > kMostRecipes)
                return failed(QStringLiteral("Število receptov mora biti celo število od 1 do ")
                    + QString::number(kMostRecipes) + QStringLiteral(", ne ") + quoted(value)
                    + u'.');
            recipesGiven = true;
        } else {
            const qulonglong seed = value.toULongLong(&ok);
            if (!ok || value.startsWith(u'-') || value.startsWith(u'+')
                || seed > std::numeric_limits<std::uint32_t>::max())
                return failed(QStringLiteral("Seme mora biti celo število od 0 do ")
                    + QString::number(std::numeric_limits<std::uint32_t>::max())
                    + QStringLiteral(", ne ") + quoted(value) + u'.');
            command.seed = static_cast<std::uint32_t>(seed);
        }
    }
    if (command.file.isEmpty())
        return failed(QStringLiteral("Manjka ime datoteke."));
    if (command.action == CommandLine::Action::Generate && !recipesGiven)
        return failed(QStringLiteral("Ukaz generate potrebuje možnost --recipes N."));
    return command;
}
