#pragma once

#include <QLockFile>
#include <QString>

class QFileInfo;

// The hidden file a conversion writes before it takes the cookbook's name, and the lock that
// marks it as owned while the conversion runs. A killed conversion leaves both behind; the next
// conversion into the same folder clears them.
class TemporaryCookbook
{
public:
    // Clears what killed conversions left in target's folder, then takes a name of its own.
    explicit TemporaryCookbook(const QFileInfo &target);
    // Removes the file unless it was kept, then gives up the lock.
    ~TemporaryCookbook();
    TemporaryCookbook(const TemporaryCookbook &) = delete;
    TemporaryCookbook &operator=(const TemporaryCookbook &) = delete;

    const QString &path() const { return m_path; }
    // The file took its final name: nothing left to remove.
    void keep() { m_kept = true; }

private:
    QString m_folder;
    QString m_id;
    QLockFile m_lock;
    QString m_path;
    bool m_kept = false;
};
