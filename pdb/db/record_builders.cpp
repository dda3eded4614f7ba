// Record builders on an explicit file (the alloc and make families), their
// forms on cur_file, and declare_variable.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "pdb/db/db.h"
#include "pdb/db/db_memory.h"

using namespace pdb_memory;

namespace {

// The builders store into their record at once; a missing block would only
// crash later, so it ends the run instead.
void* cleared(size_t size) {
    // A request for 0 bytes is raised to 1, because calloc(1, 0) may return NULL and that would be
    // taken for a lack of memory.
    void* p = calloc(1, size == 0 ? 1 : size);
    if (p == NULL) no_memory();
    return p;
}

// Appends a record at the end of a thread: T has a `thread` field; first
// and last are the file's head and tail of that kind.
template <typename T>
void link_at_end(T*& first, T*& last, T* rec) {
    // The record becomes the end of the thread, so its own link has to be NULL for walks along the
    // thread to stop there.
    rec->thread = NULL;
    if (last == NULL) {
        // An empty tail with a non-empty head: find the true end rather than
        // dropping the records already there.
        if (first == NULL) {
            first = rec;
        } else {
            T* t = first;
            while (t->thread != NULL) t = t->thread;
            t->thread = rec;
        }
    } else {
        last->thread = rec;
    }
    // Once the tail is stored, the next append goes straight to it, so the walk from the head is
    // needed at most once for a thread whose tail was empty.
    last = rec;
}

} // namespace

// Gives other code the same zeroed block as the builders get; a lack of memory ends the run, so
// callers need no NULL test.
void* chkalloc(size_t size) { return cleared(size); }

// Copies at most n bytes of text into a zeroed block of n bytes. The result is terminated only
// when text is shorter than n: with n = 3, "ab" gets its null byte and "abc" does not. A NULL text
// leaves the block all zeros.
char* copyn(size_t n, const char* text) {
    char* p = (char*)cleared(n);
    if (text != NULL) strncpy(p, text, n);
    return p;
}

// Adds one byte for the terminator, so the copy is a complete string. NULL stays NULL, which keeps
// a missing text distinct from an empty one.
char* copys(const char* text) {
    if (text == NULL) return NULL;
    return copyn(strlen(text) + 1, text);
}

// Takes the next statement id and puts the record at the end of the statement thread. The count is
// raised before use: with bfnd_count at 4, the new statement gets id 5. Fields other than id and
// thread are left zero for the caller to fill.
bfnd* alloc_bfnd(file_obj* file) {
    if (file == NULL) return NULL;
    bfnd* s = (bfnd*)cleared(sizeof(bfnd));
    s->id = ++file->bfnd_count;
    link_at_end(file->first_bfnd, file->last_bfnd, s);
    return s;
}

// Draws its id from the same counter as alloc_bfnd, so the two share one numbering, but does not
// link the record into the statement thread.
bfnd* alloc_bfndnt(file_obj* file) {
    if (file == NULL) return NULL;
    bfnd* s = (bfnd*)cleared(sizeof(bfnd));
    s->id = ++file->bfnd_count;
    s->thread = NULL;
    return s;
}

llnd* alloc_llnd(file_obj* file) {
    if (file == NULL) return NULL;
    llnd* e = (llnd*)cleared(sizeof(llnd));
    e->id = ++file->llnd_count;
    link_at_end(file->first_llnd, file->last_llnd, e);
    return e;
}

// A symbol whose variant is still 0 counts as not yet taken. The caller must therefore set a
// variant other than 0 before asking for the next symbol, or it gets the same record again.
symb* alloc_symb(file_obj* file) {
    if (file == NULL) return NULL;
    // The reused record keeps its id and its place on the thread, so symb_count does not move.
    if (file->last_symb != NULL && file->last_symb->variant == 0) return file->last_symb;
    symb* s = (symb*)cleared(sizeof(symb));
    s->id = ++file->symb_count;
    link_at_end(file->first_symb, file->last_symb, s);
    return s;
}

