#ifndef TAVO_TRANSLATOR_DRIVER_SHELLCOMMAND_H
#define TAVO_TRANSLATOR_DRIVER_SHELLCOMMAND_H

// Running the outside programs of a translation through the shell.
//
// Every name the translator inserts into a command goes through shellWord
// (one single-quoted shell word); configured command texts (the perl
// command, the cpp value, the macro line) are shell text and are used as
// they stand.

#include <cstddef>
#include <string>
#include <vector>

// The text as one shell word (shellQuote of the run options).
std::string shellWord(const std::string& text);
// A file name as one shell word; a name starting with '-' gets "./" so that
// no program takes it for an option.
std::string fileWord(const std::string& name);

class StateManager;
// The run's preprocessor command (the init file's cpp) with the include
// directories and the macros of the run, as every source is preprocessed;
// the input and output are the caller's.
std::string preprocessorCommand(StateManager& sm);

// What runShellCommand returns for a command that could not be started or
// found (the shell's 126 and 127) or that was ended by a signal.
const int SHELL_NOT_RUN = -1;
// What it returns, without starting anything, for a command longer than the
// system passes to a program as one argument.
const int SHELL_TOO_LONG = -2;
// That length, with the terminating NUL (32 pages).
const size_t SHELL_MAX_COMMAND = 32 * 4096;

// Runs the command as the shell would (a child of TempFiles::runChild,
// ended with whatever it started when tavo is ended by a signal) and
// returns its exit status: 0 when it succeeded, SHELL_NOT_RUN when it did
// not run to its own end, SHELL_TOO_LONG, else the status it ended with.
// A command of plain words (splitCommand) is started without a shell.
// With errText, what the command writes to its standard error is gathered
// there instead.
int runShellCommand(const std::string& command, std::string* errText = nullptr);

// The words the shell makes of a command that is only words of plain
// characters and single-quoted strings, with at most a last "> FILE"
// (outFile); false for anything else (other quotes, expansions, operators,
// an assignment or a word of the shell's own as the first word), which
// only the shell can run.
bool splitCommand(const std::string& command, std::vector<std::string>& words, std::string& outFile);

// The whole content of a file, empty when it cannot be read.
std::string readWholeFile(const std::string& name);

// unlink() that ignores a missing file.
void removeFile(const std::string& name);

#endif
