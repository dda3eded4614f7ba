#include "translator/driver/SourceLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>

#include "lib/Messages.h"

namespace {

struct Opened {
    dev_t dev;
    ino_t ino;
    int fd;
    std::string name;
};

// A run of many sources holds one descriptor for each: the soft limit is
// raised towards the hard one when they would not fit beside the run's own.
void roomFor(size_t count) {
    struct rlimit lim;
    if (getrlimit(RLIMIT_NOFILE, &lim) != 0) return;
    rlim_t want = static_cast<rlim_t>(count) + 64;
    if (lim.rlim_cur != RLIM_INFINITY && lim.rlim_cur < want) {
        lim.rlim_cur = lim.rlim_max == RLIM_INFINITY || lim.rlim_max > want ? want : lim.rlim_max;
        setrlimit(RLIMIT_NOFILE, &lim);
    }
}

} // namespace

SourceLocks::~SourceLocks() { release(); }

void SourceLocks::acquire(const std::vector<std::string>& sources, bool announce) {
    release();
    roomFor(sources.size());
    std::vector<Opened> files;
    for (const std::string& s : sources) {
        int fd = open(s.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            continue;
        }
        files.push_back({st.st_dev, st.st_ino, fd, s});
    }
    std::sort(files.begin(), files.end(), [](const Opened& a, const Opened& b) {
        return std::tie(a.dev, a.ino) < std::tie(b.dev, b.ino);
    });
    for (size_t i = 0; i < files.size(); i++) {
        Opened& f = files[i];
        // A second lock on the same file would wait for this run itself.
        if (i > 0 && files[i - 1].dev == f.dev && files[i - 1].ino == f.ino) {
            close(f.fd);
            continue;
        }
        held.push_back(f.fd);
        if (flock(f.fd, LOCK_EX | LOCK_NB) == 0) continue;
        if (errno != EWOULDBLOCK) continue; // no locks on this file system
        if (announce) msg("Waiting for another tavo run over %s to end.", f.name.c_str());
        while (flock(f.fd, LOCK_EX) != 0 && errno == EINTR) {}
    }
}

void SourceLocks::release() {
    for (int fd : held) close(fd);
    held.clear();
}
