// Queries and small edits over statements, symbols and expressions of the
// current file.
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "pdb/db/db.h"
#include "pdb/lowlevel/query.h"
#include "pdb/lowlevel/stmtlist.h"

namespace {

// The variant tests come before the symbol is read because value also holds labels and strings for
// other kinds of node.
int carries_symbol(llnd* e) {
    return e != NULL && isALoNode(e->variant) && hasNodeASymb(e->variant) && e->value.symbol != NULL;
}

int is_header_symbol(int variant) {
    return variant == FUNCTION_SYMB || variant == PROCESS_SYMB || variant == PROGRAM_SYMB ||
        variant == PROCEDURE_SYMB;
}

int is_header_stmt(int variant) {
    return variant == FUNC_HEDR_STMT || variant == PROC_HEDR_STMT || variant == PROS_HEDR_STMT ||
        variant == PROG_HEDR_STMT;
}

// Symbols whose payload word 4 is a parameter list; in others (fields,
// enumerators) that word holds something else.
int is_function_like(symb* f) {
    return f != NULL &&
        (f->variant == FUNCTION_SYMB || f->variant == PROCEDURE_SYMB || f->variant == PROCESS_SYMB ||
         f->variant == MEMBER_FUNC_SYMB || f->variant == PROGRAM_SYMB);
}

// 1 when anc is s or one of s's ancestors.
int is_self_or_ancestor(bfnd* anc, bfnd* s) {
    // Both a NULL anc and a NULL s answer 0. The walk starts at s itself, so callers that need a
    // strict ancestor pass the parent of s instead.
    if (anc == NULL) return 0;
    for (bfnd* p = s; p != NULL; p = parent_stmt(p))
        if (p == anc) return 1;
    return 0;
}

// getFunctionHeader and the other queries read pointer_on_file_proj, which is not assigned here:
// the switch depends on Init_Tool_Box running after cur_file is set.
void make_current(file_obj* f) {
    DbState::ofRun().cur_file = f;
    Init_Tool_Box();
}

llnd* new_list_cell(llnd* e) {
    llnd* cell = (llnd*)newNode(EXPR_LIST);
    if (cell != NULL) cell->operand1 = e;
    return cell;
}

int names_equal(const char* a, const char* b) { return a != NULL && b != NULL && strcmp(a, b) == 0; }

int contains_ref(llnd* e, symb* v) { return LibIsSymbolInExpression(e, v) != NULL; }

} // namespace

// ---------------------------------------------------------------------------
// Function headers, scopes and program structure

bfnd* getFunctionHeader(symb* f) {
    // Searches the current file only and matches the symbol by address, so an equally named symbol
    // of another file finds nothing. Program symbols are accepted here, while
    // getFunctionHeaderAllFile turns them away.
    if (f == NULL || !is_header_symbol(f->variant) || DbState::ofRun().pointer_on_file_proj == NULL)
        return NULL;
    for (bfnd* s = DbState::ofRun().pointer_on_file_proj->first_bfnd; s != NULL; s = s->thread)
        if (is_header_stmt(s->variant) && s->symbol == f) return s;
    return NULL;
}

// Tries the current file first and switches files only when that fails. Without a project, the
// answer for the current file is final.
bfnd* getFunctionHeaderAllFile(symb* f) {
    DbState& db = DbState::ofRun();
    if (f == NULL ||
        (f->variant != FUNCTION_SYMB && f->variant != PROCESS_SYMB && f->variant != PROCEDURE_SYMB))
        return NULL;
    bfnd* found = getFunctionHeader(f);
    if (found != NULL || db.cur_proj == NULL) return found;
    // The two pointers are saved separately because they may name different files when this is
    // called.
    file_obj* saved_current = db.pointer_on_file_proj;
    file_obj* saved_next = db.cur_file;
    for (blob* b = db.cur_proj->file_list; b != NULL && found == NULL; b = b->next) {
        file_obj* file = cell_file(b);
        if (file == NULL) continue;
        make_current(file);
        found = getFunctionHeader(f);
    }
    // make_current overwrites cur_file with the file it restores, so cur_file gets its own saved
    // value back only afterwards. The loop leaves through its condition, not a return, so this
    // restoration also runs after a hit.
    make_current(saved_current);
    db.cur_file = saved_next;
    return found;
}

