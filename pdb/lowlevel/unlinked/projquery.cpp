/*
 * Answers questions about a project by walking its statement trees, hash tables and dependence
 * arcs, returning most lists as linked blob1 cells that carry a source position and a text.
 * Procedure queries start at the current project's procedure hash, position queries at a file name
 * and line that FindBifNode turns into a statement; expressions and child lists are then searched
 * recursively from there. Texts come from the unparser picked by the language in DbState, not by
 * the statement's own file. The list being built, the call flag and the queried loop live in
 * file-level variables, so one query has to finish before the next begins.
 */
#include "pdb/lowlevel/unlinked/projquery.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "pdb/db/db_error.h"
#include "pdb/db/project.h"
#include "pdb/lowlevel/unlinked/cwriter.h"

// Chains indexed by hash_name(). GetVarInfo takes the first entry whose symbol has the name, so an
// entry early in a chain hides a later one of the same name.
struct hash_entry* var_hash[PDB_HASH_BUCKETS];
// When set, it takes precedence in type_text over the language's own UnparseType entry, even if
// the language is neither Fortran nor C.
char* (*unparse_type)(data_type*) = NULL;
// The loop GetDepInfo was last asked about; in_loop compares against it by pointer.
bfnd* dep_loop = NULL;
// Set as soon as find_call_in_expr meets a call, which ends the search of that statement's
// expressions. It has to be 0 again before the next statement is searched.
int call_found = 0;

