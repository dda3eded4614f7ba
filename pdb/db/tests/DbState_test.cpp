// Two runs of the database in one process: a run's state starts empty
// whatever an earlier or enclosing run left, and an inner run leaves the
// outer one's as it was.
#include <gtest/gtest.h>

#include <string>

#include "pdb/db/depfile.h"
#include "pdb/db/project.h"
#include "pdb/db/tests/project_fixture.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class DbStateTest : public DepFileDir {
protected:
    void SetUp() override { make_dir("dbstate_test." + std::to_string(getpid())); }

    // Opens a project of one file defining `function` in the running state.
    void open(const char* project, const char* source, const char* function) {
        file_obj* f = fx_file(source, LANGUAGE_C);
        bfnd* h = fx_stmt(f, f->global_stmt, FUNC_HEDR_STMT, 1);
        h->symbol = fx_symb(f, function, FUNCTION_SYMB);
        fx_stmt(f, h, CONTROL_END_STMT, 2);
        std::string dep = write_dep(std::string(source) + ".dep", f);
        std::string list = write_text(std::string(project) + ".proj", dep + "\n");
        ASSERT_EQ(open_proj_toolbox(project, list.c_str()), 0);
    }

    static void expect_empty(DbState& s) {
        EXPECT_EQ(s.cur_proj, nullptr);
        EXPECT_EQ(s.cur_file, nullptr);
        EXPECT_EQ(s.pointer_on_file_proj, nullptr);
        EXPECT_EQ(s.head_proj, nullptr);
        EXPECT_STREQ(s.Current_File_name, "");
        EXPECT_STREQ(s.db_err_msg, "");
        EXPECT_EQ(s.tool_box_initialised, 0);
        EXPECT_EQ(s.number_of_bif_node, 0);
        EXPECT_EQ(s.Warning_count, 0);
        EXPECT_EQ(s.malloc_stack_top, nullptr);
        EXPECT_EQ(s.proc_count, 0u);
        EXPECT_EQ(s.language, LANGUAGE_FORTRAN);
    }
};

TEST_F(DbStateTest, NestedAndSuccessiveRunsSeeNothingOfEachOther) {
    DbState outer;
    EXPECT_EQ(&DbState::ofRun(), &outer);
    open("outer", "a.c", "fa");
    CaptureStderr();
    Message("from the outer run", 0);
    EXPECT_EQ(open_file(path("missing.dep").c_str()), nullptr);
    GetCapturedStderr();
    const std::string outer_error = outer.db_err_msg;
    proj_obj* outer_project = outer.cur_proj;
    file_obj* outer_file = outer.pointer_on_file_proj;
    const int outer_next_stmt = outer.number_of_bif_node;
    ASSERT_NE(outer_project, nullptr);
    ASSERT_EQ(outer.Warning_count, 1);
    ASSERT_GT(outer.proc_count, 0u);
    ASSERT_NE(outer_error, "");

    {
        DbState inner;
        EXPECT_EQ(&DbState::ofRun(), &inner);
        expect_empty(inner);
        EXPECT_EQ(LibnumberOfFiles(), 0);
        EXPECT_EQ(SelectProj("outer"), nullptr);
        open("inner", "b.c", "fb");
        EXPECT_NE(inner.cur_proj, outer_project);
        EXPECT_EQ(inner.head_proj->next, nullptr); // the outer project is not among its own
        free(newNode(C_EXP_STMT)); // moves the inner run's counters only; linked nowhere
    }

    // The outer run goes on where it was.
    EXPECT_EQ(&DbState::ofRun(), &outer);
    EXPECT_EQ(outer.cur_proj, outer_project);
    EXPECT_EQ(outer.pointer_on_file_proj, outer_file);
    EXPECT_EQ(outer.number_of_bif_node, outer_next_stmt);
    EXPECT_EQ(outer.db_err_msg, outer_error);
    EXPECT_EQ(outer.Warning_count, 1);
    EXPECT_EQ(SelectProj("inner"), nullptr);
    EXPECT_EQ(LibnumberOfFiles(), 1);

    // A later run, after the outer one, starts empty again.
    DbState* later = new DbState();
    expect_empty(*later);
    delete later;
}

} // namespace
