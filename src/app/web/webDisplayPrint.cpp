#include "app/ui/Ui.h"
#include "app/web/webDisplay.h"
#include "core/Errors.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Header and footer are small print, as browsers print them.
constexpr qreal kBandPoints = 8.0;
// Printers offer margins as narrow as they can print (a PDF 10 pt); header, footer and text keep
// at least this much paper around them.
constexpr qreal kMarginMillimetres = 15.0;

// The printer's own page layout (paper, orientation, margins chosen in its dialog) with every
// margin widened to the minimum above; paper too small for that keeps the printer's margins.
void WidenMargins(QPrinter &printer)
{
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins();
    const auto wide = [](qreal margin) { return std::max(margin, kMarginMillimetres); };
    if (layout.setMargins(QMarginsF(wide(margins.left()), wide(margins.top()),
            wide(margins.right()), wide(margins.bottom()))))
        printer.setPageLayout(layout);
}

QList<int> PagesToPrint(const QPrinter &printer, int pages)
{
    const int first = std::max(1, printer.fromPage());
    const int last = printer.toPage() > 0 ? std::min(pages, printer.toPage()) : pages;
    QList<int> numbers;
    for (int page = first; page <= last; ++page)
        numbers.append(page);
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(numbers.begin(), numbers.end());
    return numbers;
}

void PaintBand(QPainter &painter, const webDisplay::HeaderLine &line, const QRectF &band)
{
    const QFontMetricsF metrics(painter.font());
    const qreal rightWidth = metrics.horizontalAdvance(line.right);
    const qreal gap = metrics.averageCharWidth() * 2;
    const QString left = metrics.elidedText(
        line.left, Qt::ElideRight, std::max<qreal>(0, band.width() - rightWidth - gap));
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, left);
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, line.right);
}

QString Describe(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return u"Datoteke "_s + QDir::toNativeSeparators(printer.outputFileName())
            + u" ni mogoče zapisati."_s;
    return u"Tiskanje na tiskalnik "_s + printer.printerName() + u" ni uspelo."_s;
}

} // namespace

bool webDisplay::printPage(
    bool prompt, const QString &header, const QString &footer, const QString &pdfPath)
{
    if (prompt) {
        QPrinter printer(QPrinter::HighResolution);
        // Known before the dialog, so that its "print to file" proposes the page's title.
        printer.setDocName(documentName());
        if (!pdfPath.isEmpty()) {
            // Else the dialog proposes the working folder, the program's hidden data folder.
            // Naming a file makes it the target; where there is a printer, that stays the choice.
            const QPrinter::OutputFormat format = printer.outputFormat();
            printer.setOutputFileName(pdfPath);
            printer.setOutputFormat(format);
        }
        QPrintDialog dialog(&printer, this);
        if (ui::runModal(dialog) != QDialog::Accepted)
            return false;
        printJob(printer, header, footer);
        return true;
    }
    // A QPrinter without a printer behind it paints nothing and reports nothing.
    if (!hasPrinter())
        throw AppError::fromProgram(u"Ni nameščenega tiskalnika."_s);
    QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull())
        target = QPrinterInfo::availablePrinters().constFirst();
    QPrinter printer(target, QPrinter::HighResolution);
    printJob(printer, header, footer);
    return true;
}

void webDisplay::printToPdf(const QString &pdfPath, const QString &header, const QString &footer)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printJob(printer, header, footer);
}

QString webDisplay::documentName() const
{
    return pageTitle().isEmpty() ? u"Jedilko"_s : pageTitle();
}

bool webDisplay::hasPrinter()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

void webDisplay::printJob(QPrinter &printer, const QString &header, const QString &footer)
{
    printer.setDocName(documentName());
    paintPages(printer, header, footer);
    // Whoever changed the page setup for this job puts it back when the job has ended, as the
    // browser's print template tells it once it is torn down.
    QMetaObject::invokeMethod(
        this, [this] { emit printTemplateTeardown(); }, Qt::QueuedConnection);
}

void webDisplay::paintPages(QPrinter &printer, const QString &header, const QString &footer)
{
    WidenMargins(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError::fromProgram(Describe(printer));

    // Lay the page out as the screen shows it and scale that onto the paper.
    const qreal scaleX = printer.logicalDpiX() / qreal(logicalDpiX());
    const qreal scaleY = printer.logicalDpiY() / qreal(logicalDpiY());
    painter.scale(scaleX, scaleY);
    const QRectF device = printer.pageRect(QPrinter::DevicePixel);
    const QRectF page(0, 0, device.width() / scaleX, device.height() / scaleY);

    // A pixel size: a point size would be resolved for the printer and then scaled once more.
    QFont bandFont = font();
    bandFont.setPixelSize(qRound(kBandPoints * logicalDpiY() / 72.0));
    painter.setFont(bandFont);
    const qreal lineHeight = QFontMetricsF(bandFont).height();
    const qreal bandHeight = 2 * lineHeight;
    const QRectF body = page.adjusted(
        0, header.isEmpty() ? 0 : bandHeight, 0, footer.isEmpty() ? 0 : -bandHeight);

    const std::unique_ptr<QTextDocument> doc(document()->clone());
    doc->setPageSize(body.size());
    const int pages = doc->pageCount();
    const QString title = pageTitle();
    const QString url = m_address == u"about:blank"_s
        ? m_address
        : document()->metaInformation(QTextDocument::DocumentUrl);
    const QDate today = QDate::currentDate();

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);

    bool firstSheet = true;
    for (const int number : PagesToPrint(printer, pages)) {
        if (!firstSheet && !printer.newPage())
            throw AppError::fromProgram(Describe(printer));
        firstSheet = false;

        painter.save();
        painter.setClipRect(body);
        const qreal offset = (number - 1) * body.height();
        painter.translate(body.left(), body.top() - offset);
        context.clip = QRectF(0, offset, body.width(), body.height());
        doc->documentLayout()->draw(&painter, context);
        painter.restore();

        if (!header.isEmpty())
            PaintBand(painter, expandPageSetupCodes(header, title, url, number, pages, today),
                QRectF(page.left(), page.top(), page.width(), lineHeight));
        if (!footer.isEmpty())
            PaintBand(painter, expandPageSetupCodes(footer, title, url, number, pages, today),
                QRectF(page.left(), page.bottom() - lineHeight, page.width(), lineHeight));
    }
    if (!painter.end())
        throw AppError::fromProgram(Describe(printer));
}

webDisplay::HeaderLine webDisplay::expandPageSetupCodes(const QString &codes, const QString &title,
    const QString &address, int page, int pages, const QDate &date)
{
    HeaderLine line;
    QString *part = &line.left;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QChar ch = codes.at(i);
        if (ch != u'&' || i + 1 == codes.size()) {
            *part += ch;
            continue;
        }
        const QChar code = codes.at(++i);
        switch (code.unicode()) {
        case u'w':
            *part += title;
            break;
        case u'u':
            *part += address;
            break;
        case u'd':
            *part += date.toString(u"dd.MM.yyyy"_s);
            break;
        case u'p':
            *part += QString::number(page);
            break;
        case u'P':
            *part += QString::number(pages);
            break;
        case u'b':
            part = &line.right;
            break;
        case u'&':
            *part += u'&';
            break;
        default: // a code we do not know is printed as written
            *part += ch;
            *part += code;
        }
    }
    return line;
}
