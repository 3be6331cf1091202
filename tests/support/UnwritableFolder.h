#pragma once

#include "support/RootObeysPermissions.h"
#include "support/SmallDisk.h"

#include <QString>
#include <memory>

// For the test's lifetime, folder cannot take a new file: either it is a small disk filled to the
// last few KiB, or it is read-only and root obeys that too. ready() is false where this machine
// cannot do it (a disk needs root), with why().
class UnwritableFolder
{
public:
    UnwritableFolder(const QString &folder, bool full);
    bool ready() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }

private:
    std::unique_ptr<SmallDisk> m_disk;
    std::unique_ptr<RootObeysPermissions> m_permissions;
    QString m_why;
};
