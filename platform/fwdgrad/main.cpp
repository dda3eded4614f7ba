// fwdgrad IN OUT: the first-order forward-mode (gradient) module program.
// Reads the exchange file IN and writes OUT, or refuses with a message on
// standard error and status 1, leaving no OUT behind.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "lib/RunFailure.h"
#include "platform/fwdgrad/FwdGrad.h"

namespace {

// The file being written, for the handlers: a signal that ends the program
// while it writes must not leave it behind.
char writing[4096];
volatile sig_atomic_t isWriting = 0;

extern "C" void onSignal(int sig) {
    if (isWriting) unlink(writing);
    signal(sig, SIG_DFL);
    raise(sig);
}

// Writes `text` to a new file next to `path` and renames it onto `path`, so
// that OUT appears only complete.
void writeWhole(const std::string& path, const std::string& text) {
    std::string temp = path + ".XXXXXX";
    if (temp.size() >= sizeof writing) throw FwdGradError("the name " + path + " is too long");
    memcpy(writing, temp.c_str(), temp.size() + 1);
    sigset_t caught, before;
    sigemptyset(&caught);
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGXFSZ}) {
        sigaddset(&caught, sig);
        struct sigaction old;
        // A signal ignored when the program started stays ignored.
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) signal(sig, onSignal);
    }
    // The name is known to the handlers from the moment the file exists.
    sigprocmask(SIG_BLOCK, &caught, &before);
    int fd = mkstemp(writing);
    isWriting = fd >= 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    temp = writing;
    if (fd < 0) throw FwdGradError("cannot create a file next to " + path + ": " + strerror(errno));
    // The permissions an ordinary new file gets (mkstemp makes it 0600).
    mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    const char* p = text.data();
    size_t left = text.size();
    while (ok && left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    int err = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    sigprocmask(SIG_BLOCK, &caught, nullptr);
    if (ok && rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) unlink(temp.c_str());
    isWriting = 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (!ok) throw FwdGradError("cannot write " + path + ": " + strerror(err));
}

// The nodes of the trees read, gathered before they are processed (the
// answers link into them); the caller frees them.
std::vector<OXR*> nodesOf(OXR* roots) {
    std::vector<OXR*> nodes;
    std::unordered_set<OXR*> seen;
    std::vector<OXR*> todo{roots};
    while (!todo.empty()) {
        OXR* n = todo.back();
        todo.pop_back();
        if (!n || !seen.insert(n).second) continue;
        nodes.push_back(n);
        todo.push_back(n->firstChild());
        todo.push_back(n->nextSibling());
    }
    return nodes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "Usage: %s IN OUT\n", argc > 0 ? argv[0] : "fwdgrad");
        return 2;
    }
    const char* inName = argv[1];
    const char* outName = argv[2];
    struct stat in, out;
    if (stat(inName, &in) == 0 && stat(outName, &out) == 0 && in.st_dev == out.st_dev &&
        in.st_ino == out.st_ino) {
        fprintf(stderr, "fwdgrad: %s and %s are the same file\n", inName, outName);
        return 1;
    }
    // A stale OUT from an earlier pass must not outlive a refusal.
    if (unlink(outName) != 0 && errno != ENOENT) {
        fprintf(stderr, "fwdgrad: cannot replace %s: %s\n", outName, strerror(errno));
        return 1;
    }
    std::vector<OXR*> read;
    // Freed on every way out, a refusal too.
    struct FreeRead {
        std::vector<OXR*>& nodes;
        ~FreeRead() {
            for (OXR* n : nodes) delete n;
        }
    } freeRead{read};
    try {
        FwdGradModule module(inName);
        OXR* trees = module.fromText();
        read = nodesOf(trees);
        OXR* result = module.process(trees);
        std::ostringstream text;
        module.toText(result, &text);
        writeWhole(outName, text.str());
    } catch (const FwdGradError& e) {
        fprintf(stderr, "fwdgrad: %s: %s\n", inName, e.what());
        return 1;
    } catch (const RunFailure&) {
        // The library has said what failed.
        return 1;
    } catch (const std::exception& e) {
        fprintf(stderr, "fwdgrad: %s: %s\n", inName, e.what());
        return 1;
    }
    return 0;
}
