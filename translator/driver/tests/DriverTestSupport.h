#ifndef TAVO_TRANSLATOR_DRIVER_TESTS_SUPPORT_H
#define TAVO_TRANSLATOR_DRIVER_TESTS_SUPPORT_H

// Helpers of the driver tests, which the tests of the other translator
// folders build on: a fresh working directory per test, small files, the
// texts of a list, runs that must end with a message, running a program
// with a chosen environment while capturing what it prints, and a run of a
// test's own.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include "lib/OXRList.h"
#include "lib/OXRString.h"
#include "translator/driver/Driver.h"
#include "translator/driver/ModuleManager.h"

namespace drivertest {

// A run of the test's own, the running one while it exists: its options,
// module table and files start afresh. The tests of the folders that read
// the run only through RunView.h start one here.
struct OwnRun {
    TAVO run;
};

inline void writeFile(const std::string& path, const std::string& text, bool executable = false) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (executable) chmod(path.c_str(), 0755);
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The name of exchange file n of this process's runs.
// The run's n-th exchange file, named as the module pass names it (the
// process number is the run's, taken once, also in a forked test).
inline std::string exchangeName(int n) {
    OXRString name;
    ModuleManager::buildFilename(n, name);
    return static_cast<const char*>(name);
}

inline bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The texts of a list of strings, in order.
inline std::vector<std::string> texts(const OXRList& list) {
    std::vector<std::string> v;
    OXRListIterator it(list);
    while (it) v.push_back(static_cast<const char*>(*static_cast<OXRString*>(it++)));
    return v;
}

// f() fails the run (status 1, as the program ends) with a message matching
// the pattern. Messages go to standard output; the child sends it to
// standard error, which is what a death test reads.
template <class F>
void expectFatal(F f, const std::string& pattern) {
    EXPECT_EXIT(endsRun([&] {
                    dup2(2, 1);
                    f();
                }),
                ::testing::ExitedWithCode(1), pattern);
}

// Each test runs in a directory of its own, removed afterwards; prefix
// starts its name, so that leftovers tell which tests made them.
class WorkDir : public ::testing::Test {
protected:
    explicit WorkDir(std::string prefix = "tavo_driver_test") : prefix(std::move(prefix)) {}

    void SetUp() override {
        std::string tmpl = "/tmp/" + prefix + "_XXXXXX";
        ASSERT_NE(mkdtemp(&tmpl[0]), nullptr);
        dir = tmpl;
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(old);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    std::string prefix;
    std::string dir;
    std::filesystem::path old;
};

struct RunResult {
    int status = -1; // exit status, or -1 when the program did not exit
    std::string out; // standard output
    std::string err; // standard error
};

inline std::string drain(int fd) {
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
    close(fd);
    return s;
}

// Runs argv[0] with the given arguments in `cwd`. `env` replaces the
// environment entirely.
inline RunResult run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                     const std::string& cwd) {
    int outPipe[2], errPipe[2];
    RunResult r;
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        if (chdir(cwd.c_str()) != 0) _exit(127);
        std::vector<std::string> envText;
        for (const auto& kv : env) envText.push_back(kv.first + "=" + kv.second);
        std::vector<char*> envp, argv;
        for (auto& e : envText) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        std::vector<std::string> argCopy = args;
        for (auto& a : argCopy) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    // Standard error is small; read it after standard output.
    r.out = drain(outPipe[0]);
    r.err = drain(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string tavoProgram() { return std::string(TAVO_HOME_DIR) + "/bin/tavo"; }

} // namespace drivertest

#endif
