// Projects and files: the project list reader, opening, adding, removing and
// replacing files, file numbers, saving, headers, comments and the search of
// a statement by line. Also the release and reload of a file's storage.
//
// A file that leaves a project (removed, replaced or reloaded) leaves
// nothing behind that points into it: its procedure-header cells leave the
// project's hash, its nodes leave the expression recycling list, and the
// current file moves to a file that is still there.
#include "pdb/db/project.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "pdb/db/db_error.h"
#include "pdb/db/depfile.h"
#include "pdb/db/file_records.h"

namespace {

using proc_entry = DbState::proc_entry;

bool same_name(const char* a, const char* b) { return a != NULL && b != NULL && strcmp(a, b) == 0; }

char* copy_text(const char* text) {
    size_t n = strlen(text) + 1;
    char* p = (char*)malloc(n);
    if (p != NULL) memcpy(p, text, n);
    return p;
}

// Enters the file's procedure headers in the project's hash: for Fortran
// every top-level statement, for C the function headers. A statement
// without a named symbol has nothing to be found by and is skipped. 0 when
// memory ran out.
int enter_proc_headers(proj_obj* project, file_obj* file) {
    DbState& db = DbState::ofRun();
    if (project == NULL || project->proc_hash == NULL || file == NULL || file->global_stmt == NULL) return 1;
    int lang = file->language;
    if (lang != LANGUAGE_FORTRAN && lang != LANGUAGE_C) return 1;
    for (blob* b = file->global_stmt->child_list1; b != NULL; b = b->next) {
        bfnd* s = b->stmt;
        if (s == NULL || (lang == LANGUAGE_C && s->variant != FUNC_HEDR_STMT)) continue;
        if (s->symbol == NULL || s->symbol->name == NULL) continue;
        if (db.proc_count == db.proc_capacity) {
            size_t cap = db.proc_capacity == 0 ? 64 : db.proc_capacity * 2;
            proc_entry* p = (proc_entry*)realloc(db.proc_entries, cap * sizeof *p);
            if (p == NULL) return 0;
            db.proc_entries = p;
            db.proc_capacity = cap;
        }
        blob* cell = (blob*)calloc(1, sizeof(blob));
        if (cell == NULL) return 0;
        int h = hash_name(s->symbol->name);
        cell->stmt = s;
        cell->next = project->proc_hash[h];
        project->proc_hash[h] = cell;
        db.proc_entries[db.proc_count++] = proc_entry{project, file, h, cell};
    }
    return 1;
}

void drop_proc_headers(file_obj* file) {
    DbState& db = DbState::ofRun();
    size_t i = 0;
    while (i < db.proc_count) {
        proc_entry e = db.proc_entries[i];
        if (e.file != file) {
            i++;
            continue;
        }
        if (e.proj->proc_hash != NULL) {
            for (blob** link = &e.proj->proc_hash[e.bucket]; *link != NULL; link = &(*link)->next) {
                if (*link == e.cell) {
                    *link = e.cell->next;
                    break;
                }
            }
        }
        free(e.cell);
        db.proc_entries[i] = db.proc_entries[--db.proc_count];
    }
}

bool on_expression_thread(file_obj* file, llnd* node) {
    for (llnd* e = file->first_llnd; e != NULL; e = e->thread)
        if (e == node) return true;
    return false;
}

// Nodes of the file waiting for reuse would be handed out after the file's
// storage is gone.
void drop_recycled_nodes(file_obj* file) {
    DbState& db = DbState::ofRun();
    if (db.expr_free_list == NULL) return;
    struct expr_free_cell** link = &db.expr_free_list->first;
    struct expr_free_cell* last = NULL;
    while (*link != NULL) {
        struct expr_free_cell* c = *link;
        if (c->file == file || on_expression_thread(file, c->expr)) {
            *link = c->next;
            free(c);
        } else {
            last = c;
            link = &c->next;
        }
    }
    db.expr_free_list->last = last;
}

// Everything outside the file record that may point into it lets go; the
// current file becomes the replacement when the file was current.
void forget_file(file_obj* old, file_obj* replacement) {
    DbState& db = DbState::ofRun();
    drop_proc_headers(old);
    drop_recycled_nodes(old);
    if (db.cur_file == old) db.cur_file = replacement;
    if (db.pointer_on_file_proj == old) {
        db.pointer_on_file_proj = NULL;
        if (replacement != NULL) {
            db.cur_file = replacement;
            if (db.tool_box_initialised)
                Init_Tool_Box();
            else
                db.pointer_on_file_proj = replacement;
        }
    }
}

// The cell of the first file of the current project with that filename.
blob* find_file_cell(const char* name, blob** prev_out) {
    blob* prev = NULL;
    for (blob* b = DbState::ofRun().cur_proj != NULL ? DbState::ofRun().cur_proj->file_list : NULL; b != NULL;
         prev = b, b = b->next) {
        if (cell_file(b) != NULL && same_name(cell_file(b)->filename, name)) {
            if (prev_out != NULL) *prev_out = prev;
            return b;
        }
    }
    return NULL;
}

// Puts a new file record into the project: into the cell of the file it
// replaces, or into a new cell at the end. 0 when no cell could be had.
int enter_file(blob* replaced, file_obj* file) {
    if (replaced != NULL) {
        file_obj* old = cell_file(replaced);
        set_cell_file(replaced, file);
        forget_file(old, file);
        free_file(old);
        return 1;
    }
    blob* cell = alloc_blob();
    if (cell == NULL) return 0;
    set_cell_file(cell, file);
    blob** end = &DbState::ofRun().cur_proj->file_list;
    while (*end != NULL) end = &(*end)->next;
    *end = cell;
    return 1;
}

bool is_header(int variant) {
    return variant == FUNC_HEDR_STMT || variant == PROC_HEDR_STMT || variant == PROS_HEDR_STMT ||
        variant == PROG_HEDR_STMT;
}

bool is_struct(int variant) { return isAStructDeclBif(variant) != 0; }

int count_on_thread(bool (*match)(int)) {
    int n = 0;
    for (bfnd* s = getFirstStmt(); s != NULL; s = s->thread)
        if (match(s->variant)) n++;
    return n;
}

bfnd* nth_on_thread(bool (*match)(int), int i) {
    if (i < 0) return NULL;
    for (bfnd* s = getFirstStmt(); s != NULL; s = s->thread)
        if (match(s->variant) && i-- == 0) return s;
    return NULL;
}

} // namespace

