// Compiles a C or Fortran text and runs the program (tests only).
#ifndef TAVO_PDB_LOWLEVEL_TESTS_COMPILE_RUN_H
#define TAVO_PDB_LOWLEVEL_TESTS_COMPILE_RUN_H

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

// Writes text to <dir>/<name><suffix> in a fresh temporary directory,
// compiles it there with `compiler` (the command and its flags) and runs it.
// False with the compiler's messages in *output when it does not compile or
// the program fails; else the program's output.
inline bool compile_and_run(const std::string& text, const std::string& compiler, const char* suffix,
                            const char* name, std::string* output) {
    output->clear();
    char dir[] = "/tmp/tavo_run_XXXXXX";
    if (mkdtemp(dir) == NULL) return false;
    std::string src = std::string(dir) + "/" + name + suffix;
    std::string exe = std::string(dir) + "/" + name;
    FILE* f = fopen(src.c_str(), "w");
    if (f == NULL) return false;
    fputs(text.c_str(), f);
    fclose(f);
    std::string cmd = "cd '" + std::string(dir) + "' && " + compiler + " -o '" + exe + "' '" + src +
        "' 2>&1 && '" + exe + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (p == NULL) return false;
    char buf[512];
    while (fgets(buf, sizeof buf, p) != NULL) *output += buf;
    int status = pclose(p);
    std::string rm = "rm -rf '" + std::string(dir) + "'";
    if (system(rm.c_str()) != 0) fprintf(stderr, "could not remove %s\n", dir);
    return status == 0;
}

// The same with cc and the given flags.
inline bool cc_compile_and_run(const std::string& text, const std::string& flags, const char* name,
                               std::string* output) {
    return compile_and_run(text, "cc " + flags, ".c", name, output);
}

#endif
