#pragma once

class QWidget;

// Windows besides the main one that come back where the user left them: the place of the frame
// and the inner size, in twips, in the program's settings under the window's name
// ("frmRestoreLeft", "frmRestoreTop", "frmRestoreWidth", "frmRestoreHeight").
namespace windowPlace {

// Before the window is shown: its stored place and size, kept on the screen. With nothing
// stored the window keeps its own size and opens centred on its owner.
void Restore(QWidget &window);

// Once the window was closed.
void Store(const QWidget &window);

} // namespace windowPlace
