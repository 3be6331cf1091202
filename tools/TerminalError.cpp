#include "TerminalError.h"

#include "core/Errors.h"

QString InnermostText(const AppError &error)
{
    const QString &chain = error.description();
    const qsizetype arrow = chain.lastIndexOf(QStringLiteral("->"));
    return arrow < 0 ? chain : chain.mid(arrow + 2);
}
