#pragma once

#include <QUrl>
#include <functional>

// Hands a file or an address to the desktop's program for it (xdg-open). Whether that program
// exists is known only when xdg-open ends, so a refusal comes later, from the event loop.
namespace desktopOpener {

enum class Refusal {
    NoProgram, // nothing on this computer opens it
    Failed, // the program was there but did not open it
};
using Refused = std::function<void(Refusal)>;
using Opener = std::function<void(const QUrl &, const Refused &)>;

void Open(const QUrl &url, const Refused &refused);

// Takes the place of the desktop for tests; an empty opener puts the desktop back.
void SetOpener(Opener opener);

} // namespace desktopOpener
