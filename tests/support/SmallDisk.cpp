#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

SmallDisk::SmallDisk(const QString &folder, int kib)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    if (::geteuid() != 0) {
        m_why = u"a small file system can be mounted only by root"_s;
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData())
        != 0) {
        m_why = u"cannot mount tmpfs: "_s + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void SmallDisk::Fill()
{
    QFile ballast(m_folder + u"/ballast"_s);
    if (!ballast.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'b');
    while (ballast.write(block) == block.size() && ballast.flush()) { }
    ballast.close();
}
