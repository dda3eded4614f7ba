#include "translator/driver/TempFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <unordered_map>

extern char** environ;

namespace {

const int kCaught[] = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGXFSZ};

sigset_t caughtSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kCaught) sigaddset(&set, sig);
    return set;
}

// Where PATH finds a program, as the exec functions search it: the first
// directory that holds an executable file of that name (an empty entry is
// the working directory, no PATH is /bin:/usr/bin). Kept for the process,
// not only the run (a later run of the process with another PATH still
// finds the first answer): a run starts the same few programs once per
// source, and each search from the start of PATH is a failed exec per
// directory before the right one.
// Empty when no directory holds it.
std::string searchPath(const char* name) {
    static std::unordered_map<std::string, std::string> found;
    auto known = found.find(name);
    if (known != found.end()) return known->second;
    const char* path = getenv("PATH");
    std::string dirs = path != nullptr ? path : "/bin:/usr/bin";
    std::string hit;
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(at, end - at);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            hit = candidate;
            break;
        }
        at = end + 1;
    }
    found.emplace(name, hit);
    return hit;
}

// What the handler reads; written with the caught signals blocked.
TempFiles* volatile watched = nullptr;
volatile sig_atomic_t runningChild = 0;

extern "C" void onFatalSignal(int sig) {
    pid_t child = runningChild;
    if (child > 0) {
        // The signals a write draws on tavo itself mean nothing to the
        // child: it is ended as by kill.
        kill(-child, sig == SIGPIPE || sig == SIGXFSZ ? SIGTERM : sig);
        // Its files are removed only once it can no longer write them.
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
    }
    if (TempFiles* files = watched) files->removeAll();
    struct sigaction dfl;
    memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t self;
    sigemptyset(&self);
    sigaddset(&self, sig);
    sigprocmask(SIG_UNBLOCK, &self, nullptr);
    raise(sig);
    _exit(128 + sig);
}

} // namespace

TempFiles::~TempFiles() {
    Hold hold;
    if (watched == this) watched = nullptr;
    for (size_t i = 0; i < used; i++) free(names[i]);
    free(names);
    names = nullptr;
    used = capacity = 0;
}

void TempFiles::add(const std::string& name) {
    char* copy = strdup(name.c_str());
    if (!copy) throw std::bad_alloc();
    Hold hold;
    if (used == capacity) {
        size_t more = capacity ? 2 * capacity : 16;
        char** grown = static_cast<char**>(realloc(names, more * sizeof(char*)));
        if (!grown) {
            free(copy);
            throw std::bad_alloc();
        }
        names = grown;
        capacity = more;
    }
    names[used++] = copy;
}

void TempFiles::removeAll() const {
    for (size_t i = 0; i < used; i++) unlink(names[i]);
}

void TempFiles::removeAndForget() {
    Hold hold;
    removeAll();
    for (size_t i = 0; i < used; i++) free(names[i]);
    used = 0;
}

namespace {

// The process number written in decimal at `digits`, up to `end` (or the
// end of the name when `end` is null; else *end is where it stopped), 0
// when there is none.
pid_t pidAt(const char* digits, const char** end = nullptr) {
    if (!isdigit(static_cast<unsigned char>(*digits))) return 0;
    char* stop;
    errno = 0;
    long pid = strtol(digits, &stop, 10);
    if (errno != 0 || pid <= 0 || static_cast<pid_t>(pid) != pid) return 0;
    if (end != nullptr)
        *end = stop;
    else if (*stop != '\0')
        return 0;
    return static_cast<pid_t>(pid);
}

bool endsWith(const std::string& name, const char* tail) {
    size_t n = strlen(tail);
    return name.size() >= n && name.compare(name.size() - n, n, tail) == 0;
}

// The process number in the name of a file that a run, or a program it
// runs, makes with its process number in it; 0 for any other name:
//   .tavo.tmp.<pid>.*                    temporary files
//   .tavo.<pid>.oxr<n>[.XXXXXX]          exchange files, a module's file being written
//   .tavo.<pid>.names.c, .names.i        the header's names
//   ad_deriv.h.tavo-part.<pid>           the header's staging name
//   *.tavo-old.<pid>                     an earlier output kept while the outputs move
//   *_1.c.tmp<pid>, *.tavo-part.raw.tmp<pid>, *.raw.tavo-part.tmp<pid>
//                                        the scripts' files being written
pid_t runOf(const char* name) {
    const char* end;
    if (strncmp(name, ".tavo.tmp.", 10) == 0) {
        pid_t pid = pidAt(name + 10, &end);
        return pid != 0 && end[0] == '.' && end[1] != '\0' ? pid : 0;
    }
    if (strncmp(name, ".tavo.", 6) == 0) {
        pid_t pid = pidAt(name + 6, &end);
        if (pid == 0) return 0;
        if (strcmp(end, ".names.c") == 0 || strcmp(end, ".names.i") == 0) return pid;
        if (strncmp(end, ".oxr", 4) != 0 || !isdigit(static_cast<unsigned char>(end[4]))) return 0;
        const char* n = end + 4;
        while (isdigit(static_cast<unsigned char>(*n))) n++;
        if (*n == '\0') return pid;
        // The name a module program writes its file under before renaming.
        if (*n++ != '.' || strlen(n) != 6) return 0;
        for (; *n; n++)
            if (!isalnum(static_cast<unsigned char>(*n))) return 0;
        return pid;
    }
    std::string text = name;
    size_t old = text.rfind(".tavo-old.");
    if (old != std::string::npos && old > 0)
        if (pid_t pid = pidAt(name + old + 10)) return pid;
    size_t tmp = text.rfind(".tmp");
    if (tmp != std::string::npos) {
        std::string before = text.substr(0, tmp);
        if (endsWith(before, "_1.c") || endsWith(before, ".tavo-part.raw") ||
            endsWith(before, ".raw.tavo-part"))
            return pidAt(name + tmp + 4);
    }
    static const std::string header = "ad_deriv.h.tavo-part.";
    return text.compare(0, header.size(), header) == 0 ? pidAt(name + header.size()) : 0;
}

} // namespace

