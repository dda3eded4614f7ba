#ifndef TAVO_TRANSLATOR_AUGMENT_MODULEPASS_H
#define TAVO_TRANSLATOR_AUGMENT_MODULEPASS_H

// The module passes of the module table (ModuleManager::process and its
// steps are defined in ModulePass.cpp) and the bindings sent with every pass
// (AugmentState::init).
//
// One pass: the exported trees of a function go with the bindings into
// exchange file 0 (".tavo.oxr0", made new: a link planted under the name is
// removed, never followed), each selected module program reads
// exchange file k-1 and writes file k, and the last file is read back.
//
// Module programs are started without a shell (an argument vector, no
// search path), so blanks or shell characters in the home directory, the
// architecture directory or a program name are passed on as they are.
// Before the programs run, exchange files 1..N of the pass are removed, and
// after each program its output must exist and be non-empty: a program that
// ends with status 0 without writing can never hand over an earlier pass's
// result. The text read back is checked before it is parsed, so a truncated
// or garbled file ends the run with a "Module error" naming the module.
//
// Every failure ends the run through fatal() (status 1). The exchange files
// stay in the working directory after the run.

#include <string>

namespace modulepass {

// Empty when `text` is a well-formed exchange file in the OXR text format,
// else what is wrong with it.
std::string checkExchangeText(const std::string& text);

// Runs `program` with the two arguments, without a shell; the exit status,
// or -1 when it could not be started or did not end normally. With errFile
// its standard error goes to that file (made new).
int runProgram(const std::string& program, const std::string& inFile, const std::string& outFile,
               const std::string& errFile = std::string());

// The number k of the first "tree k:" in a module's message, 0 when none.
int refusedTree(const std::string& message);

} // namespace modulepass

#endif
