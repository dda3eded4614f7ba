#ifndef TAVO_TRANSLATOR_FRONTEND_SHELLCOMMAND_H
#define TAVO_TRANSLATOR_FRONTEND_SHELLCOMMAND_H

// Running the outside programs of a translation through the shell.
//
// Every name the translator inserts into a command goes through shellWord
// (one single-quoted shell word); configured command texts (the perl
// command, the cpp value, the macro line) are shell text and are used as
// they stand.

#include <string>

// The text as one shell word (shellQuote of the run options).
std::string shellWord(const std::string& text);
// A file name as one shell word; a name starting with '-' gets "./" so that
// no program takes it for an option.
std::string fileWord(const std::string& name);

// Runs the command through /bin/sh and returns 0 when it exited with
// status 0, else non-zero (a failed start, a signal or a nonzero status).
int runShellCommand(const std::string& command);

// unlink() that ignores a missing file.
void removeFile(const std::string& name);

#endif
