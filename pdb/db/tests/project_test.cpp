// Projects: database files written by the writer are listed in a project
// list file and opened, numbered, found, made current, added, removed,
// replaced, reloaded and saved.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "pdb/db/depfile.h"
#include "pdb/db/project.h"
#include "pdb/db/tests/project_fixture.h"

namespace {

using Lines = std::vector<int>;

// A project's file list is built of the same cells as statement lists, with the file record stored
// in the statement field under a cast. Such a cell must not be read as a statement.
file_obj* file_at(blob* cell) { return (file_obj*)(void*)cell->stmt; }

// int <fn>() { x = y;  (line 3)  y = x;  (line line2) }
file_obj* c_source(const char* source, const char* fn, int line2 = 7) {
    file_obj* f = fx_file(source, 1);
    // x is made first, and the reload test relies on finding it as the file's first symbol.
    symb *x = fx_symb(f, "x"), *y = fx_symb(f, "y");
    symb* fs = fx_symb(f, fn, FUNCTION_SYMB);
    bfnd* h = fx_stmt(f, f->global_stmt, FUNC_HEDR_STMT, 1);
    h->symbol = fs;
    fx_stmt(f, h, C_EXP_STMT, 3, fx_op(f, ASSIGN_OP, fx_ref(f, x), fx_ref(f, y)));
    fx_stmt(f, h, C_EXP_STMT, line2, fx_op(f, ASSIGN_OP, fx_ref(f, y), fx_ref(f, x)));
    // The closing statement stands one line further, at 8 by default, and is the last line a
    // search in this file can find.
    fx_stmt(f, h, CONTROL_END_STMT, line2 + 1);
    return f;
}

// Looks a name up through the file's hash, which must exist. Different names can share a bucket,
// so the text is compared too; of several symbols with the same name the first in the bucket is
// returned.
symb* find_symbol(file_obj* f, const char* name) {
    for (struct hash_entry* e = f->symbol_hash[hash_name(name)]; e != nullptr; e = e->next)
        if (strcmp(e->symbol->name, name) == 0) return e->symbol;
    return nullptr;
}

// Procedure-header cells of the current project named so.
std::vector<bfnd*> headers_named(const char* name) {
    std::vector<bfnd*> out;
    for (blob* b = DbState::ofRun().cur_proj->proc_hash[hash_name(name)]; b != nullptr; b = b->next)
        if (strcmp(b->stmt->symbol->name, name) == 0) out.push_back(b->stmt);
    return out;
}

// The state is a member, so it exists before SetUp and is the one the library works on throughout
// the test. Files held by its project go with it; a file opened or built outside a project has to
// be released by the test.
class Project : public DepFileDir {
protected:
    DbState db; // each test's own: no project, no current file

    void SetUp() override {
        fill_variant_tables();
        // The process number keeps the directories of test programs running at the same time
        // apart.
        make_dir("project_test." + std::to_string(getpid()));
    }

    // A project of the files x.dep and y.dep (sources x.c and y.c).
    void open_xy() {
        std::string x = write_dep("x.dep", c_source("x.c", "fx"));
        std::string y = write_dep("y.dep", c_source("y.c", "fy"));
        // The newline after the last name is needed: a line without one is taken as unfinished and
        // ignored.
        std::string list = write_text("xy.proj", x + "\n" + y + "\n");
        // A failed ASSERT leaves this helper but not the test that called it, so a caller that
        // goes on to use the project should check it first.
        ASSERT_EQ(open_proj_toolbox("xy", list.c_str()), 0);
    }

