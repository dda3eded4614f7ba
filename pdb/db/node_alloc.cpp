// Checked allocation, the allocation stack, the low-level node constructors
// on the current file and the recycling list of expression nodes.
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "pdb/db/db.h"

namespace {

// Callers store into the result at once, so running on without the memory
// would only crash later.
void* must_alloc(size_t size) {
    void* p = xmalloc(size);
    if (p == NULL) {
        dbFail("No memory for a database node");
    }
    return p;
}

// Clears the memory, because callers such as newNode set just a few fields and rely on the others
// being zero or NULL.
void* must_calloc(size_t size) {
    void* p = must_alloc(size);
    memset(p, 0, size);
    return p;
}

void out_of_memory(void) { dbFail("sorry : out of memory\n"); }

// Large enough that a file's records take a few blocks.
const size_t kNodeBlockSize = (size_t)256 << 10;

// A zeroed record: carved from the run's blocks after useNodeBlocks(),
// else a heap block of its own. Records in blocks are never freed, so a
// block stays zero where nothing was carved yet.
void* record_calloc(size_t size) {
    // The mode is looked up on each call, so records made before useNodeBlocks() stay separate
    // heap blocks while later ones are carved.
    DbState& db = DbState::ofRun();
    if (!db.node_blocks_on) return must_calloc(size);
    const size_t align = alignof(max_align_t);
    // Rounds up to a multiple of the strictest alignment, so the next carved piece is aligned too.
    // With an alignment of 16, a size of 20 becomes (20 + 15) & ~15 = 32.
    size = (size + align - 1) & ~(align - 1);
    if (size > db.node_room) {
        // A request that does not fit starts a new block and gives up the rest of the old one. A
        // request above kNodeBlockSize gets a block of exactly its own size, which leaves no room
        // for the next.
        size_t n = size > kNodeBlockSize ? size : kNodeBlockSize;
        char* block = (char*)calloc(1, n);
        if (block == NULL) out_of_memory();
        db.node_blocks.push_back(block);
        db.node_free = block;
        db.node_room = n;
    }
    void* p = db.node_free;
    db.node_free += size;
    db.node_room -= size;
    return p;
}

// Takes an expression node out of the expression thread of a file; answers
// 1 when the node was found there.
int unlink_expression(file_obj* file, llnd* node) {
    if (file == NULL) return 0;
    llnd* prev = NULL;
    for (llnd* e = file->first_llnd; e != NULL; prev = e, e = e->thread) {
        if (e != node) continue;
        if (prev == NULL)
            file->first_llnd = e->thread;
        else
            prev->thread = e->thread;
        // When the tail goes, its predecessor becomes the tail. For a sole node that is NULL,
        // which newNode takes as the sign of an empty thread.
        if (file->last_llnd == e) file->last_llnd = prev;
        e->thread = NULL;
        return 1;
    }
    return 0;
}

// A node taken for reuse must leave the thread it is still linked into,
// or relinking it at the end of a thread would cut off its successors.
void unlink_recycled(llnd* node, file_obj* freed_in) {
    DbState& db = DbState::ofRun();
    // Tries the likeliest thread first: the file that was current when the node was freed, then
    // the current file, then the project's other files. Each try walks a whole thread, so the last
    // loop skips the two already searched.
    if (unlink_expression(freed_in, node)) return;
    if (freed_in != db.pointer_on_file_proj && unlink_expression(db.pointer_on_file_proj, node)) return;
    if (db.cur_proj == NULL) return;
    for (blob* b = db.cur_proj->file_list; b != NULL; b = b->next) {
        file_obj* f = cell_file(b);
        if (f != freed_in && f != db.pointer_on_file_proj && unlink_expression(f, node)) return;
    }
}

// 1 when the node lies in the expression array that the reader allocated
// for a file (bounded by the file's count, which never falls below the
// array's length).
int in_storage_of(file_obj* file, llnd* node) {
    if (file == NULL || file->llnd_block == NULL || file->llnd_count <= 0) return 0;
    // Compares addresses as integers, since ordering pointers into different arrays is not defined
    // in C++. The end is exclusive.
    uintptr_t start = (uintptr_t)file->llnd_block;
    uintptr_t end = start + (uintptr_t)file->llnd_count * sizeof(llnd);
    uintptr_t at = (uintptr_t)node;
    return at >= start && at < end;
}

// A node from the storage of another file must not move to the current
// one: that storage is released with its file, and the node with it.
int owned_by_another_file(llnd* node, file_obj* freed_in) {
    DbState& db = DbState::ofRun();
    file_obj* here = db.pointer_on_file_proj;
    // The freeing file is asked on its own first, so the answer does not depend on its being in
    // the project's file list. A node from the current file's own array, or one in no file's
    // array, gives 0 and may be reused.
    if (freed_in != here && in_storage_of(freed_in, node)) return 1;
    if (db.cur_proj != NULL)
        for (blob* b = db.cur_proj->file_list; b != NULL; b = b->next) {
            file_obj* f = cell_file(b);
            if (f != here && in_storage_of(f, node)) return 1;
        }
    return 0;
}

void missing_free_list(void) { dbFail("Free list for expression node not defined\n"); }

} // namespace

