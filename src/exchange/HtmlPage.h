#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a saved web page says about its recipe: its JSON-LD blocks, its microdata items and the
// few facts of its head that name the page and its site. Read in one pass of libxml2's HTML
// parser, without building the page's tree.
namespace exchange {

struct MicrodataProperty
{
    QString name;
    QString text; // the value, its lines separated by LF; empty when item is set
    int item = -1; // the index of a nested item, or -1
};

struct MicrodataItem
{
    QString type; // itemtype, e.g. "http://schema.org/Recipe"
    QList<MicrodataProperty> properties;
};

struct HtmlPage
{
    QStringList jsonLd; // the text of each <script type="application/ld+json">
    QList<MicrodataItem> items;
    QString language; // <html lang>
    QString canonical; // <link rel="canonical"> or og:url
    QString siteName; // og:site_name or application-name
    QString title; // <title>
};

// utf8 is the page as UTF-8; charsets declared inside it are not followed.
HtmlPage readHtmlPage(const QByteArray &utf8);

} // namespace exchange
