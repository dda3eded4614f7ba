#include "translator/frontend/ShellCommand.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "translator/driver/RunOptions.h"

std::string shellWord(const std::string& text) {
    return std::string(static_cast<const char*>(shellQuote(text.c_str())));
}

std::string fileWord(const std::string& name) {
    return shellWord(!name.empty() && name[0] == '-' ? "./" + name : name);
}

int runShellCommand(const std::string& command) {
    // Pending output must not be duplicated into, or overtaken by, the child.
    fflush(stdout);
    fflush(stderr);
    int status = system(command.c_str());
    if (status == -1 || !WIFEXITED(status))
        return SHELL_NOT_RUN;
    int code = WEXITSTATUS(status);
    // 126 and 127: the shell could not execute or find the program; above
    // 128: a program the shell waited for was ended by a signal.
    if (code == 126 || code == 127 || code > 128)
        return SHELL_NOT_RUN;
    return code;
}

void removeFile(const std::string& name) {
    if (!name.empty())
        unlink(name.c_str());
}
