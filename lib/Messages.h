#ifndef TAVO_LIB_MESSAGES_H
#define TAVO_LIB_MESSAGES_H

// Messages of tavo, all on standard output. The text is a printf format
// followed by its arguments.

#include <string>

#define TAVO_PRINTF(f, a) __attribute__((format(printf, f, a)))

// The text and a newline.
void msg(const char* format, ...) TAVO_PRINTF(1, 2);
// The text without a newline; standard output is flushed.
void msgString(const char* format, ...) TAVO_PRINTF(1, 2);
// The text and a newline, then the run fails (RunFailure: the program ends
// with status 1).
[[noreturn]] void fatal(const char* format, ...) TAVO_PRINTF(1, 2);
// As fatal, prefixed with "Runtime Error: ".
[[noreturn]] void fatalRun(const char* format, ...) TAVO_PRINTF(1, 2);
// As fatal, prefixed with "PLACE: " where the place (a file and line) is
// known: a refusal that names where in the user's source it falls.
[[noreturn]] void fatalAt(const std::string& place, const char* format, ...) TAVO_PRINTF(2, 3);

// Upper-cases s in place and returns it; NULL stays NULL.
char* toUpper(char* s);
// Creates the file or truncates it; 1 on success, 0 when it cannot be opened.
int touchFile(const char* name);
// A new void* array (freed with delete[]) holding first and the following
// pointer arguments up to and including the first NULL after first.
void** buildArrays(void* first, ...);

#endif
