/*
 * Turns statements, expressions, types and symbols of the program tree into Fortran text laid out
 * for fixed form. The funparse_ entry points clear one shared work area, let the funp_ functions
 * append to it, and return what finish() copies out. A block goes down through funp_blck, which
 * writes leading comments, the statement's own line by way of funp_bfnd, and then its child lists;
 * the words come from a table of forms or, for less regular shapes, from a switch. The work area,
 * the two context flags and the pending comment are file-level state, so one entry call must end
 * before another begins.
 */
#include "pdb/lowlevel/unlinked/fwriter.h"

#include "pdb/lowlevel/unlinked/WriterState.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

// The work area: it grows, so a text of any length fits.
std::string out;
// Set while the list of a parameter statement is written. The EXPR_LIST case of funp_llnd, several
// calls further down, then adds "=value" after each named constant.
int in_param = 0;
// Set while an implicit statement is written: characters then lose their quotes and a range takes
// '-' instead of ':', as in "implicit real(a-h)".
int in_implicit = 0;
// The next comment of the current statement still to be written; it points into the statement's
// own list and is not freed here. Once the type 0 comments are passed, what it points at belongs
// at the end of the statement's line.
cmnt* pending_comment = NULL;

// NULL writes nothing, so an optional node text or the result of operator_text() can be passed
// without a test.
void put(const char* s) {
    if (s != NULL) out += s;
}

void putc1(char c) { out += c; }

void putint(int v) {
    // 24 bytes hold the sign, digits and terminator of an int of up to 64 bits.
    char n[24];
    snprintf(n, sizeof n, "%d", v);
    out += n;
}

// Fixed form reads a statement only up to column 72 and silently drops the
// rest: the last line of the work area is continued on lines that start
// with five blanks and a '+' (as the template unparser's line filter does).
void continue_long_line() {
    const size_t columns = 72;
    // Only the text after the last newline is measured, so this has to run before the line is
    // ended; afterwards the last line would be empty and nothing would be folded.
    size_t start = out.rfind('\n');
    start = start == std::string::npos ? 0 : start + 1;
    // A line of exactly 72 characters stays whole. One of 150 is cut after 72; the other 78 with
    // their six-character prefix make 84, so they are cut again after 66 of them, and the last 12
    // end up on a third line.
    while (out.size() - start > columns) {
        out.insert(start + columns, "\n     +");
        // Steps over the 72 kept characters and the newline, to the first blank of the new line.
        // The prefix therefore counts towards that line's 72 columns.
        start += columns + 1;
    }
}

void indent(int level) {
    for (int i = 0; i < level; i++) out += "  ";
}

// Ends an entry call. The work area is emptied even when malloc fails, in which case the caller
// gets NULL; an empty work area gives an empty string, not NULL.
char* finish() {
    char* copy = (char*)malloc(out.size() + 1);
    if (copy != NULL) memcpy(copy, out.c_str(), out.size() + 1);
    out.clear();
    return copy;
}

// Never returns NULL: a missing symbol and a missing name both read as "". Callers rely on this
// when they pass the result to strcmp or look at its first character.
const char* symbol_name(const symb* s) { return s != NULL && s->name != NULL ? s->name : ""; }

// The dotted operators bring their own blanks and the others stand tight, so funp_binary adds no
// spacing: "a .lt. b+1". A variant that is not a binary operator gives NULL.
const char* operator_text(int variant) {
    switch (variant) {
        case EQ_OP:
            return " .eq. ";
        case LT_OP:
            return " .lt. ";
        case GT_OP:
            return " .gt. ";
        case FORTRAN_NE_OP:
            return " .ne. ";
        case FORTRAN_LE_OP:
            return " .le. ";
        case FORTRAN_GE_OP:
            return " .ge. ";
        case ADD_OP:
            return "+";
        case SUBTRACT_OP:
            return "-";
        case OR_OP:
            return " .or. ";
        case MULTIPLY_OP:
            return "*";
        case DIVIDE_OP:
            return "/";
        case MODULO_OP:
            return "";
        case AND_OP:
            return " .and. ";
        case EXPONENT_OP:
            return "**";
        case CONCAT_OP:
            return "//";
        case XOR_OP:
            return " .xor. ";
        case EQV_OP:
            return " .eqv. ";
        case NEQV_OP:
            return " .neqv. ";
        default:
            return NULL;
    }
}

// 1 binds tightest; 0 for leaves, which never get parentheses.
int precedence(const llnd* e) {
    // NULL and the variants not listed, among them names, calls and the unary operators, rank 0,
    // so funp_binary writes them bare. The exception is a negation as the base of a power, which
    // it tests for separately.
    if (e == NULL) return 0;
    switch (e->variant) {
        case EXPONENT_OP:
            return 1;
        case MULTIPLY_OP:
        case DIVIDE_OP:
            return 2;
        case ADD_OP:
        case SUBTRACT_OP:
            return 3;
        case CONCAT_OP:
            return 4;
        case EQ_OP:
        case LT_OP:
        case GT_OP:
        case FORTRAN_NE_OP:
        case FORTRAN_LE_OP:
        case FORTRAN_GE_OP:
            return 5;
        case AND_OP:
            return 7;
        case OR_OP:
        case XOR_OP:
            return 8;
        case EQV_OP:
        case NEQV_OP:
            return 9;
        default:
            return 0;
    }
}

// Names of the type codes.
const char* type_table_name(int code) {
    // An unknown code gives an empty string, so the caller simply writes no type word.
    switch (code) {
        case T_INT:
            return "integer";
        case T_FLOAT:
            return "real";
        case T_DOUBLE:
            return "double precision";
        case T_CHAR:
            return "character";
        case T_BOOL:
            return "logical";
        case T_STRING:
            return "character";
        case 557:
            return "gate";
        case 558:
            return "event";
        case 559:
            return "sequence";
        case T_COMPLEX:
            return "complex";
        case T_DOUBLE_COMPLEX:
            return "double complex";
        default:
            return "";
    }
}

