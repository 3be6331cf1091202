#pragma once

#include "access/Conversion.h"
#include "app/controls/Dialog.h"

#include <memory>

// "Pretvorba": converts a cookbook of Jedilko for Windows into a new file while it shows how far
// it is, with a cancel button. exec() does the work and returns Accepted when the new file is
// whole; after Rejected, failure() says what went wrong (empty after a cancel).
class frmConvert : public Dialog
{
    Q_OBJECT
public:
    frmConvert(QWidget *parent, const QString &source, const QString &target);
    ~frmConvert() override;

    int exec() override;

    const conversion::Report &report() const { return m_report; }
    const QString &failure() const { return m_failure; }
    // The failure as the log keeps it: "source->description".
    const QString &failureChain() const { return m_failureChain; }

signals:
    // After each step shown, so that a test can act in the middle of the work.
    void progressed(qint64 done, qint64 total);

private:
    bool Progress(qint64 done, qint64 total);
    void cmdCancel_Click();

    QString m_source;
    QString m_target;
    bool m_started = false;
    bool m_cancelled = false;
    conversion::Report m_report;
    QString m_failure;
    QString m_failureChain;
    struct Controls;
    std::unique_ptr<Controls> m_controls;
};
