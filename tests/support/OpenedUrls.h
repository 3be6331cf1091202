#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes the place of the desktop's handlers (file manager, browser, mail program) for as long as
// it lives, and keeps every address the program hands to the desktop.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    OpenedUrls();
    ~OpenedUrls() override;

    QList<QUrl> urls;

public slots:
    void open(const QUrl &url);
};