namespace {

// Both are NULL for an empty list; otherwise the tail points at the last cell, so that appending
// needs no walk from the head.
blob1* result_head = NULL;
blob1* result_tail = NULL;

const char* const dep_type_names[] = {"flow", "anti", "output", "huh??", "got me?"};
// Indexed by one entry of dep::direct, 0 to 7. Each name is exactly two characters wide, blanks
// included, so the columns of a direction vector line up.
const char* const dep_dir_names[] = {"  ", "= ", "- ", "0-", "+ ", "0+", ". ", "+-"};

// Gives a malloc copy, or NULL both for a NULL text and when memory runs out, so callers cannot
// tell the two apart.
char* copy_text(const char* s) {
    if (s == NULL) return NULL;
    size_t n = strlen(s) + 1;
    char* c = (char*)malloc(n);
    if (c != NULL) memcpy(c, s, n);
    return c;
}

// Gives "" instead of NULL, which lets dep_cell pass the result straight to a %s.
const char* name_of(const symb* s) { return s != NULL && s->name != NULL ? s->name : ""; }

// NULL equals nothing here, not even another NULL, so unnamed records never match a query made
// without a name.
bool same(const char* a, const char* b) { return a != NULL && b != NULL && strcmp(a, b) == 0; }

// Texts of the writer of the language of the file read last.
bool known_language() {
    // Guards the language value before it indexes the Unparse tables; for another language the
    // text helpers return NULL rather than read an entry that may not exist.
    return DbState::ofRun().language == LANGUAGE_FORTRAN || DbState::ofRun().language == LANGUAGE_C;
}

char* stmt_text(bfnd* s) { return known_language() ? UnparseBfnd[DbState::ofRun().language](s) : NULL; }
char* expr_text(llnd* e) { return known_language() ? UnparseLlnd[DbState::ofRun().language](e) : NULL; }
char* symb_text(symb* s) { return known_language() ? UnparseSymb[DbState::ofRun().language](s) : NULL; }

char* type_text(data_type* t) {
    if (unparse_type != NULL) return unparse_type(t);
    return known_language() ? UnparseType[DbState::ofRun().language](t) : NULL;
}

// The character before the terminator; 0 for an empty name.
char last_char(const char* s) {
    size_t n = s != NULL ? strlen(s) : 0;
    return n > 0 ? s[n - 1] : 0;
}

// The filename is copied here but text is handed on as it stands, so callers pass a fresh copy or
// an unparser's text, not a pointer into the database. The first argument 1 of make_blob1 marks a
// cell holding an obj_info; 0 is used for plain text and for the nested lists of group().
blob1* info_cell(const char* filename, int line, int line_extra, char* text) {
    obj_info* o = make_obj_info(copy_text(filename), line, line_extra, text);
    return o != NULL ? make_blob1(1, o, NULL) : NULL;
}

// A NULL cell is skipped, so a failed allocation loses one entry and not the list. The tail then
// moves to the real end, which keeps it right even if the added cell brings followers.
void add_result(blob1* cell) {
    if (cell == NULL) return;
    if (result_tail != NULL)
        result_tail->next = cell;
    else
        result_head = cell;
    result_tail = cell;
    while (result_tail->next != NULL) result_tail = result_tail->next;
}

// Only forgets the old list and frees nothing: its cells already belong to whoever received them
// from an earlier query.
void new_result_list() {
    result_head = NULL;
    result_tail = NULL;
}

// Either side may be NULL. The caller must store the returned head, because an empty list has no
// cell to hang the tail on. Each call walks the whole first list.
blob1* append_list(blob1* list, blob1* tail) {
    if (list == NULL) return tail;
    blob1* last = list;
    while (last->next != NULL) last = last->next;
    last->next = tail;
    return list;
}

proj_obj* project_named(const char* name) {
    for (blob* b = DbState::ofRun().head_proj; b != NULL; b = b->next) {
        // The project list reuses the blob cell, whose stmt field holds a proj_obj here, hence the
        // cast through void*.
        proj_obj* p = (proj_obj*)(void*)b->stmt;
        if (p != NULL && same(p->name, name)) return p;
    }
    return NULL;
}

// The header of a procedure of the current project.
bfnd* find_procedure(const char* name) {
    DbState& db = DbState::ofRun();
    // The name is tested before hash_name() sees it.
    if (db.cur_proj == NULL || db.cur_proj->proc_hash == NULL || name == NULL) return NULL;
    // Different names can share a bucket, so each header's symbol name is compared as well; the
    // first match wins.
    for (blob* b = db.cur_proj->proc_hash[hash_name(name)]; b != NULL; b = b->next)
        if (b->stmt != NULL && b->stmt->symbol != NULL && same(b->stmt->symbol->name, name)) return b->stmt;
    return NULL;
}

// The file record above a statement: the control parent of the global
// statement (which is never followed upwards as a statement).
file_obj* file_of(bfnd* s) {
    // The step limit ends the climb even if the control parents form a cycle; the answer is then
    // NULL.
    for (int guard = 0; s != NULL && guard < 1000000; guard++) {
        if (s->variant == GLOBAL_SCOPE_STMT) return global_stmt_file(s);
        s = s->control_parent;
    }
    return NULL;
}

const char* filename_of(file_obj* f) { return f != NULL ? f->filename : NULL; }

bool is_call(int v) { return v == FUNCTION_CALL || v == PROC_CALL || v == FUNCTION_REF; }
// Codes 311 to 499 are the ones whose operands are searched; anything else counts as a leaf. The
// call searches test is_call first, so a call is recognised whatever its code.
bool stops_walk(int v) { return v < 311 || v >= 500; }

// ---- the call search of GetProcInfo kind 6 --------------------------------

void find_call_in_expr(file_obj* f, bfnd* s, llnd* e) {
    // Recurses into operand1 but loops along operand2, so a long list linked through operand2 does
    // not deepen the stack. The first call met ends the search, and the cell carries the text of
    // the whole statement: two calls in one statement give one cell.
    while (e != NULL) {
        if (is_call(e->variant)) {
            call_found = 1;
            add_result(info_cell(filename_of(f), s->line, s->line_extra, stmt_text(s)));
            return;
        }
        if (stops_walk(e->variant) || call_found) return;
        find_call_in_expr(f, s, e->operand1);
        if (call_found) return;
        e = e->operand2;
    }
}

// Needed ahead of its definition because the list search and the statement search call each other.
void find_calls_in_stmt(file_obj* f, bfnd* s);

void find_calls_in_list(file_obj* f, blob* list) {
    for (blob* b = list; b != NULL; b = b->next) {
        call_found = 0;
        find_calls_in_stmt(f, b->stmt);
    }
}

void find_calls_in_stmt(file_obj* f, bfnd* s) {
    if (s == NULL) return;
    switch (s->variant) {
        case GLOBAL_SCOPE_STMT:
        case PROG_HEDR_STMT:
        case PROC_HEDR_STMT:
        case BASIC_BLOCK_STMT:
        case STMT_106:
        case FOR_STMT:
        case WHILE_STMT:
        case CDOALL_STMT:
        case STMT_125:
        case FUNC_HEDR_STMT:
        case ARITH_IF_STMT:
        case LOG_IF_STMT:
            // A loop header with calls in two of its expressions still yields one cell. The
            // children are searched regardless, since find_calls_in_list clears the flag before
            // each of them.
            for (int i = 0; i < 3 && !call_found; i++) find_call_in_expr(f, s, s->expr[i]);
            find_calls_in_list(f, s->child_list1);
            break;
        case IF_STMT:
        case ELSEIF_STMT:
            // Only the condition in expr[0] is searched, then both branches; an else-if found in a
            // branch list is handled by this same case.
            find_call_in_expr(f, s, s->expr[0]);
            find_calls_in_list(f, s->child_list1);
            find_calls_in_list(f, s->child_list2);
            break;
        case CALL_STMT:
        case 371:
            // The statement is itself a call, so it is added without a look at its arguments; a
            // function call among them gives no cell of its own.
            add_result(info_cell(filename_of(f), s->line, s->line_extra, stmt_text(s)));
            break;
        default:
            for (int i = 0; i < 3 && !call_found; i++) find_call_in_expr(f, s, s->expr[i]);
            call_found = 0;
            break;
    }
}

// ---- the call structure of GetProcInfo kind 7 -----------------------------

blob1* expr_calls(file_obj* f, bfnd* s, llnd* e) {
    // Unlike find_call_in_expr, this gathers calls from both operands, left before right, and
    // names the callee instead of giving the statement's text. With f and g side by side the
    // result is f, g; with g as an argument of f it is f alone, because a call's operands are not
    // entered.
    if (e == NULL) return NULL;
    if (is_call(e->variant))
        return info_cell(filename_of(f), s->line, s->line_extra, copy_text(name_of(e->value.symbol)));
    if (stops_walk(e->variant)) return NULL;
    blob1* l1 = expr_calls(f, s, e->operand1);
    return append_list(l1, expr_calls(f, s, e->operand2));
}

blob1* call_structure(file_obj* f, blob* list);

blob1* exprs_calls(file_obj* f, bfnd* s) {
    blob1* l = NULL;
    for (int i = 0; i < 3; i++) l = append_list(l, expr_calls(f, s, s->expr[i]));
    return l;
}

// Builds one nested entry: an outer cell with tag 0 that refers to a list starting with the word
// ("loop" or "if") at the statement's position, followed by the members. Without members it
// returns NULL, so constructs that contain no call leave no trace in the structure.
blob1* group(file_obj* f, bfnd* s, const char* word, blob1* members) {
    if (members == NULL) return NULL;
    blob1* head = info_cell(filename_of(f), s->line, s->line_extra, copy_text(word));
    if (head == NULL) return NULL;
    head->next = members;
    return make_blob1(0, head, NULL);
}

// Keeps statement order: loops and ifs become nested groups, while other statements add their
// calls at the current level. A loop around a call of a, followed by a call of b, gives ((loop a)
// b).
blob1* call_structure(file_obj* f, blob* list) {
    blob1* result = NULL;
    for (blob* b = list; b != NULL; b = b->next) {
        bfnd* s = b->stmt;
        if (s == NULL) continue;
        switch (s->variant) {
            case WHILE_STMT:
            case STMT_106:
            case FOR_STMT:
            case PARFOR_STMT:
            case PAR_STMT:
                result = append_list(
                    result,
                    group(f, s, "loop", append_list(exprs_calls(f, s), call_structure(f, s->child_list1))));
                break;
            case CDOALL_STMT:
            case STMT_125:
                result = append_list(
                    result,
                    group(f, s, "loop", append_list(exprs_calls(f, s), call_structure(f, s->child_list2))));
                break;
            case IF_STMT:
            case ELSEIF_STMT: {
                // Condition, first branch and second branch go into one flat member list in that
                // order, so a reader of the result cannot tell which branch a call came from.
                blob1* m = expr_calls(f, s, s->expr[0]);
                m = append_list(m, call_structure(f, s->child_list1));
                m = append_list(m, call_structure(f, s->child_list2));
                result = append_list(result, group(f, s, "if", m));
                break;
            }
            case CALL_STMT:
            case 371:
                result = append_list(
                    result, info_cell(filename_of(f), s->line, s->line_extra, copy_text(name_of(s->symbol))));
                break;
            default:
                result = append_list(result, exprs_calls(f, s));
                break;
        }
    }
    return result;
}

// ---- variable references --------------------------------------------------

void var_ref_visit(bfnd* s, llnd* e) {
    // Handles one expression node for statement s: a variable or array is entered as referenced by
    // s, and for the operators and lists below the operands go on to visit_llnd.
    if (e == NULL) return;
    switch (e->variant) {
        case SYMB_REF:
        case VAR_REF:
        case ARRAY_REF:
            if (e->value.symbol != NULL) {
                check_ref(e->value.symbol->id);
                build_ref(e->value.symbol, s);
            }
            break;
        case PROC_CALL:
        case FUNCTION_CALL:
        case UMINUS_OP:
        case NOT_OP:
            visit_llnd(s, e->operand1);
            break;
        case LIST_311:
        case EXPR_LIST:
        case LIST_313:
        case RANGE_315:
        case SUBSCRIPT_EXP:
        case LIST_385:
        case SEQ_EXP:
        case OBJECT_LIST:
        case EQUIV_LIST:
            visit_llnd(s, e->operand1);
            if (e->operand2 != NULL) visit_llnd(s, e->operand2);
            break;
        default:
            // This is a numeric range, so it relies on the codes from EQ_OP to EXPONENT_OP all
            // being two-operand nodes; a new code placed between them would be visited the same
            // way.
            if ((e->variant >= EQ_OP && e->variant <= EXPONENT_OP) || e->variant == CONCAT_OP ||
                e->variant == SPEC_PAIR) {
                visit_llnd(s, e->operand1);
                visit_llnd(s, e->operand2);
            }
            break;
    }
}

// ---- dependences ----------------------------------------------------------

const char* dir_name(int d) { return d >= 0 && d < 8 ? dep_dir_names[d] : "??"; }

blob1* dep_cell(dep* d) {
    const char* type = d->type >= 0 && d->type < 5 ? dep_type_names[(int)d->type] : "??";
    int to_line = d->to_stmt != NULL ? d->to_stmt->line : 0;
    const char* fmt = "id:%s type:%s to line %d dir_vect =(%s,%s,%s)\n";
    // This pass only measures, so the buffer fits a symbol name of any length. Its arguments must
    // stay identical to those of the second snprintf, or the text could be cut.
    int n = snprintf(NULL, 0, fmt, name_of(d->symbol), type, to_line, dir_name(d->direct[1]),
                     dir_name(d->direct[2]), dir_name(d->direct[3]));
    char* text = n >= 0 ? (char*)malloc((size_t)n + 1) : NULL;
    if (text == NULL) return NULL;
    snprintf(text, (size_t)n + 1, fmt, name_of(d->symbol), type, to_line, dir_name(d->direct[1]),
             dir_name(d->direct[2]), dir_name(d->direct[3]));
    return make_blob1(0, text, NULL);
}

blob1* text_cell(const char* text) { return make_blob1(0, copy_text(text), NULL); }

// The loop statement counts as inside itself, so arcs that start or end at its header qualify. The
// climb stops at the global statement, whose control parent is a file record and not a statement.
bool in_loop(bfnd* s) {
    for (int guard = 0; s != NULL && guard < 1000000; guard++) {
        if (s == dep_loop) return true;
        if (s->variant == GLOBAL_SCOPE_STMT) return false;
        s = s->control_parent;
    }
    return false;
}

blob1* loop_deps(blob* list, int level) {
    blob1* result = NULL;
    for (blob* b = list; b != NULL; b = b->next) {
        bfnd* s = b->stmt;
        if (s == NULL) continue;
        // Arcs leaving the same statement are chained through arc_links[0].
        for (dep* d = s->dep_from; d != NULL; d = d->arc_links[0]) {
            bool array = d->symbol != NULL && d->symbol->type != NULL && d->symbol->type->variant == T_ARRAY;
            // Keeps an arc only if both ends lie in the queried loop and its direction at this
            // level is neither blank (0) nor "= " (1). Arrays count with any dependence type,
            // other symbols only with type 0, "flow". So an "anti" arc with direction 4 is kept
            // for an array and dropped for a scalar. The level is checked against 0 to 10 before
            // it is used as an index.
            if (level >= 0 && level < 11 && d->direct[level] > 1 && (array || d->type == 0) &&
                in_loop(d->from_stmt) && in_loop(d->to_stmt))
                result = append_list(result, dep_cell(d));
        }
        result = append_list(result, loop_deps(s->child_list1, level));
        result = append_list(result, loop_deps(s->child_list2, level));
    }
    return result;
}

// The statement kinds that add to the nesting level in GetDepInfo. Adding or removing one shifts
// which direction entry is read for the loops nested inside it.
bool is_loop(int v) { return v == FOR_STMT || v == CDOALL_STMT || v == WHILE_STMT || v == WHILE_LOOP_STMT; }

// ---- roles of names -------------------------------------------------------

int symb_kind_in_expr(llnd* e, const char* name) {
    // Searches the node itself, then operand1, then operand2, and the first match decides. -1
    // means no match, so it must never become a role code.
    if (e == NULL) return -1;
    int code = -1;
    switch (e->variant) {
        case SYMB_REF:
            code = 3;
            break;
        case VAR_REF:
            code = 4;
            break;
        case ARRAY_REF:
            code = 5;
            break;
        case RECORD_REF:
            code = 6;
            break;
        case REF_310:
            code = 7;
            break;
        case LABEL_REF:
            code = 8;
            break;
        case FUNCTION_CALL:
            code = 2;
            break;
        case OBJECT_LIST:
            // Without a symbol the node takes no role of its own and the search goes straight on
            // to its operands.
            if (e->value.symbol != NULL) code = 9;
            break;
        default:
            break;
    }
    // A label is reached through value.label instead of value.symbol, so it needs a branch of its
    // own.
    if (code == 8) {
        // A label is named by its symbol when it has one, else by its number.
        Label* l = e->value.label;
        if (l != NULL) {
            char number[24];
            // The number is compared as text: label 100 without a symbol matches the name "100".
            // Once a label has a symbol, its number is no longer tried.
            snprintf(number, sizeof number, "%d", l->number);
            if (same(l->symbol != NULL ? l->symbol->name : number, name)) return code;
        }
    } else if (code >= 0 && e->value.symbol != NULL && same(e->value.symbol->name, name)) {
        return code;
    }
    int r = symb_kind_in_expr(e->operand1, name);
    return r != -1 ? r : symb_kind_in_expr(e->operand2, name);
}

} // namespace

