// Database files for the tests of the wrapper classes: built in memory in
// the shape the front-end parser writes, written with the database-file
// writer, listed in a project list and opened through DbProject.
#ifndef TAVO_PDB_CLASSES_TESTS_CLASSES_FIXTURE_H
#define TAVO_PDB_CLASSES_TESTS_CLASSES_FIXTURE_H

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pdb/classes/dbclasses.h"
#include "pdb/db/depfile.h"
#include "pdb/db/project.h"

// A file of language C with one source name and its global statement.
inline file_obj *cx_file(const char *source)
{
    file_obj *f = (file_obj *)calloc(1, sizeof(file_obj));
    f->language = 1;
    file_name *n = (file_name *)calloc(1, sizeof(file_name));
    n->id = 1;
    n->name = strdup(source);
    f->first_filename = n;
    f->filename_count = 1;
    f->filename = n->name;
    bfnd *global = make_bfnd(f, GLOBAL_SCOPE_STMT, nullptr, nullptr, nullptr, nullptr);
    global->filename = n;
    global->control_parent = (bfnd *)(void *)f;
    f->global_stmt = global;
    return f;
}

inline bfnd *cx_stmt(file_obj *f, bfnd *parent, int variant, int line, llnd *e0 = nullptr)
{
    bfnd *s = make_bfnd(f, variant, nullptr, e0, nullptr, nullptr);
    s->line = line;
    s->filename = f->first_filename;
    blob **head = &parent->child_list1;
    while (*head != nullptr)
        head = &(*head)->next;
    *head = make_blob(f, s, nullptr);
    s->control_parent = parent;
    return s;
}

inline symb *cx_symb(file_obj *f, const char *name, data_type *t, int variant = VARIABLE_SYMB)
{
    symb *s = make_symb(f, variant, name);
    s->scope = f->global_stmt;
    s->type = t;
    return s;
}

inline llnd *cx_ref(file_obj *f, symb *s) { return make_llnd(f, VAR_REF, nullptr, nullptr, s); }

// double <fn>(void) { <a> = <b>; }  with int and double types, the
// variables a (double) and b (int) and the function symbol fn.
inline file_obj *cx_source(const char *source, const char *fn, const char *a, const char *b)
{
    file_obj *f = cx_file(source);
    data_type *ti = make_type(f, T_INT);
    data_type *td = make_type(f, T_DOUBLE);
    symb *sa = cx_symb(f, a, td);
    symb *sb = cx_symb(f, b, ti);
    symb *sf = cx_symb(f, fn, td, FUNCTION_SYMB);
    bfnd *h = cx_stmt(f, f->global_stmt, FUNC_HEDR_STMT, 1);
    h->symbol = sf;
    cx_stmt(f, h, C_EXP_STMT, 2,
            make_llnd(f, ASSIGN_OP, cx_ref(f, sa), cx_ref(f, sb), nullptr));
    cx_stmt(f, h, CONTROL_END_STMT, 3);
    return f;
}

class DbFiles : public testing::Test {
protected:
    std::string dir;
    std::vector<std::string> made;

    void SetUp() override
    {
        dir = std::string(TAVO_BINARY_DIR) + "/classes_test." + std::to_string(getpid()) + "." +
              testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(dir.c_str(), 0777);
    }

    void TearDown() override
    {
        for (const std::string &p : made)
            remove(p.c_str());
        rmdir(dir.c_str());
    }

    std::string path(const std::string &name)
    {
        std::string p = dir + "/" + name;
        made.push_back(p);
        return p;
    }

    std::string write_dep(const std::string &name, file_obj *f)
    {
        std::string p = path(name);
        EXPECT_EQ(write_nodes(f, p.c_str()), 0);
        return p;
    }

    std::string write_text(const std::string &name, const std::string &text)
    {
        std::string p = path(name);
        FILE *fp = fopen(p.c_str(), "w");
        fputs(text.c_str(), fp);
        fclose(fp);
        return p;
    }

    // A project list naming the .dep files written from the records.
    std::string project_of(const std::vector<std::pair<std::string, file_obj *>> &files)
    {
        std::string list;
        for (auto &nf : files)
            list += write_dep(nf.first, nf.second) + "\n";
        return write_text("p.proj", list);
    }
};

// The symbol of that name in the current file, or NULL.
inline symb *cx_find(const char *name)
{
    for (symb *s = pointer_on_file_proj->first_symb; s != nullptr; s = s->thread)
        if (s->name != nullptr && strcmp(s->name, name) == 0)
            return s;
    return nullptr;
}

#endif