void funp_llnd(llnd* e);
int funp_type_name(data_type* t, int use_symbol);
void funp_blck(bfnd* s, int level);

void funp_params(symb* proc) {
    putc1('(');
    // The comma depends on whether another parameter follows, so none trails. A missing procedure
    // or an empty list still gives "()".
    for (symb* p = proc != NULL ? SYMB_PARAM_LIST(proc) : NULL; p != NULL; p = SYMB_NEXT_PARAM(p)) {
        put(symbol_name(p));
        if (SYMB_NEXT_PARAM(p) != NULL) putc1(',');
    }
    putc1(')');
}

// precedence() ranks a unary minus 0 like a leaf, so the rank alone cannot tell funp_binary that
// the base of a power is a negation.
bool is_negation(const llnd* e) { return e != NULL && e->variant == UMINUS_OP; }

// Writes an operator with its operands, adding parentheses from the ranks of precedence(), where a
// larger number binds looser. The tree itself carries the grouping, so parentheses are needed just
// where the bare text would be read differently.
void funp_binary(llnd* e) {
    int level = precedence(e);
    int l1 = precedence(e->operand1);
    int l2 = precedence(e->operand2);
    // "**" groups from the right and binds tighter than a unary minus, so
    // its base keeps its parentheses when it is a power too (a**b**c reads
    // as a**(b**c)) or a negation (-(a)**2 reads as -(a**2)).
    bool power = e->variant == EXPONENT_OP;
    // An equal rank on the left needs none, since the other operators group from the left: (a-b)-c
    // becomes "a-b-c". (a+b)*c has 3 > 2 and keeps them, and (a**b)**c keeps them through the test
    // for powers, 1 == 1.
    if (l1 > level || (power && (l1 == level || is_negation(e->operand1)))) {
        putc1('(');
        funp_llnd(e->operand1);
        putc1(')');
    } else {
        funp_llnd(e->operand1);
    }
    put(operator_text(e->variant));
    // On the right an equal rank needs them too: a-(b-c) has 3 >= 3, and "a-b-c" would give
    // another value. In a+b*c the right side has 2 < 3 and stays bare.
    if (l2 >= level && l2 != 0) {
        putc1('(');
        funp_llnd(e->operand2);
        putc1(')');
    } else {
        funp_llnd(e->operand2);
    }
}

// Forms: how a statement or an expression of a simple shape is written.
// The text stands as it is, but for "$0", "$1" and "$2", the expression
// in that slot (a statement's expressions, an expression's operands 1 and
// 2), "$s" the symbol's name and "$t" the node's text; "$?N...$." is
// written only when slot N holds an expression, "$!N...$." only when it
// holds none.
struct Form {
    int variant;
    const char* form;
};

// An expression's value is its symbol or its text: each is read only
// where the form asks for it.
struct FormParts {
    llnd* slot[3];
    const symb* symbol;
    const char* text;
};

const char* form_of(const Form* table, size_t count, int variant) {
    // The first entry with the variant wins. NULL means that no form exists and the caller must go
    // on to its switch; an empty form is still a form, and writes nothing.
    for (size_t k = 0; k < count; k++)
        if (table[k].variant == variant) return table[k].form;
    return NULL;
}

void write_form(const char* form, const FormParts& p) {
    // For example "$1$?2,$2::$.$!2 $.$0" with "integer", "parameter " and "n" in slots 1, 2 and 0
    // gives "integer,parameter ::n". With slot 2 empty, the first part is skipped and the second
    // supplies the blank: "integer n".
    for (const char* c = form; *c != '\0'; c++) {
        if (*c != '$') {
            putc1(*c);
            continue;
        }
        c++;
        if (*c >= '0' && *c <= '2') {
            // An empty slot is NULL, which funp_llnd accepts, so "$N" without a condition writes
            // nothing for it.
            funp_llnd(p.slot[*c - '0']);
        } else if (*c == 's') {
            put(symbol_name(p.symbol));
        } else if (*c == 't') {
            put(p.text);
        } else if (*c == '?' || *c == '!') {
            // A part that is not written is skipped past its closing mark.
            bool present = p.slot[c[1] - '0'] != NULL;
            // Moves onto the slot digit, which leaves the '?' or '!' at c[-1] for the test below.
            c++;
            // '?' wants the slot filled and '!' wants it empty; otherwise the part is skipped. The
            // scan stops at the first "$.", so conditional parts cannot be nested, and a part
            // without its closing mark would send the scan past the end of the form.
            if (present != (c[-1] == '?')) {
                while (!(c[0] == '$' && c[1] == '.')) c++;
                // Leaves c on the '.', which the loop's own increment then passes.
                c++;
            }
        } // else the closing mark of a part that is written
    }
}