void TempFiles::removeLeftovers(const std::vector<std::string>& dirs) {
    pid_t self = getpid();
    std::set<std::string> swept;
    for (const std::string& name : dirs) {
        char* real = realpath(name.c_str(), nullptr);
        if (real == nullptr) continue;
        std::string path = real;
        free(real);
        if (!swept.insert(path).second) continue;
        DIR* dir = opendir(path.c_str());
        if (!dir) continue;
        while (struct dirent* e = readdir(dir)) {
            pid_t run = runOf(e->d_name);
            // A process that exists (also one of another user's, EPERM) may
            // still be writing its files.
            if (run == 0 || run == self || kill(run, 0) == 0 || errno != ESRCH) continue;
            std::string file = path + "/" + e->d_name;
            struct stat st;
            if (lstat(file.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
                unlink(file.c_str());
        }
        closedir(dir);
    }
}

void TempFiles::catchSignals(TempFiles& files) {
    Hold hold;
    watched = &files;
    for (int sig : kCaught) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction act;
        memset(&act, 0, sizeof act);
        act.sa_handler = onFatalSignal;
        act.sa_mask = caughtSet();
        sigaction(sig, &act, nullptr);
    }
}

int TempFiles::runChild(const char* path, char* const argv[], std::string* errText, int outFd, bool search) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    // The child's standard error comes through a pipe, not a file: on a
    // full disk its messages must still reach the user.
    int errPipe[2] = {-1, -1};
    if (errText && pipe2(errPipe, O_CLOEXEC) != 0) {
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    sigset_t caught = caughtSet(), before;
    sigprocmask(SIG_BLOCK, &caught, &before);
    // The child starts with tavo's mask as it was, not with the signals
    // held here until the handlers know its number.
    bool ready = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
        (!errText || posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2) == 0) &&
        (outFd < 0 || posix_spawn_file_actions_adddup2(&actions, outFd, 1) == 0) &&
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK) == 0 &&
        posix_spawnattr_setpgroup(&attr, 0) == 0 && posix_spawnattr_setsigmask(&attr, &before) == 0;
    pid_t pid;
    int status = -1;
    std::string found = search && strchr(path, '/') == nullptr ? searchPath(path) : std::string();
    // A program found before and gone since is searched for as always.
    if (ready &&
        ((!found.empty() && posix_spawn(&pid, found.c_str(), &actions, &attr, argv, environ) == 0) ||
         (search ? posix_spawnp : posix_spawn)(&pid, path, &actions, &attr, argv, environ) == 0)) {
        runningChild = pid;
        sigprocmask(SIG_SETMASK, &before, nullptr);
        if (errText) {
            close(errPipe[1]);
            errPipe[1] = -1;
            char chunk[4096];
            for (;;) {
                ssize_t n = read(errPipe[0], chunk, sizeof chunk);
                if (n > 0)
                    errText->append(chunk, static_cast<size_t>(n));
                else if (n == 0 || errno != EINTR)
                    break;
            }
        }
        int waited;
        while (waitpid(pid, &waited, 0) < 0) {
            if (errno != EINTR) {
                waited = -1;
                break;
            }
        }
        status = waited;
        sigprocmask(SIG_BLOCK, &caught, nullptr);
        runningChild = 0;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    for (int fd : errPipe)
        if (fd >= 0) close(fd);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

TempFiles::Hold::Hold() {
    sigset_t caught = caughtSet();
    sigprocmask(SIG_BLOCK, &caught, &saved);
}

TempFiles::Hold::~Hold() { sigprocmask(SIG_SETMASK, &saved, nullptr); }
