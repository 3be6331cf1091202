#include "support/OpenedUrls.h"

#include <QDesktopServices>

using namespace Qt::StringLiterals;

static const QStringList kSchemes { u"file"_s, u"http"_s, u"https"_s, u"mailto"_s };

OpenedUrls::OpenedUrls()
{
    for (const QString &scheme : kSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

OpenedUrls::~OpenedUrls()
{
    for (const QString &scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void OpenedUrls::open(const QUrl &url)
{
    urls.append(url);
}
