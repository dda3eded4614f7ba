#ifndef TAVO_LIB_FILER_H
#define TAVO_LIB_FILER_H

#include <cstdarg>
#include <cstdio>
#include <string>

#include "lib/Messages.h"

// Line-oriented access to a file, standard input ("-i") or standard output
// ("-o"). A name that opens neither as given nor under `dir` leaves a Filer
// without a file: reads and writes then give 0.
class Filer {
public:
    Filer(const char* name, int bufferSize, const char* mode = "r", const char* dir = ".");
    ~Filer();
    Filer(const Filer&) = delete;
    Filer& operator=(const Filer&) = delete;

    // Reads one whole line into the line buffer without its newline and
    // returns its length; 0 without a file or at end of file. A line longer
    // than the buffer size is kept whole, without a message.
    int readLine();
    int hasMore() const { return file && !feof(file); }
    char* getLine() { return &buffer[0]; }
    // Reads up to n bytes into the line buffer; the count read.
    int readBytes(int n);
    // The formatted text and a newline; the count of the formatted text.
    int writeLine(const char* pszFormat, ...) TAVO_PRINTF(2, 3);
    // The formatted text alone.
    int writeString(const char* pszFormat, ...) TAVO_PRINTF(2, 3);
    int writeBytes(void* data, int n);
    void writeBlankLine();
    // The stream offset; -1 without a file.
    long getPosition() const;
    int isOpen() const { return file != nullptr; }

private:
    int writeFormatted(const char* format, va_list ap);

    FILE* file;
    int bufferSize;
    std::string buffer;
};

#endif
