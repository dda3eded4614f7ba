// Reference lists: for every symbol of a file, the statements whose
// expressions mention it, in the order a walk over the statement tree meets
// them. Also the list cells and result records used across the database.
#include "pdb/db/reflist.h"
#include "pdb/db/db_memory.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

using namespace pdb_memory;

namespace {

// While gen_udchain runs: the tail cell of each symbol's list by id, so
// that appending does not walk lists that grow long in big files.
struct tail_slot {
    // Kept beside the tail so that build_ref can tell whether the slot belongs to its symbol or to
    // another one with the same id.
    symb* symbol;
    blob* tail;
};
// NULL outside gen_udchain or when the table could not be allocated; build_ref then finds the end
// of a list by walking it.
tail_slot* tails = NULL;
int tail_count = 0;

// Only the fill count is reset; the array keeps its capacity for the next statement.
void empty_visited_set(void) { DbState::ofRun().ref_fill = 0; }

// Tells whether the expression variant is one the walk goes through by
// walking operand 1 and then going on with operand 2.
bool fortran_pair(int v) {
    switch (v) {
        case LIST_311:
        case EXPR_LIST:
        case LIST_313:
        case SUBSCRIPT_EXP:
        case RANGE_315:
        case LIST_385:
        case SEQ_EXP:
        case SPEC_PAIR:
        case OBJECT_LIST:
        case EQUIV_LIST:
        case CONCAT_OP:
            return true;
        default:
            // The range test relies on the numeric order of the operator codes, so renumbering or
            // inserting codes between these two changes what the walk enters.
            return v >= EQ_OP && v <= EXPONENT_OP;
    }
}

// The C counterpart of fortran_pair. Its range ends at DIVIDE_OP, so operators such as AND_OP and
// EXPONENT_OP are listed by name.
bool c_pair(int v) {
    switch (v) {
        case EXPR_LIST:
        case LIST_313:
        case SUBSCRIPT_EXP:
        case ASSIGN_OP:
        case FUNC_PNTR:
        case MINUSMINUS_OP:
        case PLUSPLUS_OP:
        case EXPR_IF:
        case EXPR_IF_PAIR:
        case EXPR_410:
        case EXPR_414:
        case PNTR_ARR_REF:
        case AND_OP:
        case EXPONENT_OP:
        case BITAND_OP:
        case BITOR_OP:
        case LSHIFT_OP:
        case RSHIFT_OP:
        case DIVIDE_OP_401:
        case LE_OP:
        case GE_OP:
        case NE_OP:
            return true;
        default:
            return v >= EQ_OP && v <= DIVIDE_OP;
    }
}

void record(bfnd* owner, symb* symbol) {
    // A reference without its symbol names nothing to record.
    if (symbol == NULL) return;
    // check_ref also adds the id, so the first mention in a statement builds a cell and later ones
    // do not: a statement that mentions x on both sides of an assignment gets one cell in x's
    // list.
    if (check_ref(symbol->id) == 0) build_ref(symbol, owner);
}

void walk_list(blob* list, void (*walk)(bfnd*)) {
    // The next link is read after the walk, so the walk must not free or relink the cell. A cell
    // without a statement does no harm, as both walkers return at once on NULL.
    for (blob* b = list; b != NULL; b = b->next) walk(b->stmt);
}

} // namespace

// A cell that belongs to no file's count, unlike those of alloc_blob1, and NULL when memory runs
// out; build_ref tests for that.
blob* alloc_blob(void) { return (blob*)calloc(1, sizeof(blob)); }

blob1* new_blob1(void) { return (blob1*)calloc(1, sizeof(blob1)); }

obj_info* new_obj_info(void) { return (obj_info*)calloc(1, sizeof(obj_info)); }

// Puts a tagged cell in front of next and returns the new head. ref is stored as given, and on
// NULL the old list is unchanged and still the caller's.
blob1* make_blob1(char tag, void* ref, blob1* next) {
    blob1* b = new_blob1();
    if (b == NULL) return NULL;
    b->tag = tag;
    b->ref = ref;
    b->next = next;
    return b;
}

// Keeps the two string pointers without copying them, so the strings must live as long as the
// record is used.
obj_info* make_obj_info(char* filename, int line, int line_extra, char* text) {
    obj_info* o = new_obj_info();
    if (o == NULL) return NULL;
    o->filename = filename;
    o->line = line;
    o->line_extra = line_extra;
    o->text = text;
    return o;
}

