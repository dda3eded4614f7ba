// Declarator and declaration builders, block ends, loop nests and labels.
#include <stdlib.h>

#include "pdb/db/db.h"
#include "pdb/lowlevel/declbuild.h"
#include "pdb/lowlevel/lowlevel_shared.h"
#include "pdb/lowlevel/query.h"
#include "pdb/lowlevel/stmtlist.h"
#include "pdb/lowlevel/types.h"

using namespace pdb_lowlevel;

namespace {

int is_ptr_or_ref(data_type* t) {
    return t != NULL && (t->variant == T_POINTER || t->variant == T_REFERENCE);
}

// The types whose declarator can be wrapped in pointer and reference layers.
int wrappable(data_type* t) {
    if (!is_type(t)) return 0;
    switch (t->variant) {
        case T_DERIVED_COLLECTION:
        case T_DERIVED_TYPE:
        case T_DESCRIPT:
        case T_ARRAY:
        case T_FUNCTION:
            return 1;
        default:
            // The answer comes from the variant tables, so they must be filled before declarators
            // are built.
            return isAtomicType(t->variant);
    }
}

// Wraps e once per pointer or reference layer from t down, the outermost
// layer innermost.
llnd* wrap_layers(llnd* e, data_type* t) {
    // For a pointer to a reference the first pass makes DEREF_OP around e and the second ADDR_OP
    // around that. Each new node gets the type of the layer it stands for.
    for (; is_ptr_or_ref(t); t = TYPE_BASE_TYPE(t))
        e = newExpr(t->variant == T_POINTER ? DEREF_OP : ADDR_OP, t, e);
    return e;
}

// Stops at the last layer if that has no base type, so the result is NULL only when t is NULL.
data_type* under_layers(data_type* t) {
    while (is_ptr_or_ref(t) && TYPE_BASE_TYPE(t) != NULL) t = TYPE_BASE_TYPE(t);
    return t;
}

// Last statement of s's sub-tree in pre-order, whatever the language.
bfnd* preorder_last(bfnd* s) {
    for (;;) {
        // The second list follows the first in pre-order, so the last statement lies in it
        // whenever it is not empty.
        blob* list = s->child_list2 != NULL ? s->child_list2 : s->child_list1;
        if (list == NULL) return s;
        while (list->next != NULL) list = list->next;
        s = list->stmt;
    }
}

// The parent is preferred because its sub-tree also holds the siblings of s, whose links are then
// rebuilt with it. Without a parent, or at the global scope, s itself is the root.
bfnd* rethread_root(bfnd* s) {
    bfnd* p = s->control_parent;
    if (p == NULL || s->variant == GLOBAL_SCOPE_STMT) return s;
    return p;
}

// Rebuilds the thread below root and reconnects its end to what followed
// the sub-tree before, so that no statement drops off the thread.
void rethread(bfnd* root, bfnd* following) {
    bfnd* last = LocalRedoBifNextChain(root);
    if (last != NULL) last->thread = following;
}

// A statement can name a label in two places: its label_use field or a LABEL_REF in its third
// expression. Labels are compared by number, so two Label objects with the same number match.
int uses_label(bfnd* t, Label* lab) {
    if (t->label_use != NULL && t->label_use->number == lab->number) return 1;
    llnd* e = t->expr[2];
    return e != NULL && e->variant == LABEL_REF && e->value.label != NULL &&
        e->value.label->number == lab->number;
}

bfnd* new_control_end(void) { return (bfnd*)newNode(CONTROL_END_STMT); }

} // namespace

// ---------------------------------------------------------------------------
// Declarations

llnd* findPtrRefExp(symb* s, data_type* t) {
    if (s == NULL) return NULL;
    llnd* ref;
    data_type* inner;
    data_type* layers = NULL;
    // For an array of pointers the array reference comes first and the pointer layers of its
    // element type go around it, as in *a[n].
    if (is_type(t) && t->variant == T_ARRAY) {
        ref = newExpr(ARRAY_REF, s->type, s, TYPE_RANGES(t));
        inner = t;
        layers = TYPE_BASE_TYPE(t);
    } else if (is_ptr_or_ref(t)) {
        // The variable takes the type beneath all layers; for a pointer to int it is a VAR_REF of
        // type int inside a DEREF_OP of the pointer type.
        inner = under_layers(t);
        ref = newExpr(VAR_REF, inner, s);
        layers = t;
    } else {
        return newExpr(VAR_REF, t, s);
    }
    // On this path the caller gets a warning and the bare reference without its layers, not NULL.
    if (s->type == NULL || !wrappable(inner)) {
        Message("Sorry declareAVar not completed yet", 0);
        return ref;
    }
    return wrap_layers(ref, layers);
}