void* xmalloc(size_t size) {
    // malloc(0) may return NULL, which would look like exhausted memory, so an empty request asks
    // for one byte. On real failure the caller gets NULL after the message; must_alloc turns that
    // into a failed run.
    void* p = malloc(size == 0 ? 1 : size);
    if (p == NULL) Message("Virtual memory exhausted (malloc failed)", 0);
    return p;
}

// Opens a new innermost level of the allocation stack. Blocks from mymalloc belong to the level
// that is on top at that moment, and myfree releases that level as a whole. Levels count from 0,
// so a second one opened inside the first has level 1.
struct malloc_stack* make_a_malloc_stack(void) {
    struct malloc_stack* s = (struct malloc_stack*)malloc(sizeof *s);
    if (s == NULL) out_of_memory();
    s->first_cell = NULL;
    s->last_cell = NULL;
    s->inner = NULL;
    s->outer = DbState::ofRun().malloc_stack_top;
    if (DbState::ofRun().malloc_stack_top != NULL) {
        DbState::ofRun().malloc_stack_top->inner = s;
        s->level = DbState::ofRun().malloc_stack_top->level + 1;
    } else {
        s->level = 0;
    }
    DbState::ofRun().malloc_stack_top = s;
    if (DbState::ofRun().malloc_stack_bottom == NULL) DbState::ofRun().malloc_stack_bottom = s;
    return s;
}

// Needs an open level, so make_a_malloc_stack must come first. The block is noted in a separate
// cell at the end of the level's list; the caller must not free it, or myfree would free it a
// second time.
void* mymalloc(size_t size) {
    DbState& db = DbState::ofRun();
    if (db.malloc_stack_top == NULL) {
        dbFail("Allocated Stack not defined\n");
    }
    void* block = malloc(size == 0 ? 1 : size);
    struct malloc_cell* cell = (struct malloc_cell*)malloc(sizeof *cell);
    if (block == NULL || cell == NULL) out_of_memory();
    cell->block = block;
    cell->next = NULL;
    if (db.malloc_stack_top->last_cell == NULL)
        db.malloc_stack_top->first_cell = cell;
    else
        db.malloc_stack_top->last_cell->next = cell;
    db.malloc_stack_top->last_cell = cell;
    return block;
}

// Closes the top level and frees every block mymalloc gave out while it was on top, so pointers to
// them are dead afterwards. The enclosing level becomes the top again with its blocks untouched.
void myfree(void) {
    DbState& db = DbState::ofRun();
    struct malloc_stack* s = db.malloc_stack_top;
    if (s == NULL) {
        dbFail("Stack not defined\n");
    }
    for (struct malloc_cell* c = s->first_cell; c != NULL; c = c->next) free(c->block);
    for (struct malloc_cell* c = s->first_cell; c != NULL;) {
        // The link is read before the cell that holds it is freed.
        struct malloc_cell* next = c->next;
        free(c);
        c = next;
    }
    db.malloc_stack_top = s->outer;
    if (db.malloc_stack_top != NULL) db.malloc_stack_top->inner = NULL;
    // Never leave the bottom pointing at a released level.
    if (db.malloc_stack_bottom == s) db.malloc_stack_bottom = NULL;
    free(s);
}

// Notes the text in a growing array instead of freeing it, so pointers to it stay usable after
// this call. The same text passed twice takes two entries.
void retire_text(char* text) {
    DbState& db = DbState::ofRun();
    if (text == NULL) return;
    if (db.retired_count == db.retired_capacity) {
        // Starts at 16 entries and doubles when full: the 17th text makes the capacity 32.
        size_t n = db.retired_capacity ? 2 * db.retired_capacity : 16;
        char** grown = (char**)realloc(db.retired_texts, n * sizeof *grown);
        if (grown == NULL) out_of_memory();
        db.retired_texts = grown;
        db.retired_capacity = n;
    }
    db.retired_texts[db.retired_count++] = text;
}

void useNodeBlocks(void) { DbState::ofRun().node_blocks_on = true; }