// Tests and enters in one step: 1 when the id was already in the visited set, 0 when it has just
// been added. Asking twice about the same id therefore gives 0 and then 1.
int check_ref(int id) {
    DbState& db = DbState::ofRun();
    for (int i = 0; i < db.ref_fill; i++)
        if (db.ref_ids[i] == id) return 1;
    // The array grows only when full, to 200 entries first and then by doubling: 400, 800 and so
    // on.
    if (db.ref_fill == db.ref_capacity) {
        int cap = db.ref_capacity == 0 ? 200 : db.ref_capacity * 2;
        db.ref_ids = (int*)must_realloc(db.ref_ids, (size_t)cap, sizeof(int));
        db.ref_capacity = cap;
    }
    db.ref_ids[db.ref_fill++] = id;
    return 0;
}

// Appends a cell for the statement at the end of the symbol's list, with no test for duplicates;
// that is left to record. It also works outside gen_udchain, only more slowly on long lists.
void build_ref(symb* symbol, bfnd* stmt) {
    if (symbol == NULL) return;
    blob* cell = alloc_blob();
    if (cell == NULL) no_memory();
    cell->stmt = stmt;
    cell->next = NULL;

    tail_slot* slot = NULL;
    // The bounds are checked before the table is read, and the symbol is compared because the id
    // alone may lead to another symbol's slot.
    if (tails != NULL && symbol->id >= 0 && symbol->id < tail_count && tails[symbol->id].symbol == symbol)
        slot = &tails[symbol->id];

    if (symbol->ref_list == NULL) {
        symbol->ref_list = cell;
    } else if (slot != NULL && slot->tail != NULL && slot->tail->next == NULL) {
        slot->tail->next = cell;
    } else {
        // Reached without a usable tail: no table, a slot of another symbol, or a tail that has
        // had cells added behind it.
        blob* last = symbol->ref_list;
        while (last->next != NULL) last = last->next;
        last->next = cell;
    }
    if (slot != NULL) slot->tail = cell;
}

// Recurses into operand 1 and loops on operand 2, so a long list chained through operand 2 does
// not deepen the stack. A variant that is not handled ends the walk of that branch.
void visit_llnd(bfnd* owner, llnd* expr) {
    llnd* e = expr;
    while (e != NULL) {
        int v = e->variant;
        if (v == SYMB_REF || v == VAR_REF || v == ARRAY_REF) {
            record(owner, e->value.symbol);
            return;
        }
        // Tested before fortran_pair, so for these variants operand 2 is not visited even if their
        // code lies within its range.
        if (v == PROC_CALL || v == FUNCTION_CALL || v == UMINUS_OP || v == NOT_OP) {
            e = e->operand1;
        } else if (fortran_pair(v)) {
            visit_llnd(owner, e->operand1);
            e = e->operand2;
        } else {
            return;
        }
    }
}

void cvisit_llnd(bfnd* owner, llnd* expr) {
    llnd* e = expr;
    while (e != NULL) {
        switch (e->variant) {
            case VAR_REF:
                record(owner, e->value.symbol);
                return;
            case ARRAY_REF:
                record(owner, e->value.symbol);
                // After the array's own symbol the walk goes on into operand 1, so for a[i] with
                // the subscript held there, a is entered first and then i.
                e = e->operand1;
                break;
            case RECORD_REF:
            case POINTST_OP:
            case PROC_CALL:
            case FUNCTION_CALL:
            case INIT_LIST:
            case VEC_CONST:
            case DEREF_OP:
            case UMINUS_OP:
            case NOT_OP:
            case BIT_COMPLEMENT_OP:
            case UPLUS_OP:
            case SUBTRACT_OP_402:
                e = e->operand1;
                break;
            default:
                if (!c_pair(e->variant)) return;
                cvisit_llnd(owner, e->operand1);
                e = e->operand2;
                break;
        }
    }
}

// Enters the references of one statement and then of its children. The visited set is shared by
// all statements and each visit empties it, so a statement's own expressions must be walked before
// its child lists; afterwards the set holds the ids of some other statement.
void visit_bfnd(bfnd* s) {
    if (s == NULL) return;
    empty_visited_set();
    switch (s->variant) {
        case GLOBAL_SCOPE_STMT:
        case PROG_HEDR_STMT:
        case PROC_HEDR_STMT:
        case FUNC_HEDR_STMT:
            walk_list(s->child_list1, visit_bfnd);
            break;
        case FOR_STMT:
        case CDOALL_STMT:
            // The loop variable is entered first, past the visited set.
            build_ref(s->symbol, s);
            for (int i = 0; i < 3; i++) visit_llnd(s, s->expr[i]);
            walk_list(s->variant == FOR_STMT ? s->child_list1 : s->child_list2, visit_bfnd);
            break;
        case WHILE_STMT:
            visit_llnd(s, s->expr[0]);
            walk_list(s->child_list1, visit_bfnd);
            break;
        case IF_STMT:
        case ELSEIF_STMT:
        case WHERE_STMT:
            visit_llnd(s, s->expr[0]);
            walk_list(s->child_list1, visit_bfnd);
            walk_list(s->child_list2, visit_bfnd);
            break;
        case LOG_IF_STMT:
            visit_llnd(s, s->expr[0]);
            // Only the first child is visited; further cells in the list are ignored.
            if (s->child_list1 != NULL) visit_bfnd(s->child_list1->stmt);
            break;
        case ASSIGN_STMT:
        case IDENTIFY_STMT:
            visit_llnd(s, s->expr[0]);
            visit_llnd(s, s->expr[1]);
            break;
        case CALL_STMT:
        case ARITH_IF_STMT:
            visit_llnd(s, s->expr[0]);
            break;
        default:
            break;
    }
}