void db_set_err(const char* fmt, ...) {
    DbState& db = DbState::ofRun();
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(NULL, 0, fmt, ap);
    va_end(ap);
    if (n < 0) return;
    char* text = (char*)malloc((size_t)n + 1);
    if (text == NULL) {
        static char no_space[] = "No more space";
        db.db_err_msg = no_space;
        free(db.err_heap);
        db.err_heap = NULL;
        return;
    }
    va_start(ap, fmt);
    vsnprintf(text, (size_t)n + 1, fmt, ap);
    va_end(ap);
    free(db.err_heap);
    db.err_heap = text;
    db.db_err_msg = text;
}

// ---------------------------------------------------------------------------
// Hashing

int hash_symbol(symb* symbol, struct hash_entry** buckets) {
    if (symbol == NULL || buckets == NULL) return -1;
    int h = hash_name(symbol->name);
    struct hash_entry* e = (struct hash_entry*)calloc(1, sizeof *e);
    if (e == NULL) {
        db_set_err("No more space");
        return h;
    }
    e->symbol = symbol;
    e->next = buckets[h];
    buckets[h] = e;
    return h;
}

void build_symbol_hash(symb* first, struct hash_entry** buckets) {
    for (symb* s = first; s != NULL; s = s->thread) hash_symbol(s, buckets);
}

void build_file_symbol_hash(file_obj* f) {
    // The symbols read get their entries in one block: the few thousand
    // that the usual system headers bring into every file would otherwise
    // cost an allocation each.
    int n = 0;
    for (symb* s = f->first_symb; s != NULL; s = s->thread) n++;
    struct hash_entry* block = n > 0 ? (struct hash_entry*)calloc((size_t)n, sizeof *block) : NULL;
    if (block == NULL) {
        build_symbol_hash(f->first_symb, f->symbol_hash);
        return;
    }
    f->hash_block = block;
    f->hash_block_count = n;
    for (symb* s = f->first_symb; s != NULL; s = s->thread, block++) {
        int h = hash_name(s->name);
        block->symbol = s;
        block->next = f->symbol_hash[h];
        f->symbol_hash[h] = block;
    }
}

