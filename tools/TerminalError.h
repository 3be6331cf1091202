#pragma once

#include <QString>

class AppError;

// The chain of tags means nothing to someone at a terminal; the innermost text says what went
// wrong.
QString InnermostText(const AppError &error);