data_type* alloc_type(file_obj* file) {
    if (file == NULL) return NULL;
    data_type* t = (data_type*)cleared(sizeof(data_type));
    t->id = ++file->type_count;
    link_at_end(file->first_type, file->last_type, t);
    return t;
}

// Adds a label without looking for an equal one; make_label does that search first.
Label* alloc_lab(file_obj* file) {
    if (file == NULL) return NULL;
    Label* l = (Label*)cleared(sizeof(Label));
    l->id = ++file->label_count;
    link_at_end(file->first_label, file->last_label, l);
    return l;
}

// Differs from the other record allocators here: a lack of memory gives a message and NULL instead
// of ending the run, so callers must test the result even with a valid file. The count is raised
// only after the block was obtained.
dep* alloc_dep(file_obj* file) {
    if (file == NULL) return NULL;
    dep* d = (dep*)calloc(1, sizeof(dep));
    if (d == NULL) {
        Message("Virtual memory exhausted (malloc failed)", 0);
        return NULL;
    }
    d->id = ++file->dep_count;
    link_at_end(file->first_dep, file->last_dep, d);
    return d;
}

cmnt* alloc_cmnt(file_obj* file) {
    if (file == NULL) return NULL;
    cmnt* c = (cmnt*)cleared(sizeof(cmnt));
    c->id = ++file->cmnt_count;
    link_at_end(file->first_cmnt, file->last_cmnt, c);
    return c;
}

// The cell is counted in the file but is on no thread, so it can be reached only through the list
// the caller puts it in.
blob* alloc_blob1(file_obj* file) {
    if (file == NULL) return NULL;
    blob* b = (blob*)cleared(sizeof(blob));
    file->blob_count++;
    return b;
}

static void fill_bfnd(file_obj* file, bfnd* s, int variant, symb* symbol, llnd* e0, llnd* e1, llnd* e2) {
    s->variant = variant;
    s->symbol = symbol;
    s->expr[0] = e0;
    s->expr[1] = e1;
    s->expr[2] = e2;
    s->filename = NULL;
    s->comment = NULL;
    file->last_bfnd = s;
}

bfnd* make_bfnd(file_obj* file, int variant, symb* symbol, llnd* e0, llnd* e1, llnd* e2) {
    bfnd* s = alloc_bfnd(file);
    if (s != NULL) fill_bfnd(file, s, variant, symbol, e0, e1, e2);
    return s;
}

bfnd* make_bfndnt(file_obj* file, int variant, symb* symbol, llnd* e0, llnd* e1, llnd* e2) {
    bfnd* s = alloc_bfndnt(file);
    if (s != NULL) fill_bfnd(file, s, variant, symbol, e0, e1, e2);
    return s;
}

llnd* make_llnd(file_obj* file, int variant, llnd* op1, llnd* op2, void* value) {
    llnd* e = alloc_llnd(file);
    if (e == NULL) return NULL;
    e->variant = variant;
    e->type = NULL;
    e->operand1 = op1;
    e->operand2 = op2;
    // The value goes in as a pointer word. declare_variable passes a symbol this way, and the
    // reference walks read it back as value.symbol; for a number it passes NULL here and sets
    // value.ival afterwards.
    e->value.word = value;
    return e;
}

llnd* make_llnd_label(file_obj* file, int variant, Label* label) {
    llnd* e = alloc_llnd(file);
    if (e == NULL) return NULL;
    e->variant = variant;
    e->type = NULL;
    e->value.label = label;
    e->operand1 = NULL;
    e->operand2 = NULL;
    return e;
}

// The name is copied, so the caller keeps its own string. The symbol's type stays unset here;
// declare_variable assigns it after this call.
symb* make_symb(file_obj* file, int variant, const char* name) {
    symb* s = alloc_symb(file);
    if (s == NULL) return NULL;
    s->variant = variant;
    s->name = copys(name);
    return s;
}

data_type* make_type(file_obj* file, int variant) {
    data_type* t = alloc_type(file);
    if (t == NULL) return NULL;
    t->variant = variant;
    t->payload[2].p = NULL;
    return t;
}

