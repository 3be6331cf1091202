/*
 * Passes control to startup::Main and exits with its result.
 */
#include "startup/Main.h"

int main(int argc, char *argv[])
{
    return startup::Main(argc, argv);
}
