// Program-database file (".dep"): the binary form of one parsed source file.
//
// The writer always writes the most significant byte first, with the magic
// "prog.dep" and version 0x0110; the reader accepts that and the same file
// with every number stored least significant byte first. References are
// stored as 16-bit ids, texts as indices into one string table at the end.
#ifndef TAVO_PDB_DB_DEPFILE_H
#define TAVO_PDB_DB_DEPFILE_H

#include "pdb/db/db.h"

enum {
    DEP_FILE_VERSION = 0x0110,
    DEP_FILE_WORD_SIZE = 32,
    DEP_FILE_HEADER_OFFSET = 42, // twelve header words
    DEP_FILE_BIF_OFFSET = 66, // first statement record
    DEP_FILE_MAX_COUNT = 65535, // records of one kind, strings, string bytes
    // A child list is bounded only by its 16-bit count (and, together with
    // the other lists, by the file's cell count).
    DEP_FILE_MAX_READ_LIST = DEP_FILE_MAX_COUNT,
    DEP_FILE_MAX_WRITE_LIST = DEP_FILE_MAX_COUNT
};

// Reads the database file open on file->fid, from its current position (the
// magic), into the file record: one array per record kind, ids by position,
// threads in array order, references as pointers, strings owned by the
// records. Returns 0, or -1 after a message on standard error when the file
// is not a database file, is cut short or is inconsistent; the stream stays
// open. On failure no record of the file is kept (its record fields are
// NULL and its counts 0), except the language once the header was read.
int read_nodes(file_obj* file);

// Frees what read_nodes gave a file whose records are still just the ones it
// read: the records' texts and the record arrays. The file record itself
// stays, without records; the stream is not closed.
void free_read_nodes(file_obj* file);

// Whether an expression of this variant holds its value as a text
// (value.text), as the database file stores it.
bool expr_holds_text(int variant);

// Writes the file record as a database file at path. Records are written
// along their threads and must carry the ids 1, 2, 3 ... in thread order;
// a record that the format cannot hold (ids out of order, a reference to a
// record outside its file's threads, more than 65535 records, strings or
// child-list entries) is refused before the file is opened. Relinks next_symb per scope first (fix_next_symb). Returns 0, or
// -1 after a message on standard error; no partial file is left behind.
int write_nodes(file_obj* file, const char* path);

// The same as write_nodes.
int rewrite_depfile(file_obj* file, const char* path);

// Debugging aid: numbers the current file's statements and comments along
// their threads and writes the file to "debug.dep" in the working
// directory; warns through Message when that fails.
void writeDepFileInDebugdep(void);

// Removes every "./" piece from a source-file name in place ("../" stays).
void clean_path(char* name);

// Chains the symbols of each scope through next_symb in thread order. The
// last symbol of a scope and symbols without a scope keep their link,
// unless it would close a cycle of links: then it becomes NULL.
void fix_next_symb(symb* first);

// The first statement along the thread from first whose variant is
// GLOBAL_SCOPE_STMT, or NULL.
bfnd* find_global_bif_node(bfnd* first);

#endif