// ---------------------------------------------------------------------------
// Opening

file_obj* open_file(const char* name) {
    if (name == NULL) {
        db_set_err("OpenProj -- Cannot open file \"%s\"", "");
        return NULL;
    }
    size_t n = strlen(name);
    char* path = (char*)malloc(n + 5);
    if (path == NULL) {
        db_set_err("open_file -- No more space");
        return NULL;
    }
    memcpy(path, name, n + 1);
    FILE* fp = fopen(path, "rb");
    if (fp == NULL) {
        memcpy(path + n, ".dep", 5);
        fp = fopen(path, "rb");
    }
    if (fp == NULL) {
        db_set_err("OpenProj -- Cannot open file \"%s\"", name);
        free(path);
        return NULL;
    }
    file_obj* f = (file_obj*)calloc(1, sizeof(file_obj));
    if (f == NULL) {
        db_set_err("open_file -- No more space");
        fclose(fp);
        free(path);
        return NULL;
    }
    f->fid = fp;
    int r = read_nodes(f);
    fclose(fp);
    f->fid = NULL;
    if (r < 0) {
        free(path);
        free(f);
        return NULL;
    }
    f->dep_path = path;
    f->symbol_hash = (struct hash_entry**)calloc(PDB_HASH_BUCKETS, sizeof(struct hash_entry*));
    if (f->symbol_hash == NULL) {
        db_set_err("open_file -- No more space");
        free_file(f);
        return NULL;
    }
    build_file_symbol_hash(f);
    gen_udchain(f);
    if (DbState::ofRun().debug) dump_udchain(f);
    return f;
}

int open_proj_file(proj_obj* project, int n, char** names) {
    if (project == NULL) return 0;
    for (int i = 0; i < n; i++) {
        file_obj* f = open_file(names[i]);
        if (f == NULL) {
            db_set_err("OpenProj -- No such file \"%s\"\n", names[i] != NULL ? names[i] : "");
            return 0;
        }
        blob* cell = alloc_blob();
        if (cell == NULL) {
            db_set_err("open_proj_file: alloc_blob failed");
            free_file(f);
            return 0;
        }
        set_cell_file(cell, f);
        cell->next = project->file_list;
        project->file_list = cell;
        if (!enter_proc_headers(project, f)) {
            db_set_err("open_proj_file -- No more space");
            return 0;
        }
    }
    return 1;
}

proj_obj* OpenProj(const char* project_name, int n, char** names) {
    DbState& db = DbState::ofRun();
    proj_obj* p = (proj_obj*)calloc(1, sizeof(proj_obj));
    if (p == NULL) return NULL;
    p->name = copy_text(project_name != NULL ? project_name : "");
    blob* cell = alloc_blob();
    if (p->name == NULL || cell == NULL) {
        free(p->name);
        free(p);
        free(cell);
        return NULL;
    }
    cell->stmt = (bfnd*)(void*)p;
    cell->next = db.head_proj;
    db.head_proj = cell;
    db.cur_proj = p;
    p->proc_hash = (blob**)calloc(PDB_HASH_BUCKETS, sizeof(blob*));
    if (p->proc_hash == NULL) return NULL;
    if (!open_proj_file(p, n, names)) return NULL;
    return p;
}

