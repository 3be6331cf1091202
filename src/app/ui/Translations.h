#pragma once

class QCoreApplication;

namespace ui {

// Loads Qt's own Slovenian texts where they are installed, so that the file and print dialogs
// speak Slovenian like the rest of the program. False when they are not installed.
bool InstallTranslations(QCoreApplication &app);

} // namespace ui
