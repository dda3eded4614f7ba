// Copies of types, symbols and statements within the current file and into
// another file, and symbol replacement inside expressions and statements.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>

#include "pdb/db/db.h"
#include "pdb/lowlevel/duplicate.h"
#include "pdb/lowlevel/lowlevel_shared.h"
#include "pdb/lowlevel/query.h"
#include "pdb/lowlevel/stmtlist.h"
#include "pdb/lowlevel/types.h"

using namespace pdb_lowlevel;

namespace {

// Whether the argument is a node to work on: NULL is passed over quietly, a
// node of another kind is reported with the caller's message.
int symbol_argument(symb* s, const char* fault) {
    // A node of the wrong kind gives a message and the answer 0, so an entry that tests this
    // result returns NULL instead of reading the node as a symbol.
    if (s != NULL && !is_symbol(s)) Message(fault, 0);
    return is_symbol(s);
}

int type_argument(data_type* t, const char* fault) {
    if (t != NULL && !is_type(t)) Message(fault, 0);
    return is_type(t);
}

// The caller owns the result and releases it with free. The size counts both texts and the closing
// zero, so "~" and "Foo" ask for 1 + 3 + 1 = 5 bytes.
char* heap_text(const char* prefix, const char* text) {
    size_t n = strlen(prefix) + strlen(text) + 1;
    char* s = (char*)must_realloc(NULL, n, 1);
    snprintf(s, n, "%s%s", prefix, text);
    return s;
}

int is_class_like(int variant) {
    return variant == CLASS_SYMB || variant == COLLECTION_SYMB || variant == SYMB_522;
}

// The node naming what a declarator declares, when it has a symbol.
llnd* declared_node(llnd* element) {
    // Callers can read the symbol of the result without another test, and storing into its
    // value.symbol makes the declaration name a different symbol.
    llnd* node = giveLlSymbInDeclList(element);
    return node != NULL && node->value.symbol != NULL ? node : NULL;
}

int is_param_of(symb* f, symb* v) {
    // The variant is tested first because f may be a class symbol here, whose payload has no
    // parameter list to walk.
    if (f == NULL || !is_function_like(f->variant)) return 0;
    for (symb* p = SYMB_PARAM_LIST(f); p != NULL; p = SYMB_NEXT_PARAM(p))
        if (p == v) return 1;
    return 0;
}

// Replaces each parameter of `from` by the parameter at the same position
// of `to` in the statements first..last.
void replace_params(symb* from, symb* to, bfnd* first, bfnd* last) {
    // Both lists are walked in step and the shorter one ends the work. This relies on the copy
    // keeping the order of the original, as duplicateParamList does.
    symb* p = SYMB_PARAM_LIST(from);
    symb* q = SYMB_PARAM_LIST(to);
    for (; p != NULL && q != NULL; p = SYMB_NEXT_PARAM(p), q = SYMB_NEXT_PARAM(q))
        replaceSymbInStmts(first, last, p, q);
}

// Puts a copied body at `where`: at the front of the body of a global
// statement, otherwise behind where's whole sub-tree in where's parent (so
// the tree and the thread agree).
void insert_copy_at(bfnd* copy, bfnd* where) {
    // The parent word of a global statement holds the file record, so it must not be passed on as
    // a parent statement. The copy goes directly under the global statement instead.
    if (where->variant == GLOBAL_SCOPE_STMT)
        insertBfndListIn(copy, where, where);
    else
        insertBfndListIn(copy, getLastNodeOfStmt(where), where->control_parent);
}

// Cuts body with its sub-tree out, copies it and puts both back where body
// was, the copy first; returns the copy.
bfnd* copy_body_in_place(bfnd* body) {
    // The position has to be noted before the cut. The cut itself is needed because duplicateStmts
    // copies up to the end of the thread and would otherwise take in the statements that follow
    // body.
    bfnd* prev = getNodeBefore(body);
    bfnd* parent = body->control_parent;
    extractBifSectionBetween(body, getLastNodeOfStmt(body));
    bfnd* copy = duplicateStmts(body);
    if (prev == NULL) return copy;
    // Both insertions use the same anchor, so the one made last ends up nearest to prev. Putting
    // body back first gives the order prev, copy, body.
    insertBfndListIn(body, prev, parent);
    if (copy != NULL) insertBfndListIn(copy, prev, parent);
    return copy;
}

// ---------------------------------------------------------------------------
// Copying a stretch of statements

struct pair_table {
    // Entries with the same index belong together: from[i] is an original and to[i] its copy. The
    // pointers are untyped so that one table type serves statements, labels and symbols.
    void** from;
    void** to;
    size_t n, cap;
};

void pair_add(pair_table* t, void* from, void* to) {
    // The capacity starts at 16 and doubles when full, so the 17th pair makes room for 32. Both
    // arrays must grow together, since they share n and cap.
    if (t->n == t->cap) {
        t->cap = t->cap == 0 ? 16 : 2 * t->cap;
        t->from = (void**)must_realloc(t->from, t->cap, sizeof(void*));
        t->to = (void**)must_realloc(t->to, t->cap, sizeof(void*));
    }
    t->from[t->n] = from;
    t->to[t->n] = to;
    t->n++;
}

// A linear search in which the first match wins. Callers read -1 as "not part of this copy".
long pair_index(const pair_table* t, void* from) {
    for (size_t i = 0; i < t->n; i++)
        if (t->from[i] == from) return (long)i;
    return -1;
}

// Releases the two arrays but not the nodes they point to, which live on in the program database.
// The table is left empty and can be filled again.
void pair_free(pair_table* t) {
    free(t->from);
    free(t->to);
    t->from = t->to = NULL;
    t->n = t->cap = 0;
}

// New label whose original has the given number, or NULL.
Label* new_label_for(const pair_table* labels, int number) {
    // Labels are compared by number and not by address, so a reference that goes through another
    // record with the same number still finds its copy.
    for (size_t i = 0; i < labels->n; i++)
        if (((Label*)labels->from[i])->number == number) return (Label*)labels->to[i];
    return NULL;
}

// Rebuilds one child list of a copy in the order of the original's list; which selects the first
// or the second list.
void copy_children(blob* list, const pair_table* stmts, bfnd* copy, int which) {
    for (blob* b = list; b != NULL; b = b->next) {
        // A child that lies outside the copied stretch has no copy and is dropped, so that the new
        // tree does not point back into the old one.
        long k = pair_index(stmts, b->stmt);
        if (k < 0) continue;
        if (which == 1)
            appendBfndToList1((bfnd*)stmts->to[k], copy);
        else
            appendBfndToList2((bfnd*)stmts->to[k], copy);
    }
}

// Copies n statements along the thread from first.
bfnd* copy_stretch(bfnd* first, long n) {
    // Works in passes: first the nodes, their thread and new labels, then label references, then
    // child lists, then parents. The later passes look up copies in the tables, so they must wait
    // until the first pass has recorded the whole stretch.
    if (first == NULL || n <= 0) return NULL;
    // New labels are numbered upwards from the last one in use. If that is 100, the first two
    // labelled statements copied get 101 and 102.
    int k = getLastLabelId();
    pair_table stmts = {NULL, NULL, 0, 0};
    pair_table labels = {NULL, NULL, 0, 0};

    bfnd* prev = NULL;
    bfnd* s = first;
    for (long i = 0; i < n && s != NULL; i++, s = s->thread) {
        bfnd* c = (bfnd*)newNode(s->variant);
        // If a node cannot be made, copying stops here and the later passes complete the
        // statements copied so far.
        if (c == NULL) break;
        // The symbol is shared with the original, while the expressions are copied. A caller that
        // wants new symbols can therefore replace them in the copy without changing the original
        // statements.
        c->symbol = s->symbol;
        c->decl_specs = s->decl_specs;
        for (int e = 0; e < 3; e++) c->expr[e] = copyLlNode(s->expr[e]);
        // Copies are threaded to one another and not to the originals, which makes the result a
        // list of its own.
        if (prev != NULL) prev->thread = c;
        prev = c;
        if (s->label != NULL) {
            Label* l = (Label*)newNode(LABEL_NODE_KIND);
            l->number = ++k;
            l->statement = c;
            // The mask keeps the top three bits of the flags and clears the other five: 0xA5
            // becomes 0xA0.
            l->flags = (unsigned char)(s->label->flags & 0xE0);
            c->label = l;
            // The pair lets the next pass redirect jumps inside the stretch to the new label.
            pair_add(&labels, s->label, l);
        }
        pair_add(&stmts, s, c);
    }

    // This has to be a separate pass, because a jump may lead forward to a label whose copy did
    // not exist yet when the jump was copied.
    for (size_t i = 0; i < stmts.n; i++) {
        bfnd* o = (bfnd*)stmts.from[i];
        bfnd* c = (bfnd*)stmts.to[i];
        if (o->variant == COMPUTED_GOTO_STMT) {
            // A computed GOTO keeps its labels in the first expression, either as a chain of list
            // cells or as a bare reference. Other statements are looked at in the third
            // expression.
            for (llnd* cell = c->expr[0]; cell != NULL; cell = cell->operand2) {
                llnd* ref = cell->variant == EXPR_LIST ? cell->operand1 : cell;
                if (ref != NULL && ref->variant == LABEL_REF && ref->value.label != NULL) {
                    // A label outside the stretch has no new counterpart, and the copied jump then
                    // keeps its original target.
                    Label* l = new_label_for(&labels, ref->value.label->number);
                    if (l != NULL) ref->value.label = l;
                }
                // A node that is not a list cell ends the chain, so its second operand is not
                // followed as though it were the next cell.
                if (cell->variant != EXPR_LIST) break;
            }
        } else {
            llnd* ref = c->expr[2];
            if (ref != NULL && ref->variant == LABEL_REF && ref->value.label != NULL) {
                Label* l = new_label_for(&labels, ref->value.label->number);
                if (l != NULL) ref->value.label = l;
            }
        }
        // The label a statement uses follows the same rule: the new label when it was copied
        // along, otherwise the original one.
        if (o->label_use != NULL) {
            Label* l = new_label_for(&labels, o->label_use->number);
            c->label_use = l != NULL ? l : o->label_use;
        }
    }

    // Child lists are filled once the copies all exist, since a parent comes before its children
    // in the thread.
    for (size_t i = 0; i < stmts.n; i++) {
        bfnd* o = (bfnd*)stmts.from[i];
        bfnd* c = (bfnd*)stmts.to[i];
        copy_children(o->child_list1, &stmts, c, 1);
        copy_children(o->child_list2, &stmts, c, 2);
    }
    for (size_t i = 0; i < stmts.n; i++) {
        bfnd* o = (bfnd*)stmts.from[i];
        // A parent inside the stretch is mapped to its copy; otherwise the copy becomes top-level
        // with a NULL parent. A global statement is not looked up, as its parent word is no
        // statement.
        long p = o->variant == GLOBAL_SCOPE_STMT ? -1 : pair_index(&stmts, o->control_parent);
        ((bfnd*)stmts.to[i])->control_parent = p >= 0 ? (bfnd*)stmts.to[p] : NULL;
    }

    // The head of the list is fetched before the tables are released. It is NULL when not even the
    // first node could be made.
    bfnd* result = stmts.n > 0 ? (bfnd*)stmts.to[0] : NULL;
    pair_free(&stmts);
    pair_free(&labels);
    return result;
}

void replace_symb(llnd* e, symb* old_symb, symb* new_symb, int by_name) {
    // Second operands are followed by the loop and first operands by recursion, so a long
    // expression list does not deepen the call stack.
    for (llnd* n = e; n != NULL; n = n->operand2) {
        // The value word holds different things in different nodes, so the variant must say that
        // it is a symbol before it is read as one.
        if (hasNodeASymb(n->variant) && n->value.symbol != NULL &&
            (by_name ? sameName(n->value.symbol, old_symb) : n->value.symbol == old_symb))
            n->value.symbol = new_symb;
        // In some nodes the first operand word holds an integer, and following it as a pointer
        // would read a wild address.
        if (!llnd_operand1_is_int(n)) replace_symb(n->operand1, old_symb, new_symb, by_name);
    }
}

bfnd* replace_symb_in_stmts(bfnd* first, bfnd* last, symb* old_symb, symb* new_symb, int by_name) {
    bfnd* s = first;
    // Runs along the thread up to and including last and returns last when it was reached. With
    // last NULL, or not on the thread, the walk goes on to the end and the result is NULL.
    for (; s != NULL; s = s->thread) {
        if (s->symbol != NULL && (by_name ? sameName(s->symbol, old_symb) : s->symbol == old_symb))
            s->symbol = new_symb;
        for (int i = 0; i < 3; i++) {
            if (by_name)
                replaceSymbInExpressionSameName(s->expr[i], old_symb, new_symb);
            else
                replaceSymbInExpression(s->expr[i], old_symb, new_symb);
        }
        // The test follows the work on s so that last itself is still changed.
        if (s == last) break;
    }
    return s;
}

// The class-body localisation: the recorded (old, new) pairs and the names
// that constructors and destructors take.
struct localise_state {
    // The class or other symbol that new members are attached to. Its name is also the one given
    // to copied constructors and destructors.
    symb* owner;
    const char* old_name; // NULL: no renaming
    char* old_destructor;
    char* new_destructor;
    // Filled by localise_walk and used by replace_all_pairs once the walk is over.
    pair_table pairs;
};

// With old_name "A" and an owner called "B", a copy named "A" becomes "B" and "~A" becomes "~B",
// while a member "size" keeps its name.
void rename_special(localise_state* st, symb* copy) {
    if (st->old_name == NULL || copy->name == NULL) return;
    const char* name = NULL;
    if (strcmp(copy->name, st->old_name) == 0)
        name = st->owner->name;
    else if (strcmp(copy->name, st->old_destructor) == 0)
        name = st->new_destructor;
    if (name == NULL) return;
    // The symbol gets its own heap text, because its name is released with free and must not be
    // shared with the owner or with st.
    char* text = heap_text("", name);
    free(copy->name);
    copy->name = text;
}

// Declared ahead because localise and localise_walk call each other for nested functions and for
// bodies outside the class.
void localise(symb* owner, bfnd* body, const char* old_name);

void localise_walk(localise_state* st, bfnd* body) {
    bfnd* last = getLastNodeOfStmt(body);
    for (bfnd* t = body; t != NULL;) {
        // The end is recognised by the node last, because the thread runs on into statements
        // behind body.
        bfnd* next = t == last ? NULL : t->thread;
        if (t->variant == FUNC_HEDR_STMT && t->symbol != NULL && isInStmt(body, t)) {
            symb* f = t->symbol;
            // A copy without a body is enough here, since the header t already stands in the
            // localised body. The new symbol takes over t as its header below.
            symb* nf = duplicateSymbolLevel1(f);
            bfnd* flast = getLastNodeOfStmt(t);
            if (nf != NULL) {
                pair_add(&st->pairs, f, nf);
                t->symbol = nf;
                SYMB_HEADER_STMT(nf) = t;
                nf->scope = body;
                // Parameters come first, then localise treats the function's own declarations with
                // the same owner and old name.
                replace_params(f, nf, t, flast);
                localise(st->owner, t, st->old_name);
                if (nf->variant == MEMBER_FUNC_SYMB) SYMB_MEMBER_CLASS(nf) = st->owner;
                rename_special(st, nf);
            }
            // The function's body has been dealt with.
            next = flast == last ? NULL : flast->thread;
        } else if (t->variant == VAR_DECL_STMT && isInStmt(body, t)) {
            int n = declListLength(t->expr[0]);
            for (int i = 0; i < n; i++) {
                llnd* node = declared_node(declListElement(t->expr[0], i));
                // A declarator that names the owner itself is left alone, otherwise the class
                // would get a second symbol inside its own body.
                if (node == NULL || node->value.symbol == st->owner) continue;
                symb* v = node->value.symbol;
                // A member may be declared here and defined elsewhere, so this copy brings a
                // copied body along when there is one.
                symb* nv = duplicateSymbolLevel2(v);
                if (nv == NULL) continue;
                pair_add(&st->pairs, v, nv);
                node->value.symbol = nv;
                // This is the copied body. When it lies outside the class body the walk will not
                // come across it, so it is localised by a call of its own.
                bfnd* vbody = getBodyOfSymb(nv);
                if (vbody != NULL && vbody != body && !isInStmt(body, vbody))
                    localise(st->owner, vbody, st->old_name);
                if (nv->variant == MEMBER_FUNC_SYMB)
                    SYMB_MEMBER_CLASS(nv) = st->owner;
                else if (nv->variant == FIELD_SYMB)
                    SYMB_OWNER(nv) = st->owner;
                // The scope is set after the nested calls, together with the link to the owner,
                // which sits in a different word for functions and for fields.
                nv->scope = body;
                rename_special(st, nv);
                // Uses are replaced over the whole body at once, including statements the walk has
                // already passed.
                replaceSymbInStmts(body, last, v, nv);
            }
        }
        t = next;
    }
}

void replace_all_pairs(const localise_state* st, bfnd* first, bfnd* last) {
    // Needed after the walk because a function may mention a member that was copied later than
    // itself. The pairs are applied in the order in which they were recorded.
    for (size_t i = 0; i < st->pairs.n; i++)
        replaceSymbInStmts(first, last, (symb*)st->pairs.from[i], (symb*)st->pairs.to[i]);
}

void localise(symb* owner, bfnd* body, const char* old_name) {
    if (owner == NULL || body == NULL) return;
    localise_state st;
    st.owner = owner;
    st.old_name = old_name;
    st.old_destructor = NULL;
    st.new_destructor = NULL;
    st.pairs = pair_table{NULL, NULL, 0, 0};
    if (old_name != NULL) {
        // Both destructor names are built once for the whole walk. Without old_name they stay
        // NULL, and the free calls at the end accept that.
        st.new_destructor = heap_text("~", owner->name != NULL ? owner->name : "");
        st.old_destructor = heap_text("~", old_name);
    }

    // The walk must finish before the loop below, which needs the complete list of pairs.
    localise_walk(&st, body);

    bfnd* last = getLastNodeOfStmt(body);
    // One pass over body handles all recorded pairs, so further headers add nothing. With no
    // header it can be left out, because the walk has already replaced declared variables itself.
    int done_body = 0;
    for (bfnd* t = body; t != NULL; t = t == last ? NULL : t->thread) {
        if (!isInStmt(body, t)) continue;
        if (t->variant == FUNC_HEDR_STMT && t->symbol != NULL && !done_body) {
            // Each such header asks for the same replacement over body.
            replace_all_pairs(&st, body, last);
            done_body = 1;
        } else if (t->variant == VAR_DECL_STMT) {
            int n = declListLength(t->expr[0]);
            for (int i = 0; i < n; i++) {
                llnd* node = declared_node(declListElement(t->expr[0], i));
                if (node == NULL) continue;
                // Bodies outside the class are not reached by the pass over body and receive the
                // pairs separately.
                bfnd* vbody = getBodyOfSymb(node->value.symbol);
                if (vbody != NULL && vbody != body && !isInStmt(body, vbody))
                    replace_all_pairs(&st, vbody, getLastNodeOfStmt(vbody));
            }
        }
    }

    pair_free(&st.pairs);
    free(st.old_destructor);
    free(st.new_destructor);
}

} // namespace

