// Queries over the open project for tools that inspect a program: its files,
// procedures and global declarations, details of one procedure, type
// definitions, the role of a name at a source line, the dependences that
// keep a loop from running in parallel, and named properties attached to
// the statement at a file and line.
//
// Results are lists of blob1 cells (reflist.h): tag 1 with an obj_info,
// tag 0 with a nested list whose first cell describes a group. The caller
// owns every cell, record and text it receives (names and texts are heap
// copies). Failures leave their text in db_err_msg where said.
#ifndef TAVO_PDB_LOWLEVEL_UNLINKED_PROJQUERY_H
#define TAVO_PDB_LOWLEVEL_UNLINKED_PROJQUERY_H

#include "pdb/db/db.h"
#include "pdb/db/reflist.h"

// Kinds of GetProjInfo: 1 files, 2 procedures (all top-level statements in
// Fortran), 4 global declarations (C), 5 source-file names (".c" names, then
// ".h" names once each, then the others). NULL when there is nothing.
blob1* GetProjInfo(const char* project_name, int kind);

// Kinds of GetProcInfo: 1 and 2 the header's expression 2 and 1, 5 the
// header with its parameter declarations, 6 the statements that call
// something, 7 the procedure's name followed by its call structure (loops
// and ifs as groups). NULL when the current project has no such procedure.
blob1* GetProcInfo(const char* proc_name, int kind);

// Builds the reference list of a variable found in var_hash; always 0.
int GetVarInfo(const char* name);
int GetTypeInfo(void);

// Texts of the type definitions named type_name: of the whole project
// (newest found first) or, with a procedure name, of that procedure's file.
blob1* GetTypeDef(const char* type_name, const char* proc_name);

// The statement of the current project's file at a source line.
bfnd* FindBifNode(const char* file_name, int line);
// The first statement in pre-order from root with that source name and line.
bfnd* rec_num_search(bfnd* root, int line, const char* file_name);

// Properties: the newest value of a name wins. put_prop keeps the name
// pointer, it does not copy it; 0 when pushed, 1 otherwise.
void* bget_prop(bfnd* stmt, const char* name);
void* get_prop(const char* file_name, int line, const char* name);
int put_prop(const char* file_name, int line, const char* name, void* value);

// Dependence arcs of the statement at the line as text cells (ref a heap
// text); for a loop, the heading and the arcs that keep it from running in
// parallel.
blob1* GetDepInfo(const char* file_name, int line);

// Role of a name at a line: 0 program, 1 subroutine, 2 called or function,
// 3 symbol, 4 variable, 5 array, 6 record, 7 REF_310, 8 label, 9 object
// list; -1 when there is no statement or no such name.
int SymbType(const char* file_name, int line, const char* name);

// Line of the last statement in the body of the statement at the line; -1
// when there is no statement or its body is empty.
int EndOfLoop(const char* file_name, int line);

// Name of the first main program among the top-level statements of the
// project's files; NULL if none.
char* ProjName(proj_obj* project);

// Language of the file that holds the statement (0 Fortran, 1 C); -1 for
// NULL or a statement outside a file's tree.
int GetLangType(bfnd* stmt);

// Entries searched by GetVarInfo (nothing fills it here).
extern struct hash_entry* var_hash[PDB_HASH_BUCKETS];
// Type text writer of GetTypeDef; NULL: the one of the current language.
extern char* (*unparse_type)(data_type*);
// The loop GetDepInfo examined last.
extern bfnd* dep_loop;
extern int call_found;

#endif
