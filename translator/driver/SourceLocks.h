#ifndef TAVO_TRANSLATOR_DRIVER_SOURCELOCKS_H
#define TAVO_TRANSLATOR_DRIVER_SOURCELOCKS_H

// The sources of a run, each held with an exclusive lock (flock) for as long
// as the run writes and reads the intermediate files named after it
// (S_1.c, S_2.c, S_2.dep, the project list S_2.proj). Two runs over one
// source at once (two variants of a file built by make -j) would otherwise
// write and read each other's intermediates; with the lock the second one
// waits until the first has ended and removed them. Runs over different
// sources never wait for each other.
//
// The lock is on the file, not on its name: one source reached by two names
// is held once. The sources are locked in the order of their device and
// inode numbers, so that two runs that share several sources cannot each
// hold one the other waits for. A source that cannot be opened is not held
// (the pipeline reports it); on a file system that takes no locks the run
// goes on without them.

#include <string>
#include <vector>

class SourceLocks {
public:
    SourceLocks() = default;
    // Releases every lock.
    ~SourceLocks();
    SourceLocks(const SourceLocks&) = delete;
    SourceLocks& operator=(const SourceLocks&) = delete;

    // Locks every source, waiting for other runs as long as they hold one;
    // with `announce`, says so before it waits.
    void acquire(const std::vector<std::string>& sources, bool announce);
    // Releases every lock.
    void release();

private:
    std::vector<int> held; // open descriptors, each with its lock
};

#endif
