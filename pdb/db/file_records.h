// Shared by the reader of database files and the project code.
#ifndef TAVO_PDB_DB_FILE_RECORDS_H
#define TAVO_PDB_DB_FILE_RECORDS_H

#include "pdb/db/db.h"

// Leaves a file record without records: its lists, counts and storage
// blocks are emptied (the storage must already be freed or handed on).
inline void clear_file_records(file_obj* f) {
    f->global_stmt = nullptr;
    f->first_bfnd = f->last_bfnd = nullptr;
    f->first_llnd = f->last_llnd = nullptr;
    f->first_symb = f->last_symb = nullptr;
    f->first_type = f->last_type = nullptr;
    f->first_blob = f->next_blob = nullptr;
    f->first_dep = f->last_dep = nullptr;
    f->first_label = f->last_label = nullptr;
    f->first_cmnt = f->last_cmnt = nullptr;
    f->first_filename = nullptr;
    f->blob_count = f->bfnd_count = f->llnd_count = f->symb_count = f->label_count = 0;
    f->type_count = f->filename_count = f->dep_count = f->cmnt_count = 0;
    f->bfnd_block = nullptr;
    f->llnd_block = nullptr;
    f->symb_block = nullptr;
    f->type_block = nullptr;
    f->dep_block = nullptr;
    f->label_block = nullptr;
    f->cmnt_block = nullptr;
    f->filename_block = nullptr;
}

#endif