// ---------------------------------------------------------------------------
// Types and symbols

// A new node of t's variant with its name and payload, its base type
// duplicated by dup.
static data_type* new_type_like(data_type* t, data_type* (*dup)(data_type*)) {
    data_type* d = (data_type*)newNode(t->variant);
    if (d == NULL) return NULL;
    d->name = t->name;
    // The payload is copied word for word, so pointers in it still lead to the original's nodes
    // until they are overwritten. That is why the base type is set afterwards.
    memcpy(d->payload, t->payload, sizeof d->payload);
    if (hasTypeBaseType(t->variant) && TYPE_BASE_TYPE(t) != NULL) TYPE_BASE_TYPE(d) = dup(TYPE_BASE_TYPE(t));
    return d;
}

data_type* duplicateType(data_type* t) {
    if (!type_argument(t, "duplicateType; Not a type node")) return NULL;
    data_type* d = new_type_like(t, duplicateType);
    if (d == NULL) return NULL;
    // The copy gets its own range expression; otherwise a later change to the bounds of one type
    // would show in the other.
    if (t->variant == T_ARRAY || isAtomicType(t->variant)) TYPE_RANGES(d) = copyLlNode(TYPE_RANGES(t));
    return d;
}

data_type* duplicateTypeAcrossFiles(data_type* t) {
    if (!type_argument(t, "duplicateTypeAcrossFiles; Not a type node")) return NULL;
    data_type* d = new_type_like(t, duplicateTypeAcrossFiles);
    if (d == NULL) return NULL;
    // A file-read T_DERIVED_CLASS keeps an int in this word, not a symbol.
    if (hasTypeSymbol(t->variant) && t->variant != T_DERIVED_CLASS && TYPE_TYPE_SYMBOL(t) != NULL) {
        // A symbol copied along with the type needs a place in the current file: its global
        // statement, or the first statement when there is none.
        bfnd* where = DbState::ofRun().pointer_on_file_proj != NULL
            ? DbState::ofRun().pointer_on_file_proj->global_stmt
            : NULL;
        if (where == NULL) where = getFirstStmt();
        TYPE_TYPE_SYMBOL(d) = duplicateSymbolAcrossFiles(TYPE_TYPE_SYMBOL(t), where);
    }
    if (t->variant == T_ARRAY) TYPE_RANGES(d) = copyLlNode(TYPE_RANGES(t));
    return d;
}