int open_proj_toolbox(const char* project_name, const char* path) {
    DbState& db = DbState::ofRun();
    FILE* fp = path != NULL ? fopen(path, "r") : NULL;
    if (fp == NULL) return -1;

    char** names = NULL;
    int count = 0, names_cap = 0;
    char* word = NULL;
    size_t len = 0, word_cap = 0;
    bool no_space = false;
    int c;
    while (!no_space && (c = getc(fp)) != EOF) {
        if (c == ' ') continue;
        if (c == '\n') {
            if (len == 0) continue;
            if (count == names_cap) {
                int cap = names_cap == 0 ? 16 : names_cap * 2;
                char** p = (char**)realloc(names, (size_t)cap * sizeof(char*));
                if (p == NULL) {
                    no_space = true;
                    break;
                }
                names = p;
                names_cap = cap;
            }
            word[len] = '\0';
            names[count] = copy_text(word);
            if (names[count] == NULL) {
                no_space = true;
                break;
            }
            count++;
            len = 0;
            continue;
        }
        if (len + 1 >= word_cap) {
            size_t cap = word_cap == 0 ? 256 : word_cap * 2;
            char* p = (char*)realloc(word, cap);
            if (p == NULL) {
                no_space = true;
                break;
            }
            word = p;
            word_cap = cap;
        }
        word[len++] = (char)c;
    }
    fclose(fp);
    free(word);

    int result = 0;
    if (no_space) {
        db_set_err("open_proj_toolbox -- No more space");
        fprintf(stderr, "-2 Cannot open project\n");
        result = -2;
    } else if (count == 0) {
        fprintf(stderr, "-3 No files in the project\n");
        result = -3;
    } else {
        db.cur_proj = OpenProj(project_name, count, names);
        if (db.cur_proj == NULL) {
            fprintf(stderr, "-2 Cannot open project\n");
            result = -2;
        } else {
            file_obj* first = db.cur_proj->file_list != NULL ? cell_file(db.cur_proj->file_list) : NULL;
            db.cur_file = first;
            db.pointer_on_file_proj = first;
        }
    }
    for (int i = 0; i < count; i++) free(names[i]);
    free(names);
    return result;
}

// ---------------------------------------------------------------------------
// Adding, removing, selecting and creating

int AddToProj(const char* source_name) {
    if (source_name == NULL) return 0;
    if (DbState::ofRun().cur_proj == NULL) {
        db_set_err("AddToProj -- no current project");
        return 0;
    }
    // a.c gives a.dep, x.y.c gives x.dep; a name without a dot gets ".dep".
    const char* dot = strchr(source_name, '.');
    size_t stem = dot != NULL ? (size_t)(dot - source_name) : strlen(source_name);
    char* dep_name = (char*)malloc(stem + 5);
    if (dep_name == NULL) {
        db_set_err("AddToProj -- No more space");
        return 0;
    }
    memcpy(dep_name, source_name, stem);
    memcpy(dep_name + stem, ".dep", 5);

    file_obj* f = open_file(dep_name);
    free(dep_name);
    if (f == NULL) return 0;
    blob* replaced = find_file_cell(source_name, NULL);
    if (!enter_file(replaced, f)) {
        free_file(f);
        return 0;
    }
    if (!enter_proc_headers(DbState::ofRun().cur_proj, f)) {
        db_set_err("open_proj_file -- No more space");
        return 0;
    }
    return 1;
}

int DelFromProj(const char* name) {
    DbState& db = DbState::ofRun();
    if (db.cur_proj == NULL || name == NULL) return 0;
    blob* prev = NULL;
    blob* cell = find_file_cell(name, &prev);
    if (cell == NULL) return 0;
    if (prev == NULL)
        db.cur_proj->file_list = cell->next;
    else
        prev->next = cell->next;
    // The cell is kept to the end of the run: a caller walking the list may
    // still stand on it.
    db.retired_blocks.push_back(cell);
    file_obj* old = cell_file(cell);
    forget_file(old, db.cur_proj->file_list != NULL ? cell_file(db.cur_proj->file_list) : NULL);
    free_file(old);
    return 1;
}

proj_obj* SelectProj(const char* project_name) {
    for (blob* b = DbState::ofRun().head_proj; b != NULL; b = b->next) {
        proj_obj* p = (proj_obj*)(void*)b->stmt;
        if (p != NULL && same_name(p->name, project_name)) {
            DbState::ofRun().cur_proj = p;
            return p;
        }
    }
    db_set_err("SelectProj -- no such project \"%s\"", project_name != NULL ? project_name : "");
    return NULL;
}

