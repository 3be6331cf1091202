#include "support/UnwritableFolder.h"

#include <QDir>
#include <QFile>

UnwritableFolder::UnwritableFolder(const QString &folder, bool full)
{
    QDir().mkpath(folder);
    if (full) {
        m_disk = std::make_unique<SmallDisk>(folder, 256);
        if (!m_disk->mounted()) {
            m_why = m_disk->why();
            return;
        }
        m_disk->Fill();
        return;
    }
    m_permissions = std::make_unique<RootObeysPermissions>();
    if (!m_permissions->inForce()) {
        m_why = QStringLiteral("root cannot give up its override of file permissions here");
        return;
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
}