symb* duplicateSymbol(symb* s) {
    if (!symbol_argument(s, "duplicateSymbol; Not a symbol node")) return NULL;
    symb* d = newSymbol(s->variant, s->name, s->type);
    if (d == NULL) return NULL;
    d->attr = s->attr;
    // A shallow copy: the type and what the payload points to stay shared. For a function that
    // includes the parameter list, which duplicateSymbolLevel1 then replaces.
    memcpy(d->payload, s->payload, sizeof d->payload);
    if (s->variant == CONSTANT_SYMB) SYMB_CONST_VALUE(d) = copyLlNode(SYMB_CONST_VALUE(s));
    return d;
}

symb* duplicateParamList(symb* f) {
    // Other symbols keep something else in the parameter-list word.
    if (f == NULL || !is_function_like(f->variant)) return NULL;
    symb *first = NULL, *last = NULL;
    for (symb* p = SYMB_PARAM_LIST(f); p != NULL; p = SYMB_NEXT_PARAM(p)) {
        symb* c = duplicateSymbol(p);
        if (c == NULL) break;
        // The link came along with the payload and still leads to the original's next parameter,
        // so it is cut before the copy is chained.
        SYMB_NEXT_PARAM(c) = NULL;
        if (last == NULL)
            first = c;
        else
            SYMB_NEXT_PARAM(last) = c;
        last = c;
    }
    return first;
}

