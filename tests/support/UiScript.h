#pragma once

#include "app/ui/Ui.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A scripted stand-in for message boxes and modal dialogs. Each step says what the program must
// show next and how the test answers it. A box or dialog that the script does not expect fails
// the test (QFAIL through the test's own check at the end) and is answered with No / Rejected.
//
//   UiScript script;
//   script.expectQuestion(u"Ali res želite izbrisati recept?"_s, true);
//   script.expectDialog(u"frmSettings"_s, [](QDialog &dlg) { ...; return QDialog::Accepted; });
//   ... drive the program ...
//   QVERIFY2(script.finished(), qPrintable(script.problems()));
class UiScript : public ui::Backend
{
public:
    UiScript(); // installs itself
    ~UiScript() override; // puts the real backend back
    UiScript(const UiScript &) = delete;
    UiScript &operator=(const UiScript &) = delete;

    UiScript &expectQuestion(const QString &text, bool answerYes);
    UiScript &expectMessage(const QString &text, ui::Icon icon = ui::Icon::Information);
    // Message whose text starts with prefix (for texts that carry a driver's message).
    UiScript &expectMessageStartingWith(
        const QString &prefix, ui::Icon icon = ui::Icon::Information);
    // The fixed error message of the error handlers.
    UiScript &expectErrorMessage();
    // The dialog named name (its objectName, or its class for Qt's own dialogs such as
    // "QFileDialog") is shown (not exec'd) before the function runs; the function presses buttons
    // (QTest::mouseClick / click()) or returns the result to end it with.
    UiScript &expectDialog(const QString &name, std::function<int(QDialog &)> handle);

    // True when every step was used and nothing unexpected was shown.
    bool finished() const;
    // What went wrong, one line each: unexpected boxes and dialogs, then the steps left unused.
    QString problems() const;
    // Texts of every box shown so far, in order.
    const QStringList &shown() const { return m_shown; }

    bool ask(QWidget *parent, const QString &text) override;
    void inform(QWidget *parent, const QString &text, ui::Icon icon) override;
    int runModal(QDialog &dlg) override;

private:
    struct Step;
    // Takes the next step when it is of that kind and accepts text; records a problem otherwise.
    std::unique_ptr<Step> take(int kind, const QString &text, ui::Icon icon);

    std::unique_ptr<QList<Step>> m_steps;
    QStringList m_problems;
    QStringList m_shown;
};
