#include "ConvertCommand.h"

#include "access/Conversion.h"
#include "core/Errors.h"

#include <QTextStream>

namespace convertCommand {

int Run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 2 || arguments.at(0).startsWith(u'-')
        || arguments.at(1).startsWith(u'-')) {
        err << QStringLiteral("jedilko-db: Ukaz convert potrebuje dve imeni datotek: staro "
                              "zbirko Access in novo zbirko.\nZa pomoč: jedilko-db --help\n");
        return 2;
    }
    try {
        const conversion::Report report = conversion::Convert(arguments.at(0), arguments.at(1));
        out << arguments.at(1) << QStringLiteral(":\n");
        for (const QString &line : conversion::ReportLines(report))
            out << QStringLiteral("  ") << line << u'\n';
        return 0;
    } catch (const AppError &error) {
        err << QStringLiteral("jedilko-db: ") << error.description() << u'\n';
        return 1;
    }
}

} // namespace convertCommand
