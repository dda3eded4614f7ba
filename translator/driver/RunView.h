#ifndef TAVO_TRANSLATOR_DRIVER_RUNVIEW_H
#define TAVO_TRANSLATOR_DRIVER_RUNVIEW_H

// What the phases read of the run: the run options, the few settings of
// the command line and the environment they need, the files the run
// registers, and the messages of the tree. The tree and the module pass
// include this header, never the driver's program object (Driver.h), so
// that they depend on the options, not on how a run is started.

#include "lib/Messages.h"
#include "lib/OXRString.h"
#include "translator/driver/StateManager.h"

class Declaration;
class OutputFiles;
class TempFiles;

namespace runview {

StateManager& options();
int runLevel(); // RunLevel
int verbosity(); // 0 silent (-s), 1 normal, 2 verbose (-v)
int& groupMode(); // -b; tests set it
const char* home();
const char* perlCommand();
const char* mainFileName(); // no option sets it
TempFiles& tempFiles(); // names to remove at exit
OutputFiles& outputs(); // outputs staged until the run has succeeded

} // namespace runview

// Date and time of the build, "mm/dd/yy hh:mm:ss".
extern const char* const buildDate;

// The name made into a C identifier: letters, digits and '_' are kept, every
// other byte becomes "_%d_" of its unsigned value (foo.c gives foo_46_c).
OXRString encodeName(const OXRString& name);

// "Warning: " and the text on standard output; the place is not used.
void warning(Declaration& place, const char* format, ...) TAVO_PRINTF(2, 3);
// "***DEBUG: " text "***" when the run's debug level (-y) is not 0.
void debugMsg(const char* format, ...) TAVO_PRINTF(1, 2);

#endif