int new_empty_file(int lang, const char* name) {
    if (name == NULL) return 0;
    if (DbState::ofRun().cur_proj == NULL) {
        db_set_err("new_empty_file -- no current project");
        return 0;
    }
    char* copy = copy_text(name);
    file_obj* f = (file_obj*)calloc(1, sizeof(file_obj));
    file_name* source = (file_name*)calloc(1, sizeof(file_name));
    if (copy == NULL || f == NULL || source == NULL) {
        db_set_err("open_file -- No more space");
        free(copy);
        free(f);
        free(source);
        return 0;
    }
    source->id = 1;
    source->name = copy;
    f->first_filename = source;
    f->filename_block = source;
    f->filename_count = 1;
    f->fid = NULL;
    f->language = lang;
    f->symbol_hash = (struct hash_entry**)calloc(PDB_HASH_BUCKETS, sizeof(struct hash_entry*));
    if (f->symbol_hash == NULL) {
        db_set_err("open_file -- No more space");
        free(copy);
        free_file(f);
        return 0;
    }
    static const int kTypes[] = {T_INT,     T_FLOAT,   T_DOUBLE, T_CHAR,    T_STRING,    T_BOOL,
                                 T_COMPLEX, T_DEFAULT, T_VOID,   T_UNKNOWN, T_IDL_OCTET, T_IDL_ANY};
    for (int v : kTypes) make_type(f, v);
    // The "*" symbol of an empty file has code 550.
    make_symb(f, T_DEFAULT, "*");
    bfnd* global = make_bfnd(f, GLOBAL_SCOPE_STMT, NULL, NULL, NULL, NULL);
    global->filename = source;
    set_global_stmt_file(global, f);
    f->global_stmt = global;
    f->filename = copy;

    if (!enter_file(find_file_cell(copy, NULL), f)) {
        free_file(f);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Releasing and reloading

static bool in_hash_block(const file_obj* file, const struct hash_entry* e) {
    return file->hash_block != NULL && e >= file->hash_block && e < file->hash_block + file->hash_block_count;
}

void free_hash_entries(file_obj* file) {
    if (file == NULL || file->symbol_hash == NULL) return;
    for (int i = 0; i < PDB_HASH_BUCKETS; i++) {
        struct hash_entry* e = file->symbol_hash[i];
        while (e != NULL) {
            struct hash_entry* next = e->next;
            if (!in_hash_block(file, e)) free(e);
            e = next;
        }
        file->symbol_hash[i] = NULL;
    }
    free(file->hash_block);
    file->hash_block = NULL;
    file->hash_block_count = 0;
}

// Storage is released by allocation: the arrays and the cell block that
// the reader made, and the reference lists of the symbols read (cells made
// one by one for them). What the file holds beside (records and texts made
// one by one, the texts of the records read) is taken by
// collect_file_blocks.
static void free_storage(file_obj* file) {
    for (int i = 0; file->symb_block != NULL && i < file->symb_count; i++) {
        for (blob* b = file->symb_block[i].ref_list; b != NULL;) {
            blob* next = b->next;
            free(b);
            b = next;
        }
        file->symb_block[i].ref_list = NULL;
    }
    free(file->first_blob);
    free(file->bfnd_block);
    free(file->llnd_block);
    free(file->symb_block);
    free(file->type_block);
    free(file->dep_block);
    free(file->label_block);
    free(file->cmnt_block);
    free(file->filename_block);
}

void free_file_nodes(file_obj* file) {
    if (file == NULL) return;
    free_hash_entries(file);
    free_storage(file);
    clear_file_records(file);
}

namespace {

// 1 when p lies in a record array of the reader, bounded by the count
// (which never falls below the array's length).
bool in_array(const void* p, const void* block, int count, size_t size) {
    if (block == NULL || count <= 0) return false;
    uintptr_t start = (uintptr_t)block;
    uintptr_t at = (uintptr_t)p;
    return at >= start && at < start + (uintptr_t)count * size;
}

// Keeps each block once, and none that lies in the storage of one of the
// files (freed with its file).
void keep_own_blocks(std::vector<void*>& blocks, const std::vector<file_obj*>& files) {
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                                [&](void* p) {
                                    if (p == NULL) return true;
                                    for (file_obj* f : files)
                                        if (in_file_storage(f, p)) return true;
                                    return false;
                                }),
                 blocks.end());
}

} // namespace