// Returns the file's existing label of that number when it has no scope yet, else a new one, so
// repeated calls with the same number share a record. A number outside 1 to 99999 is reported and
// becomes 0: 100000 and -5 both end up at the label numbered 0.
Label* make_label(file_obj* file, int number) {
    if (file == NULL) return NULL;
    if (number < 1 || number > 99999) {
        fprintf(stderr, "Label out of range\n");
        number = 0;
    }
    // A label that already has a scope is passed over, so the same number can be used again in
    // another scope.
    for (Label* l = file->first_label; l != NULL; l = l->thread)
        if (l->number == number && l->scope == NULL) return l;
    Label* l = alloc_lab(file);
    l->number = number;
    l->scope = NULL;
    l->flags &= (unsigned char)~0xf8;
    l->statement = NULL;
    return l;
}

// The symbol, expressions and statements are stored as given, not copied. The result is NULL for a
// NULL file or when alloc_dep found no memory.
dep* make_dep(file_obj* file, symb* symbol, char type, llnd* from_expr, llnd* to_expr, bfnd* from_stmt,
              bfnd* to_stmt, const char* direction) {
    dep* d = alloc_dep(file);
    if (d == NULL) return NULL;
    d->type = type;
    d->symbol = symbol;
    d->from_expr = from_expr;
    d->to_expr = to_expr;
    d->from_stmt = from_stmt;
    d->to_stmt = to_stmt;
    memset(d->direct, 0, sizeof d->direct);
    // Copies up to 10 characters and stops at the terminator, which is not copied; positions
    // beyond the text stay 0. A NULL direction leaves the whole field 0.
    if (direction != NULL)
        for (int i = 0; i < 10 && direction[i] != '\0'; i++) d->direct[i] = direction[i];
    return d;
}

// Puts the new cell in front of next and returns it as the new head, so the caller must store the
// result back where it keeps the list.
blob* make_blob(file_obj* file, bfnd* stmt, blob* next) {
    blob* b = alloc_blob1(file);
    if (b == NULL) return NULL;
    b->stmt = stmt;
    b->next = next;
    return b;
}

// The text is copied, and the comment is not attached to a statement here; it is only on the
// file's comment thread.
cmnt* make_comment(file_obj* file, const char* text, int type) {
    cmnt* c = alloc_cmnt(file);
    if (c == NULL) return NULL;
    c->text = copys(text);
    c->type = type;
    return c;
}

// The forms on cur_file report the new id on standard error.

bfnd* MakeBfnd(int variant, symb* symbol, llnd* e0, llnd* e1, llnd* e2) {
    bfnd* s = make_bfnd(DbState::ofRun().cur_file, variant, symbol, e0, e1, e2);
    if (s != NULL) fprintf(stderr, "%d\n", s->id);
    return s;
}

llnd* MakeLlnd(int variant, llnd* op1, llnd* op2, void* value) {
    llnd* e = make_llnd(DbState::ofRun().cur_file, variant, op1, op2, value);
    if (e != NULL) fprintf(stderr, "%d\n", e->id);
    return e;
}

symb* MakeSymb(int variant, const char* name) {
    symb* s = make_symb(DbState::ofRun().cur_file, variant, name);
    if (s != NULL) fprintf(stderr, "%d\n", s->id);
    return s;
}

data_type* Maketype(int variant) {
    data_type* t = make_type(DbState::ofRun().cur_file, variant);
    if (t != NULL) fprintf(stderr, "%d\n", t->id);
    return t;
}

// What is printed is the label's id, not its number, and it is printed as well when make_label
// returned a label that was already there.
Label* MakeLabel(int number) {
    Label* l = make_label(DbState::ofRun().cur_file, number);
    if (l != NULL) fprintf(stderr, "%d\n", l->id);
    return l;
}

cmnt* MakeComment(const char* text, int type) {
    cmnt* c = make_comment(DbState::ofRun().cur_file, text, type);
    if (c != NULL) fprintf(stderr, "%d\n", c->id);
    return c;
}

// Prints no id, unlike MakeLlnd.
llnd* Makellnd_label(int variant, Label* label) {
    return make_llnd_label(DbState::ofRun().cur_file, variant, label);
}