symb* duplicateSymbolLevel1(symb* s) {
    if (!symbol_argument(s, "duplicateSymbolLevel1; Not a symbol node")) return NULL;
    symb* d = duplicateSymbol(s);
    // Gives the copy its own parameters, so that replacing them in one function leaves the other
    // alone.
    if (d != NULL && is_function_like(s->variant)) SYMB_PARAM_LIST(d) = duplicateParamList(s);
    return d;
}

bfnd* getBodyOfSymb(symb* s) {
    if (!symbol_argument(s, "getbodyofsymb; not a symbol node")) return NULL;
    if (is_function_like(s->variant)) {
        // The header stored in the symbol is preferred; the search through the files is for
        // symbols that do not have one.
        if (SYMB_HEADER_STMT(s) != NULL) return SYMB_HEADER_STMT(s);
        return getFunctionHeaderAllFile(s);
    }
    if (is_class_like(s->variant)) {
        if (s->type == NULL) {
            Message("body of collection or class not found", 0);
            return NULL;
        }
        // A class finds its body through its type. The type is checked first, because only
        // structure-like types are read as holding a declaration.
        return is_structure_like(s->type) ? TYPE_DECLARATION(s->type) : NULL;
    }
    return NULL;
}

// A copy of the body of s made by copy; NULL where s has no body or the
// copy failed.
static bfnd* body_copy(symb* s, bfnd* (*copy)(bfnd*)) {
    bfnd* body = getBodyOfSymb(s);
    return body != NULL ? copy(body) : NULL;
}

