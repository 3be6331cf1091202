#include "TestFolders.h"

#include "data/Schema.h"

#include <QDir>
#include <QFile>

namespace {

struct Variable
{
    const char *name;
    const char *folder;
};

// The folder names must match those in the accessors below, such as "runtime" in runtimeDir(),
// which build the same paths separately.
constexpr Variable kVariables[] = {
    { "XDG_CONFIG_HOME", "config" },
    { "XDG_DATA_HOME", "data" },
    { "XDG_RUNTIME_DIR", "runtime" },
    { "XDG_CACHE_HOME", "cache" },
};

// The innermost folders alive: the ones the environment points at now.
TestFolders *s_innermost = nullptr;

} // namespace

TestFolders::TestFolders()
    : m_dir(std::make_unique<QTemporaryDir>())
    , m_previousWorkDir(QDir::currentPath())
{
    if (!m_dir->isValid())
        qFatal("TestFolders: cannot make a temporary folder: %s", qPrintable(m_dir->errorString()));
    const QDir dir(m_dir->path());
    for (const Variable &variable : kVariables) {
        const QByteArray name(variable.name);
        std::optional<QByteArray> previous;
        if (qEnvironmentVariableIsSet(variable.name))
            previous = qgetenv(variable.name);
        m_previousEnv.append({ name, previous });
        const QString path = dir.filePath(QString::fromLatin1(variable.folder));
        dir.mkpath(path);
        qputenv(variable.name, QFile::encodeName(path));
    }
    // Qt refuses a runtime folder that others may read.
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    dir.mkpath(workDir());
    if (!QDir::setCurrent(workDir()))
        qFatal("TestFolders: cannot enter %s", qPrintable(workDir()));
    m_outer = s_innermost;
    s_innermost = this;
}

TestFolders::~TestFolders()
{
    // A fixture whose cleanup stopped at a failed check makes its next folders before it drops
    // the old ones. The environment then stays with the newer folders, which restore what the
    // old ones found; otherwise every later test would write into the user's own settings.
    if (s_innermost != this) {
        TestFolders *inner = s_innermost;
        while (inner && inner->m_outer != this)
            inner = inner->m_outer;
        if (inner) {
            inner->m_previousEnv = m_previousEnv;
            inner->m_previousWorkDir = m_previousWorkDir;
            inner->m_outer = m_outer;
        }
        return;
    }
    s_innermost = m_outer;
    QDir::setCurrent(m_previousWorkDir);
    for (const auto &[name, previous] : m_previousEnv) {
        if (previous)
            qputenv(name.constData(), *previous);
        else
            qunsetenv(name.constData());
    }
}

QString TestFolders::root() const
{
    return m_dir->path();
}

QString TestFolders::workDir() const
{
    return m_dir->filePath(QStringLiteral("work"));
}

QString TestFolders::configDir() const
{
    return m_dir->filePath(QStringLiteral("config"));
}

QString TestFolders::dataDir() const
{
    return m_dir->filePath(QStringLiteral("data"));
}

QString TestFolders::runtimeDir() const
{
    return m_dir->filePath(QStringLiteral("runtime"));
}

QString TestFolders::cacheDir() const
{
    return m_dir->filePath(QStringLiteral("cache"));
}

QString TestFolders::makeDatabase(const QString &fileName) const
{
    // The path is absolute, so it stays valid if the working directory changes later.
    const QString path = QDir(workDir()).filePath(fileName);
    schema::CreateDatabaseFile(path);
    return path;
}