// Prints nothing, since this builder gives the cell no id.
blob* MakeBlob(bfnd* stmt, blob* next) { return make_blob(DbState::ofRun().cur_file, stmt, next); }

// Declares a variable typed after template_symbol: makes the symbol, a reference to it and a
// declaration statement, then enters that statement in the nearest enclosing scope of where.
// Returns the symbol, or NULL after a message; with no current file it returns NULL silently.
symb* declare_variable(const char* name, symb* template_symbol, int dimension, bfnd* where) {
    DbState& db = DbState::ofRun();
    if (template_symbol == NULL) {
        fprintf(stderr, "no Template in declare_varaible\n");
        return NULL;
    }
    if (name == NULL) {
        fprintf(stderr, "no id in declare_variable\n");
        return NULL;
    }
    if (where == NULL) {
        fprintf(stderr, "no scope in declare_varaible\n");
        return NULL;
    }
    if (db.cur_file == NULL) return NULL;

    symb* s = make_symb(db.cur_file, VARIABLE_SYMB, name);
    llnd* declarator;
    // A dimension of 10 gives a one-dimensional array of 10 elements whose base type is the
    // template's type. A dimension of 1 or less gives the variable the template's own type.
    if (dimension > 1) {
        llnd* c = make_llnd(db.cur_file, INT_VAL, NULL, NULL, NULL);
        c->value.ival = dimension;
        declarator = make_llnd(db.cur_file, ARRAY_REF, c, NULL, s);
        data_type* t = make_type(db.cur_file, T_ARRAY);
        TYPE_BASE_TYPE(t) = template_symbol->type;
        TYPE_DIMENSION_COUNT(t) = 1;
        // The same INT_VAL node serves as the array's range and as the operand of the declarator,
        // so changing it in one place changes both.
        TYPE_RANGES(t) = c;
        s->type = t;
    } else {
        data_type* t = template_symbol->type;
        if (t == NULL) {
            fprintf(stderr, "problems with type of like in declare_variable\n");
            return NULL;
        }
        // The type record is shared with the template symbol, not copied.
        s->type = t;
        if (t->variant == T_ARRAY) {
            llnd* ranges = TYPE_RANGES(t);
            declarator = make_llnd(db.cur_file, ARRAY_REF, ranges != NULL ? ranges->operand1 : NULL, NULL, s);
        } else {
            declarator = make_llnd(db.cur_file, VAR_REF, NULL, NULL, s);
        }
    }

    // The declaration holds a list of declarators, here with a single entry, so the reference is
    // wrapped in an EXPR_LIST.
    llnd* list = make_llnd(db.cur_file, EXPR_LIST, declarator, NULL, NULL);
    bfnd* decl = make_bfnd(db.cur_file, VAR_DECL_STMT, NULL, list, NULL, NULL);

    // The global statement's parent is its file record: stop at it by
    // variant, never follow it (nor start from it).
    bfnd* scope = NULL;
    bfnd* start = where->variant == GLOBAL_SCOPE_STMT ? NULL : where->control_parent;
    // The search starts at the parent of where, so where itself is never chosen, even when it is a
    // loop or a procedure header. For a statement in a FOR_STMT within a procedure, the loop is
    // the scope.
    for (bfnd* p = start; p != NULL; p = p->control_parent) {
        int v = p->variant;
        if (v == GLOBAL_SCOPE_STMT || v == PROG_HEDR_STMT || v == PROC_HEDR_STMT || v == FUNC_HEDR_STMT ||
            v == FOR_STMT || v == CDOALL_STMT || v == PARFOR_STMT || v == PAR_STMT) {
            scope = p;
            break;
        }
    }
    if (scope == NULL || scope->variant == GLOBAL_SCOPE_STMT) {
        fprintf(stderr, "bad scope in declare_variable \n");
        return NULL;
    }
    // The declaration becomes the first child of the scope, ahead of the statements already there,
    // although on the file's thread it stands at the end.
    scope->child_list1 = make_blob(db.cur_file, decl, scope->child_list1);
    // A statement in a child list has that statement as its parent.
    decl->control_parent = scope;
    return s;
}