symb* duplicateSymbolLevel2(symb* s) {
    if (!symbol_argument(s, "duplicateSymbolLevel2; Not a symbol node")) return NULL;
    symb* d = duplicateSymbolLevel1(s);
    if (d == NULL) return NULL;
    if (is_function_like(s->variant)) {
        bfnd* copy = body_copy(s, copy_body_in_place);
        // A symbol without a body is still copied, and the caller gets just the symbol and its
        // parameters.
        if (copy == NULL) return d;
        copy->symbol = d;
        SYMB_HEADER_STMT(d) = copy;
        // The copied statements still use the parameters of s, so they are switched to those of d.
        replace_params(s, d, copy, getLastNodeOfStmt(copy));
    } else if (is_class_like(s->variant) || s->variant == UNION_SYMB || s->variant == STRUCT_SYMB) {
        bfnd* copy = body_copy(s, copy_body_in_place);
        if (copy == NULL) return d;
        copy->symbol = d;
        // The type needs a copy too, because it records the declaration; setting that on a shared
        // type would redirect the original class.
        d->type = duplicateType(s->type);
        if (is_structure_like(d->type)) TYPE_DECLARATION(d->type) = copy;
    }
    return d;
}

symb* duplicateSymbolAcrossFiles(symb* s, bfnd* where) {
    if (!symbol_argument(s, "duplicateSymbolAcrossFiles; Not a symbol node")) return NULL;
    // The mark says that s has been copied, or is itself a copy, since resetDoVarForSymb last ran.
    // Such a symbol is returned unchanged.
    if (s->dovar) return s;
    symb* d = duplicateSymbolLevel1(s);
    if (d == NULL) return NULL;
    // Both marks are set before bodies are entered, so a function that refers to itself does not
    // start an endless chain of copies.
    d->dovar = 1;
    s->dovar = 1;
    d->scope = where;
    if (where == NULL) return d;
    if (is_function_like(s->variant)) {
        // This copies without cutting the body out, so the source file's statements stay where
        // they are.
        bfnd* copy = body_copy(s, duplicateStmtsNoExtract);
        if (copy == NULL) return d;
        insert_copy_at(copy, where);
        copy->symbol = d;
        SYMB_HEADER_STMT(d) = copy;
        bfnd* last = getLastNodeOfStmt(copy);
        symb* p = SYMB_PARAM_LIST(s);
        symb* q = SYMB_PARAM_LIST(d);
        for (; p != NULL && q != NULL; p = SYMB_NEXT_PARAM(p), q = SYMB_NEXT_PARAM(q)) {
            // Parameters belong to the copied function and not to where. They are finished here
            // because updateTypesAndSymbolsInBody passes over them.
            q->scope = copy;
            replaceSymbInStmts(copy, last, p, q);
        }
        updateTypesAndSymbolsInBody(d, copy, where);
    } else if (is_class_like(s->variant)) {
        bfnd* copy = body_copy(s, duplicateStmtsNoExtract);
        if (copy == NULL) return d;
        insert_copy_at(copy, where);
        copy->symbol = d;
        d->type = duplicateTypeAcrossFiles(s->type);
        if (is_structure_like(d->type)) TYPE_DECLARATION(d->type) = copy;
        updateTypesAndSymbolsInBody(d, copy, where);
    }
    return d;
}