// In the list forms operand 2 is the rest of the list, so "$1$?2,$2$." recurses and writes a comma
// only where something follows: "a,b,c". The unary operators and mod enclose their operands
// themselves, so what stands inside them does not depend on precedence().
const Form expr_forms[] = {
    {FLOAT_VAL, "$t"},
    {DOUBLE_VAL, "$t"},
    {STRING_EXP, "$t"},
    {KEYWORD_VAL, "$t"},
    {STRING_VAL, "'$t'"},
    {COMPLEX_VAL, "($1,$2)"},
    {SYMB_REF, "$s"},
    {VAR_REF, "$s"},
    {REF_310, "$s"},
    {TYPE_REF, "$s"},
    {REF_458, "$s"},
    {503, "$s"},
    {ARRAY_REF, "$s$?1($1)$."},
    {PNTR_ARR_REF, "$1($2)"},
    {RECORD_REF, "$1%$2"},
    {STRUCT_CONST, "$s($1)"},
    {PROC_CALL, "$s($1)"},
    {FUNCTION_CALL, "$s($1)"},
    {CONST_EXP, "(/$1/)"},
    {EXPR_381, "$1$?2($2)$."},
    {EXPR_382, "$1,$2"},
    {FORALL_EXP, "$1, FORALL=($s=$2)"},
    {IOACCESS, "($1, $s=$2)"},
    {EQUIV_LIST, "($1)$?2, $2$."},
    {LIST_311, "$1$?2,$2$."},
    {LIST_313, "$1$?2,$2$."},
    {LIST_385, "$1$?2,$2$."},
    {RANGE_315, "$1$?2:$2$."},
    {SEQ_EXP, "$1$?2:$2$."},
    {SPEC_PAIR, "$1=$2"},
    // Fortran has no modulo operator (its empty operator text would run
    // the operands together): the intrinsic.
    {MODULO_OP, "mod($1,$2)"},
    {UMINUS_OP, " -($1)"},
    {UPLUS_OP, " +($1)"},
    {NOT_OP, " .not. ($1)"},
    {PAREN_EXP, "($1)"},
    {ASSIGN_OP, "=$1"},
    {STAR_EXP, " : "},
    {DEREF_OP, "$1"},
    {USE_RENAME, "$1=>$2"},
    {STRING_LENGTH, "*$1"},
    {USE_ONLY, "only: $1"},
    {ORDERED_EXP, "ordered "},
    {EXTENDED_EXP, "extended "},
    {MAX_PARALLEL_EXP, "max parallel = $1"},
    {PARAMETER_ATTR, "parameter "},
    {PUBLIC_ATTR, "public "},
    {PRIVATE_ATTR, "private "},
    {ALLOCATABLE_ATTR, "allocatable "},
    {EXTERNAL_ATTR, "external "},
    {OPTIONAL_ATTR, "optional "},
    {IN_ATTR, "intent (in) "},
    {OUT_ATTR, "intent (out) "},
    {INOUT_ATTR, "intent (inout) "},
    {INTRINSIC_ATTR, "intrinsic "},
    {POINTER_ATTR, "pointer "},
    {SAVE_ATTR, "save "},
    {TARGET_ATTR, "target "},
    {DIMENSION_ATTR, "dimension ($1)"},
    {550, "default"},
    {457, ""},
};

// Appends the text of one expression and, by recursion, of its operands. NULL writes nothing, so
// callers pass optional expressions without a test.
void funp_llnd(llnd* e) {
    if (e == NULL) return;
    // The forms are tried first, so a variant that has one never reaches the switch. This is how
    // MODULO_OP becomes "mod(a,b)" although operator_text() lists it as well.
    if (const char* form = form_of(expr_forms, sizeof expr_forms / sizeof *expr_forms, e->variant)) {
        // Slot 0 stays empty for expressions, so $1 and $2 match the numbers of the operands.
        write_form(form, {{NULL, e->operand1, e->operand2}, e->value.symbol, e->value.text});
        return;
    }
    llnd *o1 = e->operand1, *o2 = e->operand2;
    switch (e->variant) {
        case INT_VAL:
            putint(e->value.ival);
            break;
        case LABEL_REF:
            if (e->value.label != NULL) putint(e->value.label->number);
            break;
        case CHAR_VAL:
            // In an implicit statement the character is a letter of a range, written bare;
            // anywhere else it is a character constant in quotes.
            if (!in_implicit) putc1('\'');
            putc1(e->value.cval);
            if (!in_implicit) putc1('\'');
            break;
        case BOOL_VAL:
            put(e->value.ival ? ".TRUE." : ".FALSE.");
            break;
        // These two pointers must not go to funp_llnd, which would read the characters as a node.
        case KEYWORD_ARG:
            // Both operands hold texts here.
            put((const char*)o1);
            putc1('=');
            put((const char*)o2);
            break;
        case EXPR_LIST:
            funp_llnd(o1);
            // Inside a parameter statement each list element that names a constant is followed by
            // its value, as in "parameter (n=10, m=20)". The rest of the list is written by
            // recursion with the flag still set.
            if (in_param && o1 != NULL && o1->value.symbol != NULL &&
                o1->value.symbol->variant == CONSTANT_SYMB) {
                putc1('=');
                funp_llnd(SYMB_CONST_VALUE(o1->value.symbol));
            }
            if (o2 != NULL) {
                put(", ");
                funp_llnd(o2);
            }
            break;
        case OBJECT_LIST:
        case OBJECT_LIST_418:
            // A symbol on the list node is the name of a group and goes before its members in
            // slashes: "common /blk/a, b". Operand 2 is the next group or element, after a comma.
            if (e->value.symbol != NULL) {
                putc1('/');
                put(symbol_name(e->value.symbol));
                putc1('/');
            }
            funp_llnd(o1);
            if (o2 != NULL) {
                put(", ");
                funp_llnd(o2);
            }
            break;
        case SUBSCRIPT_EXP:
            funp_llnd(o1);
            // "1:10" in a subscript, "a-h" in an implicit statement.
            putc1(in_implicit ? '-' : ':');
            funp_llnd(o2);
            break;
        case EQ_OP:
        case LT_OP:
        case GT_OP:
        case FORTRAN_NE_OP:
        case FORTRAN_LE_OP:
        case FORTRAN_GE_OP:
        case ADD_OP:
        case SUBTRACT_OP:
        case OR_OP:
        case MULTIPLY_OP:
        case DIVIDE_OP:
        case AND_OP:
        case EXPONENT_OP:
        case CONCAT_OP:
        case XOR_OP:
        case EQV_OP:
        case NEQV_OP:
            funp_binary(e);
            break;
        case IMPLICIT_TYPE:
            // The 1 makes funp_type_name go by the type's code even when the type has a name.
            funp_type_name(e->type, 1);
            if (o1 != NULL) {
                putc1('(');
                funp_llnd(o1);
                putc1(')');
            }
            break;
        case TYPE_EXP:
            funp_type_name(e->type, 1);
            // The ranges are read only for type codes from T_INT to T_ARRAY. What they hold
            // follows the type word directly, so a STRING_LENGTH of 10 turns "character" into
            // "character*10".
            if (e->type != NULL && e->type->variant >= T_INT && e->type->variant <= T_ARRAY)
                funp_llnd(TYPE_RANGES(e->type));
            break;
        default:
            // An unknown variant is reported and leaves a gap in the text; the writing goes on.
            fprintf(stderr, "unp_llnd -- bad llnd ptr %d!\n", e->variant);
            break;
    }
}