// ---------------------------------------------------------------------------

blob1* GetProjInfo(const char* project_name, int kind) {
    DbState& db = DbState::ofRun();
    // Done before the lookup, so a failed query leaves no cells of an earlier one in the list.
    new_result_list();
    proj_obj* p = project_named(project_name);
    if (p == NULL) {
        db_set_err("GetProjInfo -- no such project \"%s\"", project_name != NULL ? project_name : "");
        return NULL;
    }
    // The file list holds the file given last first; "list order" is the
    // list as it stands.
    switch (kind) {
        case 1:
            for (blob* b = p->file_list; b != NULL; b = b->next)
                add_result(info_cell(cell_file(b)->filename, 0, 0, NULL));
            break;
        // Kind 2 takes all top-level statements in Fortran but only function headers in C; kind 4
        // takes the rest in C and gives nothing in other languages. In C a function therefore
        // shows up under 2 and a top-level declaration under 4.
        case 2:
        case 4:
            if (kind == 4 && db.language != LANGUAGE_C) break;
            for (blob* b = p->file_list; b != NULL; b = b->next) {
                file_obj* f = cell_file(b);
                // A file that has no global statement adds no entries.
                if (f->global_stmt == NULL) continue;
                for (blob* c = f->global_stmt->child_list1; c != NULL; c = c->next) {
                    bfnd* s = c->stmt;
                    if (s == NULL) continue;
                    bool take = kind == 2 ? (db.language == LANGUAGE_FORTRAN ||
                                             (db.language == LANGUAGE_C && s->variant == FUNC_HEDR_STMT))
                                          : s->variant != FUNC_HEDR_STMT;
                    if (take)
                        add_result(info_cell(s->filename != NULL ? s->filename->name : NULL, s->line,
                                             s->line_extra, stmt_text(s)));
                }
            }
            break;
        // Gathers file names into three groups by their last character: 'c' first, then 'h', then
        // the rest, empty names included. Only the 'h' group drops duplicates, as several files
        // may name the same header: a.c, x.h, b.c, x.h comes out as a.c, b.c, x.h.
        case 5: {
            std::vector<const char*> c_names, h_names, others;
            for (blob* b = p->file_list; b != NULL; b = b->next)
                for (file_name* n = cell_file(b)->first_filename; n != NULL; n = n->next) {
                    char last = last_char(n->name);
                    if (last == 'c') {
                        c_names.push_back(n->name);
                    } else if (last == 'h') {
                        bool seen = false;
                        for (const char* h : h_names) seen = seen || same(h, n->name);
                        if (!seen) h_names.push_back(n->name);
                    } else {
                        others.push_back(n->name);
                    }
                }
            for (auto* names : {&c_names, &h_names, &others})
                for (const char* n : *names) add_result(info_cell(n, 0, 0, NULL));
            break;
        }
        default:
            break;
    }
    // An unknown kind and a query that matched nothing both end here with NULL and no error text.
    return result_head;
}