void updateTypesAndSymbolsInBody(symb* f, bfnd* body, bfnd* where) {
    if (body == NULL) return;
    bfnd* last = getLastNodeOfStmt(body);
    for (bfnd* t = body; t != NULL; t = t == last ? NULL : t->thread) {
        if (!isADeclBif(t->variant)) continue;
        int n = declListLength(t->expr[0]);
        for (int i = 0; i < n; i++) {
            llnd* node = declared_node(declListElement(t->expr[0], i));
            if (node == NULL) continue;
            symb* v = node->value.symbol;
            // The symbol itself and its parameters were already replaced by the caller.
            if (v == f || is_param_of(f, v)) continue;
            symb* nv = duplicateSymbolAcrossFiles(v, where);
            // A symbol copied before is already the body's own; changing it
            // here would rewrite a record of another file.
            if (nv == NULL || nv == v) continue;
            // The copy was given the scope where; being declared in this body, it is moved to
            // body.
            nv->scope = body;
            data_type* old_type = v->type;
            data_type* nt = duplicateTypeAcrossFiles(old_type);
            nv->type = nt;
            // Casts and other mentions of the old type in the body must follow the new one, or
            // they would point to a type of the other file.
            if (old_type != NULL && nt != NULL) replaceTypeInStmts(body, last, old_type, nt);
            replaceSymbInStmts(body, last, v, nv);
        }
    }
}