    // open_xy, y the current file and the expression nodes freed kept for
    // reuse; x and y are the two files.
    void open_xy_reusing_in_y(file_obj*& x, file_obj*& y) {
        open_xy();
        Init_Tool_Box();
        // Opening puts each file at the front of the list, so y, named last, is the head and x
        // comes after it.
        y = file_at(db.cur_proj->file_list);
        x = file_at(db.cur_proj->file_list->next);
        SetCurrentFileTo(y);
        setFreeListForExpressionNode();
    }
};

TEST_F(Project, ListOfTwoDepFilesOpensNumbersFindsAndMakesCurrent) {
    open_xy();
    ASSERT_NE(db.cur_proj, nullptr);
    EXPECT_STREQ(db.cur_proj->name, "xy");
    // The list of open projects uses the same kind of cell, here with the project record in the
    // statement field.
    EXPECT_EQ(db.head_proj->stmt, (bfnd*)(void*)db.cur_proj);
    ASSERT_EQ(LibnumberOfFiles(), 2);
    // The file of the list's last name comes first and is current.
    file_obj* y = file_at(db.cur_proj->file_list);
    file_obj* x = file_at(db.cur_proj->file_list->next);
    EXPECT_STREQ(y->filename, "y.c");
    EXPECT_STREQ(x->filename, "x.c");
    EXPECT_EQ(db.cur_file, y);
    EXPECT_EQ(db.pointer_on_file_proj, y);
    Init_Tool_Box();

    // GetFileWithNum counts positions from 0, while GetFileNum and GetFileNumWithPt count from 1
    // and keep 0 for not found. So y is at position 0 and has number 1, and x is at 1 with number
    // 2.
    EXPECT_EQ(GetFileWithNum(0), y);
    EXPECT_EQ(db.pointer_on_file_proj, y);
    EXPECT_EQ(GetFileNumWithPt(x), 2);
    EXPECT_EQ(db.pointer_on_file_proj, x);
    EXPECT_EQ(GetFileNum("y.c"), 1);
    EXPECT_EQ(db.pointer_on_file_proj, y);
    // The lookups also make the file they find current, together with Current_File_name. Code that
    // looks up a file and then goes on with the old one has to set it back.
    EXPECT_EQ(GetPointerOnFile("x.c"), x);
    EXPECT_STREQ(db.Current_File_name, "x.c");
    EXPECT_EQ(GetFileNum("x.c"), 2);

    // Misses walk the whole list and leave its last file current.
    SetCurrentFileTo(y);
    EXPECT_EQ(GetPointerOnFile("nope.c"), nullptr);
    EXPECT_EQ(db.pointer_on_file_proj, x);
    SetCurrentFileTo(y);
    EXPECT_EQ(GetFileWithNum(-1), nullptr);
    EXPECT_EQ(db.pointer_on_file_proj, x);
    SetCurrentFileTo(y);
    EXPECT_EQ(GetFileWithNum(2), nullptr);
    EXPECT_EQ(db.pointer_on_file_proj, x);
    EXPECT_EQ(GetFileNum(nullptr), 0);
    EXPECT_EQ(GetFileNumWithPt(nullptr), 0);

    // Statements by line: at the line, or the one before it.
    SetCurrentFileTo(x);
    ASSERT_NE(rec_num_near_search(3), nullptr);
    EXPECT_EQ(rec_num_near_search(3)->line, 3);
    EXPECT_EQ(rec_num_near_search(5)->line, 3);
    EXPECT_EQ(rec_num_near_search(-1), nullptr);
    EXPECT_EQ(rec_num_near_search(100), nullptr);
    // x is current here, so the search has to switch to y before it looks for the line, and it
    // leaves y current.
    bfnd* s = FindNearBifNode("y.c", 7);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->line, 7);
    EXPECT_EQ(db.pointer_on_file_proj, y);

    // Reference lists and hashes of each file.
    for (file_obj* f : {x, y}) {
        symb* sx = find_symbol(f, "x");
        ASSERT_NE(sx, nullptr);
        // Opening the project built these lists from the expressions, in line order, each within
        // its own file although both files have an x.
        EXPECT_EQ(fx_ref_lines(sx), (Lines{3, 7}));
        EXPECT_EQ(sx->ref_list->stmt->filename->name, std::string(f->filename));
    }
    ASSERT_EQ(headers_named("fx").size(), 1u);
    // Two steps up from a header lead through the global statement to the file record, which
    // proves that the cell belongs to x's own tree.
    EXPECT_EQ(headers_named("fx")[0]->control_parent->control_parent, (bfnd*)(void*)x);
    EXPECT_EQ(headers_named("fy").size(), 1u);

    SetCurrentFileTo(y);
    EXPECT_EQ(getNumberOfFunction(), 1);
    EXPECT_STREQ(getFunctionNumHeader(0)->symbol->name, "fy");
}

