#include "editor/frmNew.h"

#include "app/FormHelpers.h"
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/modGeneral.h"
#include "app/ui/QuietMark.h"
#include "app/ui/Report.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The layout is drawn for a font 13 pixels high; a larger desktop font scales it all alike.
struct Grid
{
    double scale;
    QRect operator()(int x, int y, int width, int height) const
    {
        // Each number is rounded on its own. At scale 1.5 the rectangle 120, 8, 401, 21 becomes
        // 180, 12, 602, 32.
        return QRect(
            qRound(x * scale), qRound(y * scale), qRound(width * scale), qRound(height * scale));
    }
};

} // namespace

frmNew::frmNew(QWidget *parent)
    : Dialog(parent)
{
    setObjectName(u"frmNew"_s);
    setWindowTitle(u"Urejanje recepta"_s);
    BuildControls();
    ConnectHandlers();
}

void frmNew::BuildControls()
{
    const Grid at { qMax(1.0, QFontMetrics(font()).height() / 13.0) };
    const auto place = [&](QWidget *widget, QWidget *owner, QRect rect) {
        widget->setParent(owner);
        widget->setGeometry(rect);
        return widget;
    };
    // Positions inside a frame are given in dialog coordinates, as the frame's own are.
    const auto inFrame = [&](QWidget *widget, QGroupBox *frame, QRect rect) {
        return place(widget, frame, rect.translated(-frame->pos()));
    };
    // Buttons of one caption are told apart by their description.
    const auto button = [&](const QString &text, const QString &name, const QString &description) {
        auto *cmd = named(new QPushButton(text), name);
        cmd->setAutoDefault(false);
        cmd->setAccessibleDescription(description);
        return cmd;
    };
    const auto label = [&](const QString &text, const QString &name, QWidget *buddy,
                           Qt::Alignment alignment = Qt::AlignLeft) {
        auto *lbl = labelling(named(new QLabel(text), name), buddy);
        lbl->setAlignment(alignment | Qt::AlignVCenter);
        return lbl;
    };
    const auto textBox = [&](const QString &name, int maxLength) {
        auto *txt = named(new TextBox, name);
        txt->setMaxLength(maxLength);
        return txt;
    };

    cmbGroup = named(new ComboBox, u"cmbGroup"_s);
    cmdGroupAdd = button(u"Dodaj..."_s, u"cmdGroupAdd"_s, u"Dodaj novo skupino receptov"_s);
    cmbType = named(new ComboBox, u"cmbType"_s);
    cmdTypeAdd = button(u"Dodaj..."_s, u"cmdTypeAdd"_s, u"Dodaj novo podskupino receptov"_s);
    cmbSource = named(new ComboBox, u"cmbSource"_s);
    cmdSourceAdd = button(u"Dodaj..."_s, u"cmdSourceAdd"_s, u"Dodaj nov vir recepta"_s);
    txtRecipeTitle = textBox(u"txtRecipeTitle"_s, 50);
    const Qt::Alignment right = Qt::AlignRight;
    place(label(u"&Skupina receptov:"_s, u"lblGroup"_s, cmbGroup, right), this, at(0, 8, 113, 21));
    place(cmbGroup, this, at(120, 8, 401, 21));
    place(cmdGroupAdd, this, at(528, 8, 65, 21));
    place(label(u"Po&dsk. receptov:"_s, u"lblType"_s, cmbType, right), this, at(0, 32, 113, 21));
    place(cmbType, this, at(120, 32, 401, 21));
    place(cmdTypeAdd, this, at(528, 32, 65, 21));
    place(label(u"&Vir recepta:"_s, u"lblSource"_s, cmbSource, right), this, at(0, 56, 113, 21));
    place(cmbSource, this, at(120, 56, 401, 21));
    place(cmdSourceAdd, this, at(528, 56, 65, 21));
    place(label(u"&Naslov recepta:"_s, u"lblRecipeTitle"_s, txtRecipeTitle, right), this,
        at(0, 88, 113, 21));
    place(txtRecipeTitle, this, at(120, 88, 473, 21));

    frmSection = named(new QGroupBox(u"Razdelek"_s), u"frmSection"_s);
    place(frmSection, this, at(120, 112, 473, 337));
    txtSectionTitle = textBox(u"txtSectionTitle"_s, 50);
    inFrame(label(u"Naslov ra&zdelka:"_s, u"lblSectionTitle"_s, txtSectionTitle), frmSection,
        at(128, 128, 100, 21));
    inFrame(txtSectionTitle, frmSection, at(232, 128, 353, 21));
    lstSectionIngredient = named(new ListView, u"lstSectionIngredient"_s);
    lstSectionIngredient->setAccessibleName(u"Sestavine razdelka"_s);
    inFrame(lstSectionIngredient, frmSection, at(128, 160, 241, 148));
    cmdSectionIngredientAdd
        = button(u"Dod&aj"_s, u"cmdSectionIngredientAdd"_s, u"Dodaj vrstico sestavine"_s);
    cmdSectionIngredientEdit
        = button(u"&Uredi"_s, u"cmdSectionIngredientEdit"_s, u"Uredi vrstico sestavine"_s);
    cmdSectionIngredientDelete
        = button(u"Iz&briši"_s, u"cmdSectionIngredientDelete"_s, u"Izbriši vrstico sestavine"_s);
    inFrame(cmdSectionIngredientAdd, frmSection, at(128, 312, 77, 21));
    inFrame(cmdSectionIngredientEdit, frmSection, at(210, 312, 77, 21));
    inFrame(cmdSectionIngredientDelete, frmSection, at(292, 312, 77, 21));

    frmIngredient = named(new QGroupBox(u"Sestavine"_s), u"frmIngredient"_s);
    // A frame inside a frame would be read out by the outer frame's title.
    frmIngredient->setAccessibleName(frmIngredient->title());
    inFrame(frmIngredient, frmSection, at(376, 152, 209, 193));
    txtAmount = textBox(u"txtAmount"_s, kAmountDigits);
    cmbUnit = named(new ComboBox, u"cmbUnit"_s);
    cmdUnitAdd = button(u"Dodaj..."_s, u"cmdUnitAdd"_s, u"Dodaj novo enoto"_s);
    lstIngredient = named(new ListView, u"lstIngredient"_s);
    lstIngredient->setAccessibleName(u"Seznam sestavin"_s);
    txtFilter = textBox(u"txtFilter"_s, 50);
    cmdIngredientAdd = button(u"Dodaj..."_s, u"cmdIngredientAdd"_s, u"Dodaj novo sestavino"_s);
    cmdIngredientOk = button(u"Potrdi"_s, u"cmdIngredientOk"_s, u"Potrdi vrstico sestavine"_s);
    cmdIngredientCancel
        = button(u"Prekliči"_s, u"cmdIngredientCancel"_s, u"Prekliči vrstico sestavine"_s);
    const QPoint frameOrigin = frmIngredient->pos() + frmSection->pos();
    const auto inner = [&](QWidget *widget, QRect rect) {
        return place(widget, frmIngredient, rect.translated(-frameOrigin));
    };
    inner(label(u"&Količina:"_s, u"lblAmount"_s, txtAmount), at(384, 166, 60, 17));
    inner(txtAmount, at(384, 184, 57, 21));
    inner(label(u"&Merska enota:"_s, u"lblUnit"_s, cmbUnit), at(448, 166, 130, 17));
    inner(cmbUnit, at(448, 184, 65, 21));
    inner(cmdUnitAdd, at(520, 184, 57, 21));
    inner(lstIngredient, at(384, 208, 193, 81));
    inner(label(u"&Filter:"_s, u"lblIngredientsFilter"_s, txtFilter), at(384, 292, 36, 21));
    inner(txtFilter, at(424, 292, 89, 21));
    inner(cmdIngredientAdd, at(520, 292, 57, 21));
    inner(cmdIngredientOk, at(384, 320, 93, 21));
    inner(cmdIngredientCancel, at(484, 320, 93, 21));

    txtInstructions = named(new MultiLineTextBox, u"txtInstructions"_s);
    inFrame(label(u"Po&tek dela:"_s, u"lblInstructions"_s, txtInstructions), frmSection,
        at(128, 335, 240, 17));
    inFrame(txtInstructions, frmSection, at(128, 352, 457, 89));

    cmdOK = button(u"&Potrdi"_s, u"cmdOK"_s, u"Shrani recept"_s);
    cmdCancel = button(u"Prekliči"_s, u"cmdCancel"_s, u"Zapri recept brez shranjevanja"_s);
    place(cmdOK, this, at(120, 456, 105, 21));
    place(cmdCancel, this, at(488, 456, 105, 21));

    lstSections = named(new ListView, u"lstSections"_s);
    place(label(u"&Razdelki:"_s, u"lblSections"_s, lstSections), this, at(8, 110, 105, 17));
    place(lstSections, this, at(8, 128, 105, 225));
    cmdSectionAdd = button(u"Dodaj"_s, u"cmdSectionAdd"_s, u"Dodaj razdelek"_s);
    cmdSectionSelect
        = button(u"&Izberi..."_s, u"cmdSectionSelect"_s, u"Izberi obstoječi razdelek"_s);
    cmdSectionDelete = button(u"Izbriši"_s, u"cmdSectionDelete"_s, u"Izbriši razdelek"_s);
    cmdSectionUp = button(u"&Gor"_s, u"cmdSectionUp"_s, u"Premakni razdelek gor"_s);
    cmdSectionDown = button(u"Do&l"_s, u"cmdSectionDown"_s, u"Premakni razdelek dol"_s);
    place(cmdSectionAdd, this, at(8, 356, 105, 21));
    place(cmdSectionSelect, this, at(8, 380, 105, 21));
    place(cmdSectionDelete, this, at(8, 404, 105, 21));
    place(cmdSectionUp, this, at(8, 428, 49, 21));
    place(cmdSectionDown, this, at(64, 428, 49, 21));

    // Widths as drawn, scaled with the font; an amount of four digits always fits.
    const auto width
        = [&](int pixels) { return modGeneral::PixelsToTwips(at(0, 0, pixels, 0).width()); };
    const int amountWidth = qMax(at(0, 0, 33, 0).width(),
        lstSectionIngredient->fontMetrics().horizontalAdvance(u"0000"_s) + 12);
    lstSectionIngredient->addColumn({}, modGeneral::PixelsToTwips(amountWidth), Qt::AlignRight);
    lstSectionIngredient->addColumn({}, width(67));
    lstSectionIngredient->addColumn({}, width(133 + 33) - modGeneral::PixelsToTwips(amountWidth));
    lstSectionIngredient->addColumn({}, 0);
    lstSectionIngredient->addColumn({}, 0);
    lstIngredient->addColumn({}, width(170));
    // The titles get the whole width of their narrow list.
    lstSections->addColumn({}, width(100));
    for (ListView *list : { lstSectionIngredient, lstIngredient, lstSections })
        list->setWholeTextTips(true);

    const QList<QWidget *> tabOrder { cmbGroup, cmdGroupAdd, cmbType, cmdTypeAdd, cmbSource,
        cmdSourceAdd, txtRecipeTitle, txtSectionTitle, lstSectionIngredient,
        cmdSectionIngredientAdd, txtAmount, cmbUnit, cmdUnitAdd, lstIngredient, txtFilter,
        cmdIngredientAdd, cmdIngredientOk, cmdIngredientCancel, cmdSectionIngredientEdit,
        cmdSectionIngredientDelete, txtInstructions, cmdOK, cmdCancel, lstSections, cmdSectionAdd,
        cmdSectionSelect, cmdSectionDelete, cmdSectionUp, cmdSectionDown };
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    setDefaultButton(cmdIngredientOk);
    setCancelButton(cmdCancel);
    MakeFixedSizeDialog(this, at(0, 0, 599, 482).size());
}

