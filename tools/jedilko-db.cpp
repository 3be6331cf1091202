#include "CommandLine.h"
#include "ConvertCommand.h"
#include "CookbookGenerator.h"
#include "ExchangeCommands.h"
#include "SafetyCommands.h"
#include "TerminalError.h"
#include "core/Errors.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <functional>

namespace {

// A database that could not be filled is removed: it is new, nobody else has it yet.
void createAndFill(const QString &file, const std::function<void()> &fill)
{
    schema::CreateDatabaseFile(file);
    try {
        fill();
    } catch (const AppError &error) {
        QFile::remove(file);
        throw AppError::fromProgram(QStringLiteral("Zbirke ") + file
            + QStringLiteral(" ni bilo mogoče napolniti, zato je "
                             "odstranjena: ")
            + InnermostText(error));
    }
}

int run(const CommandLine &command, QTextStream &out)
{
    switch (command.action) {
    case CommandLine::Action::Help:
        out << UsageText() << SafetyUsageText() << ExchangeUsageText() << UsageEndText();
        break;
    case CommandLine::Action::Create:
        schema::CreateDatabaseFile(command.file);
        break;
    case CommandLine::Action::Sample:
        createAndFill(command.file, [&] { schema::FillSampleCookbook(command.file); });
        break;
    case CommandLine::Action::Generate: {
        GeneratedCookbook made;
        createAndFill(command.file,
            [&] { made = GenerateCookbook(command.file, command.recipes, command.seed); });
        out << command.file << QStringLiteral(": ") << made.recipes << QStringLiteral(" receptov, ")
            << made.groups << QStringLiteral(" skupin, ") << made.types
            << QStringLiteral(" podskupin, ") << made.sections << QStringLiteral(" delov, ")
            << made.lines << QStringLiteral(" vrstic sestavin.\n");
        break;
    }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.value(0) == QStringLiteral("convert") && !AsksForHelp(arguments))
        return convertCommand::Run(arguments.mid(1), out, err);
    if (IsSafetyCommand(arguments))
        return RunSafetyCommand(arguments, out, err);
    if (IsExchangeCommand(arguments))
        return RunExchangeCommand(arguments, out, err);
    const CommandLine command = ParseCommandLine(application.arguments().mid(1));
    if (!command.error.isEmpty()) {
        err << QStringLiteral("jedilko-db: ") << command.error << u'\n';
        if (application.arguments().size() == 1)
            err << UsageText() << SafetyUsageText() << ExchangeUsageText() << UsageEndText();
        else
            err << QStringLiteral("Za pomoč: jedilko-db --help\n");
        return 2;
    }
    try {
        return run(command, out);
    } catch (const AppError &error) {
        err << QStringLiteral("jedilko-db: ") << InnermostText(error) << u'\n';
        return 1;
    }
}
