/*
 * Makes files fresh under their name and carries the first error, from creation through writing to
 * closing, as an errno value.
 */
#include "lib/NewFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

FILE* createNewFile(const char* name) {
    if (unlink(name) != 0 && errno != ENOENT) return nullptr;
    // O_EXCL makes this fail if the name reappears after the unlink.
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "w");
    if (!file) {
        // close() and unlink() may overwrite errno, so the fdopen() failure is saved.
        int err = errno;
        close(fd);
        unlink(name);
        errno = err;
    }
    return file;
}

int closeNewFile(FILE* file, int pending) {
    int err = pending;
    // A buffered write that failed earlier leaves only the error flag.
    if (fflush(file) != 0 && err == 0) err = errno;
    if (ferror(file) && err == 0) err = EIO;
    if (fclose(file) != 0 && err == 0) err = errno;
    return err;
}

int writeNewFile(const char* name, const std::string& text) {
    FILE* file = createNewFile(name);
    if (!file) return errno;
    int err = 0;
    if (!text.empty() && fwrite(text.data(), 1, text.size(), file) != text.size()) err = errno;
    // Called even after a failed write, since the stream must still be closed.
    err = closeNewFile(file, err);
    if (err != 0) unlink(name);
    return err;
}
