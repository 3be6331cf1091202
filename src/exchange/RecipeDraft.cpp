#include "exchange/RecipeDraft.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

const QString kLineBreak = u"\r\n"_s;

bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
        || c == u'\x0b' || c == u'\x0c' || c == u'\x85';
}

// "2 dl mleka" for a line the cookbook cannot hold as amount, unit and ingredient.
QString LineAsText(const ImportedLine &line)
{
    QStringList words { QString::number(line.amount), CleanName(line.unit),
        CleanName(line.ingredient) };
    words.removeAll(QString());
    return words.join(u' ');
}

bool Holdable(const ImportedLine &line)
{
    const QString unit = CleanName(line.unit);
    const QString ingredient = CleanName(line.ingredient);
    return line.amount >= 0 && line.amount <= kMostAmount && !unit.isEmpty()
        && !ingredient.isEmpty() && unit.size() <= kMostNameLength
        && ingredient.size() <= kMostNameLength;
}

} // namespace

QString UnknownSource()
{
    return u"Neznan vir"_s;
}

QString CleanText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (IsLineBreak(c)) {
            // CR LF, a lone CR and a lone LF are each one line break.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            clean += kLineBreak;
        } else if (c == u'\t') {
            clean += u' ';
        } else if (c.category() != QChar::Other_Control && c != QChar::ObjectReplacementCharacter
            && c != QChar::ReplacementCharacter) {
            clean += c;
        }
    }
    return clean;
}

QString CleanName(const QString &text)
{
    return CleanText(text).simplified();
}

QString CutAtWord(const QString &text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    qsizetype cut = most;
    if (!text.at(most).isSpace()) {
        const qsizetype blank = text.lastIndexOf(u' ', most - 1);
        if (blank > 0)
            cut = blank;
        else if (text.at(most - 1).isHighSurrogate())
            --cut;
    }
    return text.left(cut).trimmed();
}

RecipeDraft PrepareRecipe(const ImportedRecipe &recipe)
{
    RecipeDraft draft;
    const QString wholeTitle = CleanName(recipe.title);
    draft.title = CutAtWord(wholeTitle, kMostNameLength);
    const QString source = CleanName(recipe.source);
    draft.source = source.isEmpty() ? UnknownSource() : CutAtWord(source, kMostNameLength);

    QList<ImportedSection> sections = recipe.sections;
    if (sections.isEmpty())
        sections.append(ImportedSection {});
    const bool titled = sections.size() > 1;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const ImportedSection &from = sections.at(i);
        DraftSection section;
        QStringList head;
        // Whatever does not fit a box or a line goes to the start of the instructions.
        if (i == 0 && draft.title != wholeTitle)
            head.append(wholeTitle);
        const QString title = CleanName(from.title);
        if (titled) {
            section.title = title.isEmpty() ? u"Razdelek %1"_s.arg(i + 1)
                                            : CutAtWord(title, kMostNameLength);
            if (section.title != title && !title.isEmpty())
                head.append(title);
        } else if (!title.isEmpty()) {
            head.append(title);
        }
        QStringList textLines;
        for (const QString &line : from.textLines) {
            const QString clean = CleanName(line);
            if (!clean.isEmpty())
                textLines.append(clean);
        }
        for (const ImportedLine &line : from.lines) {
            if (Holdable(line))
                section.lines.append(
                    { line.amount, CleanName(line.unit), CleanName(line.ingredient) });
            else
                textLines.append(LineAsText(line));
        }
        draft.textLines += int(textLines.size());
        if (!textLines.isEmpty())
            head.append(u"Sestavine:"_s % kLineBreak % textLines.join(kLineBreak));
        const QString instructions = CleanText(from.instructions).trimmed();
        // The lines under the heading stand apart from the working instructions by an empty line.
        const QString gap = textLines.isEmpty() ? kLineBreak : kLineBreak % kLineBreak;
        section.instructions = head.isEmpty() ? instructions
            : instructions.isEmpty()          ? head.join(kLineBreak)
                                              : head.join(kLineBreak) % gap % instructions;
        draft.sections.append(section);
    }
    return draft;
}

} // namespace exchange
