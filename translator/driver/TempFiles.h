#ifndef TAVO_TRANSLATOR_DRIVER_TEMPFILES_H
#define TAVO_TRANSLATOR_DRIVER_TEMPFILES_H

// The files a run removes at its end, however it ends: normally, through
// fatal(), or by a signal that ends the program (catchSignals()).
//
// A run ended by a signal is a failed run: the handler ends the program
// that is running for it (the whole process group of that child, which the
// shell's own children are in), waits for it, removes every registered
// file and then lets the signal end tavo with its default action, so that
// whoever started tavo sees the signal. The handler only calls
// async-signal-safe functions on C strings made beforehand; the list is
// changed with those signals blocked.

#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

class TempFiles {
public:
    TempFiles() = default;
    ~TempFiles();
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;

    // Registers `name` for removal.
    void add(const std::string& name);
    // Unlinks every registered file, in registration order.
    void removeAll() const;
    // Unlinks every registered file and forgets them, so that a later
    // removeAll (at the process's exit) cannot unlink files of the same
    // names that another run has made since.
    void removeAndForget();

    // Removes from each of `dirs` the files that runs, or the programs
    // they ran, made with their process number in the name (temporary,
    // exchange, staging and half-written files) and left when killed,
    // once that process no longer exists; those of every other process,
    // and every other file, stay.
    static void removeLeftovers(const std::vector<std::string>& dirs);

    // Handlers for SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE and SIGXFSZ
    // that remove `files`; a signal ignored when tavo started stays
    // ignored.
    static void catchSignals(TempFiles& files);

    // Runs `path` with `argv` and tavo's environment in a process group of
    // its own, known to the handlers until it has ended. Its standard input
    // is /dev/null (a background group must not read the terminal); its
    // standard error is gathered into *errText when that is given, its
    // standard output goes to outFd when that is not -1. With search, a
    // path without a slash is looked up in PATH. The wait status, or -1
    // when it could not be started.
    static int runChild(const char* path, char* const argv[], std::string* errText = nullptr, int outFd = -1,
                        bool search = false);

    // Holds the signals the handlers catch while it lives, for steps that
    // must not be cut in two (moving the outputs into place).
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        sigset_t saved;
    };

private:
    char** names = nullptr;
    size_t used = 0;
    size_t capacity = 0;
};

#endif