// The procedure is looked up before the kind is checked, so an unknown procedure gives NULL
// without an error text whatever the kind. Kinds 4 and 8 pass the check and yield NULL silently.
blob1* GetProcInfo(const char* proc_name, int kind) {
    new_result_list();
    bfnd* h = find_procedure(proc_name);
    if (h == NULL) return NULL;
    if (kind == 3 || kind < 1 || kind > 8) {
        db_set_err("GetProcInfo -- No such info available");
        return NULL;
    }
    file_obj* f = file_of(h);
    switch (kind) {
        case 1:
        case 2: {
            llnd* e = h->expr[kind == 1 ? 2 : 1];
            // Where the expression has a second operand, that operand is unparsed instead of the
            // whole.
            if (e != NULL && e->operand2 != NULL) e = e->operand2;
            return info_cell(filename_of(f), h->line, h->line_extra, expr_text(e));
        }
        // Joins the header's text and the declaration of each parameter, in parameter order, into
        // a single cell. Each unparser text is a heap copy and is freed once appended; a NULL text
        // is left out.
        case 5: {
            std::string text;
            char* t = stmt_text(h);
            if (t != NULL) text += t;
            free(t);
            for (symb* p = h->symbol != NULL ? SYMB_PARAM_LIST(h->symbol) : NULL; p != NULL;
                 p = SYMB_NEXT_PARAM(p)) {
                t = symb_text(p);
                if (t != NULL) text += t;
                free(t);
            }
            return info_cell(filename_of(f), h->line, h->line_extra, copy_text(text.c_str()));
        }
        case 6:
            // The flag belongs to one statement: cleared before each, or a
            // statement without children (an arithmetic if) that held a call
            // would hide the calls of the statements after it.
            find_calls_in_list(f, h->child_list1);
            call_found = 0;
            return result_head;
        case 7: {
            // The first cell names the procedure, so one without calls still returns a list of one
            // cell. The shared result list is not used here.
            blob1* head = info_cell(filename_of(f), h->line, h->line_extra, copy_text(proc_name));
            if (head != NULL) head->next = call_structure(f, h->child_list1);
            return head;
        }
        default:
            return NULL;
    }
}

