#pragma once

#include <QDialog>
#include <QPointer>
#include <QPushButton>

// A modal dialog whose default button answers Enter (QDialog does that) and whose cancel button
// answers Esc, also when it is hidden. Enter on a button reached with Tab presses that button. A
// close through the window frame goes to queryUnload with CloseReason::User; closeFromCode() closes
// with CloseReason::Code.
class Dialog : public QDialog
{
    Q_OBJECT
public:
    enum class CloseReason { Code, User };

    explicit Dialog(QWidget *parent = nullptr);

    void setDefaultButton(QPushButton *button);
    void setCancelButton(QPushButton *button);
    // Ends the dialog from the program's own code with the given result.
    void closeFromCode(int result);

protected:
    // Return false to keep the dialog open. The default lets every close through; a close by
    // the user counts as cancel (the cancel button is clicked, when there is one).
    virtual bool queryUnload(CloseReason reason);

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void reject() override;

private:
    QPointer<QPushButton> m_defaultButton;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QWidget> m_tabbedTo; // where Tab or Shift+Tab last put the focus
    bool m_clickingCancel = false;
};