bool in_file_storage(const file_obj* f, const void* p) {
    return in_array(p, f->bfnd_block, f->bfnd_count, sizeof(bfnd)) ||
        in_array(p, f->llnd_block, f->llnd_count, sizeof(llnd)) ||
        in_array(p, f->symb_block, f->symb_count, sizeof(symb)) ||
        in_array(p, f->type_block, f->type_count, sizeof(data_type)) ||
        in_array(p, f->dep_block, f->dep_count, sizeof(dep)) ||
        in_array(p, f->label_block, f->label_count, sizeof(Label)) ||
        in_array(p, f->cmnt_block, f->cmnt_count, sizeof(cmnt)) ||
        in_array(p, f->filename_block, f->filename_count, sizeof(file_name)) ||
        in_array(p, f->first_blob, f->blob_count, sizeof(blob));
}

void collect_file_blocks(file_obj* file, std::vector<void*>& out) {
    if (file == NULL) return;
    out.push_back(file->filename);
    for (file_name* n = file->first_filename; n != NULL; n = n->next) {
        out.push_back(n);
        out.push_back(n->name);
    }
    for (llnd* e = file->first_llnd; e != NULL; e = e->thread) {
        out.push_back(e);
        // The text of an expression made one by one is its maker's: it may
        // be shared or not be a heap block at all.
        if (expr_holds_text(e->variant) && in_file_storage(file, e)) out.push_back(e->value.text);
    }
    for (symb* s = file->first_symb; s != NULL; s = s->thread) {
        out.push_back(s);
        out.push_back(s->name);
        // The cells of a symbol read go with the storage.
        if (!in_file_storage(file, s))
            for (blob* b = s->ref_list; b != NULL; b = b->next) out.push_back(b);
    }
    for (data_type* t = file->first_type; t != NULL; t = t->thread) out.push_back(t);
    for (Label* l = file->first_label; l != NULL; l = l->thread) {
        out.push_back(l);
        for (blob* b = l->ref_list; b != NULL; b = b->next) out.push_back(b);
    }
    for (cmnt* c = file->first_cmnt; c != NULL; c = c->thread) {
        out.push_back(c);
        out.push_back(c->text);
    }
    for (dep* d = file->first_dep; d != NULL; d = d->thread) out.push_back(d);
    // Statements made one by one are on no thread: the tree finds them and
    // the cells of their lists, below the global statement and below every
    // statement on the thread.
    std::vector<bfnd*> todo;
    std::unordered_set<bfnd*> seen;
    for (bfnd* s = file->first_bfnd; s != NULL; s = s->thread) todo.push_back(s);
    if (file->global_stmt != NULL) todo.push_back(file->global_stmt);
    while (!todo.empty()) {
        bfnd* s = todo.back();
        todo.pop_back();
        if (!seen.insert(s).second) continue;
        out.push_back(s);
        for (struct prop_cell* p = s->props; p != NULL; p = p->next) out.push_back(p);
        for (blob* list : {s->child_list1, s->child_list2})
            for (blob* b = list; b != NULL; b = b->next) {
                out.push_back(b);
                if (b->stmt != NULL) todo.push_back(b->stmt);
            }
    }
}

void free_file_blocks(std::vector<void*>& blocks, const std::vector<file_obj*>& files) {
    keep_own_blocks(blocks, files);
    for (void* p : blocks) free(p);
    blocks.clear();
}

void discard_file(file_obj* file) {
    if (file == NULL) return;
    free_hash_entries(file);
    free(file->symbol_hash);
    free_storage(file);
    if (file->fid != NULL) fclose(file->fid);
    free(file->dep_path);
    free(file);
}

void discard_project(proj_obj* p, bool with_files) {
    if (p == NULL) return;
    for (blob* c = p->file_list; c != NULL;) {
        blob* next = c->next;
        if (with_files) discard_file(cell_file(c));
        free(c);
        c = next;
    }
    for (int i = 0; p->proc_hash != NULL && i < PDB_HASH_BUCKETS; i++)
        for (blob* c = p->proc_hash[i]; c != NULL;) {
            blob* next = c->next;
            free(c);
            c = next;
        }
    free(p->proc_hash);
    free(p->name);
    free(p);
}

// Others may still point at what the file made one by one, so that stays
// until the run ends.
static void retire_file_blocks(file_obj* file) {
    std::vector<void*> blocks;
    collect_file_blocks(file, blocks);
    keep_own_blocks(blocks, {file});
    DbState& db = DbState::ofRun();
    db.retired_blocks.insert(db.retired_blocks.end(), blocks.begin(), blocks.end());
}

