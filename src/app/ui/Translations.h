#pragma once

class QCoreApplication;

namespace ui {

// Makes Qt's own dialogs and buttons (file and print dialogs, page setup, standard buttons) speak
// Slovenian like the rest of the program: Qt's Slovenian texts where they are installed, then the
// program's own for what they lack. False when the program's own could not be loaded.
bool InstallTranslations(QCoreApplication &app);

} // namespace ui
