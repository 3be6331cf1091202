#include "app/ui/Translations.h"
#include "support/LeakCheck.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Every text the dialog shows: titles, labels, buttons, group boxes, tabs and list entries.
QStringList shownTexts(const QWidget &dialog)
{
    QStringList texts { dialog.windowTitle() };
    // The search is recursive and includes hidden widgets, so texts on pages that are not in front
    // are collected too.
    for (const QWidget *widget : dialog.findChildren<QWidget *>()) {
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts.append(label->text());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts.append(button->text());
        else if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
            // Takes all entries, not just the current one, so an untranslated entry in a closed
            // box is found as well.
            for (int index = 0; index < combo->count(); ++index)
                texts.append(combo->itemText(index));
        } else if (const auto *tabs = qobject_cast<const QTabWidget *>(widget)) {
            for (int index = 0; index < tabs->count(); ++index)
                texts.append(tabs->tabText(index));
        }
        if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            texts.append(group->title());
    }
    return texts;
}

std::unique_ptr<QDialog> makeDialog(const QString &kind, QPrinter &printer)
{
    if (kind == u"print")
        return std::make_unique<QPrintDialog>(&printer);
    if (kind == u"page setup")
        return std::make_unique<QPageSetupDialog>(&printer);
    if (kind != u"file")
        qFatal("no such dialog: %s", qPrintable(kind));
    auto dialog = std::make_unique<QFileDialog>();
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void translatesQtTexts_data();
    void translatesQtTexts();
    void standardButtons_data();
    void standardButtons();
    void dialogsShowSlovenian_data();
    void dialogsShowSlovenian();
};

void TestTranslations::initTestCase()
{
    // When this fails, Qt Test runs none of the test functions, which would all depend on the
    // translations.
    QVERIFY(ui::InstallTranslations(*QCoreApplication::instance()));
}

void TestTranslations::cleanup()
{
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void TestTranslations::translatesQtTexts_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("fromQt"); // a text that Qt's own Slovenian translation holds

    QTest::newRow("PDF printer") << u"QPrintDialog"_s << u"Write PDF file"_s
                                 << u"Zapiši datoteko PDF"_s << false;
    QTest::newRow("page set") << u"QPrintDialog"_s << u"All Pages"_s << u"Vse strani"_s << false;
    QTest::newRow("pages") << u"QPrintSettingsOutput"_s << u"Pages"_s << u"Strani"_s << false;
    QTest::newRow("duplex") << u"QPrintSettingsOutput"_s << u"Double Sided Printing"_s
                            << u"Obojestransko tiskanje"_s << false;
    QTest::newRow("cancel button") << u"QPlatformTheme"_s << u"Cancel"_s << u"Prekliči"_s << false;
    // Qt asks the translator installed last first, so the order of installation decides which one
    // wins when two hold the same text.
    QTest::newRow("ours over Qt's") << u"QFileDialog"_s << u"&Choose"_s << u"&Izberi"_s << false;
    QTest::newRow("Qt's own") << u"QFileDialog"_s << u"Look in:"_s << u"Išči v:"_s << true;
}

void TestTranslations::translatesQtTexts()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QFETCH(bool, fromQt);
    // Only rows that need Qt's own file are skipped when it is not installed; the others must pass
    // without it.
    if (fromQt
        && !QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qt_sl.qm"_s))
        QSKIP("Qt's Slovenian translation is not installed");
    // translate() returns the source text when it finds no translation, so a gap shows up here as
    // the English text.
    QCOMPARE(QCoreApplication::translate(context.toLatin1(), source.toUtf8()), expected);
}

void TestTranslations::standardButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("expected");
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << u"V redu"_s;
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << u"Prekliči"_s;
    // The & marks the shortcut letter and is part of what text() returns, so the expected value
    // has to include it.
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << u"&Da"_s;
    QTest::newRow("No") << int(QDialogButtonBox::No) << u"&Ne"_s;
    QTest::newRow("Save") << int(QDialogButtonBox::Save) << u"Shrani"_s;
    QTest::newRow("Open") << int(QDialogButtonBox::Open) << u"Odpri"_s;
    QTest::newRow("Close") << int(QDialogButtonBox::Close) << u"Zapri"_s;
}

void TestTranslations::standardButtons()
{
    QFETCH(int, button);
    QFETCH(QString, expected);
    const auto which = QDialogButtonBox::StandardButton(button);
    QDialogButtonBox box(which);
    QCOMPARE(box.button(which)->text(), expected);
}

void TestTranslations::dialogsShowSlovenian_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("slovenian");
    QTest::addColumn<QString>("english");

    QTest::newRow("print: PDF printer")
        << u"print"_s << u"Zapiši datoteko PDF"_s << u"Write PDF file"_s;
    QTest::newRow("print: pages") << u"print"_s << u"Strani"_s << u"Pages"_s;
    QTest::newRow("print: duplex")
        << u"print"_s << u"Obojestransko tiskanje"_s << u"Double Sided Printing"_s;
    QTest::newRow("print: page set") << u"print"_s << u"Vse strani"_s << u"All Pages"_s;
    QTest::newRow("print: cancel") << u"print"_s << u"Prekliči"_s << u"Cancel"_s;
    QTest::newRow("page setup: pages per sheet")
        << u"page setup"_s << u"Strani na list:"_s << u"Pages per sheet:"_s;
    QTest::newRow("page setup: cancel") << u"page setup"_s << u"Prekliči"_s << u"Cancel"_s;
    QTest::newRow("file: cancel") << u"file"_s << u"Prekliči"_s << u"Cancel"_s;
}

void TestTranslations::dialogsShowSlovenian()
{
    QFETCH(QString, dialog);
    QFETCH(QString, slovenian);
    QFETCH(QString, english);
    // Declared before the dialog and therefore destroyed after it, as makeDialog requires.
    QPrinter printer;
    const std::unique_ptr<QDialog> shown = makeDialog(dialog, printer);
    shown->show(); // some texts follow the chosen printer only once the dialog is shown
    const QStringList texts = shownTexts(*shown);
    shown->close();
    // contains() compares whole entries, so "Strani" is not satisfied by "Vse strani", and the
    // English "Pages" below is not found inside "All Pages". On failure all the collected texts
    // are printed.
    QVERIFY2(texts.contains(slovenian), qPrintable(texts.join(u" | "_s)));
    QVERIFY2(!texts.contains(english), qPrintable(texts.join(u" | "_s)));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