// Unlike getFunctionHeaderAllFile, this leaves the switched file current: the one holding the
// header on success, the last one visited on failure. A caller that still needs the earlier file
// has to save it first.
bfnd* getGlobalFunctionHeader(const char* name) {
    if (name == NULL || DbState::ofRun().cur_proj == NULL) return NULL;
    for (blob* b = DbState::ofRun().cur_proj->file_list; b != NULL; b = b->next) {
        file_obj* file = cell_file(b);
        if (file == NULL) continue;
        make_current(file);
        for (symb* s = file->first_symb; s != NULL; s = s->thread) {
            if (!names_equal(s->name, name)) continue;
            if (s->variant != FUNCTION_SYMB && s->variant != PROCESS_SYMB && s->variant != PROCEDURE_SYMB)
                continue;
            // A symbol of the right name may have no header in its file, for example when the
            // function is only called there, so the search then goes on with later symbols and
            // files.
            bfnd* h = getFunctionHeader(s);
            if (h != NULL) return h;
        }
    }
    return NULL;
}

// The language is asked of the whole project, but only statements of the current file are
// searched. In Fortran the program header decides, whatever its name; otherwise the function has
// to be called main.
bfnd* getMainProgram(void) {
    DbState& db = DbState::ofRun();
    if (db.pointer_on_file_proj == NULL) return NULL;
    int fortran = Check_Lang_Fortran(db.cur_proj);
    for (bfnd* s = db.pointer_on_file_proj->first_bfnd; s != NULL; s = s->thread) {
        if (fortran) {
            if (s->variant == PROG_HEDR_STMT) return s;
        } else if (s->variant == FUNC_HEDR_STMT && s->symbol != NULL &&
                   names_equal(s->symbol->name, "main")) {
            return s;
        }
    }
    return NULL;
}

// The walk includes s, so a function header is its own scope. Procedure, process and program
// headers are passed over on the way up to the global statement.
bfnd* getFuncScope(bfnd* s) {
    for (bfnd* p = s; p != NULL; p = parent_stmt(p))
        if (p->variant == GLOBAL_SCOPE_STMT || p->variant == FUNC_HEDR_STMT) return p;
    return NULL;
}

// Asks whether v is visible from scope: v's scope must be scope itself or enclose it. Global
// symbols answer 1 before scope is looked at, even when it is NULL.
int inScope(bfnd* scope, symb* v) {
    if (v == NULL || v->scope == NULL) return 0;
    if (v->scope->variant == GLOBAL_SCOPE_STMT) return 1;
    return is_self_or_ancestor(scope, v->scope);
}

// Counts only symbols whose scope lies strictly below f. One scoped at f itself answers 0, while
// one scoped at a block directly inside f answers 1, because the walk from the block's parent
// meets f at once.
int localToFunction(bfnd* f, symb* v) {
    if (f == NULL || v == NULL || v->scope == NULL) return 0;
    if (v->scope->variant == GLOBAL_SCOPE_STMT || v->scope == f) return 0;
    return is_self_or_ancestor(f, parent_stmt(v->scope));
}

// Containment is strict, since the walk starts at the parent of s: a statement is not inside
// itself. The global statement is the exception and answers 1 for any non-NULL s.
int isInStmt(bfnd* outer, bfnd* s) {
    if (outer == NULL || s == NULL) return 0;
    if (outer->variant == GLOBAL_SCOPE_STMT) return 1;
    for (bfnd* p = parent_stmt(s); p != NULL; p = parent_stmt(p)) {
        if (p == outer) return 1;
        if (p->variant == GLOBAL_SCOPE_STMT) return 0;
    }
    return 0;
}