// Returns 0 on each path; the work shows only in the reference lists that the visits extend.
int GetVarInfo(const char* name) {
    if (name == NULL) return 0;
    symb* found = NULL;
    for (struct hash_entry* e = var_hash[hash_name(name)]; e != NULL && found == NULL; e = e->next)
        if (e->symbol != NULL && same(e->symbol->name, name)) found = e->symbol;
    if (found == NULL) return 0;
    // The visits append to reference lists, the found symbol's among them:
    // walk the statements it had when the query started, or the walk would
    // never reach the end of a list that grows under it.
    std::vector<bfnd*> stmts;
    for (blob* b = found->ref_list; b != NULL; b = b->next) stmts.push_back(b->stmt);
    for (bfnd* s : stmts) {
        if (s == NULL) continue;
        // An inclusive range of expr slots: last = -1 makes the loop below run zero times for
        // statement kinds not listed. An assignment visits slots 0 and 1, a FOR_STMT slots 0 to 2.
        int first = 0, last = -1;
        switch (s->variant) {
            case IF_STMT:
            case WHILE_STMT:
            case CALL_STMT:
            case WHERE_STMT:
            case ELSEIF_STMT:
            case ARITH_IF_STMT:
            case ASSIGNED_GOTO_STMT:
            case COMPUTED_GOTO_STMT:
            case LOG_IF_STMT:
                last = 0;
                break;
            case FOR_STMT:
            case CDOALL_STMT:
                last = 2;
                break;
            case ASSIGN_STMT:
            case IDENTIFY_STMT:
                last = 1;
                break;
            default:
                break;
        }
        for (int i = first; i <= last; i++) var_ref_visit(s, s->expr[i]);
    }
    return 0;
}

