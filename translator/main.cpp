#include "lib/RunFailure.h"
#include "translator/Phases.h"
#include "translator/driver/Driver.h"

int main(int argc, char** argv) {
    TempFiles::catchSignals(g_tavo.tempFiles);
    try {
        g_tavo.checkEnvironment();
        if (g_tavo.processCommandLine(argc, argv)) usage(argv[0]);
        if (g_tavo.verbosity != 0) printCopyright();
        // Never destroyed: the tree must not be torn down after the shared nil
        // objects at exit.
        Phases* phases = new Phases();
        return g_tavo.process(*phases);
    } catch (const RunFailure&) {
        // The message naming what failed is out; the temporary files go at
        // exit, as after any other end.
        return 1;
    }
}