// Only the successor in the thread is tested, never start itself. For a header, two declarations
// and an assignment, the result is the second declaration. If declarations run to the end of the
// thread, no successor ends the run and the result is NULL.
bfnd* LiblastDeclaration(bfnd* start) {
    if (start == NULL && DbState::ofRun().pointer_on_file_proj != NULL)
        start = DbState::ofRun().pointer_on_file_proj->first_bfnd;
    for (bfnd* s = start; s != NULL; s = s->thread)
        if (s->thread != NULL && !isADeclBif(s->thread->variant)) return s;
    Message("LiblastDeclaration return NULL", 0);
    return NULL;
}

bfnd* Get_Last_Node_Of_Project(void) {
    if (DbState::ofRun().pointer_on_file_proj == NULL) return NULL;
    return getLastNodeList(DbState::ofRun().pointer_on_file_proj->first_bfnd);
}

// ---------------------------------------------------------------------------
// Nodes by id and labels

#define FIND_WITH_ID(type, head)                                                          \
    if (DbState::ofRun().pointer_on_file_proj == NULL) return NULL;                       \
    for (type* r = DbState::ofRun().pointer_on_file_proj->head; r != NULL; r = r->thread) \
        if (r->id == id) return r;                                                        \
    return NULL

// The macro body refers to id by name, so the parameter of each of these lookups must be called
// id. Each one is a linear walk over the current file and gives NULL when the number is absent.
llnd* Get_ll_with_id(int id) { FIND_WITH_ID(llnd, first_llnd); }
bfnd* Get_bif_with_id(int id) { FIND_WITH_ID(bfnd, first_bfnd); }
symb* Get_Symb_with_id(int id) { FIND_WITH_ID(symb, first_symb); }
data_type* Get_type_with_id(int id) { FIND_WITH_ID(data_type, first_type); }
Label* Get_label_with_id(int id) { FIND_WITH_ID(Label, first_label); }
cmnt* Get_cmnt_with_id(int id) { FIND_WITH_ID(cmnt, first_cmnt); }

#undef FIND_WITH_ID

// Takes the largest number rather than that of the last label in the thread, which getLastLabel
// returns; the two can differ because the thread need not be sorted. The result is 0 when there
// are no labels.
int getLastLabelId(void) {
    int max = 0;
    if (DbState::ofRun().pointer_on_file_proj != NULL)
        for (Label* l = DbState::ofRun().pointer_on_file_proj->first_label; l != NULL; l = l->thread)
            if (l->number > max) max = l->number;
    return max;
}

Label* getLastLabel(void) {
    if (DbState::ofRun().pointer_on_file_proj == NULL) return NULL;
    Label* last = DbState::ofRun().pointer_on_file_proj->first_label;
    if (last == NULL) return NULL;
    while (last->thread != NULL) last = last->thread;
    return last;
}

// ---------------------------------------------------------------------------
// Symbols by name

symb* getSymbolWithNameInScope(const char* name, bfnd* scope) {
    if (name == NULL || scope == NULL || DbState::ofRun().pointer_on_file_proj == NULL) return NULL;
    // The symbol's scope must be scope or one of its ancestors. The first match in thread order
    // wins, without regard to which declaration is nested closest.
    for (symb* s = DbState::ofRun().pointer_on_file_proj->first_symb; s != NULL; s = s->thread)
        if (names_equal(s->name, name) && is_self_or_ancestor(s->scope, scope)) return s;
    return NULL;
}

symb* getSymbolWithName(const char* name, bfnd* scope) {
    if (name == NULL || DbState::ofRun().pointer_on_file_proj == NULL) return NULL;
    // A NULL scope finds nothing here and so goes straight to the search by name alone, which
    // accepts a symbol from any scope.
    symb* s = getSymbolWithNameInScope(name, scope);
    if (s != NULL) return s;
    for (s = DbState::ofRun().pointer_on_file_proj->first_symb; s != NULL; s = s->thread)
        if (names_equal(s->name, name)) return s;
    return NULL;
}

// ---------------------------------------------------------------------------
// Symbol references