int GetTypeInfo(void) { return 0; }

// Without a procedure name it collects the symbols of that name from every file of the current
// project; with one it gives a single cell from that procedure's file.
blob1* GetTypeDef(const char* type_name, const char* proc_name) {
    if (type_name == NULL || DbState::ofRun().cur_proj == NULL) return NULL;
    // One bucket number serves the symbol tables of all files, since each is indexed by the same
    // hash.
    int bucket = hash_name(type_name);
    if (proc_name == NULL) {
        blob1* list = NULL;
        for (blob* b = DbState::ofRun().cur_proj->file_list; b != NULL; b = b->next) {
            file_obj* f = cell_file(b);
            if (f->symbol_hash == NULL) continue;
            for (struct hash_entry* e = f->symbol_hash[bucket]; e != NULL; e = e->next) {
                symb* s = e->symbol;
                if (s == NULL || !same(s->name, type_name)) continue;
                // A type declared at file level is named after its file.
                const char* where =
                    s->scope != NULL && s->scope->symbol != NULL ? s->scope->symbol->name : f->filename;
                blob1* cell = info_cell(where, 0, 0, type_text(s->type));
                if (cell != NULL) {
                    // Cells are put in front, so the match found last comes first in the result.
                    cell->next = list;
                    list = cell;
                }
            }
        }
        return list;
    }
    bfnd* h = find_procedure(proc_name);
    if (h == NULL) {
        db_set_err("GetTypeDef -- no such procedure \"%s\"", proc_name);
        return NULL;
    }
    file_obj* f = file_of(h);
    if (f != NULL && f->symbol_hash != NULL)
        for (struct hash_entry* e = f->symbol_hash[bucket]; e != NULL; e = e->next)
            if (e->symbol != NULL && same(e->symbol->name, type_name))
                return info_cell(proc_name, 0, 0, type_text(e->symbol->type));
    db_set_err("GetTypeDef -- No such type \"%s\"", type_name);
    return NULL;
}

