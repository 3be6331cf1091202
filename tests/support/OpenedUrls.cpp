/*
 * Registers an opener that captures this, and clears it on destruction while urls still exists.
 */
#include "support/OpenedUrls.h"

#include "app/DesktopOpener.h"

OpenedUrls::OpenedUrls()
{
    desktopOpener::SetOpener(
        [this](const QUrl &url, const desktopOpener::Refused &) { open(url); });
}

OpenedUrls::~OpenedUrls()
{
    desktopOpener::SetOpener({});
}

void OpenedUrls::open(const QUrl &url)
{
    urls.append(url);
}