int IsRefToSymb(llnd* e, symb* v) {
    return e != NULL && v != NULL && isALoNode(e->variant) && hasNodeASymb(e->variant) &&
        e->value.symbol == v;
}

// Looks at the node, then at everything below operand1, then moves on to operand2, and returns the
// first reference met. Recursion follows operand1 only, so its depth does not grow with the length
// of a list. LibFirstDeclaringStmts and its companion depend on the same order of visits.
llnd* LibIsSymbolInExpression(llnd* e, symb* v) {
    for (; e != NULL; e = e->operand2) {
        if (IsRefToSymb(e, v)) return e;
        llnd* found = LibIsSymbolInExpression(llnd_operand1_node(e), v);
        if (found != NULL) return found;
    }
    return NULL;
}

int LibIsSymbolReferenced(bfnd* s, symb* v) {
    if (s == NULL || v == NULL) return 0;
    // The stretch runs from s to its last node, so statements nested in s are searched too. The
    // end test comes after the expressions are examined, which keeps the last statement in the
    // search.
    bfnd* last = getLastNodeOfStmt(s);
    for (bfnd* p = s; p != NULL; p = p->thread) {
        for (int i = 0; i < 3; i++)
            if (contains_ref(p->expr[i], v)) return 1;
        if (p == last) break;
    }
    return 0;
}

bfnd* LibWhereIsSymbDeclare(symb* v) {
    if (v == NULL || v->scope == NULL) return NULL;
    bfnd* last = getLastNodeOfStmt(v->scope);
    // The first statement naming v in expression 0 or 1 is taken as its declaration, beginning
    // with the scope statement itself. Expression 2 is not consulted.
    for (bfnd* p = v->scope; p != NULL; p = p->thread) {
        if (contains_ref(p->expr[0], v) || contains_ref(p->expr[1], v)) return p;
        if (p == last) break;
    }
    return NULL;
}

namespace {

// Every symbol named in e, walked as LibIsSymbolInExpression walks it.
void note_first_refs(llnd* e, bfnd* p, std::unordered_map<symb*, bfnd*>& first) {
    for (; e != NULL; e = e->operand2) {
        if (isALoNode(e->variant) && hasNodeASymb(e->variant) && e->value.symbol != NULL)
            first.try_emplace(e->value.symbol, p); // no node made for a symbol met before
        note_first_refs(llnd_operand1_node(e), p, first);
    }
}

// The symbols of `wanted` still without a statement named in e get p;
// `left` counts those still without one.
void note_wanted_refs(llnd* e, bfnd* p, std::unordered_map<symb*, bfnd*>& wanted, size_t& left) {
    // left is shared by reference through the recursion, so finding the final symbol deep in a
    // subtree also stops the loops of the callers.
    for (; e != NULL && left > 0; e = e->operand2) {
        if (isALoNode(e->variant) && hasNodeASymb(e->variant) && e->value.symbol != NULL) {
            auto at = wanted.find(e->value.symbol);
            // Symbols that are not keys are ignored, and an entry that already has a statement is
            // neither replaced nor counted again.
            if (at != wanted.end() && at->second == NULL) {
                at->second = p;
                left--;
            }
        }
        note_wanted_refs(llnd_operand1_node(e), p, wanted, left);
    }
}

} // namespace

// Gives the answers of LibWhereIsSymbDeclare for many symbols of one scope in a single walk.
// Entries filled in beforehand stay as they are: with three keys, one already filled, left starts
// at 2 and the walk stops at the second find. Symbols not found keep NULL.
void LibFirstDeclaringStmtsOf(bfnd* scope, std::unordered_map<symb*, bfnd*>& wanted) {
    size_t left = 0;
    for (auto& w : wanted)
        if (w.second == NULL) left++;
    if (scope == NULL || left == 0) return;
    bfnd* last = getLastNodeOfStmt(scope);
    for (bfnd* p = scope; p != NULL && left > 0; p = p->thread) {
        note_wanted_refs(p->expr[0], p, wanted, left);
        note_wanted_refs(p->expr[1], p, wanted, left);
        if (p == last) break;
    }
}