// Builds the declarator for types that need no parameter list. A function type, or a missing type,
// ends in a warning and NULL, which decl_stmt passes on; functions go through makeDeclExpWPar.
llnd* makeDeclExp(symb* s) {
    data_type* t = s != NULL ? s->type : NULL;
    if (is_type(t)) {
        if (isAtomicType(t->variant) || t->variant == T_DESCRIPT || t->variant == T_DERIVED_TYPE ||
            t->variant == T_DERIVED_COLLECTION)
            return newExpr(VAR_REF, t, s);
        if (is_ptr_or_ref(t)) return findPtrRefExp(s, t);
        if (t->variant == T_ARRAY) {
            // Elements that are pointers or references need their layers around the array
            // reference, which a plain ARRAY_REF would lose.
            if (is_ptr_or_ref(TYPE_BASE_TYPE(t))) return findPtrRefExp(s, t);
            return newExpr(ARRAY_REF, t, s, TYPE_RANGES(t));
        }
    }
    Message("Sorry, makeDeclExp not completed yet", 0);
    return NULL;
}

// A function symbol becomes a FUNCTION_REF holding its parameters. A pointer or reference variable
// becomes a FUNC_PNTR whose first operand is the wrapped variable, as in (*f)(params).
llnd* makeDeclExpWPar(symb* s, llnd* params) {
    if (s == NULL || params == NULL) return NULL;
    if (s->variant == FUNCTION_SYMB) return newExpr(FUNCTION_REF, s->type, s, params, (llnd*)NULL);
    if (is_ptr_or_ref(s->type)) return newExpr(FUNC_PNTR, s->type, findPtrRefExp(s, s->type), params);
    Message("Sorry makeDeclExpWPar not completed yet", 0);
    return NULL;
}

namespace {

bfnd* decl_stmt(llnd* declarator, data_type* type) {
    // A declaration without a declarator would be written as a bare type.
    if (declarator == NULL) return NULL;
    llnd* list = newExpr(EXPR_LIST, NULL, declarator, (llnd*)NULL);
    bfnd* stmt = (bfnd*)newNode(VAR_DECL_STMT);
    if (list == NULL || stmt == NULL) return NULL;
    stmt->expr[0] = list;
    // The type sits in a different place for each language: a TYPE_EXP of its own in Fortran, the
    // type of the declarator list otherwise. A project without files counts as Fortran here, and a
    // missing project does not.
    if (Check_Lang_Fortran(DbState::ofRun().cur_proj))
        stmt->expr[1] = newExpr(TYPE_EXP, type);
    else
        list->type = type;
    return stmt;
}

} // namespace

bfnd* makeDeclStmt(symb* s) {
    if (s == NULL) return NULL;
    data_type* type = s->type;
    // The declarator already carries the ranges of an array, so the statement must name only the
    // type beneath.
    if (type != NULL && type->variant == T_ARRAY) type = lookForInternalBasetype(type);
    return decl_stmt(makeDeclExp(s), type);
}

bfnd* makeDeclStmtWPar(symb* s, llnd* params) {
    if (s == NULL) return NULL;
    return decl_stmt(makeDeclExpWPar(s, params), s->type);
}

// The scope of s is set before the declaration is built and stays set even if no declarator can be
// made for its type.
int declareAVar(symb* s, bfnd* scope) {
    if (s == NULL || scope == NULL) return 0;
    s->scope = scope;
    return insertBfndListIn(makeDeclStmt(s), scope, scope);
}

int declareAVarWPar(symb* s, llnd* params, bfnd* scope) {
    if (s == NULL || scope == NULL) return 0;
    s->scope = scope;
    return insertBfndListIn(makeDeclStmtWPar(s, params), scope, scope);
}

// ---------------------------------------------------------------------------
// Block ends and IF conversion

void addControlEndToStmt(bfnd* s) {
    if (s == NULL) return;
    bfnd* root = rethread_root(s);
    // Read before any list changes, because rethread needs the statement that came after the whole
    // sub-tree to join the thread again.
    bfnd* following = preorder_last(root)->thread;
    bfnd* last = getLastNodeOfStmtNoControlEnd(s);
    bfnd* end = new_control_end();
    if (end == NULL) return;
    appendBfndToList1(end, s);
    end->thread = last->thread;
    last->thread = end;
    // With a second block, the end of the first belongs between the two. The lists are now right,
    // so the thread is rebuilt from them instead of being patched by hand.
    if (s->child_list2 != NULL) {
        bfnd* end2 = new_control_end();
        if (end2 == NULL) return;
        appendBfndToList2(end2, s);
        rethread(root, following);
    }
}

