// Reference lists of symbols (the database's use-def chains), the visits
// that build them, the list cells used across the database and the reload
// of one file of the current project.
#ifndef TAVO_PDB_DB_REFLIST_H
#define TAVO_PDB_DB_REFLIST_H

#include "pdb/db/db.h"

// Result cell of the project queries: tag 1 means ref is an obj_info, tag 0
// that ref is a nested blob1 list (first cell describes the group).
struct blob1 {
    char tag;
    void* ref;
    struct blob1* next;
};

// Result record of the project queries.
struct obj_info {
    char* filename;
    int line;
    int line_extra;
    char* text;
};

typedef struct blob1 blob1;
typedef struct obj_info obj_info;

// The visited set of one statement visit, the symbol ids already recorded,
// is the run's DbState's (ref_ids, ref_fill); it grows on demand, so a
// statement may mention any number of symbols.

// A new zero-filled statement-list cell, not counted in any file; NULL when
// memory is exhausted.
blob* alloc_blob(void);

blob1* new_blob1(void);
obj_info* new_obj_info(void);
blob1* make_blob1(char tag, void* ref, blob1* next);
obj_info* make_obj_info(char* filename, int line, int line_extra, char* text);

// 1 when the id is already in the visited set; otherwise adds it, 0.
int check_ref(int id);

// Appends a cell {stmt, NULL} at the tail of the symbol's ref_list.
void build_ref(symb* symbol, bfnd* stmt);

// Statement and expression walks: Fortran (visit_*) and C (cvisit_*).
void visit_bfnd(bfnd* stmt);
void visit_llnd(bfnd* owner, llnd* expr);
void cvisit_bfnd(bfnd* stmt);
void cvisit_llnd(bfnd* owner, llnd* expr);

// Builds the reference lists of a file read from disk; the file's language
// chooses the walk (0 Fortran, 1 C, anything else none).
void gen_udchain(file_obj* file);

// Prints the reference lists of a file on standard error.
void dump_udchain(file_obj* file);

// Reloads the file of that name (its filename) of the current project from
// the database file it was opened from. 1 when it was reloaded; 0 when no
// file of the project has the name; -1 (db_err_msg says why) when the
// database file cannot be read again, in which case the file keeps its
// nodes. The file's symbol hash and procedure headers are entered again;
// its reference lists are not rebuilt.
int replace_dep(const char* name);

// Empties every bucket of the file's symbol hash, releasing the entries.
void free_hash_entries(file_obj* file);

// Releases the node storage of a file (its hash entries, the record arrays
// and the cell block read from disk) and leaves it without nodes. Records
// and texts allocated one by one after reading are left alone, since other
// records may still share them.
void free_file_nodes(file_obj* file);

#endif
