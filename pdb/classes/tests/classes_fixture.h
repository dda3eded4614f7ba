// Database files for the tests of the wrapper classes: built in memory in
// the shape the front-end parser writes, written with the database-file
// writer, listed in a project list and opened through DbProject.
#ifndef TAVO_PDB_CLASSES_TESTS_CLASSES_FIXTURE_H
#define TAVO_PDB_CLASSES_TESTS_CLASSES_FIXTURE_H

#include <string.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/tests/wrapper_release.h"
#include "pdb/db/project.h"
#include "pdb/db/tests/project_fixture.h"

// double <fn>(void) { <a> = <b>; }  with int and double types, the
// variables a (double) and b (int) and the function symbol fn.
inline file_obj* cx_source(const char* source, const char* fn, const char* a, const char* b) {
    file_obj* f = fx_file(source, 1);
    data_type* ti = make_type(f, T_INT);
    data_type* td = make_type(f, T_DOUBLE);
    symb* sa = fx_symb(f, a);
    symb* sb = fx_symb(f, b);
    symb* sf = fx_symb(f, fn, FUNCTION_SYMB);
    sa->type = td;
    sb->type = ti;
    sf->type = td;
    bfnd* h = fx_stmt(f, f->global_stmt, FUNC_HEDR_STMT, 1);
    h->symbol = sf;
    fx_stmt(f, h, C_EXP_STMT, 2, fx_op(f, ASSIGN_OP, fx_ref(f, sa), fx_ref(f, sb)));
    fx_stmt(f, h, CONTROL_END_STMT, 3);
    return f;
}

class DbFiles : public DepFileDir {
protected:
    // Each test's own: no project, no current file, no wrappers.
    DbState db;
    DbClassesState classes;

    void SetUp() override {
        make_dir("classes_test." + std::to_string(getpid()) + "." +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // The wrappers go while the files they stand for are still open.
    void TearDown() override {
        release_wrappers(classes);
        DepFileDir::TearDown();
    }

    // A project list naming the .dep files written from the records.
    std::string project_of(const std::vector<std::pair<std::string, file_obj*>>& files) {
        std::string list;
        for (auto& nf : files) list += write_dep(nf.first, nf.second) + "\n";
        return write_text("p.proj", list);
    }
};

// The symbol of that name in the current file, or NULL.
inline symb* cx_find(const char* name) {
    for (symb* s = DbState::ofRun().pointer_on_file_proj->first_symb; s != nullptr; s = s->thread)
        if (s->name != nullptr && strcmp(s->name, name) == 0) return s;
    return nullptr;
}

#endif
