#pragma once

#include <QStringList>
#include <QTextStream>

// jedilko-db import and export.
bool IsExchangeCommand(const QStringList &arguments);
// arguments without the program's name. The exit code: 0 done (import: every source gave a
// recipe), 1 failed (import: some source gave none), 2 the arguments make no sense.
int RunExchangeCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
QString ExchangeUsageText();
