// Builds small database files in memory for the tests of projects, reference
// lists and the wrapper classes: statements, references and operators on an
// explicit file, in the shape the front-end parser writes; and a directory
// of the build tree to write them into.
#ifndef TAVO_PDB_DB_TESTS_PROJECT_FIXTURE_H
#define TAVO_PDB_DB_TESTS_PROJECT_FIXTURE_H

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pdb/db/db.h"
#include "pdb/db/depfile.h"
#include "pdb/db/project.h"
#include "pdb/db/tests/pdb_test_file.h"

// A file of that language with one source-file name and a global statement.
inline file_obj* fx_file(const char* source, int lang) {
    file_obj* f = (file_obj*)calloc(1, sizeof(file_obj));
    f->language = lang;
    file_name* n = (file_name*)calloc(1, sizeof(file_name));
    n->id = 1;
    n->name = strdup(source);
    f->first_filename = n;
    f->filename_count = 1;
    f->filename = n->name;
    bfnd* global = make_bfnd(f, GLOBAL_SCOPE_STMT, nullptr, nullptr, nullptr, nullptr);
    global->filename = n;
    global->control_parent = (bfnd*)(void*)f;
    f->global_stmt = global;
    return f;
}

inline symb* fx_symb(file_obj* f, const char* name, int variant = VARIABLE_SYMB) {
    symb* s = make_symb(f, variant, name);
    s->scope = f->global_stmt;
    return s;
}

// A statement appended to list 1 or 2 of parent.
inline bfnd* fx_stmt(file_obj* f, bfnd* parent, int variant, int line, llnd* e0 = nullptr, llnd* e1 = nullptr,
                     llnd* e2 = nullptr, int list = 1) {
    bfnd* s = make_bfnd(f, variant, nullptr, e0, e1, e2);
    s->line = line;
    s->filename = f->first_filename;
    pdb_test_add_child(f, parent, s, list);
    return s;
}

inline llnd* fx_ref(file_obj* f, symb* s, int variant = VAR_REF, llnd* op1 = nullptr) {
    return make_llnd(f, variant, op1, nullptr, s);
}

inline llnd* fx_op(file_obj* f, int variant, llnd* a, llnd* b = nullptr) {
    return make_llnd(f, variant, a, b, nullptr);
}

// The lines of the statements in a symbol's reference list.
inline std::vector<int> fx_ref_lines(symb* s) {
    std::vector<int> lines;
    for (blob* b = s->ref_list; b != nullptr; b = b->next) lines.push_back(b->stmt->line);
    return lines;
}

inline int fx_ref_count(symb* s) { return (int)fx_ref_lines(s).size(); }

// A directory of the build tree for one test's files; the files made
// through path() and the directory go at the end of the test.
class DepFileDir : public testing::Test {
protected:
    std::string dir;
    std::vector<std::string> made;

    void make_dir(const std::string& name) {
        dir = std::string(TAVO_BINARY_DIR) + "/" + name;
        mkdir(dir.c_str(), 0777);
    }

    void TearDown() override {
        for (const std::string& p : made) remove(p.c_str());
        rmdir(dir.c_str());
    }

    std::string path(const std::string& name) {
        std::string p = dir + "/" + name;
        made.push_back(p);
        return p;
    }

    // Writes the file built in memory and releases it.
    std::string write_dep(const std::string& name, file_obj* f) {
        std::string p = path(name);
        EXPECT_EQ(write_nodes(f, p.c_str()), 0);
        release_file(f);
        return p;
    }

    std::string write_text(const std::string& name, const std::string& text) {
        std::string p = path(name);
        FILE* fp = fopen(p.c_str(), "w");
        fputs(text.c_str(), fp);
        fclose(fp);
        return p;
    }
};

#endif