void frmNew::ConnectHandlers()
{
    // The handlers take no arguments, and connect drops what a signal carries, such as the checked
    // flag of clicked.
    const auto on = [this](auto *sender, auto signal, void (frmNew::*handler)()) {
        connect(sender, signal, this, handler);
    };
    on(cmbGroup, &ComboBox::click, &frmNew::cmbGroup_Click);
    ConnectQuickAdd();
    on(txtSectionTitle, &TextBox::change, &frmNew::txtSectionTitle_Change);
    on(lstSections, &ListView::itemClick, &frmNew::lstSections_ItemClick);
    on(cmdSectionAdd, &QPushButton::clicked, &frmNew::cmdSectionAdd_Click);
    on(cmdSectionSelect, &QPushButton::clicked, &frmNew::cmdSectionSelect_Click);
    on(cmdSectionDelete, &QPushButton::clicked, &frmNew::cmdSectionDelete_Click);
    on(cmdSectionUp, &QPushButton::clicked, &frmNew::cmdSectionUp_Click);
    on(cmdSectionDown, &QPushButton::clicked, &frmNew::cmdSectionDown_Click);
    on(cmdSectionIngredientAdd, &QPushButton::clicked, &frmNew::cmdSectionIngredientAdd_Click);
    on(cmdSectionIngredientEdit, &QPushButton::clicked, &frmNew::cmdSectionIngredientEdit_Click);
    on(lstSectionIngredient, &ListView::dblClick, &frmNew::cmdSectionIngredientEdit_Click);
    on(cmdSectionIngredientDelete, &QPushButton::clicked,
        &frmNew::cmdSectionIngredientDelete_Click);
    on(cmdIngredientOk, &QPushButton::clicked, &frmNew::cmdIngredientOk_Click);
    on(cmdIngredientCancel, &QPushButton::clicked, &frmNew::cmdIngredientCancel_Click);
    on(txtFilter, &TextBox::change, &frmNew::txtFilter_Change);
    on(cmdOK, &QPushButton::clicked, &frmNew::cmdOK_Click);
    on(cmdCancel, &QPushButton::clicked, &frmNew::cmdCancel_Click);
    // eventFilter sees keys only from the widgets registered here; a key for another control needs
    // its own installEventFilter call.
    lstSectionIngredient->installEventFilter(this);
    lstSections->installEventFilter(this);
    cmdSectionIngredientAdd->installEventFilter(this);
}

