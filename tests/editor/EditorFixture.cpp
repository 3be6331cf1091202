/*
 * Fills a test cookbook with known rows and works the editor's controls by object name. Kitchen
 * writes the rows and keeps their keys, Click, Choose, SetText and ClickItem act on the form, and
 * Lines and StoredSections turn the shown and the stored state into text that a test can compare.
 * Kitchen works on the database at its path, while Rows reads through modDatabase, so the
 * program's connection must be open on the same database first. A missing control, a disabled
 * button or an unknown entry ends the run through qFatal, so callers get no error to handle.
 */
#include "EditorFixture.h"

#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "data/modDatabase.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

Kitchen::Kitchen(const QString &path)
    : Cookbook(path)
{
    // A group is inserted before its types, because type() takes the group's key.
    sweets = group(u"Sladice"_s);
    cakes = type(sweets, u"Torte"_s);
    cookies = type(sweets, u"Piškoti"_s);
    soups = group(u"Juhe"_s);
    meatSoups = type(soups, u"Mesne juhe"_s);
    grandma = source(u"Babica"_s);
    book = source(u"Kuharska knjiga"_s);
    gram = unit(u"g"_s);
    deciliter = unit(u"dl"_s);
    piece = unit(u"kos"_s);
    flour = ingredient(u"Moka"_s);
    sugar = ingredient(u"Sladkor"_s);
    eggs = ingredient(u"Jajca"_s);
    milk = ingredient(u"Mleko"_s);
}

qint64 Kitchen::unit(const QString &name)
{
    exec(u"INSERT INTO [Unit] (name) VALUES ('"_s % name % u"')"_s);
    // The new row is taken to be the one with the highest key, so keys must grow from insert to
    // insert.
    return number(u"SELECT max(unitID) FROM [Unit]"_s);
}

qint64 Kitchen::ingredient(const QString &name)
{
    exec(u"INSERT INTO [Ingredient] (name) VALUES ('"_s % name % u"')"_s);
    return number(u"SELECT max(ingredientID) FROM [Ingredient]"_s);
}

qint64 Kitchen::storedSection(qint64 recipeID, int place, const QVariant &title,
    const QString &instructions, const QList<Line> &lines)
{
    const qint64 sectionID = section(recipeID, place, title, instructions);
    // Lines go in one by one in list order, the order in which StoredSections reads them back by
    // key.
    for (const Line &line : lines)
        exec(u"INSERT INTO [SectionIngredient] (sectionID, ingredientID, unitID, amount) "
             u"VALUES (%1, %2, %3, %4)"_s.arg(sectionID)
                 .arg(line.ingredientID)
                 .arg(line.unitID)
                 .arg(line.amount));
    return sectionID;
}

qint64 Kitchen::storedRecipe(const QString &title, const QList<QVariant> &titles)
{
    const qint64 recipeID = recipe(cakes, grandma, title);
    int place = 0;
    for (const QVariant &sectionTitle : titles) {
        // Places count from 1, and the contents follow from the place: the second section gets
        // "Korak 2.", 200 g Moka and 2 kos Jajca. A test can thus tell where a section came from
        // after it was moved or copied.
        ++place;
        storedSection(recipeID, place, sectionTitle, u"Korak %1."_s.arg(place),
            { { 100 * place, gram, flour }, { place, piece, eggs } });
    }
    return recipeID;
}

QStringList Rows(const QString &sql)
{
    QStringList rows;
    Recordset rs = modDatabase::GetRecordset(sql);
    for (; !rs.isEOF(); rs.moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant value = rs.field(i);
            // NULL gets a sign of its own, since toString() would make it look like an empty text.
            fields << (value.isNull() ? u"∅"_s : value.toString());
        }
        rows << fields.join(u'|');
    }
    return rows;
}

void Click(const QWidget &form, const QString &button)
{
    QPushButton *cmd = Find<QPushButton>(form, button);
    // QPushButton::click() does nothing on a disabled button, so without this check a test would
    // go on as if the command had run.
    if (!cmd->isEnabled())
        qFatal("%s is disabled", qPrintable(button));
    cmd->click();
}

