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

// Whether CleanText changes anything: most texts are clean and are then kept as they are.
bool NeedsCleaning(const QString &text)
{
    const QChar *chars = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        if (c < 0x20) {
            if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n') {
                ++i;
                continue;
            }
            return true;
        }
        if ((c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 || c == 0xfffc || c == 0xfffd)
            return true;
    }
    return false;
}

QString CleanText(const QString &text)
{
    if (!NeedsCleaning(text))
        return text;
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
    // Folding the blanks turns every line break and tab into one blank anyway.
    return (NeedsCleaning(text) ? CleanText(text) : text).simplified();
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
    // A recipe is never stored without a title; the cook names it later.
    draft.title
        = wholeTitle.isEmpty() ? u"Recept brez naslova"_s : CutAtWord(wholeTitle, kMostNameLength);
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
        if (i == 0 && !wholeTitle.isEmpty() && draft.title != wholeTitle)
            head.append(wholeTitle);
        const QString title = CleanName(from.title);
        if (titled) {
            section.title
                = title.isEmpty() ? u"Razdelek %1"_s.arg(i + 1) : CutAtWord(title, kMostNameLength);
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