// Appends the name of a type and returns 1, or returns 0 when it has nothing to write. With
// use_symbol 0 a type that has a name is written by that name; with any other value the name is
// passed over and the type code decides.
int funp_type_name(data_type* t, int use_symbol) {
    if (t == NULL) return 0;
    if (use_symbol == 0 && t->name != NULL) {
        put(symbol_name(t->name));
        return 1;
    }
    switch (t->variant) {
        case T_INT:
        case T_FLOAT:
        case T_DOUBLE:
        case T_CHAR:
        case T_BOOL:
        case T_STRING:
        case T_COMPLEX:
        case T_DOUBLE_COMPLEX:
            put(type_table_name(t->variant));
            return 1;
        case T_GATE:
            put("gate");
            return 1;
        case T_EVENT:
            put("event");
            return 1;
        case T_SEQUENCE:
            put("sequence");
            return 1;
        case T_ARRAY:
        case T_POINTER:
            // Arrays and pointers are written as their element or target type, by its name if it
            // has one. Dimensions are left to the caller.
            return funp_type_name(TYPE_BASE_TYPE(t), 0);
        case T_DERIVED_TYPE:
            put("type (");
            put(symbol_name(TYPE_TYPE_SYMBOL(t)));
            putc1(')');
            return 1;
        default:
            return 0;
    }
}

// Writes the header shared by the loop statements. Keyword "do ", label 10, symbol i, bounds 1 and
// 100 and step 2 give "do 10 i = 1, 100 , 2".
void funp_do_header(const char* keyword, bfnd* s) {
    put(keyword);
    // Only these two variants hold a list for the parentheses in slot 2. For a FOR_STMT the same
    // slot is the construct name, which funp_form has already written before the keyword.
    if ((s->variant == PARALLEL_DO_STMT || s->variant == PDO_STMT) && s->expr[2] != NULL) {
        put(" ( ");
        funp_llnd(s->expr[2]);
        put(" ) ");
    }
    if (s->label_use != NULL) {
        putint(s->label_use->number);
        putc1(' ');
    }
    put(symbol_name(s->symbol));
    put(" = ");
    if (s->expr[0] != NULL) {
        // The bounds are taken out of their node one by one, because a loop separates them with a
        // comma and the node's own text could use a colon.
        funp_llnd(s->expr[0]->operand1);
        put(", ");
        funp_llnd(s->expr[0]->operand2);
    }
    if (s->expr[1] != NULL) {
        put(" , ");
        funp_llnd(s->expr[1]);
    }
}

void funp_if_header(int variant, const char* keyword, bfnd* s) {
    put(keyword);
    putc1('(');
    funp_llnd(s->expr[0]);
    putc1(')');
    // The where block comes through here too and must not get a "then".
    if (variant == IF_STMT || variant == ELSEIF_STMT) put(" then");
}

// A control list goes in parentheses, as in "rewind (unit=6, err=20) ". A single item is a keyword
// pair of which only the value is written: unit=6 gives "rewind 6".
void funp_io_unit(bfnd* s) {
    llnd* e1 = s->expr[1];
    if (e1 != NULL && e1->variant == EXPR_LIST) {
        putc1('(');
        funp_llnd(e1);
        put(") ");
    } else if (e1 != NULL) {
        funp_llnd(e1->operand2);
    }
}