// The walk for C files, under the same rule as visit_bfnd: expressions before children. Headers
// and blocks contribute no references of their own, only those of the statements inside them.
void cvisit_bfnd(bfnd* s) {
    if (s == NULL) return;
    empty_visited_set();
    switch (s->variant) {
        case GLOBAL_SCOPE_STMT:
        case PROG_HEDR_STMT:
        case PROC_HEDR_STMT:
        case FUNC_HEDR_STMT:
        case BASIC_BLOCK_STMT:
        case PAR_STMT:
            walk_list(s->child_list1, cvisit_bfnd);
            break;
        case IF_STMT:
            cvisit_llnd(s, s->expr[0]);
            walk_list(s->child_list1, cvisit_bfnd);
            walk_list(s->child_list2, cvisit_bfnd);
            break;
        case FOR_STMT:
            for (int i = 0; i < 3; i++) cvisit_llnd(s, s->expr[i]);
            walk_list(s->child_list1, cvisit_bfnd);
            break;
        case PARFOR_STMT:
            cvisit_llnd(s, s->expr[0]);
            cvisit_llnd(s, s->expr[1]);
            walk_list(s->child_list1, cvisit_bfnd);
            break;
        case WHILE_LOOP_STMT:
        case WHILE_STMT:
        case DO_WHILE_STMT:
        case SWITCH_STMT:
            cvisit_llnd(s, s->expr[0]);
            walk_list(s->child_list1, cvisit_bfnd);
            break;
        case RETURN_STMT:
        case C_EXP_STMT:
        case CASE_OPTION_STMT:
        case C_RETURN_STMT:
            cvisit_llnd(s, s->expr[0]);
            break;
        default:
            break;
    }
}

// Builds the reference lists by one walk from the file's global statement. Lists already present
// are kept and appended to, so a second run on the same file enters its references again. A file
// of another language, or one without statements, is left as it is.
void gen_udchain(file_obj* file) {
    if (file == NULL || file->first_bfnd == NULL) return;
    void (*walk)(bfnd*) = NULL;
    // The file's own language: the same as the global one right after the
    // file was read, and still right when another file was read since.
    if (file->language == LANGUAGE_FORTRAN)
        walk = visit_bfnd;
    else if (file->language == LANGUAGE_C)
        walk = cvisit_bfnd;
    if (walk == NULL) return;

    int max_id = -1;
    for (symb* s = file->first_symb; s != NULL; s = s->thread)
        if (s->id > max_id) max_id = s->id;
    // The table is indexed directly by id: with ids 1 to 3 it has 4 slots and slot 0 stays unused.
    // Without symbols no table is made.
    if (max_id >= 0) {
        tails = (tail_slot*)calloc((size_t)max_id + 1, sizeof(tail_slot));
        if (tails != NULL) {
            tail_count = max_id + 1;
            for (symb* s = file->first_symb; s != NULL; s = s->thread) {
                if (s->id < 0) continue;
                // A list may already hold cells, so the tail is looked up once here and build_ref
                // continues behind it.
                blob* last = s->ref_list;
                while (last != NULL && last->next != NULL) last = last->next;
                tails[s->id].symbol = s;
                tails[s->id].tail = last;
            }
        }
    }

    walk(file->global_stmt);

    free(tails);
    // Both must be reset, since build_ref would otherwise look into freed memory on a later call.
    tails = NULL;
    tail_count = 0;
}

void dump_udchain(file_obj* file) {
    if (file == NULL || file->global_stmt == NULL || file->first_symb == NULL) return;
    for (symb* s = file->first_symb; s != NULL; s = s->thread) {
        if (s->ref_list == NULL) continue;
        fprintf(stderr, "Variable \"%s\" referenced at line(s) -- ", s->name != NULL ? s->name : "");
        for (blob* b = s->ref_list; b != NULL; b = b->next)
            fprintf(stderr, "%d%s", b->stmt != NULL ? b->stmt->line : 0, b->next != NULL ? ", " : "\n");
    }
}
