#include "lib/RunFailure.h"
#include "translator/Phases.h"
#include "translator/driver/Driver.h"

int main(int argc, char** argv) {
    // Destroyed at every end but a signal's (whose handler removes the
    // files): its destructor removes the temporary files.
    TAVO run;
    TempFiles::catchSignals(run.tempFiles);
    try {
        run.checkEnvironment();
        if (run.processCommandLine(argc, argv)) usage(argv[0]);
        if (run.verbosity != 0) printCopyright();
        // Never destroyed: the tree must not be torn down after the shared nil
        // objects at exit.
        Phases* phases = new Phases();
        return run.process(*phases);
    } catch (const RunFailure&) {
        // The message naming what failed is out; the temporary files go at
        // exit, as after any other end.
        return 1;
    }
}