void free_file(file_obj* file) {
    if (file == NULL) return;
    retire_file_blocks(file);
    discard_file(file);
}

void release_file(file_obj* file) {
    if (file == NULL) return;
    std::vector<void*> blocks;
    collect_file_blocks(file, blocks);
    free_file_blocks(blocks, {file});
    discard_file(file);
}

int replace_dep(const char* name) {
    DbState& db = DbState::ofRun();
    blob* cell = find_file_cell(name, NULL);
    if (cell == NULL) return 0;
    file_obj* f = cell_file(cell);
    if (f->dep_path == NULL) {
        db_set_err("replace_dep -- no database file for \"%s\"", name);
        return -1;
    }
    FILE* fp = fopen(f->dep_path, "rb");
    if (fp == NULL) {
        db_set_err("OpenProj -- Cannot open file \"%s\"", f->dep_path);
        return -1;
    }
    // Read into a fresh record first, so that a failed read leaves the file
    // as it was.
    file_obj fresh;
    memset(&fresh, 0, sizeof fresh);
    fresh.fid = fp;
    int r = read_nodes(&fresh);
    fclose(fp);
    if (r < 0) {
        db_set_err("replace_dep -- Cannot read file \"%s\"", f->dep_path);
        return -1;
    }

    drop_proc_headers(f);
    drop_recycled_nodes(f);
    retire_file_blocks(f);
    free_file_nodes(f);
    struct hash_entry** buckets = f->symbol_hash;
    char* dep_path = f->dep_path;
    *f = fresh;
    f->fid = NULL;
    f->symbol_hash = buckets;
    f->dep_path = dep_path;
    if (f->global_stmt != NULL) set_global_stmt_file(f->global_stmt, f);
    if (f->symbol_hash != NULL) build_file_symbol_hash(f);
    if (!enter_proc_headers(db.cur_proj, f)) db_set_err("open_proj_file -- No more space");
    if (db.pointer_on_file_proj == f && db.tool_box_initialised) {
        db.cur_file = f;
        Init_Tool_Box();
    }
    return 1;
}

// ---------------------------------------------------------------------------
// File numbers

int LibnumberOfFiles(void) {
    DbState& db = DbState::ofRun();
    if (db.cur_proj == NULL) return db.pointer_on_file_proj != NULL ? 1 : 0;
    int n = 0;
    for (blob* b = db.cur_proj->file_list; b != NULL; b = b->next) n++;
    return n;
}

namespace {

// The file-number walks leave the file where they stop current, as if every
// file they pass had been made current in turn. Only the last of those
// switches can be seen afterwards, so a walk notes the files it passes and
// makes just that one switch when it stops: a switch per file passed made
// each lookup cost as much as installing every file before it.
struct Walk {
    file_obj* at; // the file that would be current now
    bool moved; // whether any file passed was not current
};

Walk start_walk(void) { return Walk{DbState::ofRun().pointer_on_file_proj, false}; }

// A NULL file is passed over, as a switch to NULL does nothing.
void pass(Walk& w, file_obj* f) {
    if (f == NULL || f == w.at) return;
    w.at = f;
    w.moved = true;
}

// Also when the walk stops at the file that was current before it, after
// passing others: that file is installed again, as the last switch would.
template <class Result>
Result stop_walk(const Walk& w, Result result) {
    if (w.moved) {
        DbState::ofRun().cur_file = w.at;
        Init_Tool_Box();
    }
    return result;
}

} // namespace

file_obj* GetPointerOnFile(const char* name) {
    if (DbState::ofRun().cur_proj == NULL || name == NULL) return NULL;
    Walk w = start_walk();
    for (blob* b = DbState::ofRun().cur_proj->file_list; b != NULL; b = b->next) {
        file_obj* f = cell_file(b);
        pass(w, f);
        if (f != NULL && same_name(f->filename, name)) return stop_walk(w, f);
    }
    return stop_walk(w, (file_obj*)NULL);
}

int GetFileNum(const char* name) {
    if (DbState::ofRun().cur_proj == NULL || name == NULL) return 0;
    Walk w = start_walk();
    int n = 0;
    for (blob* b = DbState::ofRun().cur_proj->file_list; b != NULL; b = b->next) {
        file_obj* f = cell_file(b);
        n++;
        pass(w, f);
        if (f != NULL && same_name(f->filename, name)) return stop_walk(w, n);
    }
    return stop_walk(w, 0);
}