bool frmNew::eventFilter(QObject *watched, QEvent *event)
{
    // The keyboard's way to the list commands: Enter changes a line, as a double click does, unless
    // a line is being written (Enter takes that over), and Delete deletes a line or a section.
    if (event->type() == QEvent::KeyPress) {
        // The cast is valid because the type was checked just above.
        const int key = static_cast<const QKeyEvent *>(event)->key();
        // Key_Return is the main keyboard's key, Key_Enter the one on the keypad.
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // An enabled cmdIngredientOk means that a line is being written. Enter is then not caught
        // here but goes on to the base class.
        if (watched == lstSectionIngredient && enter && !cmdIngredientOk->isEnabled()) {
            cmdSectionIngredientEdit_Click();
            // Returning true ends the event, so the list does not act on the same key as well.
            return true;
        }
        if (watched == lstSectionIngredient && key == Qt::Key_Delete) {
            cmdSectionIngredientDelete_Click();
            return true;
        }
        // The line's "Potrdi" leaves the focus here so that Enter starts the next line.
        if (watched == cmdSectionIngredientAdd && enter) {
            // click() does nothing while the button is disabled, so Enter works only when the
            // mouse would.
            cmdSectionIngredientAdd->click();
            return true;
        }
        if (watched == lstSections && key == Qt::Key_Delete) {
            cmdSectionDelete_Click();
            return true;
        }
    }
    // Everything not handled above goes to the base class, which may have filtering of its own.
    return Dialog::eventFilter(watched, event);
}

void frmNew::showEvent(QShowEvent *event)
{
    Dialog::showEvent(event);
    // The caller sets lngRecipeID between construction and showing.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        ui::MarkWhenQuiet(*this, "editor shown");
    }
}
