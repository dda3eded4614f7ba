// Helpers for tests that build a database file in memory; what each test
// made goes when it ends.
#ifndef TAVO_PDB_DB_TESTS_PDB_TEST_FILE_H
#define TAVO_PDB_DB_TESTS_PDB_TEST_FILE_H

#include <gtest/gtest.h>

#include "pdb/db/tests/pdb_test_records.h"

// Releases what a test made when it ends, after its fixture is gone.
class PdbTestReleaser : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { pdb_test_release(); }
};

inline const bool pdb_test_releaser_added =
    (testing::UnitTest::GetInstance()->listeners().Append(new PdbTestReleaser), true);

#endif
