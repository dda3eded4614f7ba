#ifndef TAVO_TRANSLATOR_FRONTEND_SHELLCOMMAND_H
#define TAVO_TRANSLATOR_FRONTEND_SHELLCOMMAND_H

// Running the outside programs of a translation through the shell.
//
// Every name the translator inserts into a command goes through shellWord
// (one single-quoted shell word); configured command texts (the perl
// command, the cpp value, the macro line) are shell text and are used as
// they stand.

#include <cstddef>
#include <string>

// The text as one shell word (shellQuote of the run options).
std::string shellWord(const std::string& text);
// A file name as one shell word; a name starting with '-' gets "./" so that
// no program takes it for an option.
std::string fileWord(const std::string& name);

// What runShellCommand returns for a command that could not be started or
// found (the shell's 126 and 127) or that was ended by a signal.
const int SHELL_NOT_RUN = -1;
// What it returns, without starting anything, for a command longer than the
// system passes to a program as one argument.
const int SHELL_TOO_LONG = -2;
// That length, with the terminating NUL (32 pages).
const size_t SHELL_MAX_COMMAND = 32 * 4096;

// Runs the command through /bin/sh (a child of TempFiles::runChild, ended
// with whatever it started when tavo is ended by a signal) and returns its
// exit status: 0 when it succeeded, SHELL_NOT_RUN when it did not run to its own end,
// SHELL_TOO_LONG, else the status it ended with.
int runShellCommand(const std::string& command);

// unlink() that ignores a missing file.
void removeFile(const std::string& name);

#endif
