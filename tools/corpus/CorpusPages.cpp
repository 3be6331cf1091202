#include "CorpusPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QString(path + u": "_s + file.errorString()).toStdString());
    return file.readAll();
}

} // namespace

CorpusPages::CorpusPages(const QString &archive, const QString &folder)
{
    QString pages = archive;
    if (QFileInfo(archive).isFile()) {
        QDir().mkpath(folder);
        m_unpacked = std::make_unique<QTemporaryDir>(folder + u"/corpus-XXXXXX"_s);
        if (!m_unpacked->isValid())
            throw std::runtime_error(
                "no folder to unpack the pages into under " + folder.toStdString());
        QProcess tar;
        tar.start(u"tar"_s, { u"-xJf"_s, archive, u"-C"_s, m_unpacked->path() });
        if (!tar.waitForFinished(300000) || tar.exitStatus() != QProcess::NormalExit
            || tar.exitCode() != 0)
            throw std::runtime_error("tar could not unpack " + archive.toStdString() + ": "
                + tar.readAllStandardError().toStdString());
        pages = m_unpacked->path();
    }
    const QDir dir(pages);
    const QStringList names = dir.entryList({ u"*.html"_s }, QDir::Files, QDir::Name);
    if (names.isEmpty())
        throw std::runtime_error("no pages in " + pages.toStdString());
    for (const QString &name : names) {
        CorpusPage page;
        page.name = name.chopped(5);
        page.bytes = contents(dir.filePath(name));
        const QString expected = dir.filePath(page.name + u".expected.json"_s);
        if (QFileInfo::exists(expected))
            page.expected = QJsonDocument::fromJson(contents(expected)).object();
        m_pages.append(page);
    }
}
