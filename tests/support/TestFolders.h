#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <utility>

// Fresh, private folders for one test: configuration, data, runtime, cache and the working
// directory are all pointed (through the XDG variables and chdir) into one temporary folder, so
// that no test sees another's settings, log or page file. Restores the previous working
// directory and variables, also when newer folders were made before these were dropped.
class TestFolders
{
public:
    TestFolders();
    ~TestFolders();
    TestFolders(const TestFolders &) = delete;
    TestFolders &operator=(const TestFolders &) = delete;

    QString root() const;
    QString workDir() const; // the working directory (errors.log lands here)
    QString configDir() const; // $XDG_CONFIG_HOME
    QString dataDir() const; // $XDG_DATA_HOME
    QString runtimeDir() const; // $XDG_RUNTIME_DIR
    QString cacheDir() const; // $XDG_CACHE_HOME

    // A new empty database made from the schema, in the working directory.
    QString makeDatabase(const QString &fileName = QStringLiteral("Jedilko.mdb")) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousWorkDir;
    // Each variable with its earlier value; nullopt when it was not set.
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_previousEnv;
    TestFolders *m_outer = nullptr; // the folders alive when these were made
};
