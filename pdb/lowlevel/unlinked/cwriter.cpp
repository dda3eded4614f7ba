// The database's C text writer, the writer dispatch tables and the
// low-level print functions that go through the template unparser.
//
// The writer composes its text in a growing string, so no node is too large
// for it; entry points return a malloc'd copy.
#include <ctype.h>
#include "lib/RunFailure.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "pdb/lowlevel/unlinked/cwriter.h"
#include "pdb/lowlevel/unlinked/WriterState.h"
#include "pdb/lowlevel/c_syntax.h"
#include "pdb/lowlevel/unlinked/fwriter.h"
#include "pdb/lowlevel/stmtlist.h"

namespace {

// Shared by the writers below, which append to it. A function that needs a piece as a string of
// its own swaps this with an empty local, lets the writers fill it, takes the text and swaps back.
// An entry point clears it, so calling one from inside a writer would lose the text composed so
// far.
std::string out; // the text being written

// The copy comes from malloc, so whoever receives it releases it with free. The extra byte carries
// the terminating zero that c_str() supplies; an empty text still gives a valid one-byte string.
char* heap_copy(const std::string& text) {
    char* copy = (char*)malloc(text.size() + 1);
    if (copy == NULL) {
        Message("No memory for the text of a node", 0);
        failRun();
    }
    memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Null counts as empty text, because appending a null pointer to a std::string is undefined.
void put(const char* s) {
    if (s != NULL) out += s;
}

// The format must hold exactly one int conversion. The formats passed in this file give at most
// about a dozen characters, well inside the 40, and snprintf would cut a longer result rather than
// overrun.
void put_int(const char* format, int v) {
    char text[40];
    snprintf(text, sizeof text, format, v);
    out += text;
}

void indent(int level) {
    for (int i = 0; i < level; i++) out += "  ";
}

// Never returns null, so callers may append the result directly or build a std::string from it. A
// null symbol and a symbol without a name both give empty text.
const char* name_of(symb* s) { return (s != NULL && s->name != NULL) ? s->name : ""; }

// ---------------------------------------------------------------------------
// Expressions

const char* op_text(int v) {
    // The binary and prefix cases of cunp_llnd_body take their spelling from here. A variant that
    // is let through there without an entry here would have its operands written with nothing
    // between them, so the two have to be extended together.
    switch (v) {
        case POINTST_OP:
            return "->";
        case RECORD_REF:
            return ".";
        case NOT_OP:
            return "!";
        case BIT_COMPLEMENT_OP:
            return "~";
        case PLUSPLUS_OP:
            return "++";
        case MINUSMINUS_OP:
            return "--";
        case SUBTRACT_OP:
        case UMINUS_OP:
        case SUBTRACT_OP_402:
            return "-";
        case DEREF_OP:
            return "*";
        case ADDR_OP:
            return "&";
        // The trailing blank keeps the keyword apart from the operand, which the prefix case
        // writes right behind it.
        case SIZE_OF_OP:
            return "sizeof ";
        case MULTIPLY_OP:
            return "*";
        case DIVIDE_OP:
            return "/";
        case MODULO_OP:
            return "%";
        case ADD_OP:
        case UPLUS_OP:
            return "+";
        case RSHIFT_OP:
            return ">>";
        case LSHIFT_OP:
            return "<<";
        case LT_OP:
            return "<";
        case GT_OP:
            return ">";
        case FORTRAN_LE_OP:
        case LE_OP:
            return "<=";
        case FORTRAN_GE_OP:
        case GE_OP:
            return ">=";
        case EQ_OP:
            return "==";
        case FORTRAN_NE_OP:
        case NE_OP:
            return "!=";
        case BITAND_OP:
            return "&";
        case XOR_OP:
            return "^";
        case BITOR_OP:
            return "|";
        case AND_OP:
            return "&&";
        case OR_OP:
            return "||";
        case ASSIGN_OP:
            return "=";
        case ADD_ASSIGN_OP:
            return "+=";
        case SUBTRACT_ASSIGN_OP:
            return "-=";
        case BITAND_ASSIGN_OP:
            return "&=";
        case BITOR_ASSIGN_OP:
            return "|=";
        case MULTIPLY_ASSIGN_OP:
            return "*=";
        case DIVIDE_ASSIGN_OP:
            return "/=";
        case MODULO_ASSIGN_OP:
            return "%=";
        case XOR_ASSIGN_OP:
            return "^=";
        case LSHIFT_ASSIGN_OP:
            return "<<=";
        case RSHIFT_ASSIGN_OP:
            return ">>=";
        default:
            return "";
    }
}

const char* compound_text(int code) {
    static const char* const texts[] = {
        "+= ", "-= ", "&= ", "|= ", "*= ", "/= ", "%= ", "^= ", "<<= ", ">>= "};
    // The code is a position in the table counted from 46: 46 gives "+= ", 49 gives "|= " and 55
    // gives ">>= ". A code outside 46 to 55 gives a plain assignment and never indexes the table.
    return (code >= 46 && code <= 55) ? texts[code - 46] : "= ";
}

bool is_binary(int v) {
    // These tests are ranges over the numeric values of the variants, so they depend on the order
    // of the constants: a variant numbered inside a range becomes binary without being named here.
    if ((v >= EQ_OP && v <= AND_OP) || v == XOR_OP) return true;
    if (v >= ADD_ASSIGN_OP && v <= RSHIFT_ASSIGN_OP) return true;
    switch (v) {
        case ASSIGN_OP:
        case POINTST_OP:
        case RECORD_REF:
        case BITAND_OP:
        case BITOR_OP:
        case LSHIFT_OP:
        case RSHIFT_OP:
        case LE_OP:
        case GE_OP:
        case NE_OP:
        case EXPR_414:
            return true;
        default:
            return false;
    }
}

void cunp_llnd(llnd* e);

void operand(llnd* e, bool parens) {
    // The caller decides on the parentheses by comparing operator levels. A null operand writes
    // nothing itself, but with parens set it would still leave an empty pair, which is why the
    // binary case also tests its right operand for null.
    if (parens) out += '(';
    cunp_llnd(e);
    if (parens) out += ')';
}

void element_list(llnd* list) {
    // Gives each index its own brackets, so a list of i and j becomes [i][j]. A node that is not a
    // list cell is the one index; the walk must stop there, since its operand2 belongs to the
    // expression and is not a next cell.
    for (llnd* cell = list; cell != NULL; cell = cell->operand2) {
        out += '[';
        cunp_llnd(cell->variant == EXPR_LIST ? cell->operand1 : cell);
        out += ']';
        if (cell->variant != EXPR_LIST) break;
    }
}

std::string cunp_type_text(data_type* t, int level);

void put_char_constant(char c) {
    out += '\'';
    // The numeric cases are ASCII codes, so 10 is written as \n and 0 as \0. The backslash and the
    // single quote are escaped because either would otherwise change where the constant ends.
    // Other characters go out unchanged.
    switch (c) {
        case 0:
            out += "\\0";
            break;
        case 8:
            out += "\\b";
            break;
        case 9:
            out += "\\t";
            break;
        case 10:
            out += "\\n";
            break;
        case 12:
            out += "\\f";
            break;
        case 13:
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\'':
            out += "\\'";
            break;
        default:
            out += c;
            break;
    }
    out += '\'';
}

void cunp_llnd_body(llnd* e) {
    // A lower level from c_operator_level means tighter binding. Parentheses are written only
    // where an operand binds more loosely than its place allows, so the text groups the same way
    // as the tree.
    int v = e->variant;
    int mine = c_operator_level(e);
    // The left operand may have the same level as the operator, but the right one may not, because
    // most binary operators group to the left: (a-b)-c is written a-b-c, while a-(b-c) keeps its
    // parentheses. For assignment, which groups to the right, this only adds a redundant pair, as
    // in a=(b=c). SUBTRACT_OP_402 is left to the switch, as it may have a single operand.
    if (is_binary(v) && !(v == SUBTRACT_OP_402)) {
        operand(e->operand1, c_operator_level(e->operand1) > mine);
        put(v == EXPR_414 ? compound_text(e->value.ival) : op_text(v));
        operand(e->operand2, c_operator_level(e->operand2) >= mine && e->operand2 != NULL);
        return;
    }
    switch (v) {
        case INT_VAL:
            put_int("%d", e->value.ival);
            break;
        case LONG_VAL:
            put_int("%dl", e->value.ival);
            break;
        // The value is held in an int and %u prints its bits as unsigned, so where int has 32 bits
        // a stored -1 comes out as 4294967295u. The second u in the format is the C suffix.
        case UNSIGNED_VAL:
            put_int("%uu", e->value.ival);
            break;
        case UNSIGNED_LONG_VAL:
            put_int("%uul", e->value.ival);
            break;
        // With the text 1.5, FLOAT_VAL gives 1.5f, LONG_DOUBLE_VAL gives 1.5l and DOUBLE_VAL stays
        // 1.5. A text that already ends in a suffix letter gets no second one, and the test for
        // empty text keeps strlen - 1 from going below zero.
        case FLOAT_VAL:
        case DOUBLE_VAL:
        case LONG_DOUBLE_VAL:
            put(e->value.text);
            // The text is kept without its suffix: without one C would read a
            // float or long double constant as a double.
            if (v != DOUBLE_VAL && e->value.text != NULL && e->value.text[0] != 0 &&
                strchr("fFlL", e->value.text[strlen(e->value.text) - 1]) == NULL)
                out += v == FLOAT_VAL ? 'f' : 'l';
            break;
        // The text goes between the quotes as it is held, with no escaping, unlike a character
        // constant. Quotes and newlines inside it therefore have to be in their escaped source
        // form already.
        case STRING_VAL:
            out += '"';
            put(e->value.text);
            out += '"';
            break;
        case CHAR_VAL:
            put_char_constant(e->value.cval);
            break;
        case SYMB_REF:
        case VAR_REF:
        case REF_310:
            put(name_of(e->value.symbol));
            break;
        case ARRAY_REF:
            put(name_of(e->value.symbol));
            element_list(e->operand1);
            break;
        case EXPR_LIST:
            // A list as an element is a parenthesised comma expression.
            operand(e->operand1, e->operand1 != NULL && e->operand1->variant == EXPR_LIST);
            // The rest of the list is a cell too, so the recursion writes a,b,c, with a comma only
            // where another cell follows.
            if (e->operand2 != NULL) {
                out += ',';
                cunp_llnd(e->operand2);
            }
            break;
        // A chain linked through operand2 that writes its own brackets, so the result is [i][j]
        // just as from element_list. A caller must not add brackets around it, which is why
        // symbol_declarator treats this variant separately.
        case LIST_313:
            out += '[';
            cunp_llnd(e->operand1);
            out += ']';
            cunp_llnd(e->operand2);
            break;
        case LABEL_REF:
            if (e->value.label != NULL) put_int("%d", e->value.label->number);
            break;
        case SUBSCRIPT_EXP:
            cunp_llnd(e->operand1);
            out += ':';
            cunp_llnd(e->operand2);
            break;
        case EXPR_410:
            cunp_llnd(e->operand1);
            out += '#';
            cunp_llnd(e->operand2);
            break;
        case VEC_CONST:
            out += "[ ";
            cunp_llnd(e->operand1);
            out += " ]";
            break;
        case INIT_LIST:
            out += "{ ";
            cunp_llnd(e->operand1);
            out += " }";
            break;
        case BIT_NUMB_OP:
            cunp_llnd(e->operand1);
            out += " : ";
            cunp_llnd(e->operand2);
            break;
        // The second operand decides the form: with a and b this writes a-b, with a alone it falls
        // through to the prefix case and writes -a.
        case SUBTRACT_OP_402:
            if (e->operand2 != NULL) { // written as a difference when it has two operands
                operand(e->operand1, c_operator_level(e->operand1) > mine);
                out += '-';
                operand(e->operand2, c_operator_level(e->operand2) >= mine);
                break;
            }
            /* fall through */
        case UMINUS_OP:
        case NOT_OP:
        case DEREF_OP:
        case BIT_COMPLEMENT_OP:
        case UPLUS_OP:
        case SIZE_OF_OP:
        case ADDR_OP:
            put(op_text(v));
            // Level 2 is that of the prefix operators. They nest without parentheses, so only an
            // operand that binds more loosely gets them: *p stays bare, while a sum under a
            // dereference becomes *(a+b).
            operand(e->operand1, c_operator_level(e->operand1) > 2);
            break;
        // The operand that is filled tells the form: operand1 means prefix, as in ++x, and
        // operand2 means postfix, as in x++.
        case MINUSMINUS_OP:
        case PLUSPLUS_OP:
            if (e->operand1 != NULL) {
                put(op_text(v));
                operand(e->operand1, c_operator_level(e->operand1) > 2);
            } else {
                // A postfix operator binds tighter than any prefix one.
                operand(e->operand2, c_operator_level(e->operand2) > 1);
                put(op_text(v));
            }
            break;
        case STAR_EXP:
            out += " : ";
            break;
        case PROC_CALL:
        case FUNCTION_CALL:
            put(name_of(e->value.symbol));
            out += '(';
            cunp_llnd(e->operand1);
            out += ')';
            break;
        case FUNCTION_REF:
            put(name_of(e->value.symbol));
            out += "()";
            break;
        case FUNC_PNTR:
            out += '(';
            cunp_llnd(e->operand1);
            out += ")(";
            cunp_llnd(e->operand2);
            out += ')';
            break;
        case CONSTRUCT_EXP:
            cunp_llnd(e->operand1);
            out += '(';
            cunp_llnd(e->operand2);
            out += ')';
            break;
        case CAST_EXP:
            out += '(';
            // A type may be written with its whole member list, which needs an indentation level.
            // The expression writers carry no level of their own, so they use the one that
            // block_writer last stored in WriterState.
            out += cunp_type_text(e->type, WriterState::ofRun().cdr_level);
            out += ") ";
            operand(e->operand1, c_operator_level(e->operand1) > 2);
            break;
        case PNTR_ARR_REF:
            out += '(';
            cunp_llnd(e->operand1);
            element_list(e->operand2);
            out += ')';
            break;
        case NEW_EXP:
            out += "new ";
            // Only the type of operand1 is used; the node itself is not written. The arguments in
            // operand2 get their parentheses only when there are some.
            if (e->operand1 != NULL) out += cunp_type_text(e->operand1->type, WriterState::ofRun().cdr_level);
            if (e->operand2 != NULL) {
                out += '(';
                cunp_llnd(e->operand2);
                out += ") ";
            }
            break;
        case DELETE_EXP:
            out += "delete ";
            // The brackets appear only when operand2 holds a size, so a plain delete has none.
            if (e->operand2 != NULL) {
                out += '[';
                cunp_llnd(e->operand2);
                out += "] ";
            }
            cunp_llnd(e->operand1);
            break;
        case THIS_EXP:
            out += "this";
            break;
        case SCOPE_OP:
            cunp_llnd(e->operand1);
            out += "::";
            cunp_llnd(e->operand2);
            break;
        case EXPR_IF: {
            // ?: groups to the right and binds looser than every operator but
            // assignment and comma.
            operand(e->operand1, c_operator_level(e->operand1) >= 13);
            out += " ? ";
            llnd* pair = e->operand2;
            if (pair != NULL && pair->variant == EXPR_IF_PAIR) {
                // An assignment, at level 14, may stand bare between ? and : because those two
                // enclose it, but in the last place it needs parentheses. A nested conditional, at
                // level 13, stays bare in the last place, as in a ? b : c ? d : e, and is
                // parenthesised as the condition.
                operand(pair->operand1, c_operator_level(pair->operand1) > 14);
                out += " : ";
                operand(pair->operand2, c_operator_level(pair->operand2) > 13);
            } else {
                cunp_llnd(pair);
            }
            break;
        }
        case EXPR_IF_PAIR:
            cunp_llnd(e->operand1);
            out += " : ";
            cunp_llnd(e->operand2);
            break;
        case SAME_TYPE_EXP:
            out += "SameType (";
            cunp_llnd(e->operand1);
            out += " , ";
            cunp_llnd(e->operand2);
            out += ')';
            break;
        default:
            break;
    }
}

void cunp_llnd(llnd* e) {
    // Null and variants outside the expression range write nothing, so callers may pass an absent
    // operand without testing for it.
    if (e == NULL || e->variant < INT_VAL || e->variant > SAME_TYPE_EXP) return;
    // The first character of an expression is known only after it is written, so the join with the
    // preceding text is checked afterwards. If c_tokens_join reports that the two neighbouring
    // characters would run together, a blank goes in at the old end. This is what can keep a minus
    // followed by a negated operand from reading as a decrement. At the start of a text there is
    // no neighbour to check.
    size_t start = out.size();
    cunp_llnd_body(e);
    if (start > 0 && out.size() > start &&
        c_tokens_join((unsigned char)out[start - 1], (unsigned char)out[start]))
        out.insert(start, 1, ' ');
}

// ---------------------------------------------------------------------------
// Types

void descriptor_keywords(int bits, std::string& to) {
    // In the order of their bits; the other bits write nothing.
    static const struct {
        int bit;
        const char* word;
    } words[] = {
        {DECL_SPEC_PRIVATE, "private"}, {DECL_SPEC_FUTURE, "future"},     {DECL_SPEC_VIRTUAL, "virtual"},
        {DECL_SPEC_INLINE, "inline"},   {DECL_SPEC_UNSIGNED, "unsigned"}, {DECL_SPEC_SIGNED, "signed"},
        {DECL_SPEC_SHORT, "short"},     {DECL_SPEC_LONG, "long"},         {DECL_SPEC_VOLATILE, "volatile"},
        {DECL_SPEC_CONST, "const"},     {DECL_SPEC_TYPEDEF, "typedef"},   {DECL_SPEC_EXTERN, "extern"},
        {DECL_SPEC_FRIEND, "friend"},   {DECL_SPEC_STATIC, "static"},     {DECL_SPEC_REGISTER, "register"},
        {DECL_SPEC_AUTO, "auto"}};
    // Each word brings its own blank, so a type word can follow directly. The order is that of the
    // table, whatever the order in the source: the bits for static and const together give "const
    // static ". The target is either the shared text or a string that the caller is building.
    for (const auto& w : words)
        if (bits & w.bit) {
            to += w.word;
            to += ' ';
        }
}

symb* declaration_symbol(data_type* t) {
    // Null when the type has no declaration statement or that statement has no symbol; the type is
    // then written as its keyword alone.
    bfnd* d = TYPE_DECLARATION(t);
    return d != NULL ? d->symbol : NULL;
}

void cunp_type_prefix(data_type* t, int level);

void collection_argument(data_type* arg, int level) {
    // Without an element type not even the brackets are written. The base words end in a blank, so
    // an int element gives "<int >".
    if (arg == NULL) return;
    out += '<';
    cunp_type_prefix(arg, level);
    out += '>';
}

void cunp_type_prefix(data_type* t, int level) {
    // Writes only the words in front of a declarator. Arrays, functions, pointers and references
    // are stepped over, since their marks surround the name and come from the declarator: for a
    // pointer to int this writes "int " and the caller adds *p. The guard bounds the walk if a
    // base chain loops back on itself. A variant without a case ends it with nothing more written.
    int guard = 0;
    while (t != NULL && guard++ < 10000) {
        switch (t->variant) {
            case T_ARRAY:
            case T_FUNCTION:
            case T_POINTER:
            case T_REFERENCE:
                t = TYPE_BASE_TYPE(t);
                continue;
            case T_DESCRIPT:
                // The walk goes on to the base type, so the keywords land in front of the type
                // word they qualify, as in "unsigned int ".
                descriptor_keywords(TYPE_DECL_BITS(t), out);
                t = TYPE_BASE_TYPE(t);
                continue;
            case T_INT:
                out += "int ";
                return;
            case T_CHAR:
                out += "char ";
                return;
            case T_VOID:
                out += "void ";
                return;
            case T_DOUBLE:
                out += "double ";
                return;
            case T_FLOAT:
                out += "float ";
                return;
            case T_ENUM:
            case T_UNION:
            case T_STRUCT:
            // Only the keyword and the name are written here, never the members. cunp_type_text is
            // the one that writes a type together with its body.
            case T_CLASS: {
                out += t->variant == T_ENUM  ? "enum "
                    : t->variant == T_UNION  ? "union "
                    : t->variant == T_STRUCT ? "struct "
                                             : "class ";
                symb* s = declaration_symbol(t);
                if (s != NULL) {
                    out += name_of(s);
                    out += ' ';
                }
                return;
            }
            case T_COLLECTION: {
                symb* s = declaration_symbol(t);
                if (s != NULL) {
                    out += name_of(s);
                    // The fifth payload word of a collection holds its element type, which gives
                    // text such as Name<int >.
                    collection_argument(t->payload[4].type, level);
                    out += ' ';
                }
                return;
            }
            case T_DERIVED_TYPE: {
                symb* s = TYPE_TYPE_SYMBOL(t);
                // The keyword depends on the symbol that the type names. A class or typedef name,
                // like any other variant without a test here, stands alone.
                if (s != NULL) {
                    if (s->variant == STRUCT_SYMB)
                        out += "struct ";
                    else if (s->variant == ENUM_SYMB)
                        out += "enum ";
                    else if (s->variant == UNION_SYMB)
                        out += "union ";
                    out += name_of(s);
                    out += ' ';
                    if (s->variant == COLLECTION_SYMB && s->type != NULL && s->type->variant == T_COLLECTION)
                        collection_argument(s->type->payload[4].type, level);
                }
                return;
            }
            case T_DERIVED_COLLECTION:
                out += name_of(TYPE_TYPE_SYMBOL(t));
                // The second payload word is the one that types.h reads as TYPE_SECOND_TYPE. For a
                // derived collection it is written as the argument of the collection.
                collection_argument(t->payload[1].type, level);
                out += ' ';
                return;
            default:
                return;
        }
    }
}

void block_writer(bfnd* s, int level, bool cdr, int depth);

std::string cunp_type_text(data_type* t, int level) {
    // The type is walked from the outside in. work collects the marks around the place of the
    // absent name, the base word is put in front of it at the end, and prefix gathers the
    // descriptor words met on the way. A pointer to const int gives "*" in work and "const " in
    // prefix, and in the end "const int *".
    std::string prefix, work;
    bool pointer_seen = false;
    int guard = 0;
    while (t != NULL && guard++ < 10000) {
        switch (t->variant) {
            case T_POINTER:
            case T_REFERENCE:
                work.insert(0, t->variant == T_POINTER ? "*" : "&");
                pointer_seen = true;
                t = TYPE_BASE_TYPE(t);
                continue;
            case T_FUNCTION:
                // The parentheses bind the pointer before the call: for a pointer to a function
                // returning int, "*" becomes "(*)()" and the result is "int (*)()".
                work = "(" + work + ")()";
                t = TYPE_BASE_TYPE(t);
                continue;
            case T_ARRAY: {
                // Brackets bind tighter than the star, so a pointer to an array of ten int must
                // become "int (*)[10]"; without the parentheses it would read as an array of
                // pointers.
                if (pointer_seen) work = "(" + work + ")";
                std::string saved;
                // element_list can write only to the shared text, so that is set aside while the
                // dimensions are written into an empty one. It has to be swapped back before the
                // walk goes on, or the text composed by the caller would be lost.
                saved.swap(out);
                element_list(TYPE_RANGES(t));
                if (TYPE_RANGES(t) == NULL) out = "[]";
                work += out;
                out.swap(saved);
                t = TYPE_BASE_TYPE(t);
                continue;
            }
            case T_DESCRIPT:
                descriptor_keywords(TYPE_DECL_BITS(t), prefix);
                t = TYPE_BASE_TYPE(t);
                continue;
            // A default type is written as int here, whereas cunp_type_prefix writes nothing for
            // it.
            case T_DEFAULT:
            case T_INT:
                work.insert(0, "int ");
                break;
            case T_CHAR:
                work.insert(0, "char ");
                break;
            case T_VOID:
                work.insert(0, "void ");
                break;
            case T_DOUBLE:
                work.insert(0, "double ");
                break;
            case T_FLOAT:
                work.insert(0, "float ");
                break;
            case T_DERIVED_TYPE: {
                symb* s = TYPE_TYPE_SYMBOL(t);
                std::string head;
                if (s != NULL) {
                    head = s->variant == STRUCT_SYMB    ? "struct "
                        : s->variant == ENUM_SYMB       ? "enum "
                        : s->variant == UNION_SYMB      ? "union "
                        : s->variant == CLASS_SYMB      ? "class "
                        : s->variant == COLLECTION_SYMB ? "Collection "
                                                        : "";
                    head += name_of(s);
                    head += ' ';
                }
                work.insert(0, head);
                break;
            }
            case T_ENUM:
            case T_UNION:
            case T_STRUCT:
            case T_CLASS:
            case T_DERIVED_CLASS:
            case T_COLLECTION: {
                std::string head = t->variant == T_ENUM ? "enum "
                    : t->variant == T_UNION             ? "union "
                    : t->variant == T_STRUCT            ? "struct "
                    : t->variant == T_COLLECTION        ? "Collection "
                                                        : "class ";
                // The declaration statement supplies the name, the base list in expr[1] and the
                // members in child_list1. Each part is left out when absent, so a type without a
                // declaration gives just its keyword.
                bfnd* d = TYPE_DECLARATION(t);
                if (d != NULL && d->symbol != NULL) {
                    head += name_of(d->symbol);
                    head += ' ';
                }
                if (d != NULL && d->expr[1] != NULL) {
                    std::string saved;
                    saved.swap(out);
                    cunp_llnd(d->expr[1]);
                    head += " : " + out;
                    out.swap(saved);
                }
                if (d != NULL && d->child_list1 != NULL) {
                    std::string saved;
                    saved.swap(out);
                    out += " {\n";
                    // Members go through block_writer with cdr true, which also stores the level
                    // for casts and new expressions inside them. The closing brace is indented to
                    // the same level as the members, and declarator marks such as a star then
                    // follow it.
                    for (blob* b = d->child_list1; b != NULL; b = b->next) {
                        block_writer(b->stmt, level, true, 0);
                        out += '\n';
                    }
                    indent(level);
                    out += "} ";
                    head += out;
                    out.swap(saved);
                }
                work.insert(0, head);
                break;
            }
            default:
                break;
        }
        // Reached only by a break from the switch, once a base word is in place or the variant has
        // no case. The cases that go on to a base type use continue and pass this by.
        break;
    }
    return prefix + work;
}

// ---------------------------------------------------------------------------
// Symbols and function headers

std::string symbol_declarator(symb* s) {
    // Builds the declarator outwards from the name, so the caller writes the base words first with
    // cunp_type_prefix. A pointer to an array of ten goes from p to *p to (*p)[10], and a pointer
    // to a function ends as (*p)(). The walk stops at the first type that is not an array,
    // function or pointer.
    std::string text = name_of(s);
    bool pointer_seen = false;
    int guard = 0;
    for (data_type* t = s ? s->type : NULL; t != NULL && guard++ < 10000; t = TYPE_BASE_TYPE(t)) {
        if (t->variant == T_ARRAY) {
            // A pointer to an array needs its parentheses: (*p)[10].
            if (pointer_seen) text = "(" + text + ")";
            // Once the pointer is enclosed, a further array dimension only needs its brackets, as
            // in (*p)[10][20]. A pointer met deeper in the chain sets the flag again.
            pointer_seen = false;
            std::string saved;
            saved.swap(out);
            // No ranges means an array of unstated size. LIST_313 already writes its own brackets,
            // while other nodes get theirs from element_list.
            llnd* r = TYPE_RANGES(t);
            if (r == NULL)
                out = "[]";
            else if (r->variant == LIST_313)
                cunp_llnd(r);
            else
                element_list(r);
            text += out;
            out.swap(saved);
        } else if (t->variant == T_FUNCTION) {
            text = "(" + text + ")()";
        } else if (t->variant == T_POINTER) {
            text.insert(0, "*");
            pointer_seen = true;
        } else {
            break;
        }
    }
    return text;
}

symb* first_param(symb* f) {
    // The parameter list is read only for function-like symbols. For others the result is null, so
    // a loop over the parameters simply does not run.
    if (f == NULL ||
        (f->variant != FUNCTION_SYMB && f->variant != MEMBER_FUNC_SYMB && f->variant != PROCEDURE_SYMB &&
         f->variant != PROCESS_SYMB))
        return NULL;
    return SYMB_PARAM_LIST(f);
}

// The link is followed only from a variable symbol, so a parameter of another variant is still
// visited but ends the list.
symb* next_param(symb* p) { return (p != NULL && p->variant == VARIABLE_SYMB) ? SYMB_NEXT_PARAM(p) : NULL; }

// The symbol of the first declarator of a declarator list.
symb* declarator_symbol(llnd* list) {
    if (list == NULL) return NULL;
    llnd* e = list->variant == EXPR_LIST ? list->operand1 : list;
    int guard = 0;
    // Follows operand1 through whatever surrounds the name. For a pointer p with an initial value
    // the path is the assignment, the dereference, then the reference to p. An unexpected node or
    // a missing operand gives null, which callers take as no known name.
    while (e != NULL && guard++ < 10000) {
        switch (e->variant) {
            case VAR_REF:
            case ARRAY_REF:
            case FUNCTION_REF:
                return e->value.symbol;
            case ASSIGN_OP:
            case DEREF_OP:
            case FUNC_PNTR:
            case CONSTRUCT_EXP:
            case ADDR_OP:
            case BIT_NUMB_OP:
            case PNTR_ARR_REF:
                e = e->operand1;
                break;
            default:
                return NULL;
        }
    }
    return NULL;
}

bool is_declaration(bfnd* s) {
    // Relies on the numeric order of the constants: each variant from ENUM_STMT to STMT_172 counts
    // as a declaration.
    return s != NULL && (s->variant == VAR_DECL_STMT || (s->variant >= ENUM_STMT && s->variant <= STMT_172));
}

bool in_param_list(symb* f, symb* x) {
    for (symb* p = first_param(f); p != NULL; p = next_param(p))
        if (p == x) return true;
    return false;
}

bool is_param_decl(bfnd* func, bfnd* s) {
    if (!is_declaration(s)) return false;
    // Recognises the old C style, where parameters are declared between the header and the opening
    // brace, as in f(a) int a; { }. block_writer uses it to find where the body begins. The symbol
    // must be the very node in the parameter list, since equal names are not enough.
    symb* x = declarator_symbol(s->expr[0]);
    return x != NULL && in_param_list(func->symbol, x);
}

bool param_needs_type(symb* p, bfnd* func) {
    // A parameter declared by one of the leading declarations appears in the header by name only;
    // otherwise its type goes into the parentheses. The search ends at the first statement that is
    // not a declaration, because parameter declarations come before the body.
    for (blob* b = func ? func->child_list1 : NULL; b != NULL; b = b->next) {
        if (!is_declaration(b->stmt)) break;
        if (declarator_symbol(b->stmt->expr[0]) == p) return false;
    }
    return true;
}

void cunp_func_header(symb* f, bfnd* s, int level) {
    int guard = 0;
    // The caller has already written the base words of the result type. Only the pointer and
    // reference marks directly in front of the name are added here, so a result of pointer to char
    // reads "char *f(".
    for (data_type* t = f->type; t != NULL && guard++ < 10000; t = TYPE_BASE_TYPE(t)) {
        if (t->variant == T_POINTER)
            out += '*';
        else if (t->variant == T_REFERENCE)
            out += '&';
        else
            break;
    }
    bfnd* cp = s->control_parent;
    // The class qualifier is needed only for a member function that stands at global scope; inside
    // its class the plain name is enough.
    if (f->variant == MEMBER_FUNC_SYMB && cp != NULL && cp->variant == GLOBAL_SCOPE_STMT &&
        SYMB_MEMBER_CLASS(f) != NULL) {
        out += name_of(SYMB_MEMBER_CLASS(f));
        out += "::";
    }
    out += name_of(f);
    out += '(';
    for (symb* p = first_param(f); p != NULL; p = next_param(p)) {
        if (param_needs_type(p, s)) {
            // The base words and the declarator go together: this writes "int " and
            // symbol_declarator then adds, for example, (*p)[10].
            cunp_type_prefix(p->type, level);
            // The declarator keeps arrays and function pointers intact.
            out += symbol_declarator(p);
        } else {
            out += name_of(p);
        }
        if (next_param(p) != NULL) out += ',';
    }
    out += ')';
    llnd* e0 = s->expr[0];
    // A BIT_NUMB_OP under the header expression carries what follows the parameter list after a
    // colon. Only its second operand is written.
    if (e0 != NULL && e0->operand1 != NULL && e0->operand1->variant == BIT_NUMB_OP) {
        out += " : ";
        cunp_llnd(e0->operand1->operand2);
    }
}

// ---------------------------------------------------------------------------
// Statements

[[noreturn]] void unknown_statement(int variant) {
    printf(" unknown biffnode = %d\n", variant);
    // Flushed before the run is ended, so that the message is not left behind in the buffer.
    fflush(stdout);
    failRun();
}

bool writes_nothing(int v) {
    // Lists the variants for which C has no text. cunp_bfnd still writes the indentation and line
    // end for them, while a variant neither listed here nor handled there ends the run. A new
    // statement variant therefore needs a place in one of the two.
    if ((v >= 100 && v <= 104) || (v >= 121 && v <= 123) || (v >= 133 && v <= 135) || (v >= 155 && v <= 157))
        return true;
    switch (v) {
        case 111:
        case 113:
        case 131:
        case 138:
        case 140:
        case 141:
        case 145:
        case 153:
        case 159:
        case 160:
        case 164:
        case 181:
            return true;
        default:
            return false;
    }
}

void structure_statement(bfnd* s, int level) {
    // Words such as static or typedef belong to the declared variable's type, yet they must stand
    // before the keyword, as in static struct S x. They are taken from the first declarator,
    // looking through functions and pointers only.
    symb* first = declarator_symbol(s->expr[0]);
    int guard = 0;
    for (data_type* t = first ? first->type : NULL; t != NULL && guard++ < 10000; t = TYPE_BASE_TYPE(t)) {
        if (t->variant == T_DESCRIPT)
            descriptor_keywords(TYPE_DECL_BITS(t), out);
        else if (t->variant != T_FUNCTION && t->variant != T_POINTER)
            break;
    }
    switch (s->variant) {
        case ENUM_STMT:
            out += "enum ";
            break;
        case CLASS_STMT:
            out += "class ";
            break;
        case UNION_STMT:
            out += "union ";
            break;
        case STRUCT_STMT:
            out += "struct ";
            break;
        // cunp_bfnd sends just five variants here, so what remains is COLLECTION_STMT.
        default:
            out += "Collection ";
            break;
    }
    if (s->symbol != NULL) {
        out += name_of(s->symbol);
        out += ' ';
    }
    if (s->expr[1] != NULL) {
        out += " : ";
        // Only the names of the bases are written, separated by commas. A cell without an operand
        // leaves its place empty.
        for (llnd* cell = s->expr[1]; cell != NULL; cell = cell->operand2) {
            out += name_of(cell->operand1 ? cell->operand1->value.symbol : NULL);
            if (cell->operand2 != NULL) out += " , ";
        }
    }
    if (s->child_list1 != NULL) {
        out += " {\n";
        // The members are written as part of this statement, before the declarators that follow
        // the closing brace. block_writer must then pass over the same child list, or each member
        // would appear twice.
        for (blob* b = s->child_list1; b != NULL; b = b->next) block_writer(b->stmt, level + 2, false, 0);
        indent(level);
        out += "} ";
    }
    cunp_llnd(s->expr[0]);
    out += ';';
}

void cunp_bfnd(int level, bfnd* s) {
    // Writes the statement's own line but not its bodies, which are left to block_writer;
    // structures are the exception, as their declarators come after the members. Null writes
    // nothing, not even a line end.
    if (s == NULL) return;
    int v = s->variant;
    // Only the leading run of comments of type 0 goes in front of the statement; the first comment
    // of another type ends it.
    for (cmnt* c = s->comment; c != NULL && c->type == 0; c = c->next) {
        put(c->text);
        out += '\n';
    }
    // The label comes before the indentation and takes six columns when it has up to five digits:
    // 10 is written as the two digits and four blanks.
    if (s->label != NULL) put_int("%-5d ", s->label->number);
    indent(level);
    switch (v) {
        case FUNC_HEDR_STMT:
            if (s->symbol != NULL) {
                // The order matters: the base words of the result type come first, then
                // cunp_func_header adds the pointer marks, the name and the parameters. The body
                // and its braces are not part of this line.
                cunp_type_prefix(s->symbol->type, level);
                cunp_func_header(s->symbol, s, level);
            }
            break;
        case IF_STMT:
            out += "if (";
            cunp_llnd(s->expr[0]);
            out += ')';
            break;
        case FOR_STMT:
        case PARFOR_STMT:
            out += v == FOR_STMT ? "for (" : "parfor (";
            cunp_llnd(s->expr[0]);
            out += ';';
            cunp_llnd(s->expr[1]);
            out += ';';
            cunp_llnd(s->expr[2]);
            out += ") ";
            break;
        case WHILE_LOOP_STMT:
        case WHILE_STMT:
            out += "while (";
            cunp_llnd(s->expr[0]);
            out += ") ";
            break;
        case SWITCH_STMT:
            out += "switch (";
            cunp_llnd(s->expr[0]);
            out += ')';
            break;
        case DO_WHILE_STMT:
            out += "do ";
            break; // the block writer adds the condition
        case CASE_OPTION_STMT:
            out += "case ";
            cunp_llnd(s->expr[0]);
            out += " : ";
            break;
        case DEFAULT_STMT:
            out += "default :";
            break;
        case BREAK_STMT:
            out += "break;";
            break;
        case C_CONTINUE_STMT:
            out += "continue;";
            break;
        case RETURN_STMT:
        case C_RETURN_STMT:
            out += "return";
            if (s->expr[0] != NULL) {
                out += '(';
                cunp_llnd(s->expr[0]);
                out += ");";
            } else {
                out += ';';
            }
            break;
        case GOTO_STMT:
            out += "goto ";
            out += name_of(s->label_use ? s->label_use->symbol : NULL);
            out += " ;";
            break;
        case LABEL_STMT:
            out += name_of(s->label_use ? s->label_use->symbol : NULL);
            out += " : ";
            break;
        case C_EXP_STMT:
            cunp_llnd(s->expr[0]);
            out += " ;";
            break;
        case VAR_DECL_STMT:
        case STMT_172: {
            // Enumerators are a list of names: no type, no semicolon.
            bfnd* cp = s->control_parent;
            bool enumerators = cp != NULL && cp->variant == ENUM_STMT;
            symb* first = declarator_symbol(s->expr[0]);
            // One set of base words serves the whole declarator list, and the list expression
            // brings its own stars and brackets: "int " followed by *p,q. The words come from the
            // type of the first name.
            if (first != NULL && !enumerators) cunp_type_prefix(first->type, level);
            cunp_llnd(s->expr[0]);
            if (!enumerators) out += " ;";
            break;
        }
        case ENUM_STMT:
        case CLASS_STMT:
        case UNION_STMT:
        case STRUCT_STMT:
        case COLLECTION_STMT:
            structure_statement(s, level);
            break;
        case SPAWN_STMT:
            out += "spawn";
            cunp_llnd(s->expr[0]);
            out += " ; ";
            break;
        case PAR_STMT:
            out += "par ";
            break;
        case FUTURE_STMT:
            out += "future ";
            cunp_llnd(s->expr[0]);
            out += " (";
            cunp_llnd(s->expr[1]);
            out += ')';
            break;
        default:
            // Ends the run rather than leave a statement out of the text unnoticed; only the
            // variants that writes_nothing accepts pass.
            if (v < 100 || v > 190 || !writes_nothing(v)) unknown_statement(v);
            break;
    }
    out += '\n';
}

int list_size(bfnd* s, int which) {
    blob* list = which == 1 ? s->child_list1 : s->child_list2;
    // Answers 0, 1 or 2, where 2 stands for any longer list and asks for braces. Function headers
    // and basic blocks always count as 2, even when their list is empty.
    if (which == 1 && (s->variant == FUNC_HEDR_STMT || s->variant == BASIC_BLOCK_STMT)) return 2;
    if (list == NULL) return 0;
    if (list->next == NULL) return 1;
    // The control end is only a marker, so a body of one statement plus that marker counts as one
    // and can be written without braces.
    if (list->next->next == NULL && list->next->stmt != NULL && list->next->stmt->variant == CONTROL_END_STMT)
        return 1;
    return 2;
}

bool needs_braces(bfnd* s) {
    int v = s->variant;
    // A global scope has no braces, a function header gets its own in block_writer, and structures
    // write theirs as part of their line. Braces from here would come on top of those.
    return !(v == GLOBAL_SCOPE_STMT || v == FUNC_HEDR_STMT || (v >= ENUM_STMT && v <= STMT_172));
}

// A then-part of one statement that can end in an if without else: without
// braces, C would give the following else to that inner if.
bool may_end_in_open_if(bfnd* s) {
    // Looking at the first statement is enough, since the caller asks only when the list counts as
    // one. Loops are included because their body may itself end in an if; a do loop is not, as its
    // closing while separates it from a following else.
    bfnd* first = s->child_list1 != NULL ? s->child_list1->stmt : NULL;
    if (first == NULL) return false;
    switch (first->variant) {
        case IF_STMT:
        case FOR_STMT:
        case PARFOR_STMT:
        case WHILE_STMT:
        case WHILE_LOOP_STMT:
            return true;
        default:
            return false;
    }
}

// A body that holds no statement but the list's control end: written bare,
// it would leave the next statement to be taken as the body.
bool empty_body(bfnd* s, int which) {
    switch (s->variant) {
        case IF_STMT:
        case FOR_STMT:
        case PARFOR_STMT:
        case WHILE_STMT:
        case WHILE_LOOP_STMT:
        case DO_WHILE_STMT:
            break;
        default:
            return false;
    }
    for (blob* b = which == 1 ? s->child_list1 : s->child_list2; b != NULL; b = b->next)
        if (b->stmt != NULL && b->stmt->variant != CONTROL_END_STMT) return false;
    // A missing first list still counts as an empty body, so a loop without statements gets a pair
    // of braces. A missing second list does not, because then there is no else to write.
    return which == 1 || s->child_list2 != NULL;
}

// cunp_blck (cdr false) and cdrtext (cdr true).
void block_writer(bfnd* s, int level, bool cdr, int depth) {
    // Writes the statement's line, then its first list one level deeper, then the second list as
    // an else. Braces go around a list only when it has more than one statement, when it is empty,
    // or when a bare one would catch the else.
    if (s == NULL) return;
    const char* open = cdr ? "{ \n" : "{\n";
    const char* close = cdr ? "} \n" : "}\n";
    if (cdr) WriterState::ofRun().cdr_level = level;
    cunp_bfnd(level, s);
    // Stored a second time because writing the statement may write a type with members, which
    // comes back through this function and can leave a deeper level behind.
    if (cdr) WriterState::ofRun().cdr_level = level;
    bool braces = list_size(s, 1) == 2 && needs_braces(s);
    if (s->child_list2 != NULL && list_size(s, 1) == 1 && needs_braces(s) && may_end_in_open_if(s))
        braces = true;
    if (empty_body(s, 1)) braces = true;
    if (braces) {
        indent(level);
        out += open;
    }
    int v = s->variant;
    // Members are written by the structure's own line; collections too, in
    // both writers, so that no member is written twice.
    bool skip = v == ENUM_STMT || v == CLASS_STMT || v == UNION_STMT || v == STRUCT_STMT || v == STMT_172 ||
        v == COLLECTION_STMT || (!cdr && v == CONTROL_END_STMT);
    bool func = v == FUNC_HEDR_STMT;
    bool func_open = false;
    for (blob* b = s->child_list1; b != NULL && !skip; b = b->next) {
        // The brace waits until the first child that is not a parameter declaration, so that
        // old-style declarations stay between the header and the body.
        if (func && !func_open && !is_param_decl(s, b->stmt)) {
            indent(level);
            out += open;
            func_open = true;
        }
        block_writer(b->stmt, level + 1, cdr, depth + 1);
    }
    if (func) {
        // Without a child that opened the body, whether the list is empty or holds parameter
        // declarations only, the brace is opened here, so the function still gets a matched pair.
        if (!func_open) {
            indent(level);
            out += open;
        }
        indent(level);
        out += close;
    }
    if (braces) {
        indent(level);
        out += close;
    }
    // cunp_bfnd wrote only the word do, since the condition has to follow the body and its closing
    // brace.
    if (v == DO_WHILE_STMT) {
        indent(level);
        out += "while (";
        cunp_llnd(s->expr[0]);
        out += ");\n";
    }
    if (s->child_list2 != NULL) {
        // An else part that holds nothing but a control end is raised to 2, so it gets braces;
        // written bare, the else would take the next statement as its body.
        int size2 = empty_body(s, 2) ? 2 : list_size(s, 2);
        indent(level);
        out += cdr ? "else \n" : "else\n";
        if (size2 == 2) {
            indent(level);
            out += open;
        }
        for (blob* b = s->child_list2; b != NULL; b = b->next)
            block_writer(b->stmt, level + 1, cdr, depth + 1);
        if (size2 == 2) {
            indent(level);
            out += close;
        }
    }
}

// Every entry point starts from an empty text and leaves none behind.
template <typename F>
char* entry(F write) {
    // The text is cleared before the write as well as after it, so remains of a write that was
    // broken off cannot reach the next result.
    out.clear();
    write();
    char* copy = heap_copy(out);
    out.clear();
    return copy;
}

} // namespace

char* cunparse_bfnd(bfnd* s) {
    // Gives one statement at level 0 without its bodies, whereas cunparse_blck includes everything
    // beneath it. A null statement yields an empty string from either.
    return entry([&] { cunp_bfnd(0, s); });
}

char* cunparse_blck(bfnd* s) {
    return entry([&] { block_writer(s, 0, false, 0); });
}

char* cunparse_llnd(llnd* e) {
    return entry([&] {
        // The expression writer adds no line end, so it is added here; a null expression gives a
        // line end alone.
        cunp_llnd(e);
        out += '\n';
    });
}

char* cunparse_symb(symb* s) {
    return entry([&] {
        if (s != NULL) {
            // The base words and the declarator together make a full declaration without a
            // semicolon, for example int (*p)[10].
            cunp_type_prefix(s->type, 0);
            out += symbol_declarator(s);
        }
        out += '\n';
    });
}

char* cunparse_type(data_type* t) {
    return entry([&] {
        out += cunp_type_text(t, 0);
        out += '\n';
    });
}

// In each of these tables entry 0 is the Fortran writer and entry 1 the C writer. The order has to
// agree across them, so that one language index selects matching writers.
bfnd_text_writer UnparseBfnd[2] = {funparse_bfnd, cunparse_bfnd};
bfnd_text_writer UnparseBlock[2] = {funparse_blck, cunparse_blck};
llnd_text_writer UnparseLlnd[2] = {funparse_llnd, cunparse_llnd};
symb_text_writer UnparseSymb[2] = {funparse_symb, cunparse_symb};
type_text_writer UnparseType[2] = {funparse_type, cunparse_type};
