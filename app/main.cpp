/*
 * Starts the program; runOdex's result becomes the process exit code.
 */
#include "startup.h"

int main(int argc, char** argv)
{
    return runOdex(argc, argv);
}
