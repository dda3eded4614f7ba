// Compiles a Fortran text with gfortran and runs the program (tests only).
#ifndef TAVO_PDB_LOWLEVEL_TESTS_GFORTRAN_RUN_H
#define TAVO_PDB_LOWLEVEL_TESTS_GFORTRAN_RUN_H

#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>

#include "pdb/lowlevel/tests/compile_run.h"

inline bool gfortran_available() { return system("gfortran --version >/dev/null 2>&1") == 0; }

// Compiles text (fixed form) with gfortran and runs it, as compile_and_run.
inline bool gfortran_compile_and_run(const std::string& text, const char* name, std::string* output) {
    return compile_and_run(text, "gfortran -ffixed-form", ".f", name, output);
}

// In a test: compiles and runs text as <name>, its output into the string
// `output` the test declares; the test stops there when it does not compile
// and is skipped where there is no gfortran.
#define TAVO_RUN_FORTRAN_OR_SKIP(text, name, output)                                        \
    do {                                                                                    \
        if (!gfortran_available()) GTEST_SKIP() << "gfortran not installed";                \
        ASSERT_TRUE(gfortran_compile_and_run(text, name, &(output))) << (text) << (output); \
    } while (0)

#endif