int GetFileNumWithPt(file_obj* file) {
    if (DbState::ofRun().cur_proj == NULL || file == NULL) return 0;
    Walk w = start_walk();
    int n = 0;
    for (blob* b = DbState::ofRun().cur_proj->file_list; b != NULL; b = b->next) {
        n++;
        pass(w, cell_file(b));
        if (cell_file(b) == file) return stop_walk(w, n);
    }
    return stop_walk(w, 0);
}

file_obj* GetFileWithNum(int i) {
    if (DbState::ofRun().cur_proj == NULL) return NULL;
    Walk w = start_walk();
    int n = 0;
    for (blob* b = DbState::ofRun().cur_proj->file_list; b != NULL; b = b->next, n++) {
        pass(w, cell_file(b));
        if (n == i) return stop_walk(w, cell_file(b));
    }
    return stop_walk(w, (file_obj*)NULL);
}

// ---------------------------------------------------------------------------
// Saving and queries on the current file

const char* LibsaveDepFile(const char* path) {
    DbState& db = DbState::ofRun();
    if (path == NULL) {
        Message("No name specified in saveDepFile", 0);
        return NULL;
    }
    // Number and write the same file: the current one.
    file_obj* f = db.pointer_on_file_proj != NULL ? db.pointer_on_file_proj : db.cur_file;
    if (f != NULL) {
        Number_Statements(f);
        // Comments made one at a time are threaded newest first; the file
        // refers to them by position, so number them along the thread too.
        int n = 0;
        for (cmnt* c = f->first_cmnt; c != NULL; c = c->thread) c->id = ++n;
        f->cmnt_count = n;
    }
    if (write_nodes(f, path) < 0) {
        Message("Error, write_nodes() failed (001)", 0);
        return NULL;
    }
    return path;
}

int getNumberOfFunction(void) { return count_on_thread(is_header); }

bfnd* getFunctionNumHeader(int i) { return nth_on_thread(is_header, i); }

int getNumberOfStruct(void) { return count_on_thread(is_struct); }

bfnd* getStructNumHeader(int i) { return nth_on_thread(is_struct, i); }

void* LibAddComment(bfnd* stmt, const char* text) {
    if (stmt == NULL || text == NULL) return stmt;
    if (stmt->comment == NULL) {
        cmnt* c = (cmnt*)newNode(COMMENT_NODE_KIND);
        if (c == NULL) return NULL;
        c->text = copys(text);
        stmt->comment = c;
        return stmt;
    }
    cmnt* c = stmt->comment;
    const char* old = c->text != NULL ? c->text : "";
    size_t a = strlen(old), b = strlen(text);
    char* joined = (char*)chkalloc(a + b + 1);
    memcpy(joined, old, a);
    memcpy(joined + a, text, b + 1);
    // The old text may be shared with another record, so it lives as long
    // as the run.
    retire_text(c->text);
    c->text = joined;
    return c;
}

bfnd* LibSetAllComments(bfnd* stmt, const char* text) {
    if (stmt == NULL || text == NULL) return stmt;
    cmnt* c = (cmnt*)newNode(COMMENT_NODE_KIND);
    if (c == NULL) return NULL;
    c->text = copys(text);
    stmt->comment = c;
    return stmt;
}

bfnd* rec_num_near_search(int line) {
    bfnd* prev = NULL;
    for (bfnd* s = getFirstStmt(); s != NULL; prev = s, s = s->thread) {
        if (s->line == line) return s;
        if (s->line > line) return prev;
    }
    return NULL;
}

bfnd* FindNearBifNode(const char* name, int line) {
    DbState& db = DbState::ofRun();
    if (db.cur_proj != NULL) {
        for (blob* b = db.cur_proj->file_list; b != NULL; b = b->next) {
            file_obj* f = cell_file(b);
            if (f == NULL) continue;
            db.cur_file = f;
            Reset_Tool_Box();
            if (f->filename != NULL && same_name(db.Current_File_name, name))
                return rec_num_near_search(line);
        }
    }
    fprintf(stderr, "%s", name != NULL ? name : "");
    Message("No such file in this project", 0);
    return NULL;
}