// Each walk leaves current the file it stops at (the match, or the last file
// when there is none), whichever file was current before, and installs the
// tool box the first time it moves to another file.
TEST_F(Project, FileNumberWalksLeaveTheFileWhereTheyStopCurrent) {
    std::string x = write_dep("x.dep", c_source("x.c", "fx"));
    std::string y = write_dep("y.dep", c_source("y.c", "fy"));
    std::string z = write_dep("z.dep", c_source("z.c", "fz"));
    std::string list = write_text("xyz.proj", x + "\n" + y + "\n" + z + "\n");
    ASSERT_EQ(open_proj_toolbox("xyz", list.c_str()), 0);
    // In list order z, y, x; z is current but nothing is installed yet.
    std::vector<file_obj*> f;
    for (blob* b = db.cur_proj->file_list; b != nullptr; b = b->next) f.push_back(file_at(b));
    ASSERT_EQ(f.size(), 3u);
    ASSERT_EQ(db.pointer_on_file_proj, f[0]);

    // Stopping at the first file, which is current, installs nothing.
    EXPECT_EQ(GetFileNumWithPt(f[0]), 1);
    EXPECT_EQ(db.tool_box_initialised, 0);
    // Passing it installs the tool box.
    EXPECT_EQ(GetFileNum("x.c"), 3);
    EXPECT_EQ(db.tool_box_initialised, 1);
    EXPECT_EQ(db.pointer_on_file_proj, f[2]);

    // The result is held as a long for both kinds of walk: a number counted from 1, or 0, where
    // the walk returns a number, and an index into f counted from 0, or -1, where it returns a
    // file.
    struct Case {
        const char* what;
        int from; // index of the file current before the walk
        long result; // file index for walks that return a file (-1: NULL)
        int stays; // index of the file current after it
        std::function<long()> walk;
    };
    // This record is in no project. It is only compared by address, so it can stay empty.
    file_obj stranger{};
    // A pointer to something that is neither null nor one of the three files becomes -2, which no
    // case expects, so it is reported as a mismatch.
    auto index = [&](file_obj* g) -> long {
        for (size_t i = 0; i < f.size(); i++)
            if (f[i] == g) return (long)i;
        return g == nullptr ? -1 : -2;
    };
    const Case cases[] = {
        {"number of the current file, passing others", 1, 2, 1, [&] { return (long)GetFileNumWithPt(f[1]); }},
        {"number of a file after the current one", 0, 3, 2, [&] { return (long)GetFileNumWithPt(f[2]); }},
        {"number of a file before the current one", 2, 1, 0, [&] { return (long)GetFileNumWithPt(f[0]); }},
        {"number of a record not in the project", 1, 0, 2, [&] { return (long)GetFileNumWithPt(&stranger); }},
        {"number by name", 2, 2, 1, [&] { return (long)GetFileNum("y.c"); }},
        {"number of an unknown name", 0, 0, 2, [&] { return (long)GetFileNum("w.c"); }},
        {"file by name", 0, 1, 1, [&] { return index(GetPointerOnFile("y.c")); }},
        {"file of an unknown name", 1, -1, 2, [&] { return index(GetPointerOnFile("w.c")); }},
        {"file by position", 2, 0, 0, [&] { return index(GetFileWithNum(0)); }},
        {"file past the end", 0, -1, 2, [&] { return index(GetFileWithNum(3)); }},
        {"file at -1", 1, -1, 2, [&] { return index(GetFileWithNum(-1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets its own starting file, so the rows do not depend on what the row before
        // left current.
        SetCurrentFileTo(f[c.from]);
        EXPECT_EQ(c.walk(), c.result);
        EXPECT_EQ(db.pointer_on_file_proj, f[c.stays]);
        EXPECT_EQ(db.cur_file, f[c.stays]);
        EXPECT_STREQ(db.Current_File_name, f[c.stays]->filename);
    }

    // An empty project: nothing found, nothing made current.
    for (const char* name : {"x.c", "y.c", "z.c"}) ASSERT_EQ(DelFromProj(name), 1);
    // Without files a walk has nowhere to stop, so the lookups report a miss and both current-file
    // pointers stay null. The project itself is still open.
    EXPECT_EQ(GetFileWithNum(0), nullptr);
    EXPECT_EQ(GetFileNum("x.c"), 0);
    EXPECT_EQ(GetPointerOnFile("x.c"), nullptr);
    EXPECT_EQ(db.pointer_on_file_proj, nullptr);
    EXPECT_EQ(db.cur_file, nullptr);
}

TEST_F(Project, ListFileDropsBlanksSkipsEmptyLinesAndIgnoresAnUnfinishedLine) {
    write_dep("ab.dep", c_source("ab.c", "fab"));
    std::string c = write_dep("c.dep", c_source("c.c", "fc"));
    // "a b" loses its blank and is found with ".dep" added.
    std::string list = write_text("l.proj", dir + "/a b\n\n   \n" + c + "\n" + dir + "/missing");
    // The call succeeds although the last name has no file: its line has no newline and is
    // dropped. With a newline the result would be -2. The blank lines give no file either, which
    // leaves two.
    ASSERT_EQ(open_proj_toolbox("l", list.c_str()), 0);
    ASSERT_EQ(LibnumberOfFiles(), 2);
    EXPECT_STREQ(file_at(db.cur_proj->file_list)->filename, "c.c");
    EXPECT_STREQ(file_at(db.cur_proj->file_list->next)->filename, "ab.c");
}

// The codes tell the cases apart: -1 when the list file cannot be read, -3 when it yields no name,
// -2 when a name in it has no file.
TEST_F(Project, OpeningFailuresReturnTheirCodesAndSayWhy) {
    EXPECT_EQ(open_proj_toolbox("none", path("absent.proj").c_str()), -1);

    std::string unfinished = write_text("u.proj", dir + "/x.dep");
    testing::internal::CaptureStderr();
    // The only line lacks its newline, so no names are left, and the call does not get as far as
    // looking for x.dep.
    EXPECT_EQ(open_proj_toolbox("u", unfinished.c_str()), -3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "-3 No files in the project\n");

    // A name far longer than any fixed buffer is kept whole in the message.
    std::string x = write_dep("x.dep", c_source("x.c", "fx"));
    std::string missing = dir + "/" + std::string(3000, 'm');
    std::string list = write_text("m.proj", x + "\n" + missing + "\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(open_proj_toolbox("m", list.c_str()), -2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "-2 Cannot open project\n");
    // x.dep was named first and could be opened, but one missing file refuses the whole project,
    // so no project becomes current.
    EXPECT_EQ(db.cur_proj, nullptr);
    EXPECT_EQ(std::string(db.db_err_msg), "OpenProj -- No such file \"" + missing + "\"\n");

    EXPECT_EQ(open_file(missing.c_str()), nullptr);
    EXPECT_EQ(std::string(db.db_err_msg), "OpenProj -- Cannot open file \"" + missing + "\"");

    // A file that is not a database file is refused by the reader.
    std::string text = write_text("text.dep", "not a database file\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(open_file(text.c_str()), nullptr);
    // The text is not checked, but the capture has to be ended, because only one capture of a
    // stream can be active at a time.
    testing::internal::GetCapturedStderr();
}

// The same file is opened with the flag off and on, so the flag alone accounts for the difference
// in output.
TEST_F(Project, DebugPrintsTheReferenceListsOfEachOpenedFile) {
    std::string x = write_dep("x.dep", c_source("x.c", "fx"));
    testing::internal::CaptureStderr();
    file_obj* quiet = open_file(x.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    db.debug = 1;
    testing::internal::CaptureStderr();
    file_obj* loud = open_file(x.c_str());
    std::string err = testing::internal::GetCapturedStderr();
    // Cleared before the assertions, since a failed one would leave the test with the flag still
    // set.
    db.debug = 0;
    ASSERT_NE(quiet, nullptr);
    ASSERT_NE(loud, nullptr);
    EXPECT_NE(err.find("Variable \"x\" referenced at line(s) -- 3, 7\n"
                       "Variable \"y\" referenced at line(s) -- 3, 7\n"),
              std::string::npos)
        << err;
    // open_file adds its result to no project, so the caller has to free it.
    free_file(quiet);
    free_file(loud);
}

// Opening a list does not merge files of the same name, whereas AddToProj replaces one. Both
// headers named fx therefore stand in the project's hash.
TEST_F(Project, AFileListedTwiceIsOpenedTwice) {
    std::string x = write_dep("x.dep", c_source("x.c", "fx"));
    std::string list = write_text("twice.proj", x + "\n" + x + "\n");
    ASSERT_EQ(open_proj_toolbox("twice", list.c_str()), 0);
    ASSERT_EQ(LibnumberOfFiles(), 2);
    EXPECT_NE(file_at(db.cur_proj->file_list), file_at(db.cur_proj->file_list->next));
    EXPECT_EQ(headers_named("fx").size(), 2u);
}

TEST_F(Project, RemovingAFileLeavesNothingPointingIntoIt) {
    file_obj *x, *y;
    open_xy_reusing_in_y(x, y);
    // A node of y waiting for reuse must not be handed out after y is gone.
    libFreeExpression(y->first_llnd);
    ASSERT_NE(db.expr_free_list->first, nullptr);

    EXPECT_EQ(DelFromProj("nope.c"), 0);
    EXPECT_EQ(DelFromProj("y.c"), 1);
    // Both ends of the queue have to be cleared: a last pointer left behind would make the next
    // free append to memory that is gone.
    EXPECT_EQ(db.expr_free_list->first, nullptr);
    EXPECT_EQ(db.expr_free_list->last, nullptr);
    llnd* fresh = (llnd*)newNode(VAR_REF);
    EXPECT_EQ(fresh->thread, nullptr);
    resetFreeListForExpressionNode();

    EXPECT_EQ(file_at(db.cur_proj->file_list), x);
    EXPECT_EQ(LibnumberOfFiles(), 1);
    // The current file was the one removed, so the file that remains takes its place in both
    // pointers.
    EXPECT_EQ(db.cur_file, x);
    EXPECT_EQ(db.pointer_on_file_proj, x);
    EXPECT_TRUE(headers_named("fy").empty());
    EXPECT_EQ(headers_named("fx").size(), 1u);

    // Removing the last file leaves the project open with an empty list, and the current-file
    // pointers become null.
    EXPECT_EQ(DelFromProj("x.c"), 1);
    EXPECT_EQ(db.cur_proj->file_list, nullptr);
    EXPECT_EQ(db.cur_file, nullptr);
    EXPECT_EQ(db.pointer_on_file_proj, nullptr);
    EXPECT_EQ(LibnumberOfFiles(), 0);
}

TEST_F(Project, NodeOfAFileReadFromDiskIsNotLentToAnotherFile) {
    // A node of y's storage, recycled while x is current, would stay in x
    // after y and its storage are gone.
    file_obj *x, *y;
    open_xy_reusing_in_y(x, y);
    llnd* from_y = y->first_llnd;
    libFreeExpression(from_y);
    SetCurrentFileTo(x);
    llnd* made = (llnd*)newNode(VAR_REF);
    resetFreeListForExpressionNode();
    EXPECT_NE(made, from_y);
    // A freed node stays in its file's thread while it waits, so y still begins with it.
    EXPECT_EQ(y->first_llnd, from_y);
    EXPECT_EQ(x->last_llnd, made);

    ASSERT_EQ(DelFromProj("y.c"), 1);
    int n = 0;
    // The walk comes after y is gone on purpose: had a node of y been lent to x, it would run
    // through freed storage or miss the count.
    for (llnd* e = x->first_llnd; e != nullptr; e = e->thread) n++;
    EXPECT_EQ(n, x->llnd_count);
}

TEST_F(Project, AddToProjReadsTheStemDotDepAndReplacesAFileOfTheSameName) {
    std::string q = write_dep("q.dep", c_source("q.c", "fq"));
    write_dep("x.dep", c_source("x.c", "fx"));
    std::string list = write_text("q.proj", q + "\n");
    ASSERT_EQ(open_proj_toolbox("q", list.c_str()), 0);
    Init_Tool_Box();
    file_obj* old_q = file_at(db.cur_proj->file_list);

    // AddToProj builds its file name from the stem alone, so the test has to move into the
    // directory that holds the files.
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // The name is cut at its first dot, so x.y.c leads to x.dep; cut at the last dot it would ask
    // for x.y.dep, which does not exist. The results are kept and checked after the way back, so
    // no failed assertion leaves the process in the wrong directory.
    int added = AddToProj("x.y.c");
    int missing = AddToProj("none.c");
    int replaced = AddToProj("q.c");
    ASSERT_EQ(chdir(saved), 0);

    EXPECT_EQ(added, 1);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(replaced, 1);
    ASSERT_EQ(LibnumberOfFiles(), 2);
    // The replacement takes the old file's place in the list, while a new name goes to the end.
    // The added file is called x.c, as its database says, and not x.y.c as asked.
    file_obj* new_q = file_at(db.cur_proj->file_list);
    EXPECT_NE(new_q, old_q);
    EXPECT_STREQ(new_q->filename, "q.c");
    EXPECT_STREQ(file_at(db.cur_proj->file_list->next)->filename, "x.c");
    // q was current: its replacement is.
    EXPECT_EQ(db.cur_file, new_q);
    EXPECT_EQ(db.pointer_on_file_proj, new_q);
    // One header and not two shows that the old file's entry left the project's hash when the new
    // one came in.
    ASSERT_EQ(headers_named("fq").size(), 1u);
    EXPECT_EQ(headers_named("fq")[0]->control_parent->control_parent, (bfnd*)(void*)new_q);
    EXPECT_EQ(headers_named("fx").size(), 1u);
}

TEST_F(Project, NewEmptyFileHasTheStandardTypesAStarSymbolAndAGlobalStatement) {
    EXPECT_EQ(new_empty_file(1, "orphan.c"), 0); // no project

    std::string x = write_dep("x.dep", c_source("x.c", "fx"));
    ASSERT_EQ(open_proj_toolbox("e", write_text("e.proj", x + "\n").c_str()), 0);
    file_obj* old_x = file_at(db.cur_proj->file_list);

    ASSERT_EQ(new_empty_file(1, "fresh.c"), 1);
    ASSERT_EQ(LibnumberOfFiles(), 2);
    // The new file goes to the end of the list, unlike files opened from a list file, which go to
    // the front.
    file_obj* f = file_at(db.cur_proj->file_list->next);
    EXPECT_EQ(db.pointer_on_file_proj, old_x); // not made current
    EXPECT_STREQ(f->filename, "fresh.c");
    EXPECT_EQ(f->language, 1);
    const int types[] = {T_INT,     T_FLOAT,   T_DOUBLE, T_CHAR,    T_STRING,    T_BOOL,
                         T_COMPLEX, T_DEFAULT, T_VOID,   T_UNKNOWN, T_IDL_OCTET, T_IDL_ANY};
    int n = 0;
    for (data_type* t = f->first_type; t != nullptr; t = t->thread, n++) {
        // Stops the walk before a thirteenth type would read past the end of the table.
        ASSERT_LT(n, 12);
        EXPECT_EQ(t->variant, types[n]);
    }
    EXPECT_EQ(n, 12);
    ASSERT_NE(f->first_symb, nullptr);
    EXPECT_STREQ(f->first_symb->name, "*");
    EXPECT_EQ(f->first_symb->variant, 550);
    ASSERT_NE(f->global_stmt, nullptr);
    EXPECT_EQ(f->global_stmt, f->first_bfnd);
    EXPECT_EQ(f->global_stmt->variant, GLOBAL_SCOPE_STMT);
    EXPECT_STREQ(f->global_stmt->filename->name, "fresh.c");

    // It can be saved and read back.
    SetCurrentFileTo(f);
    std::string saved = path("fresh.dep");
    ASSERT_STREQ(LibsaveDepFile(saved.c_str()), saved.c_str());
    file_obj* back = open_file(saved.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->filename, "fresh.c");
    EXPECT_EQ(back->type_count, 12);
    free_file(back);
    // Made current again so that replacing x.c below also has to move the current file.
    SetCurrentFileTo(old_x);

    // The name of an existing file replaces it, and the current file moves.
    ASSERT_EQ(new_empty_file(0, "x.c"), 1);
    ASSERT_EQ(LibnumberOfFiles(), 2);
    file_obj* nx = file_at(db.cur_proj->file_list);
    EXPECT_NE(nx, old_x);
    EXPECT_EQ(nx->language, 0);
    EXPECT_EQ(db.pointer_on_file_proj, nx);
    EXPECT_EQ(db.cur_file, nx);
    // The new x.c has no functions, so the header of the file it replaced must be gone from the
    // project's hash.
    EXPECT_TRUE(headers_named("fx").empty());
}

TEST_F(Project, SelectProjFindsOpenProjectsByName) {
    std::string x = write_dep("x.dep", c_source("x.c", "fx"));
    ASSERT_EQ(open_proj_toolbox("p1", write_text("p1.proj", x + "\n").c_str()), 0);
    proj_obj* p1 = db.cur_proj;
    // The same database file is opened once for each project, so the two do not share a file
    // record.
    ASSERT_EQ(open_proj_toolbox("p2", write_text("p2.proj", x + "\n").c_str()), 0);
    EXPECT_NE(db.cur_proj, p1);
    EXPECT_EQ(SelectProj("p1"), p1);
    EXPECT_EQ(db.cur_proj, p1);
    EXPECT_EQ(SelectProj("nope"), nullptr);
    EXPECT_STREQ(db.db_err_msg, "SelectProj -- no such project \"nope\"");
    // A failed selection leaves the project chosen before in place and only sets the message.
    EXPECT_EQ(db.cur_proj, p1);
}

TEST_F(Project, SavedCurrentFileOpensAgain) {
    std::string x = write_dep("x.dep", c_source("x.c", "fx"));
    ASSERT_EQ(open_proj_toolbox("s", write_text("s.proj", x + "\n").c_str()), 0);
    Init_Tool_Box();

    testing::internal::CaptureStderr();
    EXPECT_EQ(LibsaveDepFile(nullptr), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning : No name specified in saveDepFile\n");

    std::string saved = path("saved.dep");
    // Saves the current file; on success the given name comes back, and on failure null.
    EXPECT_STREQ(LibsaveDepFile(saved.c_str()), saved.c_str());
    file_obj* again = open_file(saved.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->filename, "x.c");
    // Reference lists are built again on opening, so finding 3 and 7 shows that the expressions
    // came through the save.
    EXPECT_EQ(fx_ref_lines(find_symbol(again, "y")), (Lines{3, 7}));
    free_file(again);

    testing::internal::CaptureStderr();
    EXPECT_EQ(LibsaveDepFile((dir + "/no/such/dir/a.dep").c_str()), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    // Searched for, not compared whole, so that other messages about the failed write do not
    // matter.
    EXPECT_NE(err.find("Warning : Error, write_nodes() failed (001)\n"), std::string::npos);
}

TEST_F(Project, ReplaceDepReloadsAFileInPlace) {
    std::string xp = write_dep("x.dep", c_source("x.c", "fx"));
    ASSERT_EQ(open_proj_toolbox("r", write_text("r.proj", xp + "\n").c_str()), 0);
    Init_Tool_Box();
    file_obj* x = file_at(db.cur_proj->file_list);
    EXPECT_EQ(replace_dep("nope.c"), 0);

    file_obj* longer = c_source("x.c", "fx", 30);
    ASSERT_EQ(write_nodes(longer, xp.c_str()), 0);
    release_file(longer);
    // The test has not changed directory, so the reload has to go back to the path the file was
    // opened from, not to a name made from x.c.
    EXPECT_EQ(replace_dep("x.c"), 1);
    // The file record keeps its address, so pointers to it stay valid, but its nodes are new, and
    // pointers to the old statements or symbols must not be kept.
    EXPECT_EQ(file_at(db.cur_proj->file_list), x);
    EXPECT_EQ(db.pointer_on_file_proj, x);
    EXPECT_EQ(rec_num_near_search(30)->line, 30);
    EXPECT_EQ(x->global_stmt->control_parent, (bfnd*)(void*)x);
    ASSERT_EQ(headers_named("fx").size(), 1u);
    EXPECT_EQ(headers_named("fx")[0]->control_parent, x->global_stmt);
    ASSERT_NE(find_symbol(x, "x"), nullptr);
    EXPECT_EQ(find_symbol(x, "x"), x->first_symb);
    EXPECT_EQ(find_symbol(x, "x")->ref_list, nullptr); // lists are not rebuilt

    // A failed reload keeps the nodes the file has.
    bfnd* first = x->first_bfnd;
    remove(xp.c_str());
    // The two failures differ: 0 means the project has no such file, -1 that its database could
    // not be read again.
    EXPECT_EQ(replace_dep("x.c"), -1);
    EXPECT_EQ(x->first_bfnd, first);
    EXPECT_EQ(rec_num_near_search(30)->line, 30);
}

TEST_F(Project, HeadersStructuresAndComments) {
    file_obj* f = fx_file("h.c", 1);
    bfnd* fn = fx_stmt(f, f->global_stmt, FUNC_HEDR_STMT, 1);
    bfnd* st = fx_stmt(f, f->global_stmt, STRUCT_STMT, 5);
    bfnd* pr = fx_stmt(f, f->global_stmt, PROC_HEDR_STMT, 9);
    // The file belongs to no project; being the current file is enough for Init_Tool_Box to
    // install it.
    db.cur_file = f;
    Init_Tool_Box();
    ASSERT_EQ(db.pointer_on_file_proj, f);

    // Function and procedure headers are counted together in statement order, structures apart.
    // Indexes start at 0, so with two headers 2 is already past the end.
    EXPECT_EQ(getNumberOfFunction(), 2);
    EXPECT_EQ(getFunctionNumHeader(0), fn);
    EXPECT_EQ(getFunctionNumHeader(1), pr);
    EXPECT_EQ(getFunctionNumHeader(2), nullptr);
    EXPECT_EQ(getFunctionNumHeader(-1), nullptr);
    EXPECT_EQ(getNumberOfStruct(), 1);
    EXPECT_EQ(getStructNumHeader(0), st);
    EXPECT_EQ(getStructNumHeader(1), nullptr);

    // The first comment gives back the statement, an appended one gives back the comment record,
    // and a null text changes nothing and gives back the statement. The result can therefore not
    // be used as a statement without knowing which case applied.
    EXPECT_EQ(LibAddComment(fn, "A"), (void*)fn);
    EXPECT_EQ(LibAddComment(fn, "B"), (void*)fn->comment);
    EXPECT_STREQ(fn->comment->text, "AB");
    EXPECT_EQ(LibAddComment(fn, nullptr), (void*)fn);
    cmnt* old = fn->comment;
    // Setting replaces the comment record with a new one instead of editing the text, so a kept
    // pointer to the old comment is no longer the statement's.
    EXPECT_EQ(LibSetAllComments(fn, "C"), fn);
    EXPECT_NE(fn->comment, old);
    EXPECT_STREQ(fn->comment->text, "C");
    EXPECT_EQ(LibSetAllComments(nullptr, "C"), nullptr);

    // Near search without a project: the name is printed, then a warning.
    testing::internal::CaptureStderr();
    EXPECT_EQ(FindNearBifNode("h.c", 1), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "h.cWarning : No such file in this project\n");

    EXPECT_EQ(LibnumberOfFiles(), 1);
    db.pointer_on_file_proj = nullptr;
    EXPECT_EQ(LibnumberOfFiles(), 0);
    // Cleared before the release because the state outlives the file and would otherwise keep
    // pointing at it.
    db.cur_file = nullptr;
    release_file(f);
}

TEST_F(Project, SymbolHashListsEachBucketNewestFirst) {
    file_obj* f = fx_file("s.c", 1);
    symb* a = fx_symb(f, "same");
    symb* b = fx_symb(f, "same");
    struct hash_entry* buckets[PDB_HASH_BUCKETS] = {};
    // Each symbol goes to the front of its bucket, so of two with the same name a lookup finds the
    // one made last, here b.
    build_symbol_hash(f->first_symb, buckets);
    int h = hash_name("same");
    ASSERT_NE(buckets[h], nullptr);
    EXPECT_EQ(buckets[h]->symbol, b);
    EXPECT_EQ(buckets[h]->next->symbol, a);
    EXPECT_EQ(buckets[h]->next->next, nullptr);
    // A null symbol goes into no bucket, and -1 says so, since 0 is a valid bucket index.
    EXPECT_EQ(hash_symbol(nullptr, buckets), -1);
    // free_hash_entries works through the file's own pointer, so the local array is lent to it.
    // The pointer is cleared again before release_file, as the array is on the stack and not the
    // file's to free.
    f->symbol_hash = buckets;
    free_hash_entries(f);
    EXPECT_EQ(buckets[h], nullptr);
    f->symbol_hash = nullptr;
    release_file(f);
}

// The symbols read share one block of entries; a symbol hashed later gets
// its own, and releasing the hash frees each kind the right way (the
// sanitizer run catches a block entry freed on its own).
TEST_F(Project, FileSymbolHashKeepsTheOrderAndMixesBlockAndLaterEntries) {
    file_obj* f = fx_file("s.c", 1);
    symb* a = fx_symb(f, "same");
    symb* b = fx_symb(f, "same");
    symb* c = fx_symb(f, "other");
    struct hash_entry* buckets[PDB_HASH_BUCKETS] = {};
    f->symbol_hash = buckets;
    build_file_symbol_hash(f);
    ASSERT_NE(f->hash_block, nullptr);
    // One entry for each symbol of the file: two named same and one named other.
    EXPECT_EQ(f->hash_block_count, 3);
    int h = hash_name("same");
    ASSERT_NE(buckets[h], nullptr);
    EXPECT_EQ(buckets[h]->symbol, b);
    EXPECT_EQ(buckets[h]->next->symbol, a);
    EXPECT_EQ(buckets[h]->next->next, nullptr);
    EXPECT_EQ(buckets[hash_name("other")]->symbol, c);

    symb* later = fx_symb(f, "same");
    // Hashing a symbol returns its bucket, the same one hash_name gives for its text. The new
    // entry goes in front of those from the block, so one chain now holds both kinds.
    EXPECT_EQ(hash_symbol(later, buckets), h);
    EXPECT_EQ(buckets[h]->symbol, later);
    EXPECT_EQ(buckets[h]->next->symbol, b);

    free_hash_entries(f);
    EXPECT_EQ(buckets[h], nullptr);
    EXPECT_EQ(f->hash_block, nullptr);
    EXPECT_EQ(f->hash_block_count, 0);
    f->symbol_hash = nullptr;
    release_file(f);
}

} // namespace