// The statements of a simple shape (see the forms above).
const Form stmt_forms[] = {
    {EQUIVALENCE_STMT, "equivalence $0"},
    {DIMENSION_STMT, "dimension $0"},
    {COMMON_STMT, "common $0"},
    {NAMELIST_STMT, "namelist $0"},
    {EXTERNAL_STMT, "external $0"},
    {INTRINSIC_STMT, "intrinsic $0"},
    {OPTIONAL_STMT, "optional :: $0"},
    {ALLOCATABLE_STMT, "allocatable :: $0"},
    {POINTER_STMT, "pointer :: $0"},
    {TARGET_STMT, "target :: $0"},
    {MODULE_PROC_STMT, "module procedure $0"},
    {PAR_PRIVATE_STMT, "private $0"},
    {DATA_STMT, "$0"},
    {IO_CONTROL_STMT, "$0"},
    {STMT_123, "$0"},
    {CONTINUE_STMT, "continue"},
    {RETURN_STMT, "return"},
    {SEQUENCE_STMT, "sequence "},
    {CONTAINS_STMT, "contains "},
    {ENTRY_STMT, "entry $s($0) "},
    {MODULE_STMT, "module $s"},
    {CASE_OPTION_STMT, "$?2$2:$.select case ($0)"},
    {SWITCH_STMT, "case ($0)$s"},
    {LOG_IF_STMT, "if ($0) "},
    {ARITH_IF_STMT, "if ($0) $1"},
    {WHERE_STMT, "where ($0) $1 = $2"},
    {ASSIGN_STMT, "$0 = $1"},
    {STMT_269, "$1=$2"},
    {POINTER_ASSIGN_STMT, "$s=> $0"},
    {IDENTIFY_STMT, "identify $0 $1"},
    {CALL_STMT, "call $s($0)"},
    {STMT_271, "call $s($0)"},
    {STRUCT_STMT, "type $?0,$0::$.$s"},
    {VAR_DECL_STMT, "$1$?2,$2::$.$!2 $.$0"},
    {SAVE_STMT, "save $?0$0$.$!0all$."},
    {STOP_STMT, "stop$?0'$0'$."},
    {COMPUTED_GOTO_STMT, "goto ($0) $1"},
    {GOTO_STMT, "goto $2"},
    {ASSIGNED_GOTO_STMT, "goto $s$0"},
    {PRIVATE_STMT, "private $?0:: $0$."},
    {PUBLIC_STMT, "public $?0:: $0$."},
    {USE_STMT, "use $s$?0, $0$."},
    {CYCLE_STMT, "cycle $s"},
    {EXIT_STMT, "exit $s"},
    {ALLOCATE_STMT, "allocate ($0$?1, stat = $1$.)"},
    {DEALLOCATE_STMT, "deallocate ($0$?1, stat = $1$.)"},
    {WRITE_STMT, "write ($1) $0"},
    {OPEN_STMT, "open ($1) "},
    {CLOSE_STMT, "close ($1) "},
    {INQUIRE_STMT, "inquire ($1) "},
    {SECTION_STMT, "section$?0($0)$.$?1wait ($1)$."},
    {CRITICAL_SECTION_STMT, "critical section$?0( $0) $.$?1guards ($1) $."},
    {GUARDS_STMT, "guards $0($1)"},
    {PARALLEL_STMT, "parallel $?0( $0) $."},
    {PARALLEL_SECTIONS_STMT, "parallel sections$?0( $0) $."},
    {PSECTIONS_STMT, "psections $?0($0) $."},
    {SINGLE_PROCESS_STMT, "single process$?0( $0) $."},
    {LOCK_STMT, "lock ($0)$?1guards ($1)$."},
    {UNLOCK_STMT, "unlock ($0)$?1guards ($1)$."},
    {POST_STMT, "post ($0)$?1guards ($1)$."},
    {WAIT_STMT, "wait ($0)$?1guards ($1)$."},
    {CLEAR_STMT, "clear ($0)$?1guards ($1)$."},
    {POST2_STMT, "post ($0, $1)$?2guards ($2)$."},
    {WAIT2_STMT, "wait ($0, $1)$?2guards ($2)$."},
    {SET2_STMT, "set ($0, $1)$?2guards ($2)$."},
    {NULLIFY_STMT, "nullify ($0)"},
    {ASSIGN_PAR_STMT, "assign ( $0)"},
    {RELEASE_STMT, "release ( $0)"},
};

