// c2pdb: making database records and linking statements.
#include "Parser.h"

#include <algorithm>

#include "lib/RunFailure.h"

namespace c2pdb {

// ---------------------------------------------------------------------------
// Records

bfnd* Parser::stmt(int variant, bfnd* parent, int list, CXCursor where) {
    bfnd* s = (bfnd*)newNode(variant);
    if (!clang_Cursor_isNull(where)) {
        s->line = line_of(where);
        s->filename = source_of(where);
    }
    if (parent != nullptr) append(parent, list, s);
    return s;
}

file_name* Parser::source_of(CXCursor c) {
    CXSourceLocation loc = clang_getCursorLocation(c);
    unsigned offset = 0;
    Region* r = region_of(loc, &offset);
    if (r != nullptr && r->source != nullptr) return r->source;
    CXString fn;
    unsigned line = 0, column = 0;
    clang_getPresumedLocation(loc, &fn, &line, &column);
    file_name* f = source_named(str(fn));
    if (r != nullptr) r->source = f;
    return f;
}

// The user's source (NAME for the copy NAME_2.c the parser reads) is the
// file's first name; any other file gets a record of its own.
file_name* Parser::source_named(const std::string& name) {
    static const std::string copy_suffix = "_2.c";
    if (name.empty() || name + copy_suffix == input_ || name == input_) return file_->first_filename;
    auto it = sources_.find(name);
    if (it != sources_.end()) return it->second;
    file_name* f = (file_name*)calloc(1, sizeof(file_name));
    if (f == nullptr) {
        fprintf(stderr, "%s: out of memory\n", program_name);
        failRun();
    }
    f->id = ++file_->filename_count;
    f->name = copys(name.c_str());
    file_name* last = file_->first_filename;
    while (last->next != nullptr) last = last->next;
    last->next = f;
    sources_[name] = f;
    return f;
}

// Appends s to child list 1 or 2 of parent and makes parent its control
// parent, as the database's own list operation does, but after the list's
// remembered last cell instead of walking the list to its end.
void Parser::append(bfnd* parent, int list, bfnd* s) {
    blob** head = list == 1 ? &parent->child_list1 : &parent->child_list2;
    std::pair<blob*, blob*>& tails = tails_[parent];
    blob*& tail = list == 1 ? tails.first : tails.second;
    blob* last = tail;
    if (last == nullptr || last->next != nullptr) {
        last = *head;
        while (last != nullptr && last->next != nullptr) last = last->next;
    }
    if (last == nullptr) {
        if (!(list == 1 ? appendBfndToList1(s, parent) : appendBfndToList2(s, parent))) {
            fprintf(stderr, "%s: out of memory\n", program_name);
            failRun();
        }
        tail = *head;
    } else {
        blob* cell = (blob*)newNode(BLOB_NODE_KIND);
        if (cell == nullptr) {
            fprintf(stderr, "%s: out of memory\n", program_name);
            failRun();
        }
        cell->stmt = s;
        cell->next = nullptr;
        last->next = cell;
        s->control_parent = parent;
        tail = cell;
    }
    if (journaling_) {
        // Taking it back drops the new cell and the statement with it.
        blob* cell = last == nullptr ? *head : last->next;
        journal_.push_back([this, head, last, &tail, cell, s]() {
            if (last == nullptr)
                *head = nullptr;
            else
                last->next = nullptr;
            tail = last;
            dropped_cells_.push_back(cell);
            dropped_stmts_.push_back(s);
        });
    }
}

// Frees the records of a declaration that was taken back: the statements
// and list cells its journal dropped and the rest of each record thread from
// the given first record on, which the caller then cuts off.
// Records carved from blocks stay where they are.
void Parser::free_taken_back(llnd* e, symb* s, data_type* t, Label* l) {
    if (!kFreeAtEnd) {
        for (bfnd* b : dropped_stmts_) tails_.erase(b);
        dropped_cells_.clear();
        dropped_stmts_.clear();
        return;
    }
    for (blob* cell : dropped_cells_) free(cell);
    std::sort(dropped_stmts_.begin(), dropped_stmts_.end());
    dropped_stmts_.erase(std::unique(dropped_stmts_.begin(), dropped_stmts_.end()), dropped_stmts_.end());
    for (bfnd* b : dropped_stmts_) {
        tails_.erase(b);
        free(b);
    }
    dropped_cells_.clear();
    dropped_stmts_.clear();
    while (e != nullptr) {
        llnd* next = e->thread;
        free(e);
        e = next;
    }
    while (s != nullptr) {
        symb* next = s->thread;
        free(s->name);
        free(s);
        s = next;
    }
    while (t != nullptr) {
        data_type* next = t->thread;
        free(t);
        t = next;
    }
    while (l != nullptr) {
        Label* next = l->thread;
        free(l);
        l = next;
    }
}

// Frees the statement tree below s: its list cells and statements.
static void free_tree(bfnd* s) {
    for (blob* list : {s->child_list1, s->child_list2})
        for (blob* cell = list; cell != nullptr;) {
            blob* next = cell->next;
            free_tree(cell->stmt);
            free(cell);
            cell = next;
        }
    free(s);
}

Parser::~Parser() {
    if (file_ == nullptr) return;
    if (kFreeAtEnd && global_ != nullptr) free_tree(global_);
    free_taken_back(file_->first_llnd, file_->first_symb, file_->first_type, file_->first_label);
    for (char* text : texts_) free(text);
    // The loop hints kept as comment records, with their texts.
    for (cmnt* c = file_->first_cmnt; c != nullptr;) {
        cmnt* next = c->thread;
        free(c->text);
        free(c);
        c = next;
    }
    for (file_name* fn = file_->first_filename; fn != nullptr;) {
        file_name* next = fn->next;
        free(fn->name);
        free(fn);
        fn = next;
    }
    free(file_->filename);
    free(file_);
}

void Parser::end_list(bfnd* parent, int list) {
    bfnd* e = (bfnd*)newNode(CONTROL_END_STMT);
    e->line = parent->line;
    append(parent, list, e);
}

llnd* Parser::expr(int variant, data_type* type, llnd* op1, llnd* op2, symb* sym) {
    llnd* e = (llnd*)newNode(variant);
    e->type = type;
    e->operand1 = op1;
    e->operand2 = op2;
    if (sym != nullptr) e->value.symbol = sym;
    return e;
}

llnd* Parser::elist(const std::vector<llnd*>& items, data_type* type) {
    llnd *head = nullptr, *last = nullptr;
    for (llnd* item : items) {
        llnd* cell = expr(EXPR_LIST, nullptr, item);
        if (head == nullptr) {
            head = cell;
            cell->type = type;
        } else {
            last->operand2 = cell;
        }
        last = cell;
    }
    return head;
}

llnd* Parser::text_const(int variant, const std::string& text, data_type* type) {
    llnd* e = expr(variant, type);
    e->value.text = copys(text.c_str());
    texts_.push_back(e->value.text);
    return e;
}

llnd* Parser::int_const(int variant, int value, data_type* type) {
    llnd* e = expr(variant, type);
    e->value.ival = value;
    return e;
}

symb* Parser::symbol(int variant, const std::string& name, data_type* type, bfnd* scope) {
    symb* s = newSymbol(variant, name.c_str(), type);
    s->scope = scope;
    return s;
}

symb* Parser::field(CXCursor f, data_type* type, bfnd* scope, symb* tag, data_type* rec_type, symb*& last) {
    symb* fs = symbol(FIELD_SYMB, str(clang_getCursorSpelling(f)), type, scope);
    SYMB_OWNER(fs) = tag;
    remember(symbols_, decl_key(f), fs);
    if (last == nullptr)
        TYPE_FIRST_FIELD(rec_type) = fs;
    else
        SYMB_NEXT_FIELD(last) = fs;
    last = fs;
    return fs;
}

} // namespace c2pdb
