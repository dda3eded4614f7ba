// Wrappers over records of a fresh in-memory C file, for the tests of the
// wrapper classes; the wrapper tables start empty again after each test.
#ifndef TAVO_PDB_CLASSES_TESTS_WRAPPER_FIXTURE_H
#define TAVO_PDB_CLASSES_TESTS_WRAPPER_FIXTURE_H

#include <gtest/gtest.h>

#include "pdb/classes/dbclasses.h"
#include "pdb/db/tests/pdb_test_file.h"

// Wrappers of the wrong kind and misuse warn on standard error.
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class WrapperTest : public testing::Test {
protected:
    // Each test's own: no project, no current file, no wrappers.
    DbState db;
    DbClassesState classes;
    file_obj* f = nullptr;
    DbType *tint = nullptr, *tdouble = nullptr;

    // A new C file of that name, current as file 0, with its int and double
    // types.
    void make_current_file(const char* name) {
        f = pdb_test_new_file(name);
        pdb_test_make_current(f);
        SwitchToFile(0);
        tint = new DbType(T_INT);
        tdouble = new DbType(T_DOUBLE);
    }

    // An int constant, of the file's int type once there is one.
    DbExpression* int_val(int v) {
        DbExpression* e = new DbExpression(INT_VAL);
        e->record()->value.ival = v;
        if (tint != nullptr) e->setType(tint);
        return e;
    }
};

#endif
