#pragma once

#include <QString>

// Where a page saved as a PDF file is proposed to go.
namespace pdfFileName {

// A file name made of a page's title: characters that a file name cannot hold here or on
// another system become "_", blanks and dots at its ends go; "Jedilko" when nothing is left.
QString FromTitle(const QString &title);

// The user's documents folder (the home folder when there is none) and the title's file name.
QString Proposed(const QString &title);

} // namespace pdfFileName