// The form of a statement, between its indentation and its end.
void funp_form(bfnd* s) {
    int v = s->variant;
    llnd** x = s->expr;
    const char* name = symbol_name(s->symbol);
    if (const char* form = form_of(stmt_forms, sizeof stmt_forms / sizeof *stmt_forms, v)) {
        // A statement has no text of its own, hence the NULL; no statement form uses $t.
        write_form(form, {{x[0], x[1], x[2]}, s->symbol, NULL});
        return;
    }
    switch (v) {
        case PROG_HEDR_STMT:
            // A main program without a program statement is named "_MAIN": it
            // gets none back, since "program" needs a name.
            if (strcmp(name, "_MAIN") != 0) {
                put("program ");
                put(name);
            }
            break;
        case BLOCK_DATA_STMT:
            put("block data ");
            // "_BLOCK" marks a block data unit without a name. The name is optional in Fortran, so
            // the keyword can stand alone.
            if (strcmp(name, "_BLOCK") != 0) put(name);
            break;
        case PROC_HEDR_STMT:
            if (s->symbol != NULL && (s->symbol->attr & 0x8000)) put("recursive ");
            put("subroutine ");
            put(name);
            funp_params(s->symbol);
            break;
        case FUNC_HEDR_STMT:
            if (s->symbol != NULL && (s->symbol->attr & 0x8000)) put("recursive ");
            if (s->symbol != NULL && s->symbol->type != NULL) put(type_table_name(s->symbol->type->variant));
            put(" function ");
            put(name);
            funp_params(s->symbol);
            putc1(' ');
            if (x[0] != NULL) {
                put("result (");
                funp_llnd(x[0]);
                putc1(')');
            }
            break;
        case INTERFACE_STMT:
            put("interface ");
            if (s->symbol != NULL) {
                // Names in Fortran start with a letter, so the first character tells these cases
                // apart: ".cross." gives "operator (.cross.)" and "=" gives "assignment (=)",
                // while anything else is written as a plain generic name.
                if (name[0] == '.') {
                    put("operator (");
                    put(name);
                    putc1(')');
                } else if (name[0] == '=') {
                    put("assignment (");
                    putc1('=');
                    putc1(')');
                } else {
                    put(name);
                }
            }
            break;
        case IF_STMT:
            funp_if_header(v, "if ", s);
            break;
        case ELSEIF_STMT:
            funp_if_header(v, "else if", s);
            break;
        case WHERE_BLOCK_STMT:
            funp_if_header(v, "where ", s);
            break;
        case FOR_STMT:
            // Slot 2 is the construct name, written before the keyword: "outer:do i = 1, 10".
            if (x[2] != NULL) {
                funp_llnd(x[2]);
                putc1(':');
            }
            funp_do_header("do ", s);
            break;
        case CDOALL_STMT:
            funp_do_header("cdoall ", s);
            break;
        case PARALLEL_DO_STMT:
            funp_do_header("parallel do ", s);
            break;
        case PDO_STMT:
            funp_do_header("pdo ", s);
            break;
        case WHILE_STMT:
            if (x[2] != NULL) {
                funp_llnd(x[2]);
                putc1(':');
            }
            put("do ");
            if (s->label_use != NULL) {
                putint(s->label_use->number);
                putc1(' ');
            }
            put(" while (");
            funp_llnd(x[0]);
            putc1(')');
            break;
        case STMT_FUNC_STMT: {
            // The expression in slot 0 carries both halves: its symbol gives the function's name
            // and parameters, and its operand 1 the body, as in "f(x) = x*x".
            symb* f = x[0] != NULL ? x[0]->value.symbol : NULL;
            put(symbol_name(f));
            funp_params(f);
            put(" = ");
            if (x[0] != NULL) funp_llnd(x[0]->operand1);
            break;
        }
        case INTENT_STMT: {
            put("intent ");
            llnd* first = x[0] != NULL ? x[0]->operand1 : NULL;
            symb* sym = first != NULL ? first->value.symbol : NULL;
            // The direction is kept as attribute bits on the symbols, not on the statement. The
            // first name in the list decides for all of them.
            int attr = sym != NULL ? sym->attr : 0;
            if (attr & 0x10) put("(in) :: ");
            if (attr & 0x100) put("(out) :: ");
            if (attr & 0x20) put("(inout) :: ");
            funp_llnd(x[0]);
            break;
        }
        case PARAMETER_STMT:
            put("parameter (");
            in_param = 1;
            funp_llnd(x[0]);
            // Must be cleared before the next statement, or lists written later would also get
            // values after their constants.
            in_param = 0;
            putc1(')');
            break;
        case IMPLICIT_STMT:
            put("implicit ");
            if (x[0] != NULL) {
                in_implicit = 1;
                funp_llnd(x[0]);
                in_implicit = 0;
            } else {
                // No list at all stands for "implicit none".
                put("none");
            }
            break;
        case READ_STMT: {
            put("read ");
            llnd* c = x[1];
            // Chooses between the two shapes of read. A list, or a single pair whose key is not
            // "fmt", goes in parentheses: "read (unit=5) a". A single fmt=10 gives the short
            // shape, "read 10,a".
            bool listed = c != NULL && c->variant == EXPR_LIST;
            if (!listed && c != NULL && c->variant == SPEC_PAIR) {
                const char* key = c->operand1 != NULL ? c->operand1->value.text : NULL;
                // A pair without a readable key counts as a control list.
                listed = key == NULL || strcmp(key, "fmt") != 0;
            }
            if (listed) {
                putc1('(');
                funp_llnd(c);
                put(") ");
                funp_llnd(x[0]);
            } else {
                if (c != NULL) funp_llnd(c->operand2);
                if (x[0] != NULL) putc1(',');
                funp_llnd(x[0]);
            }
            break;
        }
        case PRINT_STMT:
            put("print ");
            if (x[1] != NULL) funp_llnd(x[1]->operand2);
            if (x[0] != NULL) putc1(',');
            funp_llnd(x[0]);
            break;
        case BACKSPACE_STMT:
            put("backspace ");
            funp_io_unit(s);
            break;
        case REWIND_STMT:
            put("rewind ");
            funp_io_unit(s);
            break;
        case ENDFILE_STMT:
            put("endfile ");
            funp_io_unit(s);
            break;
        case SKIP_PAST_EOF_STMT:
            put("skip past eof ");
            funp_io_unit(s);
            break;
        default:
            break; // an empty statement line
    }
}

// Writes one statement line: six columns for label and margin, two blanks per level, then the
// words. Children are not written here; that is the work of funp_blck.
void funp_bfnd(int level, bfnd* s) {
    if (s == NULL) return;
    if (s->label != NULL) {
        char l[24];
        // The label fills columns 1 to 5, padded on the right, and the blank after it is column 6,
        // where any other character would mark a continuation. A label of up to five digits takes
        // the same width as the six blanks below.
        snprintf(l, sizeof l, "%-5d ", s->label->number);
        put(l);
    } else {
        put("      ");
    }
    indent(level);
    // The words of an end statement depend on the statement it closes, which is not known here;
    // funp_blck has them written. What remains is the margin, without a newline.
    if (s->variant == CONTROL_END_STMT) return;
    funp_form(s);
    // Before the trailing comment, which may run past column 72.
    continue_long_line();
    if (WriterState::ofRun().print_comments && pending_comment != NULL && pending_comment->type != 0)
        put(pending_comment->text);
    // A logical if leaves its line open, because its controlled statement is written next and must
    // follow on the same line.
    if (s->variant != LOG_IF_STMT) putc1('\n');
}

// Writes the leading comments (type 0) of s; pending_comment is left at
// the first other one.
void leading_comments(bfnd* s) {
    // With comments off, pending_comment keeps its old value. That has no effect, as each place
    // that prints it tests the same switch.
    if (!WriterState::ofRun().print_comments) return;
    pending_comment = s->comment;
    while (pending_comment != NULL && pending_comment->type == 0) {
        put(pending_comment->text);
        putc1('\n');
        pending_comment = pending_comment->next;
    }
}

// Ends an end line. It prints what leading_comments() left pending, so that must have been called
// for the same end statement before.
void trailing_comment() {
    if (WriterState::ofRun().print_comments && pending_comment != NULL && pending_comment->type != 0)
        put(pending_comment->text);
    putc1('\n');
}