void Choose(const QWidget &form, const QString &combo, const QString &text)
{
    ComboBox *cmb = Find<ComboBox>(form, combo);
    const int index = cmb->findText(text);
    if (index < 0)
        qFatal("%s has no %s", qPrintable(combo), qPrintable(text));
    // As a user's choice: the combo box announces it.
    cmb->setCurrentIndex(index);
    // Qt emits activated for a user's own choice and not for setCurrentIndex, so it is sent by
    // hand, even when the entry was already the current one.
    emit cmb->activated(index);
}

void ChooseRecipeKind(const QWidget &form)
{
    // The group comes first, because choosing it fills and enables the subgroup box.
    Choose(form, u"cmbGroup"_s, u"Sladice"_s);
    Choose(form, u"cmbType"_s, u"Torte"_s);
    Choose(form, u"cmbSource"_s, u"Babica"_s);
}

void AddLine(
    const QWidget &form, const QString &amount, const QString &unit, const QString &ingredient)
{
    // Adding a line enables its fields and clears the filter, so the full ingredient list is there
    // to be searched.
    Click(form, u"cmdSectionIngredientAdd"_s);
    SetText(form, u"txtAmount"_s, amount);
    Choose(form, u"cmbUnit"_s, unit);
    ListView *list = Find<ListView>(form, u"lstIngredient"_s);
    const QList<QTreeWidgetItem *> found = list->findItems(ingredient, Qt::MatchExactly);
    if (found.isEmpty())
        qFatal("no ingredient %s", qPrintable(ingredient));
    ClickItem(*list, list->indexOfTopLevelItem(found.first()));
    Click(form, u"cmdIngredientOk"_s);
}

void SetText(const QWidget &form, const QString &box, const QString &text)
{
    // A plain findChild, because the name may belong to a multi-line box; Find then ends the run
    // if it is neither.
    if (auto *txt = form.findChild<TextBox *>(box))
        txt->setText(text);
    else
        Find<MultiLineTextBox>(form, box)->setText(text);
}

QString Text(const QWidget &form, const QString &box)
{
    if (auto *txt = form.findChild<TextBox *>(box))
        return txt->text();
    return Find<MultiLineTextBox>(form, box)->text();
}

void ClickItem(ListView &list, int index)
{
    QTreeWidgetItem *item = list.topLevelItem(index);
    if (!item)
        qFatal("no item %d", index);
    // visualItemRect is in viewport coordinates, so an item scrolled out of sight would be clicked
    // outside the viewport.
    list.scrollToItem(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
}

QStringList Items(const ListView &list)
{
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts << list.topLevelItem(i)->text(0);
    return texts;
}

QStringList Lines(const QWidget &form)
{
    const ListView *list = Find<ListView>(form, u"lstSectionIngredient"_s);
    QStringList lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        // Columns 0 to 2 are the visible texts; the unit and ingredient keys are in columns 3 and
        // 4.
        lines << item->text(0) % u' ' % item->text(1) % u' ' % item->text(2);
    }
    return lines;
}

QStringList StoredSections(qint64 recipeID)
{
    QStringList sections;
    const QStringList rows = Rows(u"SELECT s.sectionID, s.title, s.instructions FROM [Section] s "
                                  u"JOIN [RecipeSection] rs ON rs.sectionID = s.sectionID "
                                  u"WHERE rs.recipeID = "_s
        % QString::number(recipeID) % u" ORDER BY rs.place"_s);
    for (const QString &row : rows) {
        // Splitting "7|A|Korak 1." gives the key, the title and the instructions, so neither text
        // may contain "|" itself.
        const QStringList fields = row.split(u'|');
        // The inner joins leave out a line whose unit or ingredient does not exist.
        const QStringList lines = Rows(u"SELECT si.amount || ' ' || u.name || ' ' || i.name "
                                       u"FROM [SectionIngredient] si JOIN [Unit] u ON "
                                       u"u.unitID = si.unitID JOIN [Ingredient] i ON "
                                       u"i.ingredientID = si.ingredientID WHERE si.sectionID = "_s
            % fields.at(0) % u" ORDER BY si.sectionIngredientID"_s);
        sections << fields.at(1) % u'|' % fields.at(2) % u'|' % lines.join(u", "_s);
    }
    return sections;
}
