#include "app/startup/Main.h"

int main(int argc, char *argv[])
{
    return modGeneral::Main(argc, argv);
}
