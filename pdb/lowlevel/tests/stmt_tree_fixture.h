// A small statement tree on a current file, with names for readable checks:
//   global -> {loop -> {a, endloop}, b, endglobal}
#ifndef TAVO_PDB_LOWLEVEL_TESTS_STMT_TREE_FIXTURE_H
#define TAVO_PDB_LOWLEVEL_TESTS_STMT_TREE_FIXTURE_H

#include <map>
#include <string>

#include "pdb/db/db.h"
#include "pdb/lowlevel/stmtlist.h"
#include "pdb/db/tests/pdb_test_file.h"

struct StmtTree {
    file_obj* f;
    bfnd *global, *loop, *a, *endloop, *b, *endglobal;
    std::map<bfnd*, std::string> names;

    StmtTree() {
        f = pdb_test_new_tree_file("tree.c");
        global = f->global_stmt;
        names[global] = "g";
        loop = stmt(FOR_STMT, "for");
        a = stmt(ASSIGN_STMT, "a");
        endloop = stmt(CONTROL_END_STMT, "endfor");
        b = stmt(ASSIGN_STMT, "b");
        endglobal = stmt(CONTROL_END_STMT, "endg");
        pdb_test_add_children(f, global, {loop, b, endglobal});
        pdb_test_add_children(f, loop, {a, endloop});
        Redo_Bif_Next_Chain(global);
    }

    bfnd* stmt(int variant, const char* name) {
        bfnd* s = make_bfnd(f, variant, NULL, NULL, NULL, NULL);
        names[s] = name;
        return s;
    }

    // A statement outside the file's thread, for lists to insert.
    bfnd* loose(int variant, const char* name) {
        bfnd* keep = f->last_bfnd;
        bfnd* s = pdb_test_stmt(make_bfndnt(f, variant, NULL, NULL, NULL, NULL));
        f->last_bfnd = keep;
        names[s] = name;
        return s;
    }

    // A detached list of statements threaded in the given order.
    bfnd* chain(std::initializer_list<bfnd*> stmts) {
        bfnd *prev = NULL, *first = NULL;
        for (bfnd* s : stmts) {
            s->thread = NULL;
            if (prev != NULL)
                prev->thread = s;
            else
                first = s;
            prev = s;
        }
        return first;
    }

    std::string name(bfnd* s) {
        if (s == NULL) return "NULL";
        auto it = names.find(s);
        return it != names.end() ? it->second : "?";
    }

    // The thread from `from` (default: the file's first statement).
    std::string thread(bfnd* from = NULL) {
        std::string r;
        int guard = 0;
        for (bfnd* s = from ? from : f->first_bfnd; s != NULL && guard < 100; s = s->thread, guard++)
            r += (r.empty() ? "" : " ") + name(s);
        return r;
    }

    std::string list(blob* l) {
        std::string r;
        for (; l != NULL; l = l->next) r += (r.empty() ? "" : " ") + name(l->stmt);
        return r;
    }
};

#endif
