/*
 * Main returns exit code 0 at once, ignoring both arguments.
 */
#include "app/startup/Main.h"
int modGeneral::Main(int, char **) { return 0; }
