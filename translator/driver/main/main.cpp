/*
 * Catches signals first, then checks environment and arguments before process() translates and
 * gives the status.
 */
#include "translator/driver/Driver.h"

int main(int argc, char** argv) {
    TempFiles::catchSignals(g_tavo.tempFiles);
    g_tavo.checkEnvironment();
    if (g_tavo.processCommandLine(argc, argv)) usage(argv[0]);
    if (g_tavo.verbosity != 0) printCopyright();
    return g_tavo.process();
}
