#include "app/web/webDisplay.h"

#include "core/Errors.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStringBuilder>
#include <QStringDecoder>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kBlank = u"about:blank"_s;

QString ReadPage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError::fromProgram(u"Strani "_s + QDir::toNativeSeparators(path)
            + u" ni mogoče prebrati: "_s + file.errorString());
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8);
    return decoder(bytes);
}

// Qt lays a table out whole and keeps every cell as a frame: a list of a hundred thousand
// recipes would freeze the view for many seconds and take hundreds of megabytes. A page listing
// this many recipes shows each table row as a line instead, its number in a column on the right.
constexpr qsizetype kRowsShownAsLines = 1000;
constexpr QStringView kTable = u"<table width=\"100%\" border=\"0\">";
constexpr QStringView kTableEnd = u"</table>";
constexpr QStringView kRowStart = u"<tr><td>";
constexpr QStringView kRowMiddle = u"</td><td align=\"right\">";
constexpr QStringView kRowEnd = u"</td></tr>";
// Stands in the page for a table's lines, which go into the document as plain text: parsing a
// paragraph of HTML for each of them would cost more than a second for a hundred thousand.
constexpr QChar kLinesMark = QChar(0xE000);

struct PageLines
{
    QString html; // the page with a mark paragraph in place of each table
    QStringList tables; // each table's lines, "title\tnumber" joined by newlines
};

QString PlainCellText(QStringView cell)
{
    if (!cell.contains(u'&'))
        return cell.toString();
    return QTextDocumentFragment::fromHtml(cell.toString()).toPlainText();
}

// The page with its recipe tables as lines, or nothing when it has fewer rows or a table of
// another layout.
std::optional<PageLines> TablesAsLines(const QString &html)
{
    if (html.count(kRowStart) < kRowsShownAsLines)
        return std::nullopt;
    const QStringView page(html);
    PageLines result;
    result.html.reserve(html.size() / 8);
    qsizetype done = 0;
    for (qsizetype table; (table = page.indexOf(kTable, done)) >= 0;) {
        const qsizetype end = page.indexOf(kTableEnd, table);
        if (end < 0)
            return std::nullopt;
        result.html += page.sliced(done, table - done);
        QString lines;
        lines.reserve(end - table);
        for (qsizetype row = table + kTable.size(); row < end;) {
            const qsizetype middle = page.indexOf(kRowMiddle, row);
            const qsizetype rowEnd = page.indexOf(kRowEnd, middle);
            if (!page.sliced(row).startsWith(kRowStart) || middle < 0 || rowEnd < 0 || rowEnd > end)
                return std::nullopt;
            const QStringView title
                = page.sliced(row + kRowStart.size(), middle - row - kRowStart.size());
            const QStringView number
                = page.sliced(middle + kRowMiddle.size(), rowEnd - middle - kRowMiddle.size());
            if (title.contains(u'<') || number.contains(u'<'))
                return std::nullopt;
            if (!lines.isEmpty())
                lines += u'\n';
            lines += PlainCellText(title) % u'\t' % PlainCellText(number);
            row = rowEnd + kRowEnd.size();
        }
        if (!lines.isEmpty()) { // an empty table shows nothing, not an empty line
            result.html += u"<p style=\"margin:0;white-space:pre\">"_s % kLinesMark % u"</p>"_s;
            result.tables.append(lines);
        }
        done = end + kTableEnd.size();
    }
    result.html += page.sliced(done);
    return result;
}

// Puts each table's lines in place of its mark, in the mark paragraph's format. With no page
// size the document lays nothing out meanwhile; given its size back it lays the page out as
// after setHtml: only what the view shows at once, the rest in steps from the event loop.
void FillLines(QTextDocument &document, const QStringList &tables)
{
    const QSizeF pageSize = document.pageSize();
    document.setPageSize(QSizeF(0, 0));
    QTextCursor mark(&document);
    for (const QString &lines : tables) {
        mark = document.find(QString(kLinesMark), mark);
        if (mark.isNull())
            break;
        mark.insertText(lines);
    }
    document.setPageSize(pageSize);
}

} // namespace

webDisplay::webDisplay(QWidget *parent)
    : QTextBrowser(parent)
    , m_address(kBlank)
    , m_tabStopDistance(tabStopDistance())
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false); // nothing is edited here; the lines of a long list keep no undo
}

void webDisplay::navigate(const QString &address)
{
    if (address == kBlank) {
        clear();
        m_lines = false;
        m_address = kBlank;
        return;
    }
    // Read the file ourselves: setSource with the same name would show the page cached before.
    const QString html = ReadPage(address);
    const QUrl url = QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath());
    document()->setBaseUrl(url);
    const std::optional<PageLines> lines = TablesAsLines(html);
    m_lines = lines.has_value();
    const qreal tabStop = m_lines ? NumberTab() : m_tabStopDistance;
    if (tabStop != tabStopDistance()) {
        // A tab stop moved lays the whole document out again: the old page goes first.
        document()->clear();
        setTabStopDistance(tabStop);
    }
    setHtml(lines ? lines->html : html);
    if (lines)
        FillLines(*document(), lines->tables);
    document()->setMetaInformation(QTextDocument::DocumentUrl, url.toString());
    m_address = address;
}

qreal webDisplay::NumberTab() const
{
    // One tab stop for the whole page, a column for the numbers at the right edge: block tab
    // positions would have to be set on every line, which costs more than the page itself.
    // Room is left for the scroll bar, which such a page always gets.
    const int numbers = fontMetrics().horizontalAdvance(u"00000000"_s);
    const qreal column = viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent)
        - 2 * document()->documentMargin() - numbers;
    return std::max<qreal>(column, numbers);
}

void webDisplay::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    if (m_lines)
        setTabStopDistance(NumberTab());
}

QString webDisplay::pageTitle() const
{
    return document()->metaInformation(QTextDocument::DocumentTitle);
}

void webDisplay::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

bool webDisplay::event(QEvent *event)
{
    // The view takes no keyboard command of its own: its Ctrl+A and Ctrl+C go on to the window.
    // A read-only view claims no shortcut override, so the window's menu shortcuts win anyway.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy)) {
            event->ignore();
            return false;
        }
    }
    return QTextBrowser::event(event);
}
