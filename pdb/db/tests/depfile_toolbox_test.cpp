// A file read from disk becomes current through Init_Tool_Box, which threads
// its statements in pre-order and numbers them 1..n. Its own executable: the
// threading happens only at the first installation of the process.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pdb/db/depfile.h"
#include "pdb/db/tests/depfile_support.h"
#include "pdb/db/tests/pdb_test_file.h"

namespace {

bfnd* stmt(file_obj* f, int variant, int line) {
    bfnd* s = make_bfnd(f, variant, nullptr, nullptr, nullptr, nullptr);
    s->line = line;
    s->filename = f->first_filename;
    return s;
}

TEST(DepFileToolBox, FileReadFromDiskIsThreadedInPreOrder) {
    // Records stored in creation order, which is not the tree's pre-order:
    // global -> {f -> {if -> {then | else}, ret}, g}.
    file_obj* w = pdb_test_new_file("t.c");
    file_name* n = (file_name*)calloc(1, sizeof(file_name));
    n->id = 1;
    n->name = strdup("t.c");
    w->first_filename = n;
    w->filename_count = 1;
    bfnd* global = stmt(w, GLOBAL_SCOPE_STMT, 0);
    global->control_parent = (bfnd*)(void*)w;
    w->global_stmt = global;
    bfnd* g = stmt(w, FUNC_HEDR_STMT, 60);
    bfnd* ret = stmt(w, C_RETURN_STMT, 50);
    bfnd* f = stmt(w, FUNC_HEDR_STMT, 10);
    bfnd* els = stmt(w, C_EXP_STMT, 40);
    bfnd* ifs = stmt(w, IF_STMT, 20);
    bfnd* thn = stmt(w, C_EXP_STMT, 30);
    pdb_test_add_children(w, global, {f, g});
    pdb_test_add_children(w, f, {ifs, ret});
    pdb_test_add_child(w, ifs, thn, 1);
    pdb_test_add_child(w, ifs, els, 2);

    std::string path = std::string(TAVO_BINARY_DIR) + "/depfile_toolbox." + std::to_string(getpid()) + ".dep";
    ASSERT_EQ(write_nodes(w, path.c_str()), 0);

    file_obj* file = (file_obj*)calloc(1, sizeof(file_obj));
    pdb_test_made().files.push_back(file);
    file->fid = fopen(path.c_str(), "rb");
    ASSERT_NE(file->fid, nullptr);
    ASSERT_EQ(read_nodes(file), 0);
    fclose(file->fid);
    file->fid = nullptr;
    remove(path.c_str());

    proj_obj* proj = (proj_obj*)calloc(1, sizeof(proj_obj));
    blob* cell = (blob*)calloc(1, sizeof(blob));
    cell->stmt = (bfnd*)(void*)file;
    proj->file_list = cell;
    pdb_test_made().projects.push_back(proj);
    DbState::ofRun().cur_proj = proj;
    DbState::ofRun().cur_file = file;
    ASSERT_EQ(Init_Tool_Box(), 1);
    EXPECT_EQ(DbState::ofRun().pointer_on_file_proj, file);

    // Pre-order by the lines given above: 0, 10, 20, 30, 40, 50, 60.
    std::vector<int> lines, ids;
    int n_seen = 0;
    for (bfnd* s = getFirstStmt(); s != nullptr && n_seen < 100; s = s->thread, n_seen++) {
        lines.push_back(s->line);
        ids.push_back(s->id);
    }
    EXPECT_EQ(lines, (std::vector<int>{0, 10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(getFirstStmt(), file->global_stmt);
    EXPECT_EQ(file->bfnd_count, 7);
    EXPECT_STREQ(DbState::ofRun().Current_File_name, "t.c");
}

} // namespace
