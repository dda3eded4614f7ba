// Wrappers over records of a fresh in-memory C file, for the tests of the
// wrapper classes; the wrapper tables start empty again after each test.
#ifndef TAVO_PDB_CLASSES_TESTS_WRAPPER_FIXTURE_H
#define TAVO_PDB_CLASSES_TESTS_WRAPPER_FIXTURE_H

#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/tests/wrapper_release.h"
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

    // Statements a test made through wrappers that died before the end of
    // the test and linked nowhere: they go with the file.
    std::vector<bfnd*> loose;

    // The wrappers go, then the test's files with their records, and those
    // made for wrappers and linked nowhere (with their child lists), while
    // the test's run still exists.
    void TearDown() override {
        std::vector<bfnd*> stmts = loose;
        std::vector<void*>& blocks = pdb_test_made().blocks;
        release_wrappers(classes, &stmts, &blocks);
        std::unordered_set<bfnd*> seen;
        while (!stmts.empty()) {
            bfnd* s = stmts.back();
            stmts.pop_back();
            if (s == nullptr || !seen.insert(s).second) continue;
            blocks.push_back(s);
            for (blob* list : {s->child_list1, s->child_list2})
                for (blob* b = list; b != nullptr; b = b->next) {
                    blocks.push_back(b);
                    stmts.push_back(b->stmt);
                }
        }
        pdb_test_release();
        f = nullptr;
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