void addControlEndToList2(bfnd* s) {
    if (s == NULL) return;
    bfnd* root = rethread_root(s);
    bfnd* following = preorder_last(root)->thread;
    bfnd* end = new_control_end();
    if (end == NULL) return;
    appendBfndToList2(end, s);
    rethread(root, following);
}

// A logical IF carries no control end, but the block form needs one, so it is added after the last
// statement with s as its parent. Other variants are left alone.
void LibconvertLogicIf(bfnd* s) {
    if (s == NULL || s->variant != LOG_IF_STMT) return;
    s->variant = IF_STMT;
    bfnd* end = new_control_end();
    if (end != NULL) insertBfndListIn(end, getLastNodeOfStmt(s), s);
}

// Takes the body out of s and returns its first statement, the head of the extracted section. NULL
// means there was nothing to take.
bfnd* LibextractStmtBody(bfnd* s) {
    if (s == NULL) return NULL;
    bfnd* last = getLastNodeOfStmt(s);
    if (last == s) return NULL;
    // A final control end stays with s.
    if (last->variant == CONTROL_END_STMT && last->control_parent == s) last = getNodeBefore(last);
    bfnd* first = s->thread;
    // After stepping back over the control end, last is s again if that end was the only thing in
    // the body.
    if (last == NULL || last == s || first == NULL || first->variant == CONTROL_END_STMT) return NULL;
    extractBifSectionBetween(first, last);
    return first;
}

// ---------------------------------------------------------------------------
// Language

int LibClanguage(void) { return !Check_Lang_Fortran(DbState::ofRun().cur_proj); }

// LibClanguage is the exact opposite, so one of the two always holds: a mixed project or none at
// all counts as C, a project without files as Fortran.
int LibFortranlanguage(void) { return Check_Lang_Fortran(DbState::ofRun().cur_proj); }

// ---------------------------------------------------------------------------
// Loops

int LibisEnddoLoop(bfnd* s) {
    if (s == NULL || s->variant != FOR_STMT) return 0;
    bfnd* last = getLastNodeOfStmt(s);
    // A loop that is its own last node has no body and so no control end.
    return last != NULL && last != s && last->variant == CONTROL_END_STMT;
}

// Counts s and the loops directly inside it as long as each body is just the next loop and a
// control end, hence the two children. For i around j around k, the walk counts i and j, and the
// test after it adds k, giving 3.
int LibperfectlyNested(bfnd* s) {
    if (s == NULL) return 0;
    int depth = 0;
    bfnd* t = s;
    while (t->variant == FOR_STMT && t->thread != NULL && t->thread->variant == FOR_STMT &&
           LibisEnddoLoop(t) && blobListLength(t->child_list1) == 2) {
        depth++;
        t = t->thread;
    }
    if (LibisEnddoLoop(t)) depth++;
    return depth;
}

// Looks only at direct children in the first list; a loop inside an IF is not found.
bfnd* LibgetNextNestedLoop(bfnd* s) {
    if (s == NULL) return NULL;
    for (blob* b = s->child_list1; b != NULL; b = b->next)
        if (b->stmt != NULL && b->stmt->variant == FOR_STMT) return b->stmt;
    return NULL;
}

bfnd* LibgetInnermostLoop(bfnd* s) {
    if (s == NULL) return NULL;
    int depth = LibperfectlyNested(s);
    if (LibgetNextNestedLoop(s) == NULL || depth == 0) return s;
    bfnd* t = s;
    // The depth includes s itself, so depth 3 takes two steps down.
    for (bfnd* next; depth > 1 && (next = LibgetNextNestedLoop(t)) != NULL; depth--) t = next;
    return t;
}

bfnd* LibgetPreviousNestedLoop(bfnd* s) {
    if (s == NULL || s->variant == GLOBAL_SCOPE_STMT) return NULL;
    for (bfnd* p = s->control_parent; p != NULL; p = p->control_parent) {
        if (p->variant == GLOBAL_SCOPE_STMT) return NULL;
        if (p->variant == FOR_STMT) return p;
    }
    return NULL;
}

namespace {

// The users of a label come in cells made for the asker alone; they go when
// the conversion is done with them.
struct LabelUsers {
    blob* head;
    explicit LabelUsers(blob* list) : head(list) {}
    // A copy would free the same cells twice. Only the cells are freed; the statements they point
    // to stay in the program.
    LabelUsers(const LabelUsers&) = delete;
    LabelUsers& operator=(const LabelUsers&) = delete;
    ~LabelUsers() {
        for (blob* b = head; b != NULL;) {
            blob* next = b->next;
            free(b);
            b = next;
        }
    }
};

} // namespace

