#pragma once

#include "support/Cookbook.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class ListView;
class TreeView;

// A small kitchen: two groups with subgroups, two sources, units and ingredients, and stored
// recipes built from them.
class Kitchen : public Cookbook
{
public:
    explicit Kitchen(const QString &path);

    qint64 sweets, cakes, cookies, soups, meatSoups;
    qint64 grandma, book;
    qint64 gram, deciliter, piece;
    qint64 flour, sugar, eggs, milk;

    qint64 unit(const QString &name);
    qint64 ingredient(const QString &name);
    // A stored section with its lines, each "amount unitID ingredientID".
    struct Line
    {
        int amount;
        qint64 unitID;
        qint64 ingredientID;
    };
    qint64 storedSection(qint64 recipeID, int place, const QVariant &title,
        const QString &instructions, const QList<Line> &lines);
    // A cake with one section per title (an untitled one when titles is {{}}), two lines each.
    qint64 storedRecipe(const QString &title, const QList<QVariant> &titles);
};

// A named control; fails the whole run when it is missing.
template <typename T> T *Find(const QWidget &form, const QString &name)
{
    T *found = form.findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Rows of a query on the program's connection, each row's fields joined by "|" (NULL as "∅").
QStringList Rows(const QString &sql);

// Driving the editor as a user would.
void Click(const QWidget &form, const QString &button);
void Choose(const QWidget &form, const QString &combo, const QString &text);
void ChooseRecipeKind(const QWidget &form);
// "Dodaj" below the lines, the amount, unit and ingredient, then "Potrdi" of the line editor.
void AddLine(
    const QWidget &form, const QString &amount, const QString &unit, const QString &ingredient);
void SetText(const QWidget &form, const QString &box, const QString &text);
QString Text(const QWidget &form, const QString &box);
// A mouse click of the user's own on item index (from 0).
void ClickItem(ListView &list, int index);
QStringList Items(const ListView &list);
// The shown section's lines as "amount unit ingredient".
QStringList Lines(const QWidget &form);
// Every section as stored, in place order: "title|instructions|amount unit ingredient, ...".
QStringList StoredSections(qint64 recipeID);
