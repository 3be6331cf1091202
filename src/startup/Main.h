#pragma once

#include <memory>

class frmMain;

namespace startup {

// The program's entry point: settings, connection, the settings dialog when the connection is
// not open, then the main window. Returns the process's exit code.
int Main(int argc, char *argv[]);

// Main without the application object and its event loop: returns the main window, shown, or
// null when the program must end, with exitCode set to what it ends with (0 when the user gave
// up in the settings dialog, 1 after an error).
std::unique_ptr<frmMain> StartUp(int &exitCode);

} // namespace startup
