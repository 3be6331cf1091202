// Imports every saved page of the corpus into a fresh cookbook as the program does and compares
// each stored recipe with what a careful reader took from the page; prints the figures and, with
// --misses, what is missing or wrong on each page, with --reasons every line not held exactly
// and why, with --text the lines it keeps as text, with --show NAME what was stored from the
// pages whose name holds NAME; last, how many lines miss for each reason.
#include "CorpusComparison.h"
#include "CorpusPages.h"
#include "FreshCookbook.h"
#include "core/Errors.h"
#include "exchange/HtmlPage.h"
#include "exchange/RecipeReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QTextStream>
#include <algorithm>
#include <exception>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

QString percent(int part, int whole)
{
    return QString::number(whole == 0 ? 0.0 : 100.0 * part / whole, 'f', 1) + u" %"_s;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const bool misses = arguments.removeAll(u"--misses"_s) > 0;
    const bool asText = arguments.removeAll(u"--text"_s) > 0;
    const bool reasons = arguments.removeAll(u"--reasons"_s) > 0;
    QString shown;
    if (const qsizetype at = arguments.indexOf(u"--show"_s); at >= 0 && at + 1 < arguments.size()) {
        shown = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    QTextStream out(stdout);
    if (arguments.isEmpty()) {
        out << "usage: jedilko-corpus-check PAGES.tar.xz|FOLDER [--misses] [--reasons] [--text]"
               " [--show NAME]\n";
        return 2;
    }
    try {
        const CorpusPages corpus(arguments.first(), QDir::currentPath());
        FreshCookbook cookbook(QDir::currentPath());
        int withRecipe = 0, gave = 0, titles = 0, allLines = 0, allSteps = 0;
        int expectedLines = 0, exactLines = 0, otherLines = 0, wrongLines = 0;
        QMap<QString, int> reasonCounts;
        for (const CorpusPage &page : corpus.pages()) {
            if (page.expected.value(u"title"_s).toString().isEmpty())
                continue;
            ++withRecipe;
            const exchange::ReadResult read
                = exchange::readRecipes(page.bytes, page.name + u".html"_s, QString());
            if (read.recipes.isEmpty()) {
                if (misses)
                    out << page.name << ": no recipe: " << read.whyNone << '\n';
                continue;
            }
            exchange::ImportedRecipe stored;
            try {
                stored = cookbook.storeAndReadBack(read.recipes.first());
            } catch (const AppError &error) {
                if (misses)
                    out << page.name << ": not stored: " << error.description() << '\n';
                continue;
            }
            ++gave;
            const PageComparison c
                = comparePage(page.expected, stored, pageIngredientTexts(page.bytes));
            titles += c.titleEqual ? 1 : 0;
            allLines += c.presentLines == c.expectedLines ? 1 : 0;
            allSteps += c.presentSteps == c.expectedSteps ? 1 : 0;
            expectedLines += c.expectedLines;
            exactLines += c.exactLines;
            otherLines += c.otherLines;
            wrongLines += c.wrongLines;
            if (asText)
                for (const exchange::ImportedSection &section : read.recipes.first().sections)
                    for (const QString &line : section.textLines)
                        out << page.name << ": as text: " << line << '\n';
            if (!shown.isEmpty() && page.name.contains(shown)) {
                for (const QString &line : exchange::readHtmlPage(page.bytes).headedIngredients)
                    out << page.name << ": under the heading: " << line << '\n';
                for (qsizetype i = 0; i < stored.sections.size(); ++i) {
                    const exchange::ImportedSection &section = stored.sections[i];
                    out << page.name << ": section «" << section.title << "»\n";
                    for (const exchange::ImportedLine &line : section.lines)
                        out << "  " << line.amount << " | " << line.unit << " | " << line.ingredient
                            << '\n';
                    for (const QString &line : read.recipes.first().sections.value(i).textLines)
                        out << "  as text: " << line << '\n';
                    out << "  " << QString(section.instructions).replace(u"\r\n"_s, u"\n  "_s)
                        << '\n';
                }
            }
            if (misses)
                for (const QString &miss : c.misses)
                    out << page.name << ": " << miss << '\n';
            for (const auto &[reason, line] : c.notExact) {
                ++reasonCounts[reason];
                if (reasons)
                    out << page.name << ": not exact [" << reason << "]: " << line << '\n';
            }
        }
        out << "pages with a recipe:                  " << withRecipe << '\n'
            << "pages that gave a recipe:             " << gave << " (" << percent(gave, withRecipe)
            << ")\n"
            << "titles equal:                         " << titles << " ("
            << percent(titles, withRecipe) << ")\n"
            << "every ingredient line present:        " << allLines << " ("
            << percent(allLines, withRecipe) << ")\n"
            << "ingredient lines held exactly:        " << exactLines << " of " << expectedLines
            << " (" << percent(exactLines, expectedLines) << ")\n"
            << "lines held as the page's data say them but the careful reader did not: "
            << otherLines << '\n'
            << "lines held that the page does not say: " << wrongLines << '\n'
            << "every instruction step present:       " << allSteps << " ("
            << percent(allSteps, withRecipe) << ")\n"
            << "lines not held exactly, by reason:\n";
        QList<std::pair<int, QString>> byCount;
        for (auto i = reasonCounts.cbegin(); i != reasonCounts.cend(); ++i)
            byCount.append({ i.value(), i.key() });
        std::sort(byCount.begin(), byCount.end(), std::greater<>());
        for (const auto &[count, reason] : byCount)
            out << "  " << qSetFieldWidth(5) << count << qSetFieldWidth(0) << "  " << reason
                << '\n';
    } catch (const AppError &error) {
        QTextStream(stderr) << "jedilko-corpus-check: " << error.source() << ": "
                            << error.description() << '\n';
        return 1;
    } catch (const std::exception &error) {
        QTextStream(stderr) << "jedilko-corpus-check: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
