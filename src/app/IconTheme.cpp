#include "app/IconTheme.h"

#include <QIcon>

using namespace Qt::StringLiterals;

void UseFallbackIconTheme()
{
    const QString fallback = QIcon::fallbackThemeName();
    if (!fallback.isEmpty() && fallback != u"hicolor"_s)
        return;
    QIcon::setFallbackThemeName(u"Adwaita"_s);
    // A theme looked up already (an icon of a message box shown earlier) keeps the fallback it
    // found then; setting the search paths again makes Qt read the themes anew.
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths());
}
