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
    if (status == -1)
        return 1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 1;
}

void removeFile(const std::string& name) {
    if (!name.empty())
        unlink(name.c_str());
}
