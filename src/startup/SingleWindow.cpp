#include "startup/SingleWindow.h"

#include "app/ui/Ui.h"
#include "core/Settings.h"
#include "safety/InstanceLock.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace singleWindow {

std::unique_ptr<InstanceLock> Take()
{
    auto lock = std::make_unique<InstanceLock>(InstanceLock::CookbookKey(CurrentSettings()));
    if (lock->acquire())
        return lock;
    if (!lock->raiseFirst())
        ui::inform(nullptr,
            u"Jedilko s to zbirko receptov je že odprt, a se ne odziva. Počakajte nekaj hipov "
            u"in poskusite znova."_s);
    return nullptr;
}

void Keep(std::unique_ptr<InstanceLock> lock, QWidget &window)
{
    InstanceLock *kept = lock.release();
    kept->setParent(&window);
    QObject::connect(kept, &InstanceLock::raiseRequested, &window, [&window] {
        if (window.isMinimized())
            window.showNormal();
        window.raise();
        window.activateWindow();
    });
}

} // namespace singleWindow
