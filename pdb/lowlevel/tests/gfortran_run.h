// Compiles a Fortran text with gfortran and runs the program (tests only).
#ifndef TAVO_PDB_LOWLEVEL_TESTS_GFORTRAN_RUN_H
#define TAVO_PDB_LOWLEVEL_TESTS_GFORTRAN_RUN_H

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

inline bool gfortran_available() { return system("gfortran --version >/dev/null 2>&1") == 0; }

// Writes text to <dir>/<name>.f in a fresh temporary directory, compiles it
// (fixed form) and runs it. False with the compiler's messages in *output
// when it does not compile; else the program's standard output.
inline bool gfortran_compile_and_run(const std::string &text, const char *name,
                                     std::string *output)
{
    char dir[] = "/tmp/tavo_fortran_XXXXXX";
    if (mkdtemp(dir) == NULL)
        return false;
    std::string src = std::string(dir) + "/" + name + ".f";
    std::string exe = std::string(dir) + "/" + name;
    FILE *f = fopen(src.c_str(), "w");
    if (f == NULL)
        return false;
    fputs(text.c_str(), f);
    fclose(f);
    std::string cmd = "cd '" + std::string(dir) + "' && gfortran -ffixed-form -o '" + exe +
                      "' '" + src + "' 2>&1 && '" + exe + "' 2>&1";
    output->clear();
    FILE *p = popen(cmd.c_str(), "r");
    if (p == NULL)
        return false;
    char buf[512];
    while (fgets(buf, sizeof buf, p) != NULL)
        *output += buf;
    int status = pclose(p);
    std::string rm = "rm -rf '" + std::string(dir) + "'";
    if (system(rm.c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", dir);
    return status == 0;
}

// In a test: compiles and runs text as <name>, its output into the string
// `output` the test declares; the test stops there when it does not compile
// and is skipped where there is no gfortran.
#define TAVO_RUN_FORTRAN_OR_SKIP(text, name, output)                                    \
    do {                                                                               \
        if (!gfortran_available())                                                     \
            GTEST_SKIP() << "gfortran not installed";                                  \
        ASSERT_TRUE(gfortran_compile_and_run(text, name, &(output))) << (text) << (output); \
    } while (0)

#endif