// Tests a statement before its children, so when several start on the same line the outermost or
// first is returned: for a loop with its body on one line, the loop. The file name is compared for
// each statement too, because a tree can hold statements that carry different file names.
bfnd* rec_num_search(bfnd* root, int line, const char* file_name) {
    if (root == NULL) return NULL;
    if (root->line == line && root->filename != NULL && same(root->filename->name, file_name)) return root;
    for (blob* b = root->child_list1; b != NULL; b = b->next)
        if (bfnd* s = rec_num_search(b->stmt, line, file_name)) return s;
    for (blob* b = root->child_list2; b != NULL; b = b->next)
        if (bfnd* s = rec_num_search(b->stmt, line, file_name)) return s;
    return NULL;
}

bfnd* FindBifNode(const char* file_name, int line) {
    for (blob* b = DbState::ofRun().cur_proj != NULL ? DbState::ofRun().cur_proj->file_list : NULL; b != NULL;
         b = b->next) {
        file_obj* f = cell_file(b);
        // The first file with this name settles the result: if the line has no statement there,
        // NULL comes back without an error text and no other file is tried.
        if (same(f->filename, file_name)) return rec_num_search(f->first_bfnd, line, file_name);
    }
    db_set_err("No such file \"%s\" in this project", file_name != NULL ? file_name : "");
    return NULL;
}

// put_prop adds at the front, so for a name stored twice the newest value is found. A stored null
// value looks the same as a missing property.
void* bget_prop(bfnd* stmt, const char* name) {
    if (stmt == NULL) return 0;
    for (struct prop_cell* p = stmt->props; p != NULL; p = p->next)
        if (same(p->name, name)) return p->value;
    return 0;
}