// Collects every symbol named in the scope, with no list of wanted ones. Entries present on entry
// are kept, so when one map is passed for several scopes, the earlier call wins.
void LibFirstDeclaringStmts(bfnd* scope, std::unordered_map<symb*, bfnd*>& first) {
    if (scope == NULL) return;
    bfnd* last = getLastNodeOfStmt(scope);
    for (bfnd* p = scope; p != NULL; p = p->thread) {
        note_first_refs(p->expr[0], p, first);
        note_first_refs(p->expr[1], p, first);
        if (p == last) break;
    }
}

int LibIsSymbolInScope(bfnd* s, symb* v) {
    if (s == NULL || v == NULL || v->scope == NULL) return 0;
    // A global symbol's scope has no statement around it: the global
    // statement itself bounds its stretch.
    bfnd* p = v->scope->variant == GLOBAL_SCOPE_STMT ? v->scope : parent_stmt(v->scope);
    // The stretch tested below belongs to the statement around v's scope, so a scope with no
    // parent has nothing to be tested against.
    if (p == NULL) return 0;
    return isItInSection(p, getLastNodeOfStmt(p), s);
}

llnd* giveLlSymbInDeclList(llnd* d) {
    if (d == NULL) return NULL;
    // The elements are tried in order, and the first that leads to a symbol supplies the result;
    // an element without one is skipped.
    if (d->variant == EXPR_LIST) {
        for (llnd* cell = d; cell != NULL; cell = cell->operand2) {
            llnd* found = giveLlSymbInDeclList(llnd_operand1_node(cell));
            if (found != NULL) return found;
        }
        return NULL;
    }
    // Wrappers around a declarator are peeled off through operand1 until a node carries a symbol.
    // At a scope operator the path turns to operand2, so for A::x the result is the node for x,
    // not A.
    llnd* e = d;
    while (e != NULL && !carries_symbol(e)) e = e->variant == SCOPE_OP ? e->operand2 : llnd_operand1_node(e);
    return e;
}

// The root e is not tested, because only a parent's link can be redirected; the caller handles a
// root that is itself a reference. Every replaced place shares the one node r, and the operands of
// a replaced reference go with it.
void LibreplaceSymbByExp(llnd* e, symb* v, llnd* r) {
    while (e != NULL) {
        llnd* a = llnd_operand1_node(e);
        if (a != NULL) {
            if (IsRefToSymb(a, v))
                e->operand1 = r;
            else
                LibreplaceSymbByExp(a, v, r);
        }
        if (IsRefToSymb(e->operand2, v)) {
            e->operand2 = r;
            // Going on would walk into r. When v is replaced by v + 1, the v inside r would be
            // found and its link pointed at r, closing the tree into a cycle.
            return;
        }
        e = e->operand2;
    }
}

// Returns the last statement handled: last when it was reached, the end of the thread when it was
// not, and NULL for a NULL first.
bfnd* LibreplaceSymbByExpInStmts(bfnd* first, bfnd* last, symb* v, llnd* r) {
    bfnd *p = first, *stopped = NULL;
    for (; p != NULL; p = p->thread) {
        stopped = p;
        for (int i = 0; i < 3; i++) {
            // A root that is itself a reference is replaced here, since LibreplaceSymbByExp looks
            // only at the operands of what it is given.
            if (IsRefToSymb(p->expr[i], v))
                p->expr[i] = r;
            else
                LibreplaceSymbByExp(p->expr[i], v, r);
        }
        if (p == last) break;
    }
    return stopped;
}

llnd* LibarrayRefs(llnd* e, llnd* list) {
    for (; e != NULL; e = e->operand2) {
        // The walk continues below a collected reference, so an array used inside another's
        // subscript is listed too, after the outer one. The cells are new but point to the
        // original nodes, and repeated references are not merged.
        if (e->variant == ARRAY_REF) list = addToExprList(list, e);
        list = LibarrayRefs(llnd_operand1_node(e), list);
    }
    return list;
}

