#include "app/ProgramIcon.h"

// A static library's resources are not registered by themselves; outside any namespace, as
// Q_INIT_RESOURCE requires.
static void InitAppResources()
{
    Q_INIT_RESOURCE(app);
}

const QIcon &ProgramIcon()
{
    static const QIcon icon = [] {
        InitAppResources();
        return QIcon(QStringLiteral(":/icons/jedilko.svg"));
    }();
    return icon;
}
