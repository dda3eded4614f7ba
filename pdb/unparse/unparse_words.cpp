// The three template interpreters with their command words and condition
// operands, the symbol writer and the type helpers they rely on.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "pdb/db/depfile.h"
#include "pdb/unparse/unparse_internal.h"

// ---------------------------------------------------------------------------
// Fixed tables

const char* const DeclSpecKeywords[28] = {
    "unsigned",  "short",    "long",     "auto",     "static",  "extern",   "register",
    "typedef",   "signed",   "const",    "volatile", "private", "future",   "virtual",
    "inline",    "friend",   "-error4-", "-error5-", "Sync",    "global",   "atomic",
    "__private", "restrict", "in",       "out",      "inout",   "readonly", "oneway"};

namespace {

// Bit of each DeclSpecKeywords entry (0: none).
const int DeclSpecBits[28] = {DECL_SPEC_UNSIGNED,
                              DECL_SPEC_SHORT,
                              DECL_SPEC_LONG,
                              DECL_SPEC_AUTO,
                              DECL_SPEC_STATIC,
                              DECL_SPEC_EXTERN,
                              DECL_SPEC_REGISTER,
                              DECL_SPEC_TYPEDEF,
                              DECL_SPEC_SIGNED,
                              DECL_SPEC_CONST,
                              DECL_SPEC_VOLATILE,
                              DECL_SPEC_PRIVATE,
                              DECL_SPEC_FUTURE,
                              DECL_SPEC_VIRTUAL,
                              DECL_SPEC_INLINE,
                              DECL_SPEC_FRIEND,
                              0,
                              0,
                              DECL_SPEC_SYNC,
                              DECL_SPEC_GLOBAL,
                              DECL_SPEC_ATOMIC,
                              DECL_SPEC_PRIVATE_STORAGE,
                              DECL_SPEC_RESTRICT,
                              DECL_SPEC_IN,
                              DECL_SPEC_OUT,
                              DECL_SPEC_INOUT,
                              DECL_SPEC_READONLY,
                              DECL_SPEC_ONEWAY};

// Indexed by variant - T_INT, so order and length follow the variant numbers: 551 gives "int" and
// 588, index 37, gives "any". An entry added or dropped in the middle would shift the name of each
// later type.
const char* const CTypeNames[] = {
    "int",      "float",   "double",  "char",    "logical", "char",    "gate",        "event",
    "sequence", "error1",  "error2",  "error3",  "error4",  "complex", "void",        "error6",
    "error7",   "error8",  "error9",  "error10", "error11", "error12", "ElementType", "error14",
    "error15",  "error16", "error17", "error18", "error19", "error20", "error21",     "error22",
    "error23",  "error24", "error25", "error26", "octet",   "any"}; // 551..588

// Uses the same index as CTypeNames but ends at 584, index 33. The placeholders keep the later
// names in place: "complex" has to stay at index 13 for variant 564 and "double complex" at index
// 32 for 583.
const char* const FortranTypeNames[] = {"integer",   "real",    "double precision",
                                        "character", "logical", "character",
                                        "gate",      "event",   "sequence",
                                        "",          "",        "",
                                        "",          "complex", "",
                                        "",          "",        "",
                                        "",          "",        "",
                                        "",          "",        "",
                                        "",          "",        "",
                                        "",          "",        "",
                                        "",          "",        "double complex",
                                        "automatic"}; // 551..584

// One rank per operator variant, a larger number binding looser. operand_binds_looser compares two
// ranks to decide on parentheses, so only their order matters, not the values themselves. Variants
// 337 and 338 share rank 2 and therefore group with each other from the left.
const signed char FortranPrecedence[] = {5, 5, 5, 5, 5, 5, 3, 3, 8, 2, 2,
                                         0, 7, 1, 0, 4, 8, 9, 9, 1, 1}; // 328..348

} // namespace

const char* unparse_c_type_name(int variant) {
    if (variant < T_INT || variant > T_IDL_ANY) return NULL;
    return CTypeNames[variant - T_INT];
}

// The bound is lower than in the C lookup because the Fortran table is shorter: variants 585 to
// 588 have a C name but give NULL here, and callers have to test for that.
const char* unparse_fortran_type_name(int variant) {
    if (variant < T_INT || variant > T_AUTOMATIC) return NULL;
    return FortranTypeNames[variant - T_INT];
}

// A result of -1 means the variant has no rank, which operand_binds_looser takes as "no
// parentheses". With EQ_OP at 328, variant 334 reads index 6 and gets rank 3.
int unparse_fortran_precedence(int variant) {
    if (variant < EQ_OP || variant > 348) return -1;
    return FortranPrecedence[variant - EQ_OP];
}

// ---------------------------------------------------------------------------
// Field access that respects what each variant stores