// Makes a zeroed record of the kind that the variant selects and enters it in the current file.
// Ids come from raising the file's count first, so they start at 1. Returns NULL, with no count
// changed, when there is no current file or the kind is unknown.
void* newNode(int variant) {
    DbState& db = DbState::ofRun();
    file_obj* f = db.pointer_on_file_proj;
    if (f == NULL) {
        Message("newNode: no current file", 0);
        return NULL;
    }
    if (variant == COMMENT_NODE_KIND) {
        cmnt* c = (cmnt*)record_calloc(sizeof(cmnt));
        c->id = ++f->cmnt_count;
        // Comments are put at the front, unlike labels, expressions, symbols and types. Three made
        // in a row in an empty file stand in the thread as 3, 2, 1, so they need renumbering
        // before write_nodes accepts them.
        c->thread = f->first_cmnt;
        // The first comment is also the tail; a later append then finds it.
        if (f->first_cmnt == NULL) f->last_cmnt = c;
        f->first_cmnt = c;
        return c;
    }
    if (variant == LABEL_NODE_KIND) {
        Label* l = (Label*)record_calloc(sizeof(Label));
        l->id = ++f->label_count;
        if (f->first_label != NULL) {
            Label* last = f->first_label;
            while (last->thread != NULL) last = last->thread;
            last->thread = l;
        } else {
            f->first_label = l;
        }
        // Keep the tail right, or a later append would drop this label.
        f->last_label = l;
        return l;
    }
    if (variant == BLOB_NODE_KIND) {
        blob* b = (blob*)record_calloc(sizeof(blob));
        // A blob is just counted: it gets no id and is linked into no list here.
        f->blob_count++;
        return b;
    }

    switch (variant_node_kind(variant)) {
        case BIF_NODE: {
            bfnd* s = (bfnd*)record_calloc(sizeof(bfnd));
            s->id = ++f->bfnd_count;
            db.number_of_bif_node++;
            s->variant = variant;
            s->filename = f->first_filename;
            s->line = 0;
            // The statement is not linked into the thread here; its neighbours and first_bfnd stay
            // as they were, so placing it is left to the caller.
            f->last_bfnd = s;
            return s;
        }
        case LOW_LEVEL_NODE: {
            llnd* e;
            // While the free list is on, expressions bypass the node blocks: they are recycled
            // nodes or separate heap blocks.
            if (db.expr_free_list_on)
                e = (llnd*)allocateFreeListNodeExpression();
            else
                e = (llnd*)record_calloc(sizeof(llnd));
            // A recycled node gets a fresh id too. If expression 4 of 10 is reused in the same
            // file, it moves to the end of the thread as 11, and the thread's ids then skip 4
            // until they are renumbered.
            e->id = ++f->llnd_count;
            e->thread = NULL;
            db.number_of_ll_node++;
            if (f->last_llnd == NULL)
                f->first_llnd = e;
            else
                f->last_llnd->thread = e;
            f->last_llnd = e;
            e->variant = variant;
            return e;
        }
        case SYMBOL_NODE: {
            symb* s = (symb*)record_calloc(sizeof(symb));
            db.number_of_symb_node++;
            s->id = ++f->symb_count;
            s->variant = variant;
            if (f->last_symb == NULL)
                f->first_symb = s;
            else
                f->last_symb->thread = s;
            f->last_symb = s;
            // The default scope is the file's first statement, or NULL while the file has none.
            s->scope = f->first_bfnd;
            return s;
        }
        case TYPE_NODE: {
            data_type* t = (data_type*)record_calloc(sizeof(data_type));
            db.number_of_type_node++;
            t->id = ++f->type_count;
            t->variant = variant;
            if (f->last_type == NULL)
                f->first_type = t;
            else
                f->last_type->thread = t;
            f->last_type = t;
            // A new pointer or reference type stands for one level of indirection; the zeroed
            // record would say none.
            if (variant == T_POINTER || variant == T_REFERENCE) TYPE_INDIRECTION(t) = 1;
            return t;
        }
        default:
            Message("Node inconnu", 0);
            Message("Node inconnu", 0);
            Message("Node inconnu", 0);
            return NULL;
    }
}

// The arguments after type must match the variant: a symbol first if it takes one, then as many
// operands as node_code_length gives. They are read unchecked as pointers, so a null argument has
// to be passed as a typed null pointer, not a plain 0.
llnd* newExpr(int variant, data_type* type, ...) {
    if (!isALoNode(variant)) {
        Message("newExpr not applied to a low level node", 0);
        return NULL;
    }
    llnd* e = (llnd*)newNode(variant);
    if (e == NULL) return NULL;
    e->type = type;
    va_list args;
    va_start(args, type);
    if (hasNodeASymb(variant)) e->value.symbol = va_arg(args, symb*);
    // Variants beyond the table count as having no operands, which keeps the lookup inside the
    // array.
    int length = variant < VARIANT_TABLE_SIZE ? node_code_length[variant] : 0;
    if (length > 2) {
        // The node is still returned, with its operands left NULL.
        Message("A low level node have more than two operands", 0);
    } else {
        if (length >= 1) e->operand1 = va_arg(args, llnd*);
        if (length == 2) e->operand2 = va_arg(args, llnd*);
    }
    va_end(args);
    return e;
}

