#include "lib/Filer.h"

#include <cassert>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <unistd.h>

Filer::Filer(const char* name, int bufferSize, const char* mode, const char* dir)
    : file(nullptr), bufferSize(bufferSize), buffer(1, '\0') {
    if (!name) return;
    if (!mode) mode = "r";
    if (strcmp(name, "-i") == 0 || strcmp(name, "-o") == 0) {
        // A duplicate descriptor, so that closing the Filer leaves the
        // process's own standard input and output open. Text already queued
        // on stdout goes first.
        fflush(stdout);
        int fd = dup(name[1] == 'i' ? 0 : 1);
        if (fd >= 0) {
            file = fdopen(fd, mode);
            if (!file) close(fd);
        }
    } else {
        file = fopen(name, mode);
        if (!file && dir) {
            std::string path = std::string(dir) + "/" + name;
            file = fopen(path.c_str(), mode);
        }
    }
    if (!file) msg("Cannot open file: %s.", name);
}

Filer::~Filer() {
    // Lines are buffered, so a write that fails (a full disk) often fails
    // only here; it is reported like any other failed write.
    if (file && fclose(file) != 0) msg("Error: writing to file: errno %d", errno);
}

int Filer::readLine() {
    buffer.assign(1, '\0');
    if (!file) return 0;
    // A line is returned whole whatever the buffer size, so a long one is
    // no error and gets no message.
    std::string line;
    int c;
    while ((c = getc(file)) != EOF && c != '\n') line += static_cast<char>(c);
    buffer = line;
    return static_cast<int>(line.size());
}

int Filer::readBytes(int n) {
    if (!file || n <= 0) return 0;
    buffer.assign(static_cast<size_t>(n) + 1, '\0');
    size_t got = fread(&buffer[0], 1, static_cast<size_t>(n), file);
    buffer.resize(got);
    return static_cast<int>(got);
}

int Filer::writeFormatted(const char* format, va_list ap) {
    assert(format != NULL);
    if (!file) return 0;
    int n = vfprintf(file, format, ap);
    if (n < 1) msg("Error: writing to file: errno %d", errno);
    return n;
}

int Filer::writeLine(const char* pszFormat, ...) {
    va_list ap;
    va_start(ap, pszFormat);
    int n = writeFormatted(pszFormat, ap);
    va_end(ap);
    if (file) fputc('\n', file);
    return n;
}

int Filer::writeString(const char* pszFormat, ...) {
    va_list ap;
    va_start(ap, pszFormat);
    int n = writeFormatted(pszFormat, ap);
    va_end(ap);
    return n;
}

int Filer::writeBytes(void* data, int n) {
    if (!file || n <= 0) return 0;
    return static_cast<int>(fwrite(data, 1, static_cast<size_t>(n), file));
}

void Filer::writeBlankLine() {
    if (file) fputc('\n', file);
}

long Filer::getPosition() const { return file ? ftell(file) : -1; }
