#pragma once

#include <QString>

// Why an ingredient line as the careful reader wrote it is not held as amount, unit and
// ingredient: a short name of its kind ("range", "fraction of žlička", "no amount", …), for
// counting what the reader still misses and going after the largest kinds first.
QString whyNotExact(const QString &line);