// A labelled end statement keeps its label, which a goto or a labelled do
// may name: the label takes the first five columns of the end line (which
// are blanks).
void put_end_label(const bfnd* end, size_t line_start) {
    // line_start is the offset in the work area where the end line begins. A line shorter than six
    // characters has no room for a label field, for instance when end_text() wrote nothing.
    if (end->label == NULL || out.size() < line_start + 6) return;
    char l[24];
    int n = snprintf(l, sizeof l, "%-5d", end->label->number);
    // A label of more than five digits makes n larger than 5 and is not written. The field must
    // also still be blank, so that no text is overwritten.
    if (n != 5 || out.compare(line_start, 5, "     ") != 0) return;
    // Five characters replace five, so the rest of the line keeps its columns: label 10 turns "
    // end do" into "10      end do".
    out.replace(line_start, 5, l);
}

// The end line of s, closed by its end statement `end`.
void end_text(bfnd* s, int level, const bfnd* end) {
    const char* name = symbol_name(s->symbol);
    switch (s->variant) {
        case PROG_HEDR_STMT:
        case PROC_HEDR_STMT:
        case FUNC_HEDR_STMT:
        case BLOCK_DATA_STMT:
            put("        end");
            break;
        case IF_STMT:
        case ELSEIF_STMT:
            // The eight blanks in the text are the six columns of the margin and one level. With
            // level - 1 further levels the word lines up with the header that funp_bfnd wrote at
            // this level. At level 0 or 1 the loop in indent() adds nothing.
            indent(level - 1);
            // The end statement of list 1 closes only the first branch. If there is a second one
            // it becomes "else", and the end statement of list 2 writes the "end if".
            put(s->child_list2 != NULL ? "        else" : "        end if");
            break;
        case FOR_STMT:
        case WHILE_STMT:
        case PARALLEL_DO_STMT:
        case PDO_STMT:
            // A labelled do ends at its labelled statement; that may be this
            // end statement itself (10 end do).
            if (s->label_use == NULL || end->label != NULL) {
                indent(level - 1);
                put(s->variant == PARALLEL_DO_STMT ? "        end parallel do"
                        : s->variant == PDO_STMT   ? "        end pdo"
                                                   : "        end do");
            }
            break;
        case WHERE_BLOCK_STMT:
            indent(level);
            put(s->child_list2 != NULL ? "        elsewhere" : "        end where");
            break;
        // By its form this variant is the "select case" header and SWITCH_STMT is a single "case".
        // Hence the "end select" belongs here, while a case gets no closing words.
        case CASE_OPTION_STMT:
            indent(level - 1);
            put("        end select ");
            if (s->symbol != NULL) put(name);
            break;
        case SWITCH_STMT:
            indent(level - 1);
            break;
        case MODULE_STMT:
            put("        end module ");
            put(name);
            break;
        case INTERFACE_STMT:
            indent(level - 1);
            put("        end interface");
            break;
        case STRUCT_STMT:
            indent(level - 1);
            put("        end type ");
            put(name);
            break;
        case PARALLEL_STMT:
            indent(level - 1);
            put("        end parallel");
            break;
        case PARALLEL_SECTIONS_STMT:
            indent(level - 1);
            put("        end parallel sections");
            break;
        case PSECTIONS_STMT:
            indent(level - 1);
            put("        end psections");
            break;
        case SINGLE_PROCESS_STMT:
            indent(level - 1);
            put("        end single process");
            break;
        case CRITICAL_SECTION_STMT:
            indent(level - 1);
            put("        end critical section");
            if (s->expr[0] != NULL) {
                putc1('(');
                funp_llnd(s->expr[0]);
                putc1(')');
            }
            break;
        default:
            break;
    }
}

// Writes a statement and everything below it. Children are written one level deeper by recursion,
// but an end statement among them is turned into the closing line of s itself, since only here is
// it known what is being closed.
void funp_blck(bfnd* s, int level) {
    if (s == NULL) return;
    leading_comments(s);
    int v = s->variant;
    // The controlled statement of a logical if follows on the same line:
    // the if's own comment goes to the end of that line, or it would
    // comment the statement out.
    cmnt* logif_comment = NULL;
    if (v == LOG_IF_STMT && WriterState::ofRun().print_comments && pending_comment != NULL &&
        pending_comment->type != 0) {
        // Held in a local because the recursion for the controlled statement sets pending_comment
        // anew. Clearing the shared pointer keeps funp_bfnd from printing the comment too early.
        logif_comment = pending_comment;
        pending_comment = NULL;
    }
    funp_bfnd(level, s);
    // These loops keep their body in list 2 and what follows it in list 1, so the lists are
    // written in the opposite order to the other statements.
    if (v == CDOALL_STMT || v == STMT_125) {
        // The body is list 2.
        for (blob* b = s->child_list2; b != NULL; b = b->next) {
            bfnd* c = b->stmt;
            if (c != NULL && c->variant == CONTROL_END_STMT) {
                leading_comments(c);
                // With a label the body ends at the labelled statement, so no "loop" is written.
                if (s->label_use == NULL) {
                    indent(level - 1);
                    put("        loop");
                }
                trailing_comment();
            } else {
                funp_blck(c, level + 1);
            }
        }
        for (blob* b = s->child_list1; b != NULL; b = b->next) {
            bfnd* c = b->stmt;
            if (c != NULL && c->variant == CONTROL_END_STMT) {
                leading_comments(c);
                // Six blanks after the indentation give the same column as the header line.
                indent(level);
                put(v == CDOALL_STMT ? "      end cdoall" : "      end sdoall");
                trailing_comment();
            } else {
                funp_blck(c, level + 1);
            }
        }
        // Both lists are done; the general loops below would write them again.
        return;
    }
    for (blob* b = s->child_list1; b != NULL; b = b->next) {
        bfnd* c = b->stmt;
        if (c != NULL && c->variant == CONTROL_END_STMT) {
            leading_comments(c);
            // Taken after the leading comments, which fill lines of their own: put_end_label()
            // needs the offset of the end line itself.
            size_t start = out.size();
            end_text(s, level, c);
            put_end_label(c, start);
            // Must come before the trailing comment, so that only the statement is folded and not
            // the comment.
            continue_long_line();
            trailing_comment();
        } else {
            funp_blck(c, level + 1);
        }
    }
    // List 2 holds the second part of a statement, such as an else branch. Its "else" or
    // "elsewhere" was written by the end statement of list 1, so just the final closing line is
    // left to do here.
    for (blob* b = s->child_list2; b != NULL; b = b->next) {
        bfnd* c = b->stmt;
        if (c != NULL && c->variant == CONTROL_END_STMT) {
            leading_comments(c);
            size_t start = out.size();
            indent(level);
            switch (v) {
                case PDO_STMT:
                    put("       end extended");
                    break;
                case PSECTIONS_STMT:
                    put("      end extended");
                    break;
                case WHERE_BLOCK_STMT:
                    put("      end where");
                    break;
                case IF_STMT:
                case ELSEIF_STMT:
                    put("      end if");
                    break;
                default:
                    break;
            }
            put_end_label(c, start);
            trailing_comment();
        } else {
            funp_blck(c, level + 1);
        }
    }
    if (logif_comment != NULL && logif_comment->text != NULL) {
        // The controlled statement has normally ended the line already, so the comment goes in
        // before that newline. Without a newline at the end it is simply appended.
        size_t end = !out.empty() && out.back() == '\n' ? out.size() - 1 : out.size();
        out.insert(end, logif_comment->text);
    }
}

