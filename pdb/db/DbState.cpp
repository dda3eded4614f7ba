#include "pdb/db/DbState.h"

#include <stdlib.h>

#include "pdb/db/db.h"
#include "pdb/db/project.h"

namespace {
char empty_text[1] = {0};
} // namespace

DbState::DbState() : Current_File_name(empty_text), language(LANGUAGE_FORTRAN), db_err_msg(empty_text) {}

// The state's own tables go, the texts retired during the run, the levels
// of the allocation stack still open with the blocks they hold (a block
// lives only as long as its level, and no level outlives the run), and the
// projects opened in the run with their files.
DbState::~DbState() {
    for (blob* pc = head_proj; pc != nullptr;) {
        proj_obj* p = (proj_obj*)(void*)pc->stmt;
        for (blob* fc = p->file_list; fc != nullptr;) {
            blob* next = fc->next;
            free_file(cell_file(fc));
            free(fc);
            fc = next;
        }
        for (int i = 0; p->proc_hash != nullptr && i < PDB_HASH_BUCKETS; i++)
            for (blob* c = p->proc_hash[i]; c != nullptr;) {
                blob* next = c->next;
                free(c);
                c = next;
            }
        free(p->proc_hash);
        free(p->name);
        free(p);
        blob* next = pc->next;
        free(pc);
        pc = next;
    }
    head_proj = nullptr;
    while (malloc_stack_top != nullptr) {
        malloc_stack* s = malloc_stack_top;
        for (malloc_cell* c = s->first_cell; c != nullptr;) {
            malloc_cell* next = c->next;
            free(c->block);
            free(c);
            c = next;
        }
        malloc_stack_top = s->outer;
        free(s);
    }
    malloc_stack_bottom = nullptr;
    for (size_t i = 0; i < retired_count; i++) free(retired_texts[i]);
    free(retired_texts);
    free(file_name_buffer);
    free(err_heap);
    free(proc_entries);
    free(ref_ids);
}
