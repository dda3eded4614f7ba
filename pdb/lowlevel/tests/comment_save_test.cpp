// Comments made on statements, moved with the tree operations, saved as a
// database file and read back must stay on the statements they belong to.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "pdb/db/db.h"
#include "pdb/db/depfile.h"
#include "pdb/db/project.h"
#include "pdb/lowlevel/stmtlist.h"
#include "pdb/lowlevel/tests/stmt_tree_fixture.h"

namespace {

// (variant, comment text) of each statement along the thread.
std::vector<std::pair<int, std::string>> commented_thread(file_obj* f) {
    std::vector<std::pair<int, std::string>> v;
    int guard = 0;
    for (bfnd* s = f->first_bfnd; s != NULL && guard < 1000; s = s->thread, guard++) {
        std::string text;
        for (cmnt* c = s->comment; c != NULL; c = c->next) text += c->text != NULL ? c->text : "";
        v.push_back({s->variant, text});
    }
    return v;
}

// The reader wants at least one source-file name in the file.
void name_source(StmtTree& t) {
    file_name* n = (file_name*)calloc(1, sizeof(file_name));
    n->id = ++t.f->filename_count;
    n->name = strdup("tree.c");
    t.f->first_filename = n;
    for (auto& entry : t.names) entry.first->filename = n;
}

std::string temp_path() {
    char name[] = "/tmp/tavo_comment_XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    close(fd);
    remove(name); // only its unique name is wanted
    return std::string(name) + ".dep";
}

// Saves the current file and reads it back; NULL when the save failed. The
// file read goes when the test ends.
file_obj* save_and_reload(const std::string& path) {
    if (LibsaveDepFile(path.c_str()) == NULL) return NULL;
    file_obj* back = open_file(path.c_str());
    EXPECT_NE(back, nullptr);
    if (back != nullptr) pdb_test_made().files.push_back(back);
    return back;
}

TEST(CommentSave, CommentsFollowTheirStatementsThroughSurgeryAndSave) {
    StmtTree t;
    name_source(t);
    t.a->comment = MakeComment("/* in the loop */", 0);
    t.b->comment = MakeComment("/* after the loop */", 0);
    bfnd* x = t.loose(C_EXP_STMT, "x");
    x->filename = t.f->first_filename;
    x->comment = MakeComment("/* inserted */", 0);
    // Move b in front of the loop body and insert x behind the loop, so the
    // statement ids no longer follow the thread.
    extractBifSectionBetween(t.b, t.b);
    ASSERT_EQ(insertBfndListIn(t.b, t.loop, NULL), 1);
    ASSERT_EQ(insertBfndListIn(x, t.endloop, NULL), 1);
    ASSERT_EQ(t.thread(), "g for b a endfor x endg");

    std::string path = temp_path();
    std::vector<std::pair<int, std::string>> before = commented_thread(t.f);
    file_obj* back = save_and_reload(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(commented_thread(back), before);
    EXPECT_EQ(before[2].second, "/* after the loop */");
    EXPECT_EQ(before[5].second, "/* inserted */");
    remove(path.c_str());
}

TEST(CommentSave, CommentsAddedToStatementsSurviveSave) {
    StmtTree t;
    name_source(t);
    t.a->comment = MakeComment("/* from the creation function */", 0);
    LibAddComment(t.b, "/* added to b */");
    LibAddComment(t.loop, "/* added to the loop */");
    LibAddComment(t.b, "/* more on b */");

    std::string path = temp_path();
    std::vector<std::pair<int, std::string>> before = commented_thread(t.f);
    file_obj* back = save_and_reload(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(commented_thread(back), before);
    remove(path.c_str());
}

} // namespace
