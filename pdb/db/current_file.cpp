// The current file and the statement threads: installation of a file,
// pre-order threading and numbering of statements.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "pdb/db/db.h"
#include "pdb/db/db_memory.h"

using namespace pdb_memory;

namespace {

void set_id_counters(file_obj* f) {
    DbState& db = DbState::ofRun();
    db.number_of_type_node = f->type_count + 1;
    db.number_of_ll_node = f->llnd_count + 1;
    db.number_of_bif_node = f->bfnd_count + 1;
    db.number_of_symb_node = f->symb_count + 1;
}

void set_current_file_name(const char* name) {
    DbState& db = DbState::ofRun();
    size_t n = strlen(name) + 1;
    if (n > db.file_name_capacity) {
        db.file_name_buffer = (char*)must_realloc(db.file_name_buffer, n, 1);
        db.file_name_capacity = n;
    }
    memcpy(db.file_name_buffer, name, n);
    db.Current_File_name = db.file_name_buffer;
}

int compare_pointers(const void* a, const void* b) {
    uintptr_t x = (uintptr_t) * (bfnd* const*)a;
    uintptr_t y = (uintptr_t) * (bfnd* const*)b;
    return x < y ? -1 : x > y;
}

// Threads one file's statements in pre-order of its tree, with ids from 1.
// The thread is reset first, so a link kept from reading can never point
// back into the tree; statements of the old thread that the tree does not
// hold follow the tree, numbered on, so none is lost and no id repeats.
void thread_file_in_preorder(file_obj* f) {
    DbState& db = DbState::ofRun();
    bfnd* root = f->global_stmt != NULL ? f->global_stmt : f->first_bfnd;
    if (root == NULL) return;

    // The old thread, as read or created. Bounded by the number of
    // statements ever counted in case it already holds a cycle.
    size_t old_n = 0, old_cap = 16;
    bfnd** old = (bfnd**)must_realloc(NULL, old_cap, sizeof(bfnd*));
    long limit = f->bfnd_count > 0 ? f->bfnd_count : 0;
    for (bfnd* s = f->first_bfnd; s != NULL && (long)old_n < limit; s = s->thread) {
        if (old_n == old_cap) {
            old_cap *= 2;
            old = (bfnd**)must_realloc(old, old_cap, sizeof(bfnd*));
        }
        old[old_n++] = s;
    }

    Reset_Bif_Next_Chain(root);
    db.bif_thread_counter = 1;
    bfnd* last = Redo_Bif_Next_Chain_Internal(root);
    last->thread = NULL;
    f->first_bfnd = root;

    size_t tree_n = (size_t)(db.bif_thread_counter - 1);
    bfnd** tree = (bfnd**)must_realloc(NULL, tree_n, sizeof(bfnd*));
    size_t k = 0;
    for (bfnd* s = root; s != NULL && k < tree_n; s = s->thread) tree[k++] = s;
    tree_n = k;
    qsort(tree, tree_n, sizeof(bfnd*), compare_pointers);

    // Mark the statements outside the tree with id 0, then append each once.
    size_t orphans = 0;
    for (size_t i = 0; i < old_n; i++) {
        if (bsearch(&old[i], tree, tree_n, sizeof(bfnd*), compare_pointers) == NULL) {
            old[i]->id = 0;
            old[i]->thread = NULL;
            orphans++;
        }
    }
    if (orphans > 0) {
        for (size_t i = 0; i < old_n; i++) {
            bfnd* s = old[i];
            if (s->id != 0 || bsearch(&s, tree, tree_n, sizeof(bfnd*), compare_pointers) != NULL) continue;
            s->id = db.bif_thread_counter++;
            last->thread = s;
            last = s;
        }
    }
    f->last_bfnd = last;
    // The count is the last id given; never let it fall behind the ids.
    if (f->bfnd_count < db.bif_thread_counter - 1) f->bfnd_count = db.bif_thread_counter - 1;

    free(tree);
    free(old);
}

// Pre-order threading below root; numbers the statements when `number`.
bfnd* thread_subtree(bfnd* s, int number) {
    if (s == NULL) return NULL;
    if (number) s->id = DbState::ofRun().bif_thread_counter++;
    bfnd* last = s;
    blob* lists[2] = {s->child_list1, s->child_list2};
    for (int l = 0; l < 2; l++) {
        blob* list = lists[l];
        if (list == NULL) continue;
        last->thread = list->stmt;
        for (blob* b = list; b != NULL; b = b->next) {
            bfnd* sub = thread_subtree(b->stmt, number);
            if (sub != NULL) last = sub;
            if (b->next != NULL) last->thread = b->next->stmt;
        }
    }
    return last;
}

} // namespace

