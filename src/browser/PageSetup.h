#pragma once

#include <QString>

// The page header and footer that printing uses, kept in the user root. The program prints with
// its own header ("Stran 1 od 2" on the right) and no footer, and puts the user's values back
// when its last print job has ended; jobs that overlap share the values saved by the first.
class PageSetup
{
public:
    static const QString kHeader; // the program's own header
    static const QString kFooter; // and footer: none

    // Before a job: saves the user's values unless a job is still pending, writes the program's.
    void beginJob();
    // After a job has ended, or did not start: puts the user's values back after the last job.
    void endJob();
    int pendingJobs() const { return m_pending; }

private:
    int m_pending = 0;
    QString m_savedHeader;
    QString m_savedFooter;
};