void duplicateAllSymbolDeclaredInStmt(symb* owner, bfnd* body, const char* oldName) {
    // A NULL oldName turns off the renaming of constructors and destructors.
    localise(owner, body, oldName);
}

void resetDoVarForSymb(void) {
    DbState& db = DbState::ofRun();
    file_obj* saved = db.pointer_on_file_proj;
    // Without a project the marks are cleared in the current file alone.
    if (db.cur_proj == NULL) {
        if (saved != NULL)
            for (symb* s = saved->first_symb; s != NULL; s = s->thread) s->dovar = 0;
        return;
    }
    for (blob* b = db.cur_proj->file_list; b != NULL; b = b->next) {
        file_obj* f = cell_file(b);
        if (f == NULL) continue;
        // Each file is made current while its symbols are visited, and the file saved above is
        // restored at the end.
        SetCurrentFileTo(f);
        for (symb* s = f->first_symb; s != NULL; s = s->thread) s->dovar = 0;
    }
    SetCurrentFileTo(saved);
}

// ---------------------------------------------------------------------------
// Symbol replacement

// The public entries' checks of their arguments, then the replacement;
// caller names the entry in the message about a node that is no symbol.
static void replace_symb_checked(llnd* e, symb* old_symb, symb* new_symb, int by_name, const char* caller) {
    // Missing arguments are passed over without a message, since statements often have empty
    // expression slots.
    if (e == NULL || old_symb == NULL || new_symb == NULL) return;
    if (!is_symbol(old_symb) || !is_symbol(new_symb)) {
        Message((std::string(" not a symbol node in ") + caller).c_str(), 0);
        return;
    }
    replace_symb(e, old_symb, new_symb, by_name);
}

