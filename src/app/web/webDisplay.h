#pragma once

#include <QTextBrowser>

class QDate;
class QPrinter;

// The page view of the main window. Shows a file's present content every time it is pointed at
// it (the page file keeps its name), reads the page's charset from its meta element, has no
// context menu and takes no shortcut of its own. Printing lays the page out and paints the
// page-setup header and footer (codes &w title, &u address, &d date, &p page, &P pages, &b the
// switch to the right part) on every page.
class webDisplay : public QTextBrowser
{
    Q_OBJECT
public:
    explicit webDisplay(QWidget *parent = nullptr);

    // A full file path, or "about:blank" for an empty page.
    void navigate(const QString &address);
    QString address() const { return m_address; }
    QString pageTitle() const;
    // The name a print job and its file carry: the page's title.
    QString documentName() const;

    // Prints with the print dialog first (prompt) or at once on the default printer. Returns
    // false when the user cancelled the dialog. printTemplateTeardown follows a finished job,
    // later, from the event loop; a cancelled dialog or a failed job raises none.
    // Throws AppError when there is no printer to print on (without the dialog). The dialog's
    // printing to a file proposes pdfPath, when given.
    bool printPage(
        bool prompt, const QString &header, const QString &footer, const QString &pdfPath = {});
    // Prints into a PDF file instead of a printer, with the same header and footer.
    void printToPdf(const QString &pdfPath, const QString &header, const QString &footer);
    static bool hasPrinter();

    // Lays the page out on printer, within margins of at least 15 mm, and paints it with header
    // and footer inside them on every page.
    void paintPages(QPrinter &printer, const QString &header, const QString &footer);

    // The header or footer text for one page, split into its left and right part.
    struct HeaderLine
    {
        QString left;
        QString right;
    };
    static HeaderLine expandPageSetupCodes(const QString &codes, const QString &title,
        const QString &address, int page, int pages, const QDate &date);

signals:
    void printTemplateTeardown();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Paints the job and announces its end once control is back in the event loop.
    void printJob(QPrinter &printer, const QString &header, const QString &footer);

    // The tab stop of a long recipe list shown as lines: the numbers' column, which follows
    // the width.
    qreal NumberTab() const;

    QString m_address;
    qreal m_tabStopDistance;
    bool m_lines = false;
};
