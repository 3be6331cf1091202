#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a saved web page says about its recipe: its JSON-LD blocks, its microdata items, the
// few facts of its head that name the page and its site, and the lists it shows under the
// headings of a recipe's parts, for the pages whose data leave them out. Read in one pass of
// libxml2's HTML parser, without building the page's tree.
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
    QString heading; // the text of the first <h1>
    // What the page shows under a heading "Ingredients", "Sestavine", "Zutaten" … and under a
    // heading "Instructions", "Postopek", "Zubereitung" …: the items of its lists (the
    // paragraphs too, for the instructions), headings below it as "Name:".
    QStringList headedIngredients;
    QStringList headedSteps;
};

// utf8 is the page as UTF-8; charsets declared inside it are not followed.
HtmlPage readHtmlPage(const QByteArray &utf8);

} // namespace exchange