void replaceSymbInExpression(llnd* e, symb* old_symb, symb* new_symb) {
    replace_symb_checked(e, old_symb, new_symb, 0, "replaceSymbInExpression");
}

bfnd* replaceSymbInStmts(bfnd* first, bfnd* last, symb* old_symb, symb* new_symb) {
    return replace_symb_in_stmts(first, last, old_symb, new_symb, 0);
}

void replaceSymbInExpressionSameName(llnd* e, symb* old_symb, symb* new_symb) {
    replace_symb_checked(e, old_symb, new_symb, 1, "replaceSymbInExpressionSameName");
}

bfnd* replaceSymbInStmtsSameName(bfnd* first, bfnd* last, symb* old_symb, symb* new_symb) {
    return replace_symb_in_stmts(first, last, old_symb, new_symb, 1);
}

// ---------------------------------------------------------------------------
// Statements

bfnd* duplicateStmts(bfnd* first) {
    long n = 0;
    // Counts to the end of the thread, so first should head a detached list; in a full program the
    // statements behind it would be copied as well.
    for (bfnd* s = first; s != NULL; s = s->thread) n++;
    return copy_stretch(first, n);
}

bfnd* duplicateStmtsNoExtract(bfnd* s) {
    if (s == NULL) return NULL;
    // The stretch ends at the last node of the sub-tree of s, so s can stay in its place during
    // the copy.
    bfnd* last = getLastNodeOfStmt(s);
    long n = 0;
    for (bfnd* t = s; t != NULL; t = t->thread) {
        n++;
        if (t == last) break;
    }
    return copy_stretch(s, n);
}

// With a stretch of one, children are not copied and the result has empty child lists.
bfnd* duplicateOneStmt(bfnd* s) { return copy_stretch(s, 1); }

bfnd* duplicateStmtsBlock(bfnd* first) {
    if (first == NULL) return NULL;
    bfnd* parent = first->control_parent;
    // The global statement's parent word holds the file record.
    if (parent == NULL || first->variant == GLOBAL_SCOPE_STMT)
        dbFail("Error in duplicateStmtsBlock, can't find control parent");
    // The cell tells in which of the parent's two lists first stands, and the length of the copy
    // is counted from that cell.
    blob* cell = lookForBifInBlobList(parent->child_list1, first);
    if (cell == NULL) cell = lookForBifInBlobList(parent->child_list2, first);
    if (cell == NULL) dbFail("Error in duplicateStmtsBlock, can't find the blob");
    return copy_stretch(first, numberOfBifsInBlobList(cell));
}
