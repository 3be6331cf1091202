#pragma once

#include <QString>
#include <exception>
#include <string>
#include <utility>

// The one error type of the program. The source names where the error was raised (a driver's
// name, the program's title, or the tag of the procedure that passed it on); the description
// is the rest of the chain, read from the outside in.
class AppError : public std::exception
{
public:
    // What a user can mend, where the program knows it; everything else is unexpected. The cause
    // travels with the error through every tag that is added to it.
    enum class Cause { Unexpected, DiskFull, NotWritable, Busy, FileGone };

    AppError(QString source, QString description, Cause cause = Cause::Unexpected);

    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }
    Cause cause() const { return m_cause; }
    const char *what() const noexcept override { return m_what.c_str(); }

    // An error that the program's own code detects: the program's title is its source.
    static AppError fromProgram(const QString &description);

private:
    QString m_source;
    QString m_description;
    Cause m_cause;
    std::string m_what;
};

// Turns whatever was caught into the error that an inner procedure raises: its own tag as
// source, and "source->description" of what it caught as description.
[[noreturn]] void rethrowTagged(const char *tag);

// Inner procedures wrap their body in passOn, so that the handler at the top of the call chain
// logs the whole path: passOn("frmMain:RefreshTreeView", [&] { ... }).
template <typename Body> decltype(auto) passOn(const char *tag, Body &&body)
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        rethrowTagged(tag);
    }
}
