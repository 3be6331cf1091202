#pragma once

#include <QString>

// Mounts a small tmpfs at folder for the test's lifetime; unmounts it at the end. Only root can;
// mounted() is false otherwise (and then why()).
class SmallDisk
{
public:
    SmallDisk(const QString &folder, int kib);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // Fills the disk up to the last few KiB with a ballast file.
    void Fill();

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_why;
};