llnd* LibsymbRefs(llnd* e, llnd* list) {
    for (; e != NULL; e = e->operand2) {
        // Stops at the first node with a symbol and leaves its operands alone: x + y yields both x
        // and y, but f(x) yields only f.
        if (carries_symbol(e)) return addToExprList(list, e);
        list = LibsymbRefs(llnd_operand1_node(e), list);
    }
    return list;
}

// ---------------------------------------------------------------------------
// Expression lists

int exprListLength(llnd* l) {
    // Counts nodes along operand2 without checking that they are list cells. The sum i + j passed
    // directly would count 2, the plus and its right operand.
    int n = 0;
    for (; l != NULL; l = l->operand2) n++;
    return n;
}

// The result has to be stored back, because an empty list gets a new head. A NULL e adds no cell,
// which is why Make_Function_Call builds its cells itself.
llnd* addToExprList(llnd* l, llnd* e) {
    if (e == NULL) return l;
    llnd* cell = new_list_cell(e);
    if (cell == NULL) return l;
    return addToList(l, cell);
}

// tail may be a whole list and is linked in, not copied. It must not already belong to l, or the
// chain would close on itself.
llnd* addToList(llnd* l, llnd* tail) {
    if (l == NULL) return tail;
    llnd* last = l;
    while (last->operand2 != NULL) last = last->operand2;
    last->operand2 = tail;
    return l;
}

llnd* getPositionInList(llnd* l, int i) {
    // Positions count from 0. A negative i gives the head, and a position past the end gives NULL.
    for (; l != NULL && i > 0; i--) l = l->operand2;
    return l;
}

llnd* getPositionInExprList(llnd* l, int i) {
    llnd* cell = getPositionInList(l, i);
    return llnd_operand1_node(cell);
}

// Mode 2 returns the last cell itself, any other mode the item it holds.
llnd* Follow_Llnd(llnd* e, int mode) {
    if (e == NULL) return NULL;
    while (e->operand2 != NULL) e = e->operand2;
    return mode == 2 ? e : llnd_operand1_node(e);
}

llnd* Follow_Llnd0(llnd* e) {
    if (e == NULL) return NULL;
    while (llnd_operand1_node(e) != NULL) e = e->operand1;
    return e;
}

llnd* addSymbRefToExprList(llnd* l, symb* v) {
    if (v == NULL) return l;
    llnd* ref = (llnd*)newNode(VAR_REF);
    if (ref == NULL) return l;
    ref->type = v->type;
    ref->value.symbol = v;
    return addToExprList(l, ref);
}

llnd* addLabelRefToExprList(llnd* l, Label* lab) {
    if (lab == NULL) return l;
    llnd* ref = (llnd*)newNode(LABEL_REF);
    if (ref == NULL) return l;
    ref->value.label = lab;
    return addToExprList(l, ref);
}

// Items are compared by address, and only the first match is unlinked. Removing the first cell
// changes the head, so the caller must keep the returned list.
llnd* deleteNodeWithItemInExprList(llnd* l, llnd* e) {
    llnd* prev = NULL;
    for (llnd* cell = l; cell != NULL; prev = cell, cell = cell->operand2) {
        if (llnd_operand1_node(cell) != e) continue;
        if (prev == NULL) return cell->operand2;
        prev->operand2 = cell->operand2;
        return l;
    }
    return l;
}

llnd* deleteNodeInExprList(llnd* l, int i) {
    if (l == NULL) return NULL;
    if (i <= 1) return l->operand2;
    // Positions here count from 1, while getPositionInList counts from 0. For i = 3 it is asked
    // for position 1, the second cell, whose link then skips the third. Values of 1 or less remove
    // the head, and a position past the end changes nothing.
    llnd* prev = getPositionInList(l, i - 2);
    if (prev != NULL && prev->operand2 != NULL) prev->operand2 = prev->operand2->operand2;
    return l;
}

// ---------------------------------------------------------------------------
// Calls and strings