// Gives a loop that ends at a labelled statement a control end of its own, and returns 1 if the
// loop has one at the end, 0 if it was refused. A terminal statement that does work is kept and
// followed by the new end; a CONTINUE is replaced. Loops that share one CONTINUE are converted
// together.
int convertToEnddoLoop(bfnd* loop) {
    if (loop == NULL || loop->variant != FOR_STMT) return 0;
    if (LibisEnddoLoop(loop)) return 1;
    // The last node can itself be a nested loop, so the search goes down until it meets the real
    // terminal statement.
    bfnd* t = getLastNodeOfStmt(loop);
    // A loop without a body has no terminal statement; stop there rather
    // than ask a childless loop for its last node forever.
    while (t != NULL && t != loop && t->variant == FOR_STMT) {
        bfnd* next = getLastNodeOfStmt(t);
        if (next == t) return 0;
        t = next;
    }
    if (t == NULL || t == loop) return 0;

    if (t->variant != CONTINUE_STMT) {
        if (t->label == NULL) return 0;
        LabelUsers users(getLabelUDChain(t->label, loop));
        // Another user still needs the label, which is about to be removed, so the loop is left
        // unchanged.
        if (blobListLength(users.head) > 1) return 0;
        bfnd* end = new_control_end();
        if (end == NULL) return 0;
        insertBfndListIn(end, t, loop);
        t->label = NULL;
        loop->label_use = NULL;
        return 1;
    }

    // The CONTINUE must be the terminal statement of this very loop; otherwise removing it would
    // leave some other statement without its label.
    if (t->label == NULL || loop->label_use == NULL || loop->label_use->number != t->label->number) return 0;
    LabelUsers users(getLabelUDChain(t->label, loop));
    if (blobListLength(users.head) <= 1) {
        // Found before the deletion, since the new end goes in after this statement once the
        // CONTINUE is off the thread.
        bfnd* prev = getNodeBefore(t);
        if (prev == NULL) return 0;
        bfnd* end = new_control_end();
        if (end == NULL) return 0;
        end->comment = t->comment;
        loop->label_use = NULL;
        deleteBfnd(t);
        insertBfndListIn(end, prev, loop);
        return 1;
    }
    // Tested before anything is altered: a jump to the label would lose its target if the CONTINUE
    // went away.
    for (blob* u = users.head; u != NULL; u = u->next)
        if (u->stmt->variant != FOR_STMT) return 0;
    bfnd* prev = getNodeBefore(t);
    if (prev == NULL) return 0;
    deleteBfnd(t);
    int first = 1;
    for (blob* u = users.head; u != NULL; u = u->next) {
        bfnd* user = u->stmt;
        user->label_use = NULL;
        bfnd* end = new_control_end();
        if (end == NULL) return 0;
        if (first) end->comment = t->comment;
        first = 0;
        // The users come in thread order, outer loops first, and each end goes in right after
        // prev, ahead of those already there. For i around j this yields prev, end of j, end of i,
        // which is the proper nesting.
        insertBfndListIn(end, prev, user);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Scopes and labels

// A label's scope: a program unit, function or the file.
static int is_label_scope(int variant) {
    switch (variant) {
        case PROC_HEDR_STMT:
        case PROG_HEDR_STMT:
        case GLOBAL_SCOPE_STMT:
        case FUNC_HEDR_STMT:
            return 1;
        default:
            return 0;
    }
}

// Starts with s itself and climbs its parents. Unlike getScopeForLabel it also stops at
// PROS_HEDR_STMT, which can hold declarations but does not bound labels.
bfnd* LibGetScopeForDeclare(bfnd* s) {
    for (bfnd* p = s; p != NULL; p = p->control_parent)
        if (p->variant == PROS_HEDR_STMT || is_label_scope(p->variant)) return p;
    return NULL;
}

bfnd* getScopeForLabel(bfnd* s) {
    for (bfnd* p = s; p != NULL; p = p->control_parent)
        if (is_label_scope(p->variant)) return p;
    return NULL;
}

// Collects the statements that use the label within its scope, from the scope statement up to but
// not including the last one, in thread order. The cells are new and belong to the caller, which
// has to free them; NULL means no users or no scope.
blob* getLabelUDChain(Label* lab, bfnd* s) {
    if (lab == NULL) return NULL;
    bfnd* scope = getScopeForLabel(s);
    if (scope == NULL) return NULL;
    bfnd* last = getLastNodeOfStmt(scope);
    if (last == NULL || last == scope) return NULL;
    blob *head = NULL, *tail = NULL;
    for (bfnd* t = scope; t != NULL && t != last; t = t->thread) {
        if (!uses_label(t, lab)) continue;
        blob* cell = (blob*)newNode(BLOB_NODE_KIND);
        if (cell == NULL) break;
        cell->stmt = t;
        cell->next = NULL;
        if (tail == NULL)
            head = cell;
        else
            tail->next = cell;
        tail = cell;
    }
    return head;
}
