#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file's content with bytes; a fixture that cannot be written ends the test run.
void WriteFile(const QString &path, const QByteArray &bytes);
