// Projects and files of the program database: the project list file and its
// reader, opening, adding, removing and selecting files and projects, file
// numbers, saving the current file, headers and structures, statement
// comments and the search of a statement near a line.
//
// Project list file: one database file name per line; every blank is
// dropped, empty lines are skipped, and a last line without a newline is
// not taken. The files of a list are pushed at the front of the project's
// file list, so file number 1 is the file of the list's last name.
#ifndef TAVO_PDB_DB_PROJECT_H
#define TAVO_PDB_DB_PROJECT_H

#include <vector>

#include "pdb/db/db.h"
#include "pdb/db/reflist.h"

// The run's DbState keeps every project opened, the newest first (head_proj:
// cells {proj_obj*, next}), and the text of the last failure of a project
// operation (db_err_msg: overwritten by the next failure, never cleared,
// always a valid string of any length).

// Reads the project list file at path and opens every file it names into a
// new project of that name. 0 on success (cur_proj is the project, cur_file
// and pointer_on_file_proj its first file); -1 when the list cannot be
// opened; -3 when it names no file; -2 when a file cannot be opened.
int open_proj_toolbox(const char* project_name, const char* path);

// Opens a new project of n files; it is pushed on head_proj and made
// current before the files are read. The project, or NULL.
proj_obj* OpenProj(const char* project_name, int n, char** names);

// Opens the n files into the project; 1 when all were entered, 0 at the
// first failure (files opened before stay).
int open_proj_file(proj_obj* project, int n, char** names);

// Reads the database file of that name (or the name followed by ".dep"),
// hashes its symbols and builds its reference lists; NULL on failure.
file_obj* open_file(const char* name);

// Reads the database file of a source file (the name up to its first '.',
// then "dep") into the current project, replacing a file of the source
// file's name. 1, or 0 when nothing was entered.
int AddToProj(const char* source_name);

// Removes the first file of that name from the current project and
// releases it. 1, or 0 when there is none.
int DelFromProj(const char* name);

// Makes the open project of that name current; NULL when there is none.
proj_obj* SelectProj(const char* project_name);

// Enters an empty file of that language (0 Fortran, 1 C) and name in the
// current project, replacing a file of the same name. 1, or 0.
int new_empty_file(int lang, const char* name);

// Releases a file: its record arrays, cell block, symbol hash and record.
// The caller has taken it out of every project first. What others may
// still point at (records and texts made one by one, the texts of the
// records read) stays until the run ends.
void free_file(file_obj* file);

// Releases a file with everything it holds, for an owner that knows
// nothing points into it any more (the end of a run, a test's own file).
void release_file(file_obj* file);

// 1 when p lies in the file's storage: the reader's record arrays and cell
// block.
bool in_file_storage(const file_obj* f, const void* p);

// Appends the blocks a file holds beside its storage: records on its
// threads, statements and list cells of its tree, the reference cells of
// its labels, the texts of its symbols, comments, source-file names and of
// the expressions read. A block may come more than once.
void collect_file_blocks(file_obj* file, std::vector<void*>& out);

// Frees each block once, leaving those in the storage of one of the files.
void free_file_blocks(std::vector<void*>& blocks, const std::vector<file_obj*>& files);

// Releases the file's storage, symbol hash and record only.
void discard_file(file_obj* file);

// Frees a project record: its file list (discarding the files too when
// asked, else they stay their owner's), its procedure table and its name.
void discard_project(proj_obj* project, bool with_files);

int hash_symbol(symb* symbol, struct hash_entry** buckets);
void build_symbol_hash(symb* first, struct hash_entry** buckets);
// The hash of the symbols read into the file, their entries in one block.
void build_file_symbol_hash(file_obj* f);

// File numbers. Each walks the current project's file list from its first
// cell and makes every file it visits current; the file where it stops
// stays current.
int LibnumberOfFiles(void);
file_obj* GetPointerOnFile(const char* name);
int GetFileNum(const char* name); // 1-based; 0 when absent
int GetFileNumWithPt(file_obj* file); // 1-based; 0 when absent
file_obj* GetFileWithNum(int i); // 0-based; NULL when absent

// Writes the current file to path (statements renumbered along the
// thread). The path, or NULL after a warning.
const char* LibsaveDepFile(const char* path);

int getNumberOfFunction(void);
bfnd* getFunctionNumHeader(int i);
int getNumberOfStruct(void);
bfnd* getStructNumHeader(int i);

// Attaches the text to the statement's comment. The statement when a new
// comment was made (or nothing changed), the comment when the text was
// appended to the existing one, NULL when no comment could be made.
void* LibAddComment(bfnd* stmt, const char* text);

// Gives the statement a new comment holding the text; the statement.
bfnd* LibSetAllComments(bfnd* stmt, const char* text);

// The statement of the named file at the line, or the one just before it;
// NULL when the line lies before the first statement or after the last.
bfnd* FindNearBifNode(const char* name, int line);
bfnd* rec_num_near_search(int line);

#endif
