/*
 * Prints printf-style messages on standard output and holds a few small helpers for C strings,
 * files and pointer arrays. The fatal variants print their line first and then leave through
 * failRun(), which throws, so they never return. printLine() is the shared step that adds the
 * newline.
 */
#include "lib/Messages.h"

#include "lib/RunFailure.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The text of a format and its arguments, and a newline.
static void printLine(const char* format, va_list ap) {
    vprintf(format, ap);
    putchar('\n');
}

void msg(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    printLine(format, ap);
    va_end(ap);
}

void msgString(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    vprintf(format, ap);
    va_end(ap);
    fflush(stdout);
}

void fatal(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    printLine(format, ap);
    va_end(ap);
    failRun();
}

void fatalRun(const char* format, ...) {
    fputs("Runtime Error: ", stdout);
    va_list ap;
    va_start(ap, format);
    printLine(format, ap);
    va_end(ap);
    failRun();
}

void fatalAt(const std::string& place, const char* format, ...) {
    // The place goes through %s, so a percent sign in it prints as itself.
    if (!place.empty()) printf("%s: ", place.c_str());
    va_list ap;
    va_start(ap, format);
    printLine(format, ap);
    va_end(ap);
    failRun();
}

char* toUpper(char* s) {
    if (!s) return s;
    // toupper() takes only unsigned char values or EOF, so a negative char is cast first.
    for (char* p = s; *p; p++) *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    return s;
}

int touchFile(const char* name) {
    FILE* f = fopen(name, "w");
    if (!f) return 0;
    fclose(f);
    return 1;
}

void** buildArrays(void* first, ...) {
    // first is stored unchecked, so a null first does not end the list: (NULL, b, NULL) gives
    // three entries.
    std::vector<void*> v{first};
    va_list ap;
    va_start(ap, first);
    void* p;
    do {
        p = va_arg(ap, void*);
        v.push_back(p);
    } while (p);
    va_end(ap);
    void** out = new void*[v.size()];
    for (size_t i = 0; i < v.size(); i++) out[i] = v[i];
    return out;
}