llnd* Make_Function_Call(symb* f, data_type* t, int n, ...) {
    llnd* call = (llnd*)newNode(FUNCTION_CALL);
    if (call == NULL) return NULL;
    call->type = t;
    call->value.symbol = f;
    va_list args;
    va_start(args, n);
    llnd* list = NULL;
    // n must not exceed the number of arguments really passed, and each must have type llnd*: a
    // bare 0 would travel as an int and be read as a pointer.
    for (int i = 0; i < n; i++) {
        // One cell each, even for a NULL argument, so positions stay right.
        llnd* cell = new_list_cell(va_arg(args, llnd*));
        if (cell != NULL) list = addToList(list, cell);
    }
    va_end(args);
    call->operand1 = list;
    return call;
}

// The result is the symbol's own string, not a copy, so the caller must not free it.
char* Get_Function_Name_For_Call(llnd* c) {
    if (c == NULL || c->variant != FUNCTION_CALL || c->value.symbol == NULL) return NULL;
    return c->value.symbol->name;
}

llnd* Get_Th_Parameter_For_Call(llnd* c, int i) {
    if (c == NULL || c->variant != FUNCTION_CALL) return NULL;
    if (i < 0) i = 0;
    llnd* cell = getPositionInList(c->operand1, i);
    // NULL stands both for a missing argument and for a cell that holds none. A negative position
    // was already turned into 0, the first argument.
    return cell != NULL ? cell->operand1 : NULL;
}

llnd* Get_First_Parameter_For_Call(llnd* c) { return Get_Th_Parameter_For_Call(c, 0); }

llnd* Get_Second_Parameter_For_Call(llnd* c) { return Get_Th_Parameter_For_Call(c, 1); }

int Is_String_Val_With_Val(llnd* e, const char* s) {
    return e != NULL && s != NULL && e->variant == STRING_VAL && names_equal(e->value.text, s);
}

int Replace_String_In_Expression(llnd* e, const char* s, llnd* r) {
    if (r == NULL) return 0;
    // Iterative along operand2, so long lists cannot exhaust the stack.
    for (; e != NULL; e = e->operand2) {
        llnd* a = llnd_operand1_node(e);
        // Only operands are compared, so a string constant at the very root is left for the
        // caller. All replaced places share the same r.
        if (Is_String_Val_With_Val(a, s))
            e->operand1 = r;
        else
            Replace_String_In_Expression(a, s, r);
        if (Is_String_Val_With_Val(e->operand2, s)) {
            // The walk ends here so that it does not enter r, which may itself contain the string
            // s.
            e->operand2 = r;
            break;
        }
    }
    return 0;
}

// Edits the caller's buffer in place, character for character, so the length stays the same and
// "\r\n" becomes two spaces.
char* Remove_Carriage_Return(char* s) {
    if (s == NULL) return NULL;
    for (char* p = s; *p; p++)
        if (*p == '\n' || *p == '\r') *p = ' ';
    return s;
}

// ---------------------------------------------------------------------------
// Parameter lists

int lenghtOfParamList(symb* f) {
    if (!is_function_like(f)) return 0;
    int n = 0;
    for (symb* p = SYMB_PARAM_LIST(f); p != NULL; p = SYMB_NEXT_PARAM(p)) n++;
    return n;
}

// Positions count from 0; one past the last parameter gives NULL, which insertSymbInArgList uses
// to detect a gap.
symb* GetThParam(symb* f, int i) {
    if (!is_function_like(f) || i < 0) return NULL;
    symb* p = SYMB_PARAM_LIST(f);
    for (; p != NULL && i > 0; i--) p = SYMB_NEXT_PARAM(p);
    return p;
}

