#pragma once

namespace modGeneral {

// The program's entry point: settings, connection, the settings dialog when the connection is
// not open, then the main window. Returns the process's exit code.
int Main(int argc, char *argv[]);

} // namespace modGeneral
