#include "pdb/db/DbState.h"

#include <stdlib.h>

#include "pdb/db/db.h"
#include "pdb/db/project.h"

namespace {
char empty_text[1] = {0};
} // namespace

DbState::DbState() : Current_File_name(empty_text), language(LANGUAGE_FORTRAN), db_err_msg(empty_text) {}

// The state's own tables go, the texts and blocks retired during the run,
// the levels of the allocation stack still open with the blocks they hold
// (a block lives only as long as its level, and no level outlives the
// run), the recycling list, the record blocks, and the projects opened in
// the run with their files and all they hold.
DbState::~DbState() {
    std::vector<file_obj*> files;
    for (blob* pc = head_proj; pc != nullptr; pc = pc->next)
        for (blob* fc = ((proj_obj*)(void*)pc->stmt)->file_list; fc != nullptr; fc = fc->next)
            files.push_back(cell_file(fc));
    // A block may be held by more than one file, or retired and held.
    std::vector<void*> blocks;
    blocks.swap(retired_blocks);
    for (file_obj* f : files) collect_file_blocks(f, blocks);
    // Nodes waiting for reuse are on no thread any more.
    for (expr_free_cell* c = expr_free_list != nullptr ? expr_free_list->first : nullptr; c != nullptr;
         c = c->next)
        blocks.push_back(c->expr);
    blocks.insert(blocks.end(), retired_texts, retired_texts + retired_count);
    free_file_blocks(blocks, files);
    for (blob* pc = head_proj; pc != nullptr;) {
        discard_project((proj_obj*)(void*)pc->stmt, true);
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
    if (expr_free_list != nullptr) {
        for (expr_free_cell* c = expr_free_list->first; c != nullptr;) {
            expr_free_cell* next = c->next;
            free(c);
            c = next;
        }
        free(expr_free_list);
    }
    for (void* b : node_blocks) free(b);
    free(retired_texts);
    free(file_name_buffer);
    free(err_heap);
    free(proc_entries);
    free(ref_ids);
}
