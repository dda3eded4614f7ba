#ifndef TAVO_TRANSLATOR_DRIVER_DRIVER_H
#define TAVO_TRANSLATOR_DRIVER_DRIVER_H

// TAVO takes the command line and the environment and gives a run:
// everything they decide, the checks of the outputs, the locks on the
// sources, and the phases it is handed, run in order (process()).
//
// A TAVO object is a run: its options, its module table and its files.
// main makes the program's run; its destructor removes the registered
// temporary files, after a normal end and after every fatal(). The TAVO
// made last that still exists (a test's own run) is the running one,
// ofRun(); runs nest, never overlap. Without one (a test that makes none)
// ofRun() makes one on first use that is destroyed at exit, so that its
// files go as well.

#include "lib/OXRList.h"
#include "lib/OXRString.h"
#include "lib/Messages.h"
#include "lib/RunNesting.h"
#include "translator/driver/ModuleManager.h"
#include "translator/driver/OutputFiles.h"
#include "translator/driver/StateManager.h"
#include "translator/driver/RunView.h"
#include "translator/driver/TempFiles.h"

class Declaration;
class TranslationPhases;

class TAVO : public RunNesting<TAVO> {
public:
    // Reads TAVO (else tavo) and TAVO_ARCH (else tavo_arch), chooses the
    // perl command and sets the defaults. Never ends the run itself:
    // checkEnvironment() reports a missing variable.
    TAVO();
    // Unlinks every registered temporary file, in registration order.
    ~TAVO();

    // The running run: the TAVO made last that still exists.
    static TAVO& ofRun();

    // Ends the run with "Please set the TAVO environment variable!" or
    // "Please set the TAVO_ARCH environment variable!"; main calls it
    // before it looks at any argument.
    void checkEnvironment() const;
    // 0 when the command line was taken, 1 when the usage text is due. An
    // unknown option letter or a missing option argument ends the run.
    int processCommandLine(int argc, char** argv);
    // Checks the outputs against the inputs, locks the sources (waiting
    // for another run over one of them), runs the phases and moves the
    // outputs into place; returns 0. The temporary files go and the locks
    // are released when it returns or fails.
    int process(TranslationPhases& phases);
    // A new name ".tavo.tmp." + process number + "." + tag + count (count
    // from 0 for the run),
    // registered for removal at exit when `reg` is non-zero. The reference
    // stays valid to the end of the run.
    const OXRString& getTempFileName(int reg, const char* tag);
    // Appends the SOURCE_FILES keys that are not yet source names.
    void buildSourceNames();

    void setOption(int bit) { optionFlags |= 1 << bit; }

    // Fields in this order.
    int verbosity; // 0 silent (-s), 1 normal, 2 verbose (-v)
    int runLevel; // RunLevel
    int debugLevel; // -y; debugMsg prints when not 0
    int groupMode; // -b
    OXRList sourceNames; // owning; command line, then SOURCE_FILES
    OXRString perlCommand;
    OXRString controlFileName; // -i; empty: none
    OXRString initFileName; // "tavo.init"
    OXRString home;
    OXRString arch;
    OXRString mainFileName; // no option sets it
    OXRList moduleNames; // -d, command-line order
    OXRString model; // -m
    OXRList defineList; // -D
    OXRList includeDirList; // -I
    int order; // -o; -1 when not given
    TempFiles tempFiles; // names to remove at exit
    int optionFlags; // OptionBit bits
    StateManager stateManager;
    OutputFiles outputs;
    ModuleManager modules; // the run's module table

private:
    int tempCount;
    OXRList tempNames; // owning; the names getTempFileName handed out
};

// Prints the usage text with the program name through fatal (status 1).
[[noreturn]] void usage(const char* programName);
// The banner.
void printCopyright();

#endif