int Init_Tool_Box(void) {
    DbState& db = DbState::ofRun();
    db.pointer_on_file_proj = db.cur_file;
    if (db.cur_file != NULL) {
        set_id_counters(db.cur_file);
        if (db.cur_file->filename != NULL) set_current_file_name(db.cur_file->filename);
    }
    if (db.tool_box_initialised) return 0;

    db.tool_box_initialised = 1;
    make_a_malloc_stack();
    fill_variant_tables();

    if (db.cur_proj != NULL) {
        for (blob* b = db.cur_proj->file_list; b != NULL; b = b->next) {
            file_obj* f = cell_file(b);
            if (f == NULL) continue;
            db.pointer_on_file_proj = f;
            thread_file_in_preorder(f);
        }
    }

    db.pointer_on_file_proj = db.cur_file;
    if (db.cur_file != NULL) set_id_counters(db.cur_file);
    return 1;
}

int Reset_Tool_Box(void) { return Init_Tool_Box(); }

void SetCurrentFileTo(file_obj* file) {
    if (file == NULL || file == DbState::ofRun().pointer_on_file_proj) return;
    DbState::ofRun().cur_file = file;
    Init_Tool_Box();
}

bfnd* getFirstStmt(void) {
    return DbState::ofRun().pointer_on_file_proj != NULL ? DbState::ofRun().pointer_on_file_proj->first_bfnd
                                                         : NULL;
}

void Reset_Bif_Next_Chain(bfnd* root) {
    if (root == NULL) return;
    root->thread = NULL;
    for (blob* b = root->child_list1; b != NULL; b = b->next) Reset_Bif_Next_Chain(b->stmt);
    for (blob* b = root->child_list2; b != NULL; b = b->next) Reset_Bif_Next_Chain(b->stmt);
}

int Count_Bif_Next_Chain(bfnd* root) {
    DbState& db = DbState::ofRun();
    if (root == NULL) return db.bif_chain_count;
    if (root->thread == NULL) db.bif_chain_count++;
    for (blob* b = root->child_list1; b != NULL; b = b->next) Count_Bif_Next_Chain(b->stmt);
    for (blob* b = root->child_list2; b != NULL; b = b->next) Count_Bif_Next_Chain(b->stmt);
    return db.bif_chain_count;
}

bfnd* Redo_Bif_Next_Chain_Internal(bfnd* root) { return thread_subtree(root, 1); }

bfnd* LocalRedoBifNextChain(bfnd* root) { return thread_subtree(root, 0); }

void Redo_Bif_Next_Chain(bfnd* root) {
    Reset_Bif_Next_Chain(root);
    Redo_Bif_Next_Chain_Internal(root);
    if (DbState::ofRun().pointer_on_file_proj != NULL)
        Number_Statements(DbState::ofRun().pointer_on_file_proj);
}

void Number_Statements(file_obj* f) {
    int n = 0;
    bfnd* last = NULL;
    for (bfnd* s = f->first_bfnd; s != NULL; s = s->thread) {
        s->id = ++n;
        last = s;
    }
    f->bfnd_count = n;
    if (last != NULL) f->last_bfnd = last;
}

void Reset_Bif_Next(void) {
    DbState& db = DbState::ofRun();
    if (db.cur_proj != NULL) {
        for (blob* b = db.cur_proj->file_list; b != NULL; b = b->next) {
            file_obj* f = cell_file(b);
            if (f == NULL) continue;
            db.pointer_on_file_proj = f;
            Redo_Bif_Next_Chain(f->first_bfnd);
        }
    } else if (db.pointer_on_file_proj != NULL) {
        Redo_Bif_Next_Chain(db.pointer_on_file_proj->first_bfnd);
    }
}
