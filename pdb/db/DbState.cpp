#include "pdb/db/DbState.h"

#include <stdlib.h>

#include "pdb/db/db.h"

namespace {
char empty_text[1] = {0};
} // namespace

DbState::DbState() : Current_File_name(empty_text), language(LANGUAGE_FORTRAN), db_err_msg(empty_text) {}

// The state's own tables go; the records and the blocks of the allocation
// stack belong to the files, which a caller may still read.
DbState::~DbState() {
    free(file_name_buffer);
    free(err_heap);
    free(proc_entries);
    free(ref_ids);
}
