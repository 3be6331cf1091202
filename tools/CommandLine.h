#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// What jedilko-db was asked to do.
struct CommandLine
{
    enum class Action { Help, Create, Sample, Generate };

    Action action = Action::Help;
    QString file;
    int recipes = 0;
    std::uint32_t seed = 1;
    // Set when the arguments make no sense; then nothing else counts.
    QString error;
};

// --help or -h anywhere asks for the help, whatever the command.
bool AsksForHelp(const QStringList &arguments);

// arguments without the program's name.
CommandLine ParseCommandLine(const QStringList &arguments);

QString UsageText();
// The closing lines of the help, after the commands of every kind.
QString UsageEndText();