namespace {

// The value word of an expression holds a symbol except for these variants.
symb* value_symbol(llnd* e) {
    // The value word is shared by numbers, text, labels and symbols, so the variant must be
    // checked before the word is followed as a symbol pointer. A variant that stores anything else
    // there has to be listed in this switch, or a number would be dereferenced as a symbol by the
    // callers.
    if (e == NULL) return NULL;
    switch (e->variant) {
        case INT_VAL:
        case FLOAT_VAL:
        case DOUBLE_VAL:
        case BOOL_VAL:
        case CHAR_VAL:
        case STRING_VAL:
        case LABEL_REF:
        case KEYWORD_VAL:
        case LONG_DOUBLE_VAL:
        case LONG_VAL:
        case UNSIGNED_VAL:
        case UNSIGNED_LONG_VAL:
        case STRING_EXP:
        case EXPR_414:
            return NULL;
        default:
            return e->value.symbol;
    }
}

// Gate for the parameter list and the function bits: first_param and func_bits read those fields
// only for the four variants accepted here, and give NULL or 0 for any other symbol.
bool is_function_symbol(symb* s) {
    return s != NULL &&
        (s->variant == PROCEDURE_SYMB || s->variant == FUNCTION_SYMB || s->variant == MEMBER_FUNC_SYMB ||
         s->variant == PROCESS_SYMB);
}

symb* member_class(symb* s) {
    return (s != NULL && s->variant == MEMBER_FUNC_SYMB) ? SYMB_MEMBER_CLASS(s) : NULL;
}

symb* first_param(symb* s) { return is_function_symbol(s) ? SYMB_PARAM_LIST(s) : NULL; }

// The parameter chain ends at the first symbol that is not a VARIABLE_SYMB, because the
// next-parameter field is read for that variant alone. Loops over parameters rely on the NULL
// returned here to stop.
symb* next_param(symb* p) { return (p != NULL && p->variant == VARIABLE_SYMB) ? SYMB_NEXT_PARAM(p) : NULL; }

// The type a type's base-type word names, NULL where the variant keeps
// something else in that word.
data_type* base_of(data_type* t) {
    // Callers may chain this without tests of their own: NULL in gives NULL out, and a variant
    // outside the list ends the walk. find_base depends on that to stop at types that have no
    // base.
    if (t == NULL) return NULL;
    switch (t->variant) {
        case T_ARRAY:
        case T_FUNCTION:
        case T_POINTER:
        case T_REFERENCE:
        case T_DESCRIPT:
        case TYPE_558:
        case TYPE_559:
        case T_IDL_SEQUENCE:
            return TYPE_BASE_TYPE(t);
        default:
            return NULL;
    }
}

// Must be true before TYPE_RANGES is read, since the range word is looked at only for these
// variants. The range words in the type table write nothing for other types.
bool has_ranges(data_type* t) {
    return t != NULL &&
        (t->variant == T_ARRAY || t->variant == T_INT || t->variant == T_FLOAT || t->variant == T_DOUBLE ||
         t->variant == T_CHAR || t->variant == T_BOOL || t->variant == T_STRING || t->variant == T_COMPLEX ||
         t->variant == T_DOUBLE_COMPLEX);
}

// Lists the variants whose type-symbol word t_symbid may read. T_DERIVED_CLASS is accepted here
// too, but t_symbid handles it beforehand through the type's name.
bool names_by_symbol(data_type* t) {
    return t != NULL &&
        (t->variant == T_DERIVED_TYPE || t->variant == T_DERIVED_COLLECTION || t->variant == T_COLLBASE ||
         t->variant == T_DERIVED_TEMPLATE || t->variant == T_DERIVED_CLASS);
}

// Each qualifier carries a blank on both sides, so it can follow a star or a name without touching
// it. The order is fixed by these tests and does not depend on the bit values.
void put_qualifiers(int bits) {
    if (bits & DECL_SPEC_RESTRICT) BufPutString(" restrict ", 0);
    if (bits & DECL_SPEC_CONST) BufPutString(" const ", 0);
    if (bits & DECL_SPEC_GLOBAL) BufPutString(" global ", 0);
    if (bits & DECL_SPEC_SYNC) BufPutString(" Sync ", 0);
    if (bits & DECL_SPEC_VOLATILE) BufPutString(" volatile ", 0);
}

// Walk from an element of a declarator list to its VAR_REF or ARRAY_REF.
llnd* declared_reference(llnd* e) {
    // The guard ends the walk on a tree that loops back on itself; after 10000 steps the result is
    // NULL, as if no reference had been found.
    int guard = 0;
    while (e != NULL && guard++ < 10000) {
        if (e->variant == VAR_REF || e->variant == ARRAY_REF) return e;
        // For a qualified name such as A::x the declared name is on the right of the SCOPE_OP, so
        // the walk turns to the second operand there. In the other declarator nodes the name lies
        // below the first operand.
        e = e->variant == SCOPE_OP ? e->operand2 : llnd_operand1_node(e);
    }
    return NULL;
}

data_type* strip_declarator_type(data_type* t) {
    // Peels the layers that the declarator writes itself. For "int *a[3]" the array and the
    // pointer go and int remains, while the expression writer supplies "*a[3]". A T_DESCRIPT stops
    // the loop, so the keywords it carries are still written with the type.
    int guard = 0;
    while (t != NULL && guard++ < 10000) {
        if (t->variant == T_ARRAY || t->variant == T_FUNCTION || t->variant == T_REFERENCE ||
            t->variant == T_POINTER)
            t = TYPE_BASE_TYPE(t);
        else if (t->variant == T_COLLBASE)
            t = t->payload[1].type;
        else
            break;
    }
    return t;
}

bool symbol_name_empty(symb* s) { return s == NULL || s->name == NULL || s->name[0] == 0; }

// Writes the type and the declarator of each cell of a list (TMPLARGS and
// VARLISTTY share this).
void write_declaration_list(llnd* list, bool template_list) {
    for (llnd* cell = list; cell != NULL; cell = cell->operand2) {
        llnd* elem = cell->operand1;
        // An empty cell writes no declaration but still gets its comma below. The message goes to
        // standard output, not into the unparse buffer.
        if (elem == NULL) {
            if (template_list) printf("MAJOR TEMPLATE UNPARSE ERROR.\n");
        } else {
            llnd* ref = declared_reference(elem);
            if (ref == NULL && !template_list) printf("unp could not find var ref!\n");
            if (ref != NULL) {
                symb* sym = value_symbol(ref);
                // The reference's own type comes first and the symbol's type is the fallback; with
                // neither, t is NULL and Tool_Unparse_Type writes nothing.
                data_type* t = ref->type ? ref->type : (sym ? sym->type : NULL);
                // A template parameter whose symbol has no name is written as "class " followed by
                // its complete type. An unnamed function parameter below likewise gets its
                // complete type, because no symbol says what the declarator would add. In the
                // remaining case the type is stripped, or stars and dimensions would appear twice,
                // once from the type and once from elem.
                if (template_list && sym != NULL && symbol_name_empty(sym)) {
                    BufPutString("class ", 0);
                    Tool_Unparse_Type(t, 1);
                } else if (!template_list && sym == NULL) {
                    Tool_Unparse_Type(t, 1);
                } else {
                    Tool_Unparse_Type(strip_declarator_type(t), 1);
                }
                BufPutChar(' ');
            }
            Tool_Unparse2_LLnode(elem);
        }
        if (cell->operand2 != NULL) BufPutString(", ", 0);
        // Only an EXPR_LIST cell continues a list through operand2; in any other node that operand
        // belongs to the node itself, so the loop must not follow it.
        if (cell->variant != EXPR_LIST) break;
    }
}

void write_param_names(symb* s) {
    // The separator depends on a look at the next parameter, so three parameters a, b and c give
    // "a, b, c" with nothing behind the last. A symbol that is not a function has no parameters
    // here and writes nothing.
    for (symb* p = first_param(s); p != NULL; p = next_param(p)) {
        BufPutString(p->name, 0);
        if (next_param(p) != NULL) BufPutString(", ", 0);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Type helpers

static void put_descriptor_keywords(int bits, int inClass) {
    // These four have a fixed place at the front, whatever their bit values are. The loop below
    // must leave them out, or they would be written a second time.
    const unsigned written_first =
        DECL_SPEC_RESTRICT | DECL_SPEC_PRIVATE_STORAGE | DECL_SPEC_EXTERN | DECL_SPEC_TYPEDEF;
    if (bits & DECL_SPEC_RESTRICT) BufPutString("restrict ", 0);
    if (bits & DECL_SPEC_PRIVATE_STORAGE) BufPutString("__private ", 0);
    if (bits & DECL_SPEC_EXTERN) BufPutString("extern ", 0);
    if (bits & DECL_SPEC_TYPEDEF) BufPutString("typedef ", 0);
    // Runs through the remaining bits from low to high, so the keyword order follows the bit
    // values and not the table. Each step finds the keyword whose DeclSpecBits entry equals the
    // bit; the two arrays therefore have to stay in step, entry by entry.
    for (unsigned bit = 0x1; bit <= (unsigned)DECL_SPEC_ONEWAY; bit <<= 1) {
        if (((unsigned)bits & bit) == 0) continue;
        // Outside a class body "virtual" and "atomic" are withheld: a member function defined
        // outside its class may not repeat virtual in C++.
        bool class_only = bit == DECL_SPEC_VIRTUAL || bit == DECL_SPEC_ATOMIC;
        if ((bit & written_first) == 0 && (!class_only || inClass)) {
            for (int i = 0; i < 28; i++)
                if ((unsigned)DeclSpecBits[i] == bit) {
                    BufPutString(DeclSpecKeywords[i], 0);
                    break;
                }
        }
        // The blank is written for each set bit, even when its keyword was written above or
        // withheld. With typedef and const set, "typedef " comes first and the loop adds "const"
        // and two blanks; the extra one does no harm to the C text.
        BufPutChar(' ');
    }
}

void DealWith_Rid(data_type* t, int inClass) {
    int guard = 0;
    // Follows the type from the outside in and writes the keywords of each descriptor it meets, so
    // the qualifiers of a pointed-to type are found below the pointer. The loop ends at a type
    // outside the range T_ARRAY to T_COLLBASE, at NULL, or after 10000 steps.
    while (t != NULL && t->variant >= T_ARRAY && t->variant <= T_COLLBASE && guard++ < 10000) {
        switch (t->variant) {
            case T_ARRAY:
            case T_FUNCTION:
            case T_POINTER:
            case T_REFERENCE:
                t = TYPE_BASE_TYPE(t);
                break;
            case T_DESCRIPT:
                put_descriptor_keywords(TYPE_DECL_BITS(t), inClass);
                t = TYPE_BASE_TYPE(t);
                break;
            case T_COLLBASE: {
                // The collection base names its own type: only a descriptor
                // there carries keywords.
                data_type* inner = t->payload[1].type;
                if (inner != NULL && inner->variant == T_DESCRIPT)
                    put_descriptor_keywords(TYPE_DECL_BITS(inner), inClass);
                // Continues below the inner type. When that type is NULL or has no base, base_of
                // gives NULL and the loop ends.
                t = base_of(inner);
                break;
            }
            default:
                return;
        }
    }
}

// Shared walk of Find_Type_For_Bif and Find_Protection_For_Bif: the node that
// answers, and whether it is a reference.
static llnd* declared_node(bfnd* s, bool* is_ref) {
    *is_ref = false;
    // Only the first declarator of the list is looked at, because the declarators of one statement
    // share their base type and protection. A statement whose first expression is no EXPR_LIST has
    // no answer.
    if (s == NULL || s->expr[0] == NULL || s->expr[0]->variant != EXPR_LIST) return NULL;
    llnd* e = s->expr[0]->operand1;
    int guard = 0;
    while (e != NULL && guard++ < 10000) {
        switch (e->variant) {
            case VAR_REF:
            case ARRAY_REF:
            case FUNCTION_REF:
                *is_ref = true;
                return e;
            // These nodes wrap the declared name, as in "*p = 0": ASSIGN_OP leads to DEREF_OP and
            // that leads to the reference of p. An initial value sits in the second operand and is
            // never visited.
            case ASSIGN_OP:
            case DEREF_OP:
            case FUNC_PNTR:
            case CONSTRUCT_EXP:
            case ADDR_OP:
            case BIT_NUMB_OP:
            case PNTR_ARR_REF:
                e = e->operand1;
                break;
            case SCOPE_OP:
                e = e->operand2;
                break;
            default:
                // A node of another kind answers with its own type. is_ref stays false, which
                // keeps the callers from reading its value word as a symbol.
                return e;
        }
    }
    return NULL;
}

data_type* Find_Type_For_Bif(bfnd* s) {
    bool is_ref;
    llnd* e = declared_node(s, &is_ref);
    if (e == NULL) return NULL;
    if (!is_ref) return e->type;
    // A reference without a symbol has no type to give, so this goes to dbFailf with the
    // statement's line. Find_Protection_For_Bif answers 0 in the same situation, since a missing
    // protection just writes nothing.
    if (e->value.symbol == NULL) {
        dbFailf("syntax error at line %d", s->line);
    }
    return e->value.symbol->type;
}

int Find_Protection_For_Bif(bfnd* s) {
    bool is_ref;
    llnd* e = declared_node(s, &is_ref);
    if (e == NULL || !is_ref || e->value.symbol == NULL) return 0;
    return e->value.symbol->attr;
}

int is_overloaded_type(bfnd* s) {
    if (s == NULL) return 0;
    int guard = 0;
    // Goes down the first operands to the first node whose value word is set, and that node alone
    // decides. A literal there gives 0, because value_symbol returns NULL for it. Bit 0x4000 is
    // the one Tool_Unparse_Symbol turns into the word "operator".
    for (llnd* e = s->expr[0]; e != NULL && guard++ < 10000; e = llnd_operand1_node(e)) {
        if (e->value.word == NULL) continue;
        symb* sym = value_symbol(e);
        return (sym != NULL && (sym->attr & 0x4000)) ? 1 : 0;
    }
    return 0;
}

static bool in_stop_set(int v, bool stop_at_pointers) {
    // The range test takes in every variant from T_DEFAULT up to T_STRING, so it depends on those
    // variants being numbered without gaps for other kinds of type. The switch adds the types that
    // lie elsewhere.
    if (v >= T_DEFAULT && v <= T_STRING) return true;
    switch (v) {
        case T_UNKNOWN:
        case T_COMPLEX:
        case T_VOID:
        case T_DESCRIPT:
        case T_CLASS:
        case T_DERIVED_CLASS:
        case T_DERIVED_TYPE:
        case T_COLLECTION:
        case T_DERIVED_COLLECTION:
        case T_DOUBLE_COMPLEX:
        case T_IDL_SEQUENCE:
        case T_IDL_STRING:
        case T_IDL_OCTET:
        case T_IDL_ANY:
            return true;
        // The two searches differ only in these cases. Find_BaseType passes through pointers and
        // references and stops at a derived template; Find_BaseType2 stops at a pointer or
        // reference and does not accept the template.
        case T_DERIVED_TEMPLATE:
            return !stop_at_pointers;
        case T_POINTER:
        case T_REFERENCE:
            return stop_at_pointers;
        default:
            return false;
    }
}

static data_type* find_base(data_type* t, bool stop_at_pointers) {
    if (t == NULL) return NULL;
    // Starts one level below t, so t itself is never the answer, even when its variant is in the
    // stop set. For a pointer to a pointer to void, Find_BaseType gives the void type and
    // Find_BaseType2 gives the inner pointer.
    data_type* cur = base_of(t);
    int steps = 0;
    while (cur != NULL) {
        if (in_stop_set(cur->variant, stop_at_pointers)) return cur;
        // A chain with 100 layers that are not in the stop set counts as a loop and goes to
        // dbFail. A chain that simply runs out gives NULL, so callers must be ready for that.
        if (++steps >= 100) {
            dbFail("Looping in getting the Basetype; sorry");
        }
        cur = base_of(cur);
    }
    return NULL;
}

data_type* Find_BaseType(data_type* t) { return find_base(t, false); }

data_type* Find_BaseType2(data_type* t) { return find_base(t, true); }

// ---------------------------------------------------------------------------
// Symbol writer

static const char* const OperatorNames[] = {
    "()", "*",  "+",  "-",  "/",  "=",  "%",  "&",   "|",   "!",   "~",      "^",  "+=", "-=",
    "*=", "/=", "%=", "^=", "&=", "|=", "<<", ">>",  "<<=", ">>=", "==",     "!=", "<=", ">=",
    "<",  ">",  "&&", "||", "++", "--", "->", "->*", ",",   "new", "delete", "[]"};

static bool is_operator_name(const char* name) {
    // The name must match a table entry completely: "+" matches, "a+" does not. This lets a symbol
    // be written as an operator by its name even when its attribute bit is not set.
    if (name == NULL) return false;
    for (const char* op : OperatorNames)
        if (strcmp(name, op) == 0)
            // new and delete are ordinary identifiers in C: only the
            // operator bit makes them operators.
            return strcmp(op, "new") != 0 && strcmp(op, "delete") != 0;
    return false;
}

char* Tool_Unparse_Symbol(symb* s) {
    UnparseEngineState& u = UnparseEngineState::ofRun();
    if (s == NULL) return NULL;
    // Taken before any prefix is written, so the check at the end looks at the join between the
    // earlier text and the first character of "virtual", "operator" or the name, whichever came
    // first.
    int start = u.UnparseBufferLength;
    bool op = (s->attr & 0x4000) != 0;
    if (op && s->type != NULL && s->type->variant == T_DESCRIPT) {
        data_type* t = s->type;
        // The descriptor bits are compared for equality, not masked: 16 alone gives "virtual " and
        // only inside a class, while a value of 48 gives neither word. After "virtual " the walk
        // moves one type further in, so an inner descriptor with 32 can add "inline ".
        if (TYPE_DECL_BITS(t) == 16 && u.INCLASS) {
            BufPutString("virtual ", 0);
            t = TYPE_BASE_TYPE(t);
        }
        if (t != NULL && t->variant == T_DESCRIPT && TYPE_DECL_BITS(t) == 32) BufPutString("inline ", 0);
    }
    // Either sign is enough, the attribute bit or the spelling. A symbol named "+" without the bit
    // still becomes "operator +", while "new" needs the bit.
    if (op || is_operator_name(s->name)) BufPutString("operator ", 0);
    BufPutString(s->name, 0);
    unparse_separate_tokens(start);
    return u.UnparseBufferStart;
}

// ---------------------------------------------------------------------------
// Condition operands

namespace {

bool take(const char* c, int* pos, const char* word) {
    // Moves *pos only on a match, so the operand readers can try one word after another from the
    // same place. On a match *pos is left behind the word, where operands with further text, such
    // as %CHECKFLAG, go on reading.
    int n = unparse_word_at(c + *pos, word);
    if (n == 0) return false;
    *pos += n;
    return true;
}

void set_int(struct CondOperand* out, intptr_t v) {
    // Kind 2 covers numbers and pointers alike. Pointers are stored as intptr_t, so a template can
    // compare %LL1 with %NULL to ask whether an operand is present.
    out->kind = 2;
    out->value = v;
}

void set_text(struct CondOperand* out, const char* t) {
    // Kind 1 is text. A missing name becomes an empty string, so a string comparison never meets a
    // NULL pointer.
    out->kind = 1;
    out->text = t != NULL ? t : "";
}

int variant_of(llnd* e) { return e != NULL ? e->variant : 0; }

// Operands that the three writers share; true when one was read.
bool common_operand(const char* c, int* pos, struct CondOperand* out) {
    // The flag name in parentheses belongs to the operand, so Get_Flag_val is given pos to read on
    // from behind the word.
    if (take(c, pos, "%CHECKFLAG")) {
        set_int(out, Get_Flag_val(c, pos));
        return true;
    }
    if (take(c, pos, "%STRCST")) {
        unparse_read_strcst(c, pos, out);
        return true;
    }
    return false;
}

bool mode_operand(const char* c, int* pos, struct CondOperand* out) {
    // Exposes the mode switches that statement words such as INWRITEON set. They live in the
    // engine state and not in the node, which is how an expression template can react to the
    // statement that is being written around it.
    UnparseEngineState& u = UnparseEngineState::ofRun();
    if (take(c, pos, "%INWRITE"))
        set_int(out, u.INWRITE);
    else if (take(c, pos, "%RECPORT"))
        set_int(out, u.RECPORT);
    else if (take(c, pos, "%INPARAM"))
        set_int(out, u.INPARAM);
    else if (take(c, pos, "%INIMPLI"))
        set_int(out, u.INIMPLI);
    else
        return false;
    return true;
}

void type_operand(const char* c, int* pos, void*, struct CondOperand* out) {
    // Needs nothing from the node: a type condition can ask only about flags, string constants,
    // %NULL and %INIMPLI. For an unknown word a message is given and neither *pos nor *out is
    // changed.
    if (common_operand(c, pos, out)) return;
    if (take(c, pos, "%NULL"))
        set_int(out, 0);
    else if (take(c, pos, "%INIMPLI"))
        set_int(out, UnparseEngineState::ofRun().INIMPLI);
    else
        Message(" *** Unknown operand in %IF (condition) for Type Node *** ", 0);
}

void ll_operand(const char* c, int* pos, void* node, struct CondOperand* out) {
    llnd* e = (llnd*)node;
    if (common_operand(c, pos, out)) return;
    if (take(c, pos, "%SYMBOL")) {
        // Goes through value_symbol, so a condition on a literal sees 0 here and not the bits of
        // its number. %LABUSE further down takes the raw word instead and only makes sense for
        // nodes that keep a pointer there.
        set_int(out, (intptr_t)value_symbol(e));
    } else if (take(c, pos, "%SYMBID")) {
        symb* s = value_symbol(e);
        set_text(out, s ? s->name : NULL);
    } else if (take(c, pos, "%NULL")) {
        set_int(out, 0);
    } else if (take(c, pos, "%LL1")) {
        set_int(out, (intptr_t)llnd_operand1_node(e));
    } else if (take(c, pos, "%LL2")) {
        set_int(out, (intptr_t)e->operand2);
    } else if (take(c, pos, "%L2L2")) {
        set_int(out, (intptr_t)(e->operand2 ? e->operand2->operand2 : NULL));
    } else if (take(c, pos, "%LABUSE")) {
        set_int(out, (intptr_t)e->value.word);
    } else if (take(c, pos, "%L1CODE")) {
        set_int(out, variant_of(llnd_operand1_node(e)));
    } else if (take(c, pos, "%L2CODE")) {
        set_int(out, variant_of(e->operand2));
    } else if (mode_operand(c, pos, out)) {
    } else if (take(c, pos, "%L1L2*L1CODE")) {
        // Finds the last cell of the list below the first operand and gives the variant of its
        // element. For a list of a, b and c that is the variant of c; a list with a single cell
        // gives the variant of that one element.
        llnd* cell = llnd_operand1_node(e);
        int guard = 0;
        while (cell != NULL && cell->operand2 != NULL && guard++ < 100000) cell = cell->operand2;
        set_int(out, cell ? variant_of(llnd_operand1_node(cell)) : 0);
    } else {
        Message(" *** Unknown operand in %IF (condition) for LL Node *** ", 0);
    }
}

void bif_operand(const char* c, int* pos, void* node, struct CondOperand* out) {
    bfnd* s = (bfnd*)node;
    // The words are tried in this order and the first prefix match wins. A new operand that begins
    // with an existing word must be placed before it, or the shorter word would be taken and the
    // rest left in the condition text.
    if (take(c, pos, "%ELSIFBLOB2")) {
        // Tells whether the else part begins with an ELSEIF_STMT. Only the first statement of the
        // second list is looked at, and an empty list gives 0.
        set_int(
            out,
            (s->child_list2 && s->child_list2->stmt && s->child_list2->stmt->variant == ELSEIF_STMT) ? 1 : 0);
    } else if (take(c, pos, "%LABEL")) {
        set_int(out, (intptr_t)s->label);
    } else if (common_operand(c, pos, out)) {
        // %CHECKFLAG or %STRCST: no other operand is a prefix of either
    } else if (take(c, pos, "%BLOB1")) {
        set_int(out, (intptr_t)s->child_list1);
    } else if (take(c, pos, "%BLOB2")) {
        set_int(out, (intptr_t)s->child_list2);
    } else if (take(c, pos, "%BIFCP")) {
        bfnd* cp = parent_stmt(s);
        set_int(out, cp ? cp->variant : 0);
    } else if (take(c, pos, "%VALINT")) {
        // The number must follow the word directly: "%VALINT12)" gives 12 and leaves *pos at the
        // ")". The skipping loop stops at a blank, a ")" or the end of the template.
        set_int(out, strtol(c + *pos, NULL, 10));
        while (c[*pos] != 0 && c[*pos] != ' ' && c[*pos] != ')') (*pos)++;
    } else if (take(c, pos, "%RECURSBIT")) {
        set_int(out, 0x8000);
    } else if (take(c, pos, "%EXPR_LIST")) {
        // Gives the variant number itself, so that it can be compared with an operand such as
        // %L1CODE. %SPEC_PAIR and %IOACCESS work the same way.
        set_int(out, EXPR_LIST);
    } else if (take(c, pos, "%SPEC_PAIR")) {
        set_int(out, SPEC_PAIR);
    } else if (take(c, pos, "%IOACCESS")) {
        set_int(out, IOACCESS);
    } else if (take(c, pos, "%SYMBOL")) {
        set_int(out, (intptr_t)s->symbol);
    } else if (take(c, pos, "%SATTR")) {
        set_int(out, s->symbol ? s->symbol->attr : 0);
    } else if (take(c, pos, "%SYMBID")) {
        set_text(out, s->symbol ? s->symbol->name : NULL);
    } else if (take(c, pos, "%NULL")) {
        set_int(out, 0);
    } else if (take(c, pos, "%LL1")) {
        set_int(out, (intptr_t)s->expr[0]);
    } else if (take(c, pos, "%LL2")) {
        set_int(out, (intptr_t)s->expr[1]);
    } else if (take(c, pos, "%LL3")) {
        set_int(out, (intptr_t)s->expr[2]);
    } else if (take(c, pos, "%LABUSE")) {
        set_int(out, (intptr_t)s->label_use);
    } else if (take(c, pos, "%L1CODE")) {
        set_int(out, variant_of(s->expr[0]));
    } else if (take(c, pos, "%L2CODE")) {
        set_int(out, variant_of(s->expr[1]));
    } else if (take(c, pos, "%L1L2L1CODE")) {
        // The variant of the second element: the first expression's operand2 is the second cell,
        // and its first operand is the element. A list with one cell gives 0.
        llnd* e = s->expr[0] ? s->expr[0]->operand2 : NULL;
        set_int(out, variant_of(llnd_operand1_node(e)));
    } else if (take(c, pos, "%L1L2*L1CODE")) {
        llnd* cell = s->expr[0];
        int v = 0;
        // Unlike the expression operand of the same name, this one needs a second cell that holds
        // an element. A list of one gives 0 here, and a list of a, b and c gives the variant of c.
        if (cell != NULL && cell->operand2 != NULL && cell->operand2->operand1 != NULL) {
            int guard = 0;
            while (cell->operand2 != NULL && guard++ < 100000) cell = cell->operand2;
            v = variant_of(llnd_operand1_node(cell));
        }
        set_int(out, v);
    } else if (take(c, pos, "%L2L1STR")) {
        // The value word is read as text only when the variant says it holds text. For any other
        // node the operand is an empty string.
        llnd* e = s->expr[1] ? llnd_operand1_node(s->expr[1]) : NULL;
        set_text(out, (e && expr_holds_text(e->variant)) ? e->value.text : NULL);
    } else {
        Message(" *** Unknown operand in %IF (condition) for Bif Node *** ", 0);
    }
}

} // namespace

void Get_Type_Operand(const char* c, int* pos, data_type* t, struct CondOperand* out) {
    // Kind 0 means that no operand was read. Setting it first makes an unknown word recognisable
    // to the caller, because the reader then leaves *out alone. The two functions after this one
    // follow the same rule.
    out->kind = 0;
    type_operand(c, pos, t, out);
}

void Get_LL_Operand(const char* c, int* pos, llnd* e, struct CondOperand* out) {
    out->kind = 0;
    ll_operand(c, pos, e, out);
}

void Get_Bif_Operand(const char* c, int* pos, bfnd* s, struct CondOperand* out) {
    out->kind = 0;
    bif_operand(c, pos, s, out);
}

// The three evaluators differ only in the operand reader and in the number of the writer. That
// number must match the reader, since it also selects the warning text and how a missing ")" is
// treated.
int Eval_Type_Condition(const char* c, data_type* t) { return unparse_eval_condition(c, t, type_operand, 1); }

int Eval_LLND_Condition(const char* c, llnd* e) { return unparse_eval_condition(c, e, ll_operand, 2); }

int Eval_Bif_Condition(const char* c, bfnd* s) { return unparse_eval_condition(c, s, bif_operand, 3); }

// ---------------------------------------------------------------------------
// Interpreter loop shared by the three writers

namespace {

// A word handler: runs the word whose text starts at t + *p (behind the
// word itself) and advances *p past anything further it consumes.
typedef void (*word_fn)(const char* t, int* p, void* node, int flag);

// Ties the name of a command, without its "%", to its handler. A NULL handler marks IF, which the
// loop runs through the writer's own condition function because that function returns a distance
// and not text.
struct word {
    const char* name;
    word_fn run;
};

// Words common in form to all three writers.
void w_setflag(const char* t, int* p, void*, int) { Treat_Flag(t, p, 1); }
// The last argument of Treat_Flag and PushPop_Flag gives the direction, 1 for set or push and -1
// for unset or pop. The flag name follows the word in the template, so p is passed on for them to
// move past it.
void w_unsetflag(const char* t, int* p, void*, int) { Treat_Flag(t, p, -1); }
void w_pushflag(const char* t, int* p, void*, int) { PushPop_Flag(t, p, 1); }
void w_popflag(const char* t, int* p, void*, int) { PushPop_Flag(t, p, -1); }
void w_nl(const char*, int*, void*, int) { BufPutChar('\n'); }
// Writes a fixed six blanks, whatever the nesting. Indentation that follows TabLevel comes from
// PUTTAB.
void w_tab(const char*, int*, void*, int) { BufPutString("      ", 0); }
void w_puttab(const char*, int*, void*, int) { unparse_put_tab(); }
void w_nothing(const char*, int*, void*, int) {}
// Reached when the branch before it has just been written. The other branch must not be written as
// well, so p moves on by the distance that SkipToEndif reports.
void w_else(const char* t, int* p, void*, int) { *p += SkipToEndif(t + *p); }

void interpret(const char* tmpl, void* node, int flag, const struct word* words, int nwords,
               int (*cond)(const char*, void*), bool stop_at_newline, const char* unknown) {
    // Copies plain text and runs the command words from left to right. Handlers call the public
    // writers for the children, which come back into this loop with the child's template, so the
    // recursion follows the tree and all the output lands in one buffer in order.
    int p = 0;
    while (tmpl[p] != 0) {
        // Set for statements only: their template ends at the first real line break, and line
        // breaks in the output come from %NL. In expression and type templates a newline is
        // ordinary text.
        if (stop_at_newline && tmpl[p] == '\n') break;
        if (tmpl[p] != '%') {
            BufPutChar(tmpl[p]);
            p++;
            continue;
        }
        // A doubled percent sign stands for a single one in the output and must be tested before
        // the words, because "%" begins no command name.
        if (tmpl[p + 1] == '%') {
            BufPutChar('%');
            p += 2;
            continue;
        }
        p++;
        int i;
        // The first entry that is a prefix of the template text wins, so the tables list longer
        // names first. With SYMBID ahead of SYMBIDFUL, the word %SYMBIDFUL would run as SYMBID and
        // leave "FUL" in the output as plain text.
        for (i = 0; i < nwords; i++) {
            int n = unparse_word_at(tmpl + p, words[i].name);
            if (n == 0) continue;
            p += n;
            if (words[i].run == NULL) // IF
                p += cond(tmpl + p, node);
            else
                words[i].run(tmpl, &p, node, flag);
            break;
        }
        // Only the "%" has been passed at this point, so after the message the letters of the
        // unknown word are written as ordinary text.
        if (i == nwords) Message(unknown, 0);
    }
}

// ---- statement words ------------------------------------------------------

bfnd* S(void* n) { return (bfnd*)n; }

void s_cmnt(const char*, int*, void* n, int) {
    bfnd* s = S(n);
    // CommentOut turns all statement comments off. Otherwise the comment starts on a new line, and
    // in C a line break is added behind it so that the statement does not continue on the
    // comment's line.
    if (UnparseEngineState::ofRun().CommentOut || s->comment == NULL || s->comment->text == NULL) return;
    BufPutChar('\n');
    BufPutString(s->comment->text, 0);
    if (!unparse_fortran_project()) BufPutChar('\n');
}

void s_declspec(const char*, int*, void* n, int) {
    // Reads the specifiers kept on the statement itself. Those that belong to the declared type
    // come from RIDPT and DealWith_Rid instead.
    int b = S(n)->decl_specs;
    if (b & DECL_SPEC_EXTERN) BufPutString("extern ", 0);
    if (b & DECL_SPEC_STATIC) BufPutString("static ", 0);
    if (b & DECL_SPEC_INLINE) BufPutString("inline ", 0);
    if (b & DECL_SPEC_FRIEND) BufPutString("friend ", 0);
}

void s_error(const char*, int*, void*, int) {
    Message("--- stmt unparsing error[1] : ", 0);
    BufPutString(" *** UNPARSING ERROR OCCURRED HERE ***\n", 0);
}

void s_inctab(const char*, int*, void*, int) { UnparseEngineState::ofRun().TabLevel++; }

void s_dectab(const char*, int*, void*, int) {
    UnparseEngineState& u = UnparseEngineState::ofRun();
    u.TabLevel--;
    // A Fortran project never drops below one level of indentation. In C the level may go back to
    // 0.
    if (unparse_fortran_project() && u.TabLevel < 1) u.TabLevel = 1;
}

// The number of old-style parameter declarations that head a C function's
// body: declarations whose first declarator declares one of its parameters.
int old_style_declarations(bfnd* s) {
    if (unparse_fortran_project() || s->variant != FUNC_HEDR_STMT) return 0;
    int count = 0;
    // Counts from the head of the body and stops at the first statement that declares no
    // parameter. For a function with parameters a and b whose body begins "int a; int b; int c;"
    // the result is 2. The count never exceeds the length of the list, which s_funhd and s_blob1
    // rely on when they step through it.
    for (blob* b = s->child_list1; b != NULL; b = b->next, count++) {
        bfnd* d = b->stmt;
        llnd* first =
            d != NULL && d->variant == VAR_DECL_STMT && d->expr[0] != NULL ? d->expr[0]->operand1 : NULL;
        llnd* ref = declared_reference(first);
        symb* x = ref != NULL ? value_symbol(ref) : NULL;
        bool param = false;
        // Compares symbol nodes and not names, so a local variable that merely has the name of a
        // parameter does not count.
        for (symb* p = first_param(s->symbol); p != NULL && !param; p = next_param(p)) param = p == x;
        if (!param) break;
    }
    return count;
}

void write_blob(blob* b) {
    for (; b != NULL; b = b->next) Tool_Unparse_Bif(b->stmt);
}

void s_blob1(const char*, int*, void* n, int) {
    // FUNHD has written the old-style parameter declarations.
    blob* b = S(n)->child_list1;
    // Must skip exactly as many statements as s_funhd wrote. Both take the number from
    // old_style_declarations; if they differed, a declaration would be lost or written twice.
    for (int old = old_style_declarations(S(n)); old > 0; old--) b = b->next;
    write_blob(b);
}
void s_blob2(const char*, int*, void* n, int) { write_blob(S(n)->child_list2); }
void s_ll1(const char*, int*, void* n, int) { Tool_Unparse2_LLnode(S(n)->expr[0]); }
void s_ll2(const char*, int*, void* n, int) { Tool_Unparse2_LLnode(S(n)->expr[1]); }
void s_ll3(const char*, int*, void* n, int) { Tool_Unparse2_LLnode(S(n)->expr[2]); }

void s_l2l2(const char*, int*, void* n, int) {
    if (S(n)->expr[1] != NULL) Tool_Unparse2_LLnode(S(n)->expr[1]->operand2);
}

// The declarator of a C function header whose name sits inside an array or
// function declarator (a function that returns a pointer to an array or to a
// function): the result type alone cannot say that, so the header is written
// as its declarator. NULL for every other header.
llnd* wrapped_function_declarator(bfnd* s) {
    if (unparse_fortran_project() || s->expr[0] == NULL) return NULL;
    llnd* elem = s->expr[0]->variant == EXPR_LIST ? s->expr[0]->operand1 : s->expr[0];
    bool wrapped = false;
    int guard = 0;
    for (llnd* e = elem; e != NULL && guard++ < 10000; e = llnd_operand1_node(e)) {
        // The outermost FUNCTION_REF on the way down is the function's own name and ends the
        // search. For "int (*f(void))[3]" a PNTR_ARR_REF lies above it and the whole declarator is
        // returned; for "int *f(void)" only a dereference does, so the result is NULL.
        if (e->variant == FUNCTION_REF) return wrapped ? elem : NULL;
        if (e->variant == PNTR_ARR_REF || e->variant == FUNC_PNTR) wrapped = true;
    }
    return NULL;
}

void s_funhd(const char*, int*, void* n, int) {
    // Tried first, as the wrapped form needs the entire declarator, including the part that stands
    // behind the parameter list. s_symbtype makes the same test and then leaves the stars out of
    // the type.
    if (llnd* d = wrapped_function_declarator(S(n))) {
        Tool_Unparse2_LLnode(d);
        return;
    }
    if (int old = old_style_declarations(S(n))) {
        // The names alone, then their declarations before the body.
        Tool_Unparse_Symbol(S(n)->symbol);
        BufPutChar('(');
        write_param_names(S(n)->symbol);
        BufPutString(")\n", 0);
        blob* b = S(n)->child_list1;
        for (int i = 0; i < old; i++, b = b->next) Tool_Unparse_Bif(b->stmt);
        return;
    }
    // In the usual case the nodes above the FUNCTION_REF are passed over, because the stars of the
    // result type have already been written by SYMBTYPE. If there is no such node, the message
    // goes to standard output and the header gets no text.
    llnd* e = S(n)->expr[0];
    int guard = 0;
    while (e != NULL && e->variant != FUNCTION_REF && guard++ < 10000) e = llnd_operand1_node(e);
    if (e != NULL && e->variant == FUNCTION_REF)
        Tool_Unparse2_LLnode(e);
    else
        printf("unparse error in FUNHD!!\n");
}

void s_symbidful(const char*, int*, void* n, int) {
    // Gives "C::f" for a member function and plain "f" for any other symbol, because member_class
    // is NULL unless the variant is MEMBER_FUNC_SYMB.
    symb* mc = member_class(S(n)->symbol);
    if (mc != NULL) {
        Tool_Unparse_Symbol(mc);
        BufPutString("::", 0);
    }
    Tool_Unparse_Symbol(S(n)->symbol);
}

void s_symbid(const char*, int*, void* n, int) { Tool_Unparse_Symbol(S(n)->symbol); }
void s_symbscope(const char*, int*, void* n, int) { Tool_Unparse_Symbol(member_class(S(n)->symbol)); }

void s_symbdc(const char*, int*, void* n, int) {
    // A third expression calls for the "::" even without a member class. SYMBSCOPE writes nothing
    // for a symbol without a class, so templates can use the two words side by side.
    if (S(n)->expr[2] != NULL || member_class(S(n)->symbol) != NULL) BufPutString("::", 0);
}

void s_stateno(const char*, int*, void* n, int) {
    if (S(n)->label_use != NULL) BufPutInt(S(n)->label_use->number);
}

void s_labelendif(const char*, int*, void* n, int) {
    // The closing statement is in the else part when there is one, and in the first list
    // otherwise. Only the first CONTROL_END_STMT with a label counts; without one nothing is
    // written.
    blob* list = S(n)->child_list2 ? S(n)->child_list2 : S(n)->child_list1;
    for (; list != NULL; list = list->next) {
        bfnd* c = list->stmt;
        if (c != NULL && c->variant == CONTROL_END_STMT && c->label != NULL) {
            BufPutInt(c->label->number);
            return;
        }
    }
}

void s_labname(const char*, int*, void* n, int) {
    Label* l = S(n)->label_use;
    if (l == NULL)
        printf("label error\n");
    else if (l->symbol == NULL)
        printf("label-symbol error\n");
    else
        BufPutString(l->symbol->name, 0);
}

void s_label(const char*, int*, void* n, int) {
    if (S(n)->label != NULL) {
        BufPutInt(S(n)->label->number);
        // Besides writing the number, this leaves it in the engine state, where code that runs
        // later can see that the line has a label.
        UnparseEngineState::ofRun().HasLabel = S(n)->label->number;
    }
}

void s_symbtype(const char*, int*, void* n, int) {
    bfnd* s = S(n);
    symb* sym = s->symbol;
    if (sym == NULL || sym->type == NULL) return;
    if (unparse_fortran_project()) {
        // Fortran needs only the keyword from the name table, so the type template is not used. A
        // variant without a name writes nothing.
        const char* name = unparse_fortran_type_name(sym->type->variant);
        if (name != NULL) BufPutString(name, 0);
        return;
    }
    // A symbol with the operator bit gets no result type. A conversion operator such as "operator
    // int" already names its type.
    if (sym->attr & 0x4000) return;
    bfnd* cp = parent_stmt(s);
    // Directly under a template statement the type on the header's own expression is used in place
    // of the symbol's type.
    if (cp != NULL && cp->variant == TEMPLATE_STMT && s->expr[0] != NULL && s->expr[0]->type != NULL) {
        Tool_Unparse_Type(s->expr[0]->type, 0);
    } else if (wrapped_function_declarator(s) != NULL) {
        // The declarator writes the stars: the type gives the base alone,
        // as in a declaration.
        int pos = 0;
        Treat_Flag("(VARDECL)", &pos, 1);
        Tool_Unparse_Type(sym->type, 0);
        // The position has to go back to 0, as the first call used it to read the flag name. Each
        // set must be matched by this unset, or later types would be written as if they were
        // inside a declaration.
        pos = 0;
        Treat_Flag("(VARDECL)", &pos, -1);
    } else {
        Tool_Unparse_Type(sym->type, 0);
    }
}

void s_varlistty(const char*, int*, void* n, int) {
    // Writes each parameter as type, blank, name. The name is plain text here, whereas
    // write_declaration_list sends the whole declarator through the expression writer.
    for (symb* p = first_param(S(n)->symbol); p != NULL; p = next_param(p)) {
        Tool_Unparse_Type(p->type, 1);
        BufPutChar(' ');
        BufPutString(p->name, 0);
        if (next_param(p) != NULL) BufPutString(", ", 0);
    }
}

void s_tmplargs(const char*, int*, void* n, int) {
    bfnd* s = S(n);
    // A function header keeps its template parameters in the third expression, since the first
    // holds its declarator. Other statements keep them in the first.
    write_declaration_list(s->variant == FUNC_HEDR_STMT ? s->expr[2] : s->expr[0], true);
}

void s_constru(const char*, int*, void* n, int) {
    llnd* e = S(n)->expr[0];
    llnd* o1 = llnd_operand1_node(e);
    // Dimensions or parameters of a declarator are no initializers.
    if (wrapped_function_declarator(S(n)) != NULL) return;
    // The list is found two steps down, at expr[0]->operand1->operand2, and is written behind a
    // ":" as in "C(int a) : x(a)". Without a list the colon is left out too.
    if (o1 != NULL && o1->operand2 != NULL) {
        BufPutChar(':');
        Tool_Unparse2_LLnode(o1->operand2);
    }
}

void s_l1symbid(const char*, int*, void* n, int) { Tool_Unparse_Symbol(value_symbol(S(n)->expr[0])); }
void s_varlist(const char*, int*, void* n, int) { write_param_names(S(n)->symbol); }

void s_ridpt(const char*, int*, void* n, int) {
    bfnd* s = S(n);
    data_type* t = Find_Type_For_Bif(s);
    // A class statement may have no declarator that could supply a type, so the type of the class
    // symbol takes its place. INCLASS decides whether virtual and atomic may be written.
    if (t == NULL && s->variant == CLASS_STMT && s->symbol != NULL) t = s->symbol->type;
    DealWith_Rid(t, UnparseEngineState::ofRun().INCLASS);
}

// These words are plain assignments and not counters: one OFF ends the mode, however many ONs came
// before it. A template must switch a mode on before the word that writes the children and off
// behind it.
void s_inclasson(const char*, int*, void*, int) { UnparseEngineState::ofRun().INCLASS = 1; }
void s_inclassoff(const char*, int*, void*, int) { UnparseEngineState::ofRun().INCLASS = 0; }
void s_inwriteon(const char*, int*, void*, int) { UnparseEngineState::ofRun().INWRITE = 1; }
void s_inwriteoff(const char*, int*, void*, int) { UnparseEngineState::ofRun().INWRITE = 0; }
void s_recporton(const char*, int*, void*, int) { UnparseEngineState::ofRun().RECPORT = 1; }
void s_recportoff(const char*, int*, void*, int) { UnparseEngineState::ofRun().RECPORT = 0; }
void s_inparamon(const char*, int*, void*, int) { UnparseEngineState::ofRun().INPARAM = 1; }
void s_inparamoff(const char*, int*, void*, int) { UnparseEngineState::ofRun().INPARAM = 0; }
void s_inimplion(const char*, int*, void*, int) { UnparseEngineState::ofRun().INIMPLI = 1; }
void s_inimplioff(const char*, int*, void*, int) { UnparseEngineState::ofRun().INIMPLI = 0; }

void s_type(const char*, int*, void* n, int) {
    // Symbols with the operator bit have no separate type in front. For other statements a missing
    // type leaves a visible marker in the output, so the gap is noticed in the written text.
    if (is_overloaded_type(S(n))) return;
    data_type* t = Find_Type_For_Bif(S(n));
    if (t != NULL) {
        Tool_Unparse_Type(t, 0);
    } else {
        Message("TYPE not found", 0);
        BufPutString("------TYPE ERROR----", 0);
    }
}

void s_protection(const char*, int*, void* n, int) {
    // The access bits alone: the word also holds attributes to write back.
    int bits =
        Find_Protection_For_Bif(S(n)) & (0x80 | SYMB_ATTR_PRIVATE | SYMB_ATTR_PROTECTED | SYMB_ATTR_PUBLIC);
    // Bit 0x80 wins over all others and gives "public:". The tests after it compare for equality,
    // so each label needs exactly its one bit; with no bit set nothing is written.
    if (bits & 0x80)
        BufPutString("public:\n", 0);
    else if (bits == SYMB_ATTR_PRIVATE)
        BufPutString("private:\n", 0);
    else if (bits == SYMB_ATTR_PROTECTED)
        BufPutString("protected:\n", 0);
    else if (bits == SYMB_ATTR_PUBLIC)
        BufPutString("public:\n", 0);
}

const struct word StatementWords[] = {{"CMNT", s_cmnt},
                                      {"DECLSPEC", s_declspec},
                                      {"SETFLAG", w_setflag},
                                      {"UNSETFLAG", w_unsetflag},
                                      {"PUSHFLAG", w_pushflag},
                                      {"POPFLAG", w_popflag},
                                      {"ERROR", s_error},
                                      {"NL", w_nl},
                                      {"NOTABNL", w_nl},
                                      {"TAB", w_tab},
                                      {"PUTTAB", w_puttab},
                                      {"INCTAB", s_inctab},
                                      {"DECTAB", s_dectab},
                                      {"IF", NULL},
                                      {"ELSE", w_else},
                                      {"ENDIF", w_nothing},
                                      {"BLOB1", s_blob1},
                                      {"BLOB2", s_blob2},
                                      {"LL1", s_ll1},
                                      {"LL2", s_ll2},
                                      {"LL3", s_ll3},
                                      {"L2L2", s_l2l2},
                                      {"FUNHD", s_funhd},
                                      {"SYMBIDFUL", s_symbidful},
                                      {"SYMBID", s_symbid},
                                      {"SYMBSCOPE", s_symbscope},
                                      {"SYMBDC", s_symbdc},
                                      {"STATENO", s_stateno},
                                      {"LABELENDIF", s_labelendif},
                                      {"LABNAME", s_labname},
                                      {"LABEL", s_label},
                                      {"SYMBTYPE", s_symbtype},
                                      {"CNSTF", w_nothing},
                                      {"VARLISTTY", s_varlistty},
                                      {"TMPLARGS", s_tmplargs},
                                      {"CONSTRU", s_constru},
                                      {"L1SYMBID", s_l1symbid},
                                      {"VARLIST", s_varlist},
                                      {"RIDPT", s_ridpt},
                                      {"INCLASSON", s_inclasson},
                                      {"INCLASSOFF", s_inclassoff},
                                      {"INWRITEON", s_inwriteon},
                                      {"INWRITEOFF", s_inwriteoff},
                                      {"RECPORTON", s_recporton},
                                      {"RECPORTOFF", s_recportoff},
                                      {"INPARAMON", s_inparamon},
                                      {"INPARAMOFF", s_inparamoff},
                                      {"INIMPLION", s_inimplion},
                                      {"INIMPLIOFF", s_inimplioff},
                                      {"TYPE", s_type},
                                      {"PROTECTION", s_protection},
                                      {"DUMMY", w_nothing}};

// ---- expression words -----------------------------------------------------

llnd* E(void* n) { return (llnd*)n; }

void e_error(const char*, int*, void* n, int) {
    Message("--- unparsing error[0] : ", 0);
    BufPutInt(E(n)->variant);
    BufPutString("------ERROR--------", 0);
}

// The C templates take grouping from the tree's own lists; a tree built
// without them (as the builders build) still has to be read by C as it
// stands, so an operand that binds looser than its operator gets
// parentheses here. Declarators are left as their templates write them.
bool c_operand_needs_parens(llnd* parent, llnd* child, int which) {
    if (child == NULL || unparse_fortran_project()) return false;
    // Levels run the way the C precedence table does, from 1 for the tightest to larger numbers
    // for looser operators. Level 0 means the node is no operator and can stand as it is.
    int cl = c_operator_level(child);
    // A list's template writes its own parentheses.
    if (cl == 0 || child->variant == EXPR_LIST) return false;
    int v = parent->variant;
    // Only the part behind the ":" can be misread. A nested conditional at level 13 may stand
    // there bare, as in "a ? b : c ? d : e", while an assignment at 14 gets parentheses.
    if (v == EXPR_IF_PAIR) return which == 2 && cl > 13;
    int pl = c_operator_level(parent);
    switch (v) {
        case RECORD_REF:
        case POINTST_OP:
        case DOT_STAR_OP:
        case ARROW_STAR_OP:
            // Only the left operand matters: "(*p).x" needs its parentheses because unary
            // operators are looser than level 1, while the right side is a member name or is
            // written as it stands.
            return which == 1 && cl > 1;
        case UMINUS_OP:
        case NOT_OP:
        case BIT_COMPLEMENT_OP:
        case UPLUS_OP:
        case CAST_EXP:
            // A unary operator takes anything up to level 2 bare. "-(a + b)" gets parentheses and
            // "- -a" does not; in that case the blank comes from unparse_separate_tokens.
            return cl > 2;
        case DEREF_OP: {
            int pos = 0;
            // While VARDECL is set the star belongs to a declarator, whose template writes its own
            // parentheses. Without that test, "(*f)(int)" could be grouped twice.
            return Get_Flag_val("(VARDECL)", &pos) == 0 && cl > 2;
        }
        case SUBTRACT_OP_402:
            // Without a second operand this variant is a unary minus and follows the unary rule.
            // With one it goes on to the binary rule below.
            if (parent->operand2 == NULL) return cl > 2;
            break;
        case ADDR_OP:
        case SIZE_OF_OP:
        case MINUSMINUS_OP:
        case PLUSPLUS_OP:
        case EXPR_IF:
            return false; // their templates put the operand in parentheses
        default:
            break;
    }
    if (pl < 3) return false;
    // In "a = b = c" the right operand has the same level 14 and stays bare, since C groups it
    // that way already. Only something looser, such as a comma expression, gets parentheses.
    if (pl == 14) // assignments group to the right
        return which == 2 && cl > pl;
    // Binary operators group to the left, so an equal level is harmless on the left but not on the
    // right: "a - b - c" is (a - b) - c, and a tree for a - (b - c) must be written with its
    // parentheses.
    return which == 1 ? cl > pl : cl >= pl;
}

// True when the template brackets the operand word at p (behind %LL1 or
// %LL2) with the precedence words, which choose the parentheses themselves.
bool bracketed_by_words(const char* t, int p, int which) {
    // p is behind the four characters of %LL1, so the word starts at p - 4 and the seven
    // characters before it must be the matching %ORBPL word. In "%ORBPL1%LL1" p is 11 and word is
    // 7, the smallest value that leaves room. Any text between the two words makes the test fail.
    int word = p - 4;
    return word >= 7 && strncmp(t + word - 7, which == 1 ? "%ORBPL1" : "%ORBPL2", 7) == 0;
}

void write_operand(const char* t, int p, llnd* parent, llnd* child, int which) {
    // The decision is kept in a variable so that the opening and the closing parenthesis cannot
    // disagree after the child has been written.
    bool parens = !bracketed_by_words(t, p, which) && c_operand_needs_parens(parent, child, which);
    if (parens) BufPutChar('(');
    Tool_Unparse2_LLnode(child);
    if (parens) BufPutChar(')');
}

void e_ll1(const char* t, int* p, void* n, int) { write_operand(t, *p, E(n), llnd_operand1_node(E(n)), 1); }
void e_ll2(const char* t, int* p, void* n, int) { write_operand(t, *p, E(n), E(n)->operand2, 2); }
void e_symbid(const char*, int*, void* n, int) { Tool_Unparse_Symbol(value_symbol(E(n))); }

void e_doproc(const char*, int*, void* n, int) {
    data_type* t = E(n)->type;
    if (t == NULL) return;
    if (t->variant == T_DESCRIPT) {
        int bits = TYPE_ACCESS_BITS(t);
        if (bits & DECL_SPEC_VIRTUAL) BufPutString(" virtual ", 0);
        if (bits & DECL_SPEC_ATOMIC) BufPutString(" atomic ", 0);
        if (bits & DECL_SPEC_PRIVATE) BufPutString(" private ", 0);
        if (bits & DECL_SPEC_PROTECTED) BufPutString(" protected ", 0);
        if (bits & DECL_SPEC_PUBLIC) BufPutString(" public ", 0);
        // Flag 2 keeps t_symbid from putting "struct", "class" or "union" before the name, because
        // a base class list takes the name alone after the access word.
        Tool_Unparse_Type(TYPE_BASE_TYPE(t), 2);
    } else if (t->variant == T_DERIVED_TYPE) {
        Tool_Unparse_Type(t, 2);
    }
}

void e_type(const char*, int*, void* n, int) {
    symb* s = value_symbol(E(n));
    // As in the statement writer, a symbol with the operator bit has no type written in front of
    // it.
    if (s != NULL && (s->attr & 0x4000)) return;
    Tool_Unparse_Type(E(n)->type, 1);
}

void write_const_value(symb* s) {
    if (s != NULL && s->variant == CONSTANT_SYMB) Tool_Unparse2_LLnode(SYMB_CONST_VALUE(s));
}

void e_l1symbcst(const char*, int*, void* n, int) {
    write_const_value(value_symbol(llnd_operand1_node(E(n))));
}
void e_symbcst(const char*, int*, void* n, int) { write_const_value(value_symbol(E(n))); }

// Integer constants are written as C reads them: unsigned values unsigned,
// and a negative value in parentheses together with the suffix letters that
// follow the word in the template ("(-5l)", never "(-5)l").
void e_intval(const char* t, int* p, void* n, int) {
    llnd* e = E(n);
    char text[40];
    if (e->variant == UNSIGNED_VAL || e->variant == UNSIGNED_LONG_VAL) {
        // The cast makes the stored int print as its unsigned value: with a 32-bit int, -1 is
        // written as 4294967295. Suffix letters stay in the template, and the loop writes them
        // next.
        snprintf(text, sizeof text, "%u", (unsigned)e->value.ival);
        BufPutString(text, 0);
        return;
    }
    if (e->value.ival >= 0) {
        BufPutInt(e->value.ival);
        return;
    }
    // Looks ahead over the suffix letters behind the word. They are written inside the parentheses
    // and *p is moved past them, otherwise the loop would write them a second time.
    int q = *p;
    while (t[q] == 'l' || t[q] == 'L' || t[q] == 'u' || t[q] == 'U') q++;
    BufPutChar('(');
    BufPutInt(e->value.ival);
    if (q > *p) BufPutString(t + *p, q - *p);
    BufPutChar(')');
    *p = q;
}

void e_stateno(const char*, int*, void* n, int) {
    if (E(n)->variant == LABEL_REF && E(n)->value.label != NULL) BufPutInt(E(n)->value.label->number);
}

void e_strval(const char*, int*, void* n, int) {
    // The text is written as it is stored; quotes or escapes are not added here.
    if (expr_holds_text(E(n)->variant)) BufPutString(E(n)->value.text, 0);
}

void e_boolval(const char*, int*, void* n, int) { BufPutString(E(n)->value.ival ? ".TRUE." : ".FALSE.", 0); }

void e_charval(const char*, int*, void* n, int) {
    // Characters that have a C escape are written as that escape, so a newline becomes a backslash
    // and an "n". All others go out unchanged. The enclosing quotes are not written here.
    char c = E(n)->value.cval;
    const char* esc = NULL;
    switch (c) {
        case '\n':
            esc = "\\n";
            break;
        case '\t':
            esc = "\\t";
            break;
        case '\r':
            esc = "\\r";
            break;
        case '\f':
            esc = "\\f";
            break;
        case '\b':
            esc = "\\b";
            break;
        case '\a':
            esc = "\\a";
            break;
        case '\v':
            esc = "\\v";
            break;
        case '\0':
            esc = "\\0";
            break;
        case '\'':
            esc = "\\'";
            break;
        case '"':
            esc = "\\\"";
            break;
        case '\\':
            esc = "\\\\";
            break;
        default:
            break;
    }
    if (esc != NULL)
        BufPutString(esc, 0);
    else
        BufPutChar(c);
}

bool operand_binds_looser(llnd* e, llnd* operand, bool or_equal) {
    // An operand outside the range EQ_OP to NEQV_OP, such as a name or a constant, never needs
    // parentheses.
    if (operand == NULL || operand->variant < EQ_OP || operand->variant > NEQV_OP) return false;
    int mine = unparse_fortran_precedence(e->variant);
    int theirs = unparse_fortran_precedence(operand->variant);
    if (mine < 0 || theirs < 0) return false;
    // A left operand passes false and a right operand true. With rank 2 in the node, an operand of
    // rank 3 gets parentheses on either side, while one of rank 2 gets them only on the right,
    // which keeps the grouping of a - (b - c).
    return or_equal ? theirs >= mine : theirs > mine;
}

void e_orbpl1(const char*, int*, void* n, int) {
    // The opening and the closing word make the same test on the same nodes, so the parentheses
    // always pair up if a template uses both. The second pair differs only in counting an equal
    // rank.
    if (operand_binds_looser(E(n), llnd_operand1_node(E(n)), false)) BufPutChar('(');
}
void e_crbpl1(const char*, int*, void* n, int) {
    if (operand_binds_looser(E(n), llnd_operand1_node(E(n)), false)) BufPutChar(')');
}
void e_orbpl2(const char*, int*, void* n, int) {
    if (operand_binds_looser(E(n), E(n)->operand2, true)) BufPutChar('(');
}
void e_crbpl2(const char*, int*, void* n, int) {
    if (operand_binds_looser(E(n), E(n)->operand2, true)) BufPutChar(')');
}

int func_bits(symb* s) { return is_function_symbol(s) ? SYMB_FUNC_BITS(s) : 0; }

void e_pure(const char*, int*, void* n, int) {
    if (func_bits(value_symbol(E(n))) & SYMB_FUNC_PURE_VIRTUAL) BufPutString("= 0", 0);
}

void e_cnstf(const char*, int*, void* n, int) {
    if (func_bits(value_symbol(E(n))) & SYMB_FUNC_CONST) BufPutString(" const", 0);
}

void e_cnstchk(const char*, int*, void* n, int) {
    // These are the qualifiers of the pointer or reference itself, as in "* const p". Those of the
    // type it points to belong to a descriptor and are written by DealWith_Rid.
    data_type* t = E(n)->type;
    if (t != NULL && (t->variant == T_POINTER || t->variant == T_REFERENCE))
        put_qualifiers(TYPE_QUALIFIER_BITS(t));
}

void e_varlistty(const char*, int*, void* n, int) {
    llnd* e = E(n);
    if (e->variant == CAST_EXP) {
        // The cast's declarator is itself the reference.
        llnd* ref = e->operand2;
        if (ref == NULL) return;
        symb* sym = value_symbol(ref);
        data_type* t = ref->type ? ref->type : (sym ? sym->type : NULL);
        // The stripped type is followed by the declarator, which supplies the stars: a cast to
        // "char *" gets "char" from the type and the star from ref.
        Tool_Unparse_Type(strip_declarator_type(t), 1);
        BufPutChar(' ');
        Tool_Unparse2_LLnode(ref);
        return;
    }
    // A FUNC_PNTR has the pointer's own declarator as its first operand, so its parameter list is
    // in the second. Other nodes keep the list in the first.
    write_declaration_list(e->variant == FUNC_PNTR ? e->operand2 : llnd_operand1_node(e), false);
}

void e_varlist(const char*, int*, void* n, int) { write_param_names(value_symbol(E(n))); }

void e_stringlen(const char*, int*, void* n, int) {
    symb* s = value_symbol(E(n));
    if (s == NULL || s->type == NULL) return;
    // For an array of strings the length belongs to the element type, so the search goes through
    // the array first. A length that is a PAREN_EXP is not written by this word.
    data_type* t = s->type->variant == T_ARRAY ? Find_BaseType(s->type) : s->type;
    if (t != NULL && t->variant == T_STRING && TYPE_RANGES(t) != NULL && TYPE_RANGES(t)->variant != PAREN_EXP)
        Tool_Unparse2_LLnode(TYPE_RANGES(t));
}

const struct word ExpressionWords[] = {{"ERROR", e_error},       {"NL", w_nl},
                                       {"TAB", w_tab},           {"IF", NULL},
                                       {"ELSE", w_else},         {"ENDIF", w_nothing},
                                       {"LL1", e_ll1},           {"LL2", e_ll2},
                                       {"SYMBID", e_symbid},     {"DOPROC", e_doproc},
                                       {"TYPE", e_type},         {"L1SYMBCST", e_l1symbcst},
                                       {"SYMBCST", e_symbcst},   {"INTVAL", e_intval},
                                       {"STATENO", e_stateno},   {"STRVAL", e_strval},
                                       {"BOOLVAL", e_boolval},   {"CHARVAL", e_charval},
                                       {"ORBPL1", e_orbpl1},     {"CRBPL1", e_crbpl1},
                                       {"ORBPL2", e_orbpl2},     {"CRBPL2", e_crbpl2},
                                       {"SETFLAG", w_setflag},   {"UNSETFLAG", w_unsetflag},
                                       {"PUSHFLAG", w_pushflag}, {"POPFLAG", w_popflag},
                                       {"PURE", e_pure},         {"CNSTF", e_cnstf},
                                       {"CNSTCHK", e_cnstchk},   {"VARLISTTY", e_varlistty},
                                       {"VARLIST", e_varlist},   {"STRINGLEN", e_stringlen}};

// ---- type words -----------------------------------------------------------

data_type* T(void* n) { return (data_type*)n; }

void t_error(const char*, int*, void* n, int) {
    Message("Error Node not defined", 0);
    BufPutInt(T(n)->variant);
    BufPutString("-----TYPE ERROR--------", 0);
}

// The walk starts at the node itself, so a descriptor writes its own keywords first and then those
// of any descriptor further in.
void t_ridpt(const char*, int*, void* n, int) { DealWith_Rid(T(n), UnparseEngineState::ofRun().INCLASS); }

void t_tabname(const char*, int*, void* n, int) {
    int v = T(n)->variant;
    // The project's language picks the table, so the same variant can have two spellings. A
    // variant outside the chosen table writes nothing.
    const char* name = unparse_fortran_project() ? unparse_fortran_type_name(v) : unparse_c_type_name(v);
    if (name != NULL) BufPutString(name, 0);
}

// Goes down exactly one level, so repeated use through the templates writes a type layer by layer.
// BASETYPE skips all pointer layers in one step, and FBASETYPE stops at the next pointer or
// reference.
void t_subtype(const char*, int*, void* n, int) { Tool_Unparse_Type(base_of(T(n)), 0); }

void t_basetype(const char*, int*, void* n, int) {
    if (unparse_fortran_project()) {
        data_type* b = base_of(T(n));
        // In Fortran this is the keyword of the type one level down, not the result of the deeper
        // search that C uses.
        const char* name = b ? unparse_fortran_type_name(b->variant) : NULL;
        if (name != NULL) BufPutString(name, 0);
    } else {
        Tool_Unparse_Type(Find_BaseType(T(n)), 0);
    }
}

void t_fbasetype(const char*, int*, void* n, int) { Tool_Unparse_Type(Find_BaseType2(T(n)), 0); }

void t_star(const char*, int*, void* n, int) {
    data_type* t = T(n);
    if (t->variant == T_POINTER)
        BufPutChar('*');
    else if (t->variant == T_REFERENCE)
        BufPutChar('&');
    else
        return;
    // Qualifiers come behind the star, where C reads them as belonging to the pointer and not to
    // the type it points to.
    put_qualifiers(TYPE_QUALIFIER_BITS(t));
}

void t_ranges(const char*, int*, void* n, int) {
    if (has_ranges(T(n))) Tool_Unparse2_LLnode(TYPE_RANGES(T(n)));
}

void t_nameid(const char*, int*, void* n, int) {
    if (T(n)->name != NULL)
        BufPutString(T(n)->name->name, 0);
    else
        BufPutString("-------TYPE ERROR (NAMEID)------", 0);
}

void t_symbid(const char*, int*, void* n, int flag) {
    data_type* t = T(n);
    // A class type read from a database file keeps an int in its first word;
    // its naming symbol is the type's name.
    symb* s = t->variant == T_DERIVED_CLASS ? t->name : names_by_symbol(t) ? TYPE_TYPE_SYMBOL(t) : NULL;
    // A collection base without a symbol is allowed and stays silent. For any other variant the
    // marker goes into the text, and the node's id goes to standard output to help find it.
    if (s == NULL) {
        if (t->variant == T_COLLBASE) return;
        printf("node = %d, variant = %d\n", t->id, t->variant);
        BufPutString("-------TYPE ERROR (ISYMBD)------", 0);
        return;
    }
    // The keyword is added only when the symbol has no type, lies in the global scope and the
    // caller did not pass flag 2. This is the one type word that looks at the flag.
    if (t->variant == T_DERIVED_TYPE && s->type == NULL && flag != 2 && s->scope != NULL &&
        s->scope->variant == GLOBAL_SCOPE_STMT) {
        if (s->variant == STRUCT_SYMB)
            BufPutString("struct ", 0);
        else if (s->variant == CLASS_SYMB)
            BufPutString("class ", 0);
        else if (s->variant == UNION_SYMB)
            BufPutString("union ", 0);
    }
    // For the variants left over, the second payload word is the enclosing type, and it is written
    // first as "Outer::". A derived template keeps its argument expression in that word, as
    // t_tmplargs shows, so following it as a type would misread the node.
    if (t->variant != T_DERIVED_TEMPLATE && t->variant != T_DERIVED_CLASS && t->payload[1].type != NULL) {
        Tool_Unparse_Type(t->payload[1].type, 0);
        BufPutString("::", 0);
    }
    Tool_Unparse_Symbol(s);
}

void t_rangll1(const char*, int*, void* n, int) {
    if (has_ranges(T(n)) && TYPE_RANGES(T(n)) != NULL)
        Tool_Unparse2_LLnode(llnd_operand1_node(TYPE_RANGES(T(n))));
}

void t_collbase(const char*, int*, void* n, int) {
    data_type* t = T(n);
    if (t->variant == T_COLLBASE || t->variant == T_DERIVED_COLLECTION || t->variant == T_DERIVED_TYPE)
        Tool_Unparse_Type(t->payload[1].type, 0);
}

void t_tmplargs(const char*, int*, void* n, int) {
    // The meaning of a payload word depends on the variant, so this handler and the ones after it
    // test the variant before they read. For a sequence the first word is the element type and the
    // second the length, while for an IDL string the first word is the length.
    if (T(n)->variant == T_DERIVED_TEMPLATE) Tool_Unparse2_LLnode(T(n)->payload[1].expr);
}

void t_eltype(const char*, int*, void* n, int) {
    if (T(n)->variant == T_IDL_SEQUENCE) Tool_Unparse_Type(T(n)->payload[0].type, 0);
}

void t_lengthseq(const char*, int*, void* n, int) {
    if (T(n)->variant == T_IDL_SEQUENCE) Tool_Unparse2_LLnode(T(n)->payload[1].expr);
}

void t_lengthstring(const char*, int*, void* n, int) {
    if (T(n)->variant == T_IDL_STRING) Tool_Unparse2_LLnode(T(n)->payload[0].expr);
}

const struct word TypeWords[] = {{"ERROR", t_error},
                                 {"NL", w_nl},
                                 {"NOTABNL", w_nl},
                                 {"RIDPT", t_ridpt},
                                 {"TABNAME", t_tabname},
                                 {"TAB", w_tab},
                                 {"SETFLAG", w_setflag},
                                 {"UNSETFLAG", w_unsetflag},
                                 {"PUSHFLAG", w_pushflag},
                                 {"POPFLAG", w_popflag},
                                 {"PUTTAB", w_puttab},
                                 {"IF", NULL},
                                 {"ELSE", w_else},
                                 {"ENDIF", w_nothing},
                                 {"SUBTYPE", t_subtype},
                                 {"BASETYPE", t_basetype},
                                 {"FBASETYPE", t_fbasetype},
                                 {"STAR", t_star},
                                 {"RANGES", t_ranges},
                                 {"NAMEID", t_nameid},
                                 {"SYMBID", t_symbid},
                                 {"RANGLL1", t_rangll1},
                                 {"COLLBASE", t_collbase},
                                 {"TMPLARGS", t_tmplargs},
                                 {"ELTYPE", t_eltype},
                                 {"LENGTHSEQ", t_lengthseq},
                                 {"LENGTHSTRING", t_lengthstring}};

// Adapters that give the three evaluators the one signature interpret can call. Each must be
// passed with the word table of its own kind, since the cast from void* is not checked.
int bif_cond(const char* c, void* n) { return Eval_Bif_Condition(c, S(n)); }
int ll_cond(const char* c, void* n) { return Eval_LLND_Condition(c, E(n)); }
int type_cond(const char* c, void* n) { return Eval_Type_Condition(c, T(n)); }

const int NStatementWords = sizeof StatementWords / sizeof StatementWords[0];
const int NExpressionWords = sizeof ExpressionWords / sizeof ExpressionWords[0];
const int NTypeWords = sizeof TypeWords / sizeof TypeWords[0];

} // namespace

// ---------------------------------------------------------------------------
// The three writers

char* Tool_Unparse_Bif(bfnd* s) {
    if (s == NULL) return NULL;
    // A node of another kind has another layout: reading on would misread it.
    if (variant_node_kind(s->variant) != BIF_NODE) {
        Message("Error in Unparse, not a bif node", 0);
        return NULL;
    }
    const char* tmpl = unparse_template_for(s->variant);
    if (tmpl == NULL) {
        // A variant inside the table without a template in the loaded set is passed over in
        // silence. Only a number beyond the table is reported, with the line of the statement.
        if (s->variant >= VARIANT_TABLE_SIZE) Message("Node not define for unparse", s->line);
        return NULL;
    }
    // A template that consists of "n" alone marks a variant that is known but cannot be written.
    // It has to be caught here, or the letter itself would appear in the output.
    if (strcmp(tmpl, "n") == 0) {
        Message("Node not define for unparse", s->line);
        return NULL;
    }
    interpret(tmpl, s, 0, StatementWords, NStatementWords, bif_cond, true,
              " *** Unknown bif node COMMAND *** ");
    // The result is the start of the whole buffer and not of this statement's text, so after
    // nested calls it also covers what was written before.
    return UnparseEngineState::ofRun().UnparseBufferStart;
}

char* Tool_Unparse2_LLnode(llnd* e) {
    UnparseEngineState& u = UnparseEngineState::ofRun();
    if (e == NULL) return NULL;
    // Kept as an offset into the buffer, which is the form unparse_separate_tokens takes. It marks
    // where this expression's text begins.
    int start = u.UnparseBufferLength;
    if (variant_node_kind(e->variant) != LOW_LEVEL_NODE) {
        Message("Error in Unparse, not a llnd node", 0);
        BufPutInt(e->variant);
        BufPutString("------ERROR--------", 0);
        return NULL;
    }
    const char* tmpl = unparse_template_for(e->variant);
    // Neither a missing template nor the "n" mark is reported for expressions; the node simply
    // writes nothing.
    if (tmpl == NULL || strcmp(tmpl, "n") == 0) return NULL;
    interpret(tmpl, e, 0, ExpressionWords, NExpressionWords, ll_cond, false,
              " *** Unknown low level node COMMAND *** ");
    // Done once the text exists, because the first character of an operand is known only then.
    // When -b is written behind "a -", the two signs would join into "--" without the blank.
    unparse_separate_tokens(start);
    return u.UnparseBufferStart;
}

char* Tool_Unparse_Type(data_type* t, int flag) {
    UnparseEngineState& u = UnparseEngineState::ofRun();
    if (t == NULL) return NULL;
    int start = u.UnparseBufferLength;
    if (variant_node_kind(t->variant) != TYPE_NODE) {
        Message("Error in Unparse, not a type node", 0);
        return NULL;
    }
    const char* tmpl = unparse_template_for(t->variant);
    if (tmpl == NULL) return NULL;
    if (strcmp(tmpl, "n") == 0) {
        Message("Node not define for unparse", 0);
        return NULL;
    }
    // The flag is handed to the words of this node only. Nested types get the flag their own
    // handler passes, so 2 affects the outermost name and not the types inside it.
    interpret(tmpl, t, flag, TypeWords, NTypeWords, type_cond, false, " *** Unknown type node COMMAND *** ");
    unparse_separate_tokens(start);
    return u.UnparseBufferStart;
}
