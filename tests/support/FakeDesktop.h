#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A desktop whose only program on the path is an xdg-open that runs body (shell text, its
// argument in "$1"); with an empty body there is no xdg-open at all. The path comes back after.
class FakeDesktop
{
public:
    explicit FakeDesktop(const QString &body);
    ~FakeDesktop();
    FakeDesktop(const FakeDesktop &) = delete;
    FakeDesktop &operator=(const FakeDesktop &) = delete;

    // True when every xdg-open the program started has ended and been cleaned up.
    static bool NothingRunning();

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
};
