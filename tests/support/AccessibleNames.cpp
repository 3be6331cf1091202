#include "support/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QGroupBox>
#include <QHash>
#include <QToolBar>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

enum class Kind {
    Unlisted,
    Control, // reached with the keyboard or pressed through the screen reader
    Holder, // a frame or bar that a screen reader names as it enters
};

struct Spoken
{
    QString control;
    QString name;
    QString description;
};

QString ControlName(const QWidget &widget)
{
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                         : widget.objectName();
}

// A screen reader lists the window's widgets, not those of its pop-ups or of other windows, and
// reaches a widget with a focus proxy through the proxy. Qt's own parts are Qt's to name.
Kind KindOf(const QWidget &widget, const QWidget &window)
{
    if (widget.window() != &window || widget.focusProxy()
        || widget.objectName().startsWith(u"qt_"_s))
        return Kind::Unlisted;
    // An item view speaks for its own parts (the viewport, the header, an item's editor).
    for (const QWidget *up = widget.parentWidget(); up && up != &window; up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(up))
            return Kind::Unlisted;
    if (qobject_cast<const QGroupBox *>(&widget) || qobject_cast<const QToolBar *>(&widget))
        return Kind::Holder;
    if (widget.focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton *>(&widget))
        return Kind::Control;
    return Kind::Unlisted;
}

} // namespace

QStringList UnnamedControls(const QWidget &window)
{
    QStringList problems;
    QHash<QString, QList<Spoken>> byName;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        const Kind kind = KindOf(*widget, window);
        if (kind == Kind::Unlisted)
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible) {
            problems.append(ControlName(*widget) + u": not accessible"_s);
            continue;
        }
        const Spoken spoken { ControlName(*widget), accessible->text(QAccessible::Name).trimmed(),
            accessible->text(QAccessible::Description).trimmed() };
        if (spoken.name.isEmpty())
            problems.append(spoken.control + u": no name"_s);
        else if (kind == Kind::Control)
            byName[spoken.name].append(spoken);
        // A view reads its columns' headings out, also where they are hidden.
        if (QAccessibleTableInterface *table = accessible->tableInterface()) {
            for (int column = 0; column < table->columnCount(); ++column) {
                if (table->columnDescription(column) == QString::number(column + 1))
                    problems.append(spoken.control + u": column heading \""_s
                        + table->columnDescription(column) + u'"');
            }
        }
    }
    for (const QList<Spoken> &alike : std::as_const(byName)) {
        if (alike.size() < 2)
            continue;
        QHash<QString, QString> byDescription;
        for (const Spoken &spoken : alike) {
            if (spoken.description.isEmpty())
                problems.append(spoken.control + u": \""_s + spoken.name
                    + u"\" as another control, and no description"_s);
            else if (byDescription.contains(spoken.description))
                problems.append(spoken.control + u": \""_s + spoken.name + u"\" described \""_s
                    + spoken.description + u"\" as "_s + byDescription.value(spoken.description));
            else
                byDescription.insert(spoken.description, spoken.control);
        }
    }
    problems.sort();
    return problems;
}
