#include "translator/driver/ShellCommand.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lib/Messages.h"

#include "translator/driver/StateManager.h"
#include "translator/driver/TempFiles.h"

std::string shellWord(const std::string& text) {
    return std::string(static_cast<const char*>(shellQuote(text.c_str())));
}

std::string fileWord(const std::string& name) {
    return shellWord(!name.empty() && name[0] == '-' ? "./" + name : name);
}

std::string preprocessorCommand(StateManager& sm) {
    std::string cmd = static_cast<const char*>(sm.getStringControlValue(CONTROL_VALUE_CPP));
    OXRList& dirs = sm.getIncludeDirs();
    for (Element* e = dirs.getHead(); e != nullptr; e = e->getNext()) {
        if (e->getData() == nullptr) continue;
        cmd += " -I" + shellWord(static_cast<const char*>(*static_cast<OXRString*>(e->getData())));
    }
    const char* defines = sm.getMacroDefinesLine();
    if (defines != nullptr && *defines != '\0') {
        cmd += " ";
        cmd += defines;
    }
    return cmd;
}

namespace {

// Characters the shell gives no meaning of their own outside quotes.
bool plainChar(char c) {
    return isalnum(static_cast<unsigned char>(c)) || (c != '\0' && strchr("_./,:=+@%-", c) != nullptr);
}

// Words the shell reads as its own when they come first.
bool shellsOwnWord(const std::string& w) {
    static const char* const own[] = {
        "!",     "{",      "}",     "case", "do",       "done",     "elif",    "else",  "esac",
        "fi",    "for",    "if",    "in",   "then",     "until",    "while",   ".",     ":",
        "alias", "bg",     "break", "cd",   "command",  "continue", "echo",    "eval",  "exec",
        "exit",  "export", "false", "fc",   "fg",       "getopts",  "hash",    "jobs",  "kill",
        "local", "printf", "pwd",   "read", "readonly", "return",   "set",     "shift", "test",
        "times", "trap",   "true",  "type", "ulimit",   "umask",    "unalias", "unset", "wait"};
    for (const char* o : own)
        if (w == o) return true;
    return false;
}

} // namespace

bool splitCommand(const std::string& command, std::vector<std::string>& words, std::string& outFile) {
    words.clear();
    outFile.clear();
    size_t i = 0, n = command.size();
    bool redirect = false, firstHasEquals = false;
    for (;;) {
        while (i < n && (command[i] == ' ' || command[i] == '\t')) i++;
        if (i == n) break;
        // Nothing may follow the output file.
        if (!outFile.empty()) return false;
        if (command[i] == '>') {
            if (redirect || words.empty()) return false;
            redirect = true;
            i++;
            continue;
        }
        std::string w;
        while (i < n && command[i] != ' ' && command[i] != '\t') {
            char c = command[i];
            if (c == '\'') {
                size_t close = command.find('\'', i + 1);
                if (close == std::string::npos) return false;
                w.append(command, i + 1, close - i - 1);
                i = close + 1;
            } else if (plainChar(c)) {
                if (c == '=' && words.empty() && !redirect) firstHasEquals = true;
                w += c;
                i++;
            } else {
                return false;
            }
        }
        if (redirect) {
            if (w.empty()) return false;
            outFile = w;
            redirect = false;
        } else {
            words.push_back(w);
        }
    }
    return !redirect && !words.empty() && !words[0].empty() && !firstHasEquals && !shellsOwnWord(words[0]);
}

int runShellCommand(const std::string& command, std::string* errText) {
    // The shell gets the command as one argument, which the system would
    // refuse; said as such rather than as a program that cannot run.
    if (command.size() + 1 > SHELL_MAX_COMMAND) return SHELL_TOO_LONG;
    // Pending output must not be duplicated into, or overtaken by, the child.
    fflush(stdout);
    fflush(stderr);
    // Not system(): the handlers must know the shell to end it, and
    // whatever it started, when tavo is ended by a signal. A command of
    // plain words needs no shell: a run starts several, once per source.
    std::vector<std::string> words;
    std::string outFile;
    int status;
    if (splitCommand(command, words, outFile)) {
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(&w[0]);
        argv.push_back(nullptr);
        int out = -1;
        if (!outFile.empty()) {
            // As the shell's redirection: made or emptied, then written.
            out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (out < 0) {
                msg("Cannot write file: %s (%s).", outFile.c_str(), strerror(errno));
                return 2;
            }
        }
        status = TempFiles::runChild(argv[0], argv.data(), errText, out, true);
        if (out >= 0) close(out);
    } else {
        std::string text = command;
        char shell[] = "sh", option[] = "-c";
        char* argv[] = {shell, option, &text[0], nullptr};
        status = TempFiles::runChild("/bin/sh", argv, errText);
    }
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

std::string readWholeFile(const std::string& name) {
    std::string text;
    if (FILE* f = fopen(name.c_str(), "rb")) {
        char buf[1 << 16];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        fclose(f);
    }
    return text;
}