// The name is copied, so the caller keeps its own string; a NULL name leaves the field NULL. The
// type is shared, not copied.
symb* newSymbol(int variant, const char* name, data_type* type) {
    if (!isASymbNode(variant)) {
        Message("newSymbol not applied to a symbol node", 0);
        return NULL;
    }
    symb* s = (symb*)newNode(variant);
    if (s == NULL) return NULL;
    if (name != NULL) {
        size_t n = strlen(name) + 1;
        // With node blocks on, the copy lies inside a shared block and must not be passed to
        // free(); otherwise it is a heap block of its own.
        s->name = (char*)(DbState::ofRun().node_blocks_on ? record_calloc(n) : must_alloc(n));
        memcpy(s->name, name, n);
    }
    s->type = type;
    return s;
}

llnd* makeInt(int value) {
    llnd* e = (llnd*)newNode(INT_VAL);
    if (e == NULL) return NULL;
    e->type = NULL;
    e->value.ival = value;
    return e;
}

// Copies the whole operand tree but shares the type and whatever the value points to, such as a
// symbol. The parent is made before its operands: copying a + b when the last id is 10 gives 11 to
// the sum, 12 to a and 13 to b.
llnd* copyLlNode(llnd* expr) {
    if (expr == NULL) return NULL;
    if (!isALoNode(expr->variant)) {
        Message("bif_copy_node != low_level_node", 0);
        return NULL;
    }
    llnd* e = (llnd*)newNode(expr->variant);
    if (e == NULL) return NULL;
    e->type = expr->type;
    e->value = expr->value;
    // In some nodes operand1 holds a plain integer instead of a pointer; following it would read
    // from a meaningless address.
    if (llnd_operand1_is_int(expr))
        e->operand1 = expr->operand1;
    else
        e->operand1 = copyLlNode(expr->operand1);
    e->operand2 = copyLlNode(expr->operand2);
    return e;
}

void setFreeListForExpressionNode(void) {
    DbState& db = DbState::ofRun();
    if (db.expr_free_list_on) return;
    db.expr_free_list_on = 1;
    // The queue outlives switching off, so nodes queued in an earlier period become available
    // again.
    if (db.expr_free_list == NULL) {
        db.expr_free_list = (struct expr_free_header*)must_alloc(sizeof *db.expr_free_list);
        db.expr_free_list->first = NULL;
        db.expr_free_list->last = NULL;
    }
}

void resetFreeListForExpressionNode(void) { DbState::ofRun().expr_free_list_on = 0; }

// Queues this one node for reuse, not its operands. It keeps its contents and its place in the
// thread until allocateFreeListNodeExpression takes it. Does nothing while the free list is off.
void libFreeExpression(llnd* expr) {
    DbState& db = DbState::ofRun();
    if (!db.expr_free_list_on || expr == NULL) return;
    if (db.expr_free_list == NULL) missing_free_list();
    // A node queued twice would be handed out twice.
    for (struct expr_free_cell* c = db.expr_free_list->first; c != NULL; c = c->next)
        if (c->expr == expr) return;
    struct expr_free_cell* cell = (struct expr_free_cell*)must_alloc(sizeof *cell);
    cell->expr = expr;
    // Remembers the current file, since the node may be reused after another file has become
    // current.
    cell->file = db.pointer_on_file_proj;
    cell->next = NULL;
    if (db.expr_free_list->last == NULL)
        db.expr_free_list->first = cell;
    else
        db.expr_free_list->last->next = cell;
    db.expr_free_list->last = cell;
}

// Hands out the node that has waited longest, zeroed like a new one, and falls back to the heap
// when the queue is empty or runs out of usable nodes.
void* allocateFreeListNodeExpression(void) {
    DbState& db = DbState::ofRun();
    if (!db.expr_free_list_on) return must_calloc(sizeof(llnd));
    if (db.expr_free_list == NULL) missing_free_list();
    for (;;) {
        struct expr_free_cell* cell = db.expr_free_list->first;
        if (cell == NULL) return must_calloc(sizeof(llnd));
        db.expr_free_list->first = cell->next;
        // Without this, the next libFreeExpression would append to the cell freed below.
        if (db.expr_free_list->first == NULL) db.expr_free_list->last = NULL;
        llnd* node = cell->expr;
        file_obj* freed_in = cell->file;
        free(cell);
        // Such a node leaves the list and stays where it is.
        if (owned_by_another_file(node, freed_in)) continue;
        // Must come before the clearing: unlinking needs the node's thread link to join its
        // neighbours, and a zeroed link would cut off the rest of the thread.
        unlink_recycled(node, freed_in);
        memset(node, 0, sizeof *node);
        return node;
    }
}
