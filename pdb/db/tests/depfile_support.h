// Helpers shared by the tests and the fuzz target of the database-file
// reader: reading a file from a stream (free_read_nodes, of the reader
// itself, releases it).
#ifndef TAVO_PDB_DB_TESTS_DEPFILE_SUPPORT_H
#define TAVO_PDB_DB_TESTS_DEPFILE_SUPPORT_H

#include <stdio.h>

#include "pdb/db/depfile.h"

// Reads the database file open on fp into f and closes the stream; the
// reader's result.
inline int read_and_close(FILE* fp, file_obj* f) {
    f->fid = fp;
    int r = read_nodes(f);
    fclose(fp);
    f->fid = nullptr;
    return r;
}

#endif