bool is_unit(int v) {
    // The statements at which figure_tabs() stops counting: text inside them is indented from the
    // unit, however deep the unit itself is nested.
    return v == GLOBAL_SCOPE_STMT || v == PROG_HEDR_STMT || v == PROC_HEDR_STMT || v == FUNC_HEDR_STMT;
}

} // namespace

// Gives the level at which funparse_blck starts, so that a block written alone is indented as it
// would be in its unit. The statement counts itself and its parents below the unit: an assignment
// in an if in a do gives 3. An else-if is not counted. A unit itself and NULL give 0.
int figure_tabs(bfnd* s) {
    if (s == NULL || is_unit(s->variant)) return 0;
    int level = 0;
    // The global statement's control parent is the file record: stop there.
    for (bfnd* p = s; p != NULL && !is_unit(p->variant); p = p->control_parent)
        if (p->variant != ELSEIF_STMT) level++;
    return level;
}

// Writes the line without block indentation, wherever the statement stands in the tree.
char* funparse_bfnd(bfnd* s) { return funparse_bfnd_w_tab(0, s); }

// Writes the statement's line at the level given, without its children and without its leading
// comments; a comment of another type goes at the end of the line if comments are on. NULL gives
// an empty string.
char* funparse_bfnd_w_tab(int level, bfnd* s) {
    out.clear();
    // The statement's own first comment that is not a leading one, never
    // one left over from an earlier block.
    pending_comment = s != NULL ? s->comment : NULL;
    while (pending_comment != NULL && pending_comment->type == 0) pending_comment = pending_comment->next;
    funp_bfnd(level, s);
    return finish();
}

// NULL gives an empty string: both figure_tabs() and funp_blck accept it.
char* funparse_blck(bfnd* s) {
    out.clear();
    funp_blck(s, figure_tabs(s));
    return finish();
}

// The text is not folded at column 72, as an expression is not a line of its own. NULL gives just
// the newline.
char* funparse_llnd(llnd* e) {
    out.clear();
    funp_llnd(e);
    putc1('\n');
    return finish();
}

// Unlike the statement and symbol writers, this one returns NULL for a missing type and for codes
// other than T_INT to T_STRING and T_ARRAY, so the caller must test the result before using it.
char* funparse_type(data_type* t) {
    out.clear();
    if (t == NULL) return NULL;
    int v = t->variant;
    if (v >= T_INT && v <= T_STRING) {
        put(type_table_name(v));
        // The ranges follow the type word without a blank, whereas an array below gets one between
        // its element type and its dimensions.
        funp_llnd(TYPE_RANGES(t));
    } else if (v == T_ARRAY) {
        data_type* base = TYPE_BASE_TYPE(t);
        if (base != NULL) put(type_table_name(base->variant));
        putc1(' ');
        funp_llnd(TYPE_RANGES(t));
    } else {
        return NULL;
    }
    putc1('\n');
    return finish();
}

// Writes a declaration line for one symbol. A real array a with range 10 gives "real a(10)" after
// nine blanks. A symbol without a type gets only its name, and NULL gives an empty string.
char* funparse_symb(symb* s) {
    out.clear();
    if (s == NULL) return finish();
    put("         ");
    data_type* t = s->type;
    if (t != NULL && t->variant == T_ARRAY) {
        // The element type, then the name with its dimensions.
        data_type* base = TYPE_BASE_TYPE(t);
        if (base != NULL) put(type_table_name(base->variant));
        putc1(' ');
        put(symbol_name(s));
        if (TYPE_RANGES(t) != NULL) {
            putc1('(');
            funp_llnd(TYPE_RANGES(t));
            putc1(')');
        }
    } else if (t != NULL && t->variant > T_ARRAY) {
        // The 0 lets a type that has a name be written by that name.
        funp_type_name(t, 0);
        putc1(' ');
        put(symbol_name(s));
    } else {
        if (t != NULL) put(type_table_name(t->variant));
        putc1(' ');
        put(symbol_name(s));
    }
    // The line must still be open here, since folding looks only at the text after the last
    // newline.
    continue_long_line();
    putc1('\n');
    return finish();
}
