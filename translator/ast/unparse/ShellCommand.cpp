#include "translator/ast/unparse/ShellCommand.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "translator/driver/RunOptions.h"
#include "translator/driver/TempFiles.h"

std::string shellWord(const std::string& text) {
    return std::string(static_cast<const char*>(shellQuote(text.c_str())));
}

std::string fileWord(const std::string& name) {
    return shellWord(!name.empty() && name[0] == '-' ? "./" + name : name);
}

int runShellCommand(const std::string& command) {
    // The shell gets the command as one argument, which the system would
    // refuse; said as such rather than as a program that cannot run.
    if (command.size() + 1 > SHELL_MAX_COMMAND) return SHELL_TOO_LONG;
    // Pending output must not be duplicated into, or overtaken by, the child.
    fflush(stdout);
    fflush(stderr);
    // Not system(): the handlers must know the shell to end it, and
    // whatever it started, when tavo is ended by a signal.
    std::string text = command;
    char shell[] = "sh", option[] = "-c";
    char* argv[] = {shell, option, &text[0], nullptr};
    int status = TempFiles::runChild("/bin/sh", argv);
    if (status == -1 || !WIFEXITED(status)) return SHELL_NOT_RUN;
    int code = WEXITSTATUS(status);
    // 126 and 127: the shell could not execute or find the program; above
    // 128: a program the shell waited for was ended by a signal.
    if (code == 126 || code == 127 || code > 128) return SHELL_NOT_RUN;
    return code;
}

void removeFile(const std::string& name) {
    if (!name.empty()) unlink(name.c_str());
}
