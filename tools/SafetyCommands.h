#pragma once

#include <QStringList>
#include <QTextStream>

// jedilko-db backup, check and restore.
bool IsSafetyCommand(const QStringList &arguments);
// arguments without the program's name. The exit code: 0 done (check: the cookbook is sound),
// 1 failed (check: something was found), 2 the arguments make no sense.
int RunSafetyCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
QString SafetyUsageText();
