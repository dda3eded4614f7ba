// Helpers shared by the tests and the fuzz target of the database-file
// reader: releasing a file read by read_nodes.
#ifndef TAVO_PDB_DB_TESTS_DEPFILE_SUPPORT_H
#define TAVO_PDB_DB_TESTS_DEPFILE_SUPPORT_H

#include <stdio.h>
#include <stdlib.h>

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

// Frees what read_nodes allocated into the file record: the strings owned
// by its records, the record arrays and the cell block (not the record).
inline void free_read_nodes(file_obj* f) {
    for (int i = 0; i < f->llnd_count; i++) {
        llnd* e = &f->llnd_block[i];
        switch (e->variant) {
            case FLOAT_VAL:
            case DOUBLE_VAL:
            case STRING_VAL:
            case KEYWORD_VAL:
            case LONG_DOUBLE_VAL:
            case STRING_EXP:
                free(e->value.text);
                break;
            default:
                break;
        }
    }
    for (int i = 0; i < f->symb_count; i++) free(f->symb_block[i].name);
    for (int i = 0; i < f->cmnt_count; i++) free(f->cmnt_block[i].text);
    for (int i = 0; i < f->filename_count; i++) free(f->filename_block[i].name);
    free(f->bfnd_block);
    free(f->llnd_block);
    free(f->symb_block);
    free(f->type_block);
    free(f->label_block);
    free(f->cmnt_block);
    free(f->filename_block);
    free(f->dep_block);
    free(f->first_blob);
}

#endif