void* get_prop(const char* file_name, int line, const char* name) {
    bfnd* s = FindBifNode(file_name, line);
    return s != NULL ? bget_prop(s, name) : 0;
}

// Returns 0 on success and 1 on failure, the reverse of a truth value.
int put_prop(const char* file_name, int line, const char* name, void* value) {
    bfnd* s = FindBifNode(file_name, line);
    if (s == NULL) return 1;
    struct prop_cell* p = (struct prop_cell*)malloc(sizeof *p);
    if (p == NULL) {
        db_set_err("put_prop -- No more space");
        return 1;
    }
    // Only the pointers are kept, so the name and the value must outlive the property cell.
    p->name = const_cast<char*>(name);
    p->value = value;
    p->next = s->props;
    s->props = p;
    return 0;
}

blob1* GetDepInfo(const char* file_name, int line) {
    bfnd* s = FindBifNode(file_name, line);
    if (s == NULL) return NULL;
    // For a statement other than a FOR_STMT, all arcs leaving it are listed, without heading or
    // filter.
    if (s->variant != FOR_STMT) {
        blob1* list = NULL;
        for (dep* d = s->dep_from; d != NULL; d = d->arc_links[0]) list = append_list(list, dep_cell(d));
        return list;
    }
    // Must be set before loop_deps runs, because in_loop tests both ends of each arc against it.
    dep_loop = s;
    int level = 0;
    // The loop counts itself, so an outermost loop has level 1 and a loop directly inside it level
    // 2, which selects direct[2].
    for (bfnd* p = s; p != NULL && p->variant != GLOBAL_SCOPE_STMT; p = p->control_parent)
        if (is_loop(p->variant)) level++;
    // The heading is returned even if nothing follows; a list of one cell means that no such
    // dependence was found.
    blob1* head = text_cell("Essential dependences inhibiting parallelization of loop are:\n");
    if (head == NULL) return NULL;
    head->next = loop_deps(s->child_list1, level);
    return head;
}

int SymbType(const char* file_name, int line, const char* name) {
    bfnd* s = FindBifNode(file_name, line);
    if (s == NULL) return -1;
    // The statement's own symbol is tried first and gives 0 for a program, 1 for a procedure
    // header, 2 for a function header or call. On other statement kinds a match here decides
    // nothing, and the expressions are searched for the codes 2 to 9.
    if (s->symbol != NULL && same(s->symbol->name, name)) {
        switch (s->variant) {
            case CALL_STMT:
            case FUNC_HEDR_STMT:
                return 2;
            case PROG_HEDR_STMT:
                return 0;
            case PROC_HEDR_STMT:
                return 1;
            default:
                break;
        }
    }
    for (int i = 0; i < 3; i++) {
        int r = symb_kind_in_expr(s->expr[i], name);
        if (r != -1) return r;
    }
    db_set_err("No such symbol \"%s\" in line %d", name != NULL ? name : "", line);
    return -1;
}

// Gives the line of the last direct child in the first child list, for any kind of statement that
// has one; -1 stands for no statement, no children or an empty last cell.
int EndOfLoop(const char* file_name, int line) {
    bfnd* s = FindBifNode(file_name, line);
    if (s == NULL || s->child_list1 == NULL) return -1;
    blob* b = s->child_list1;
    while (b->next != NULL) b = b->next;
    return b->stmt != NULL ? b->stmt->line : -1;
}

// The first program header in file-list order decides, even if it has no symbol and the answer is
// then NULL. The returned name belongs to the symbol, so the caller must not free it.
char* ProjName(proj_obj* project) {
    for (blob* b = project != NULL ? project->file_list : NULL; b != NULL; b = b->next) {
        file_obj* f = cell_file(b);
        if (f == NULL || f->global_stmt == NULL) continue;
        for (blob* c = f->global_stmt->child_list1; c != NULL; c = c->next)
            if (c->stmt != NULL && c->stmt->variant == PROG_HEDR_STMT)
                return c->stmt->symbol != NULL ? c->stmt->symbol->name : NULL;
    }
    return NULL;
}

// Reads the language from the statement's own file record, so in a project of mixed languages it
// can differ from the one in DbState that selects the unparser. -1 means that no file record was
// reached.
int GetLangType(bfnd* stmt) {
    file_obj* f = file_of(stmt);
    return f != NULL ? f->language : -1;
}