symb* insertSymbInArgList(symb* f, int i, symb* p) {
    if (f == NULL || p == NULL || i < 0) return f;
    if (i == 0) {
        SYMB_NEXT_PARAM(p) = SYMB_PARAM_LIST(f);
        SYMB_PARAM_LIST(f) = p;
        return f;
    }
    // The new parameter goes after position i - 1, so i equal to the length appends. With two
    // parameters, i = 2 links p behind the second, while i = 3 finds no predecessor and leaves the
    // list unchanged.
    symb* before = GetThParam(f, i - 1);
    if (before == NULL) {
        Message("Warning: Request to insert parameter way past existing last param.", 0);
        return f;
    }
    // p must take over the rest of the list before its predecessor's link is overwritten, or the
    // later parameters would be lost.
    SYMB_NEXT_PARAM(p) = SYMB_NEXT_PARAM(before);
    SYMB_NEXT_PARAM(before) = p;
    return f;
}

void appendSymbToArgList(symb* f, symb* p) {
    if (f == NULL || p == NULL) return;
    symb* last = SYMB_PARAM_LIST(f);
    if (last == NULL) {
        SYMB_PARAM_LIST(f) = p;
        return;
    }
    while (SYMB_NEXT_PARAM(last) != NULL) last = SYMB_NEXT_PARAM(last);
    // p's own next link is left as it is, so any parameters already chained behind p come along.
    SYMB_NEXT_PARAM(last) = p;
}

// ---------------------------------------------------------------------------
// Statement edits and counts

bfnd* LibextractStmt(bfnd* s) {
    if (s == NULL) return NULL;
    // Takes out s together with everything nested in it, up to its last node, and hands back what
    // was cut.
    return extractBifSectionBetween(s, getLastNodeOfStmt(s));
}

bfnd* LibdeleteStmt(bfnd* s) { return LibextractStmt(s); }

bfnd* LibreplaceWithStmt(bfnd* old, bfnd* list) {
    if (old == NULL || list == NULL) return list;
    // The neighbour and the parent have to be read while old is still linked in, because they mark
    // the place where list goes after the extraction.
    bfnd* prev = getNodeBefore(old);
    bfnd* parent = parent_stmt(old);
    LibextractStmt(old);
    return insertBfndListIn(list, prev, parent) ? list : NULL;
}

// Counts from 1 along the thread, so n = 1 is s itself and nested statements count as well as
// siblings.
bfnd* getStatementNumber(bfnd* s, int n) {
    if (n < 1) return NULL;
    for (; s != NULL && n > 1; n--) s = s->thread;
    return s;
}

// Passing v twice is harmless: the two tests are joined by "or", so a matching child counts once.
int countInStmtNode1(bfnd* s, int v) { return countInStmtNode2(s, v, v); }

// Looks at direct children only, the first child list before the second. i counts from 0 and drops
// only on a match, since the decrement is the last test: with i = 1 the first match lowers it to 0
// and the second is returned.
bfnd* GetcountInStmtNode1(bfnd* s, int v, int i) {
    if (s == NULL || i < 0) return NULL;
    blob* lists[2] = {s->child_list1, s->child_list2};
    for (int l = 0; l < 2; l++)
        for (blob* b = lists[l]; b != NULL; b = b->next)
            if (b->stmt != NULL && b->stmt->variant == v && i-- == 0) return b->stmt;
    return NULL;
}

int countInStmtNode2(bfnd* s, int a, int b) {
    if (s == NULL) return 0;
    int n = 0;
    blob* lists[2] = {s->child_list1, s->child_list2};
    for (int l = 0; l < 2; l++)
        for (blob* c = lists[l]; c != NULL; c = c->next)
            if (c->stmt != NULL && (c->stmt->variant == a || c->stmt->variant == b)) n++;
    return n;
}

// Visits s before its children and combines the results bit by bit. A nonzero result does not stop
// the walk, so fn still runs on the whole subtree. The next cell is read after the call on a
// child, so fn must not free the list cell that holds its statement.
int Apply_To_Bif(bfnd* s, int (*fn)(bfnd*)) {
    if (s == NULL || fn == NULL) return 0;
    int r = fn(s);
    for (blob* b = s->child_list1; b != NULL; b = b->next) r |= Apply_To_Bif(b->stmt, fn);
    for (blob* b = s->child_list2; b != NULL; b = b->next) r |= Apply_To_Bif(b->stmt, fn);
    return r;
}
