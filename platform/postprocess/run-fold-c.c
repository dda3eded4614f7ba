/* Final pass over one post-processed C file: run-fold-c -c -LEVEL RAW
 * prints the final text of RAW on standard output. LEVEL is the exception
 * reporting level of the run; the text needs no change for any level.
 *
 * tavo starts it once per output file. A program of its own, not a shell
 * script that hands the file to cat, so that each output costs one process
 * start instead of a shell's and then cat's. */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static int fail(const char* what, const char* name, int err) {
    fprintf(stderr, "run-fold-c: cannot %s %s: %s\n", what, name, strerror(err));
    return 1;
}

int main(int argc, char** argv) {
    int i = 1;
    /* The options come first; the last argument is always the file, so a
     * file name starting with '-' is never taken for an option. */
    while (argc - i > 1 && argv[i][0] == '-') i++;
    if (argc - i != 1) {
        fputs("usage: run-fold-c -c -LEVEL RAW\n", stderr);
        return 1;
    }
    const char* raw = argv[i];
    int in = open(raw, O_RDONLY);
    if (in < 0) return fail("read", raw, errno);
    static char buf[1 << 16];
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("read", raw, errno);
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(STDOUT_FILENO, buf + done, (size_t)(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return fail("write the text of", raw, errno);
            done += w;
        }
    }
    close(in);
    return 0;
}
