// c2pdb: the C front-end parser of tavo.
//
//   c2pdb FILE.c
//
// Parses one preprocessed C file with libclang and writes its program
// database beside it (FILE.dep: the name with everything after its last '.'
// replaced by "dep"). The records are made with the database's own
// constructors and written with its own writer, in the shapes that the
// translator's converters and the C template set read:
//
// - statement 1 is the global statement; the tree is stored in pre-order;
// - declarations are VAR_DECL_STMTs whose expression 0 is a list of
//   declarators (VAR_REF, DEREF_OP, ARRAY_REF, FUNCTION_REF, FUNC_PNTR,
//   ASSIGN_OP for an initializer, BIT_NUMB_OP) typed with the specifier
//   type; declaration-specifier keywords and the typedef bit sit in a
//   T_DESCRIPT at the innermost level of a type;
// - function symbols carry their result type; pointers to functions are
//   T_POINTER over T_FUNCTION;
// - struct and union tags are typeless symbols of the global scope, named by
//   T_DERIVED_TYPEs wherever they are used, so that the C templates write
//   the tag keyword; enumeration types are stored as their integer type;
// - parenthesised expressions are one-element expression lists (doubled
//   where the enclosing template would write a single one bare), except
//   around the whole expression of a statement;
// - every child list of a compound statement ends with a CONTROL_END_STMT;
// - the few forms the translator takes no operator for are rewritten: ~x as
//   x ^ -1, +x as x, a declaration in a for header as a block holding the
//   declaration and the loop, the statement expression of assert() as a
//   conditional expression.
//
// Constructs the database cannot hold (long long, _Bool, _Complex,
// __int128, vector and other extended types, attributes, asm labels, other
// statement expressions, designated initializers, ...) end the run with a
// message naming the file and line when they come from the user's own code;
// in a system header long long becomes long, attributes and asm labels are
// dropped, and a declaration holding anything else is left out together
// with the declarations that depend on it.
#include <clang-c/Index.h>

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pdb/db/db.h"
#include "pdb/db/depfile.h"
#include "pdb/lowlevel/stmtlist.h"

namespace {

// Read by the parser before the input: gcc's spellings that clang does not
// take, so that headers preprocessed by gcc parse.
const char *const kPreludeName = "/tavo-c2pdb-prelude.h";
// main() hands this text to libclang as an in-memory file and forces it in with -include, so no
// such file has to exist on disk. The macro is function-like: __malloc__ followed by arguments
// loses them, while a bare __malloc__ is left as it stands. The typedefs never reach the database
// by name, because top_level() skips this file and map_base() replaces the names by their
// canonical types.
const char *const kPrelude =
    "#define __malloc__(...) __malloc__\n"
    "typedef float _Float32;\n"
    "typedef double _Float64;\n"
    "typedef double _Float32x;\n"
    "typedef long double _Float64x;\n";

// A construct that the database cannot hold.
struct Unsupported {
    // Written as the subject of a message: run() prints it followed by "cannot be stored in the
    // program database", so it has to read as a noun phrase such as "an asm label".
    std::string what;
    // May be a null cursor, for instance when an unnamed parameter of a function type is at fault;
    // run() then reports the position of current_ instead.
    CXCursor where;
};

// Takes over the libclang string and disposes of it, so the argument must not be used again after
// the call. A string without characters behind it (a null pointer from clang_getCString) becomes
// an empty std::string.
std::string str(CXString s)
{
    const char *c = clang_getCString(s);
    std::string r = c ? c : "";
    clang_disposeString(s);
    return r;
}

// Collects the direct children in the order libclang visits them; the visitor answers Continue and
// not Recurse, so grandchildren are left to a further call. The visitor has to be a plain function
// pointer, which is why the lambda captures nothing and gets the vector through the client data
// argument.
std::vector<CXCursor> children(CXCursor c)
{
    std::vector<CXCursor> out;
    clang_visitChildren(
        c,
        [](CXCursor child, CXCursor, CXClientData data) {
            static_cast<std::vector<CXCursor> *>(data)->push_back(child);
            return CXChildVisit_Continue;
        },
        &out);
    return out;
}

// A position as the preprocessor's line markers state it, so it names the original source or
// header and not the preprocessed file. It is meant for messages, for the line numbers of records
// and for recognising the prelude; ordering within the text is done with offset_of() instead.
struct Presumed {
    std::string file;
    unsigned line = 0, column = 0;
};

Presumed presumed(CXSourceLocation loc)
{
    CXString f;
    Presumed p;
    clang_getPresumedLocation(loc, &f, &p.line, &p.column);
    p.file = str(f);
    return p;
}

// Byte offset in the file that was really read, which line markers do not influence. Offsets of
// cursors and of tokens can therefore be compared with each other, and the grouping of
// declarations, the search for operators and the splitting of for headers all rest on that.
unsigned offset_of(CXSourceLocation loc)
{
    unsigned off = 0;
    clang_getSpellingLocation(loc, nullptr, nullptr, nullptr, &off);
    return off;
}

// Extents are half-open: the end offset is that of the first byte after the last token. Two
// neighbours without a gap thus have end_offset(left) equal to start_offset(right).
unsigned start_offset(CXCursor c) { return offset_of(clang_getRangeStart(clang_getCursorExtent(c))); }
unsigned end_offset(CXCursor c) { return offset_of(clang_getRangeEnd(clang_getCursorExtent(c))); }

// Identity of a declaration: its canonical cursor's spelling position, or
// its name for the implicit ones (builtins).
std::string decl_key(CXCursor c)
{
    // All redeclarations of one entity share a canonical cursor, so a prototype, a later prototype
    // and the definition yield the same key and hence the same symbol record.
    CXCursor k = clang_getCanonicalCursor(c);
    CXFile file = nullptr;
    unsigned off = 0;
    clang_getSpellingLocation(clang_getCursorLocation(k), &file, nullptr, nullptr, &off);
    if (file == nullptr)
        return "builtin:" + str(clang_getCursorSpelling(k));
    // The file handle is part of the key because the same offset can occur in two files. The
    // handle is a pointer of this run, so a key has no meaning outside the process and must not be
    // written to the database.
    return std::to_string((uintptr_t)file) + ":" + std::to_string(off);
}

// Whether b belongs to the C declaration that a begins: it starts where a
// starts ("struct S {...} x, *y"), or it encloses a ("typedef struct {...}
// T", whose tag definition comes first).
bool same_declaration(CXCursor a, CXCursor b)
{
    // In "typedef struct {int a;} T;" the struct spans offsets 8 to 23 and the typedef 0 to 25:
    // the starts differ, but the typedef encloses the struct, so both belong together. In "int a,
    // *b;" both variables start at 0 and the first test is enough. The order of the arguments
    // matters, since a must be the cursor that comes first in the list.
    unsigned as = start_offset(a), bs = start_offset(b);
    return bs == as || (bs <= as && end_offset(b) >= end_offset(a));
}

// One token with its byte offsets, end exclusive, on the same scale as start_offset() and
// end_offset().
struct Token {
    std::string text;
    unsigned start, end;
};

// Converts one translation unit; an object is meant for one call of run(). Control goes from
// top_level() through declarations() to the converters of single declarations, from function
// bodies to statement() and from there to expression(), which meets map_type() at nearly each
// node. The statement converters get a parent and a child list number and append there themselves,
// while the expression and type converters return the record they made. A construct that cannot be
// stored leaves any depth by the exception of unsupported().
class Parser {
public:
    Parser(CXTranslationUnit tu, const std::string &input) : tu_(tu), input_(input) {}
    int run(const std::string &output);

private:
    // Borrowed from main(), which disposes of it after run() has returned; cursors and types are
    // valid only until then.
    CXTranslationUnit tu_;
    std::string input_;
    file_obj *file_ = nullptr;
    bfnd *global_ = nullptr;

    // Atomic types, made first and shared by every plain use.
    data_type *t_int_ = nullptr, *t_float_ = nullptr, *t_double_ = nullptr, *t_char_ = nullptr,
              *t_void_ = nullptr;

    std::map<std::string, symb *> symbols_;      // declarations by decl_key
    std::map<std::string, Label *> labels_;      // labels by decl_key
    // Keyed by the complete set of bits and the base record, so that two uses of the same
    // specifiers share one T_DESCRIPT. Because the base is compared by address, the sharing works
    // only as long as the base records are shared too.
    std::map<std::pair<int, data_type *>, data_type *> descripts_;
    // Keyed by the qualifiers of the pointer itself and the record it points to. Array and
    // function types have no such table: map_type() makes a new record for each of them.
    std::map<std::pair<int, data_type *>, data_type *> pointers_;
    std::map<symb *, data_type *> derived_;

    // Undo journal of a declaration from a system header (see checkpoint).
    std::vector<std::function<void()>> journal_;
    // True while a declaration of a system header is being converted at the outermost level. As
    // long as it is set, each change to an older record or to a lookup table has to leave an undo
    // entry in journal_, otherwise a dropped declaration would leave pointers to records that are
    // no longer in the file's chains.
    bool journaling_ = false;

    bool in_system_ = false;  // the declaration being converted comes from a system header
    bfnd *scope_ = nullptr;   // statement whose scope declares new symbols
    // Header statement of the function whose body is being converted, null before the first one.
    // Labels take it as their scope, because a C label is visible in the whole function and not
    // just in its block.
    bfnd *function_ = nullptr;
    // The fallback position for messages whose own cursor has no file. declarations() and
    // statement() set it before they convert anything.
    CXCursor current_ = clang_getNullCursor(); // declaration or statement being converted, for messages

    // -- records ------------------------------------------------------------
    template <class Map, class Key, class Val> void remember(Map &m, const Key &k, Val v)
    {
        // The undo entry erases the key; it does not bring back a value that an assignment
        // replaced. Callers therefore look a key up first where an earlier entry may exist and has
        // to be kept. The entry holds the table by reference and the key by value, so the key may
        // be a temporary.
        m[k] = v;
        if (journaling_)
            journal_.push_back([&m, k]() { m.erase(k); });
    }

    bfnd *stmt(int variant, bfnd *parent, int list, CXCursor where);
    void append(bfnd *parent, int list, bfnd *s);
    void end_list(bfnd *parent, int list);
    llnd *expr(int variant, data_type *type, llnd *op1 = nullptr, llnd *op2 = nullptr, symb *sym = nullptr);
    llnd *elist(const std::vector<llnd *> &items, data_type *type = nullptr);
    // One list cell that has a type but no element. It serves where the type has to be recorded
    // though nothing is declared, as in "struct S;", and where a list must be present though it is
    // empty.
    llnd *list_of_nothing(data_type *type) { return expr(EXPR_LIST, type); }
    // Last statement of child list 1, or null when the list is empty. record() fetches with it the
    // nested struct, union or enum statement that a recursive call has just appended, so it must
    // be called before anything else is added to the same parent.
    static bfnd *lastBif(bfnd *s)
    {
        blob *b = s->child_list1;
        while (b != nullptr && b->next != nullptr)
            b = b->next;
        return b != nullptr ? b->stmt : nullptr;
    }
    llnd *text_const(int variant, const std::string &text, data_type *type);
    llnd *int_const(int variant, int value, data_type *type);
    symb *symbol(int variant, const std::string &name, data_type *type, bfnd *scope);

    // -- types ----------------------------------------------------------------
    data_type *descript(int bits, data_type *base);
    data_type *pointer(data_type *base, int qualifiers);
    data_type *derived(symb *s);
    // Dimension expressions written in a declarator, in source order; used
    // for its own array levels when there is one for each sized level.
    struct Dims {
        std::vector<CXCursor> exprs;
        // Index of the first expression not used yet. map_type() advances it while it goes from
        // the outer to the inner array level, which matches the sorted source order of exprs; a
        // Dims object therefore serves one mapping and is made anew for the next.
        size_t next = 0;
        // When false, the sizes come from the type itself and the expressions are ignored.
        bool use = false;
    };
    Dims dims_of(CXCursor decl);
    unsigned initializer_at(CXCursor decl);
    // The dims argument makes a difference even when it holds nothing. A null pointer says that
    // the type belongs to an expression, so a variable-length dimension may stay empty; a Dims
    // object says that a declaration is being converted, where a variable-length dimension without
    // its written expression ends in unsupported().
    data_type *map_type(CXType t, CXCursor where, int extra_bits = 0, Dims *dims = nullptr);
    data_type *map_base(CXType t, CXCursor where, int bits);
    int qualifier_bits(CXType t);
    // Never returns, which is why many case labels that end with it have neither break nor return.
    // The exception is caught in two places: declarations() drops a system header's declaration,
    // and run() ends the program for the user's own code.
    [[noreturn]] void unsupported(const std::string &what, CXCursor where) { throw Unsupported{what, where}; }

    // -- declarations ---------------------------------------------------------
    symb *tag_symbol(CXCursor decl);
    symb *decl_symbol(CXCursor decl);
    void top_level();
    void declarations(const std::vector<CXCursor> &decls, bfnd *parent, int list, bool one_group = false);
    void declaration_group(const std::vector<CXCursor> &group, bfnd *parent, int list);
    void record(CXCursor rec, const std::vector<CXCursor> &declarators, bfnd *parent, int list);
    void enumeration(CXCursor en, const std::vector<CXCursor> &declarators, bfnd *parent, int list);
    void function_definition(CXCursor fn, bfnd *parent, int list);
    llnd *declarator(CXCursor decl, symb *s, data_type **spec, bool with_init);
    llnd *build_declarator(CXType t, data_type *dt, llnd *inner, CXCursor where, data_type **spec);
    llnd *params_of(CXCursor fn, CXType ft, bool make_symbols, symb *fsym, bfnd *scope);
    int decl_specs(CXCursor decl);
    void check_attributes(CXCursor decl);
    void check_layout(CXCursor rec);

    // -- statements -----------------------------------------------------------
    void statement(CXCursor c, bfnd *parent, int list);
    void body(CXCursor c, bfnd *parent, int list);

    // -- expressions ----------------------------------------------------------
    llnd *expression(CXCursor c, int parent_variant = 0);
    llnd *statement_expression(CXCursor c, int parent_variant = 0);
    llnd *paren(llnd *e, int parent_variant);
    llnd *literal(CXCursor c);
    llnd *cast_declarator(CXType t, CXCursor where);
    llnd *call(CXCursor c);
    llnd *subscript(CXCursor c);
    llnd *sizeof_type(CXCursor c, const std::vector<Token> &toks);
    std::vector<Token> tokens(CXCursor c);
    std::string operator_between(CXCursor c, CXCursor left, CXCursor right);
    CXCursor strip(CXCursor c);
    bool is_system(CXCursor c);
    int line_of(CXCursor c) { return (int)presumed(clang_getCursorLocation(c)).line; }
};

// ---------------------------------------------------------------------------
// Records

bfnd *Parser::stmt(int variant, bfnd *parent, int list, CXCursor where)
{
    // Makes the record and links it in at once, so statements come to lie in their list in the
    // order of the calls. A caller that needs a child statement in front has to create that one
    // first.
    bfnd *s = (bfnd *)newNode(variant);
    if (!clang_Cursor_isNull(where))
        s->line = line_of(where);
    if (parent != nullptr)
        append(parent, list, s);
    return s;
}

// Appends s to child list 1 or 2 of parent and makes parent its control
// parent (the database's own list operation).
void Parser::append(bfnd *parent, int list, bfnd *s)
{
    // The tail is looked up before the append because the undo entry needs the list as it was:
    // with an old tail the list is cut behind it, without one the head is cleared. The entries
    // work only when they run newest first, since each one takes for granted that what was
    // appended after it has already been cut off.
    blob **head = list == 1 ? &parent->child_list1 : &parent->child_list2;
    blob *last = *head;
    while (last != nullptr && last->next != nullptr)
        last = last->next;
    int ok = list == 1 ? appendBfndToList1(s, parent) : appendBfndToList2(s, parent);
    if (!ok) {
        fprintf(stderr, "c2pdb: out of memory\n");
        exit(1);
    }
    if (journaling_)
        journal_.push_back([head, last]() {
            if (last == nullptr)
                *head = nullptr;
            else
                last->next = nullptr;
        });
}

void Parser::end_list(bfnd *parent, int list)
{
    // The end marker gets the line of the statement it closes, as the line of the closing brace is
    // not looked up.
    bfnd *e = (bfnd *)newNode(CONTROL_END_STMT);
    e->line = parent->line;
    append(parent, list, e);
}

llnd *Parser::expr(int variant, data_type *type, llnd *op1, llnd *op2, symb *sym)
{
    // The symbol is stored only when one is given. text_const(), int_const() and the character
    // case of literal() fill a different member of value after this call, so nothing may be
    // written there on their behalf.
    llnd *e = (llnd *)newNode(variant);
    e->type = type;
    e->operand1 = op1;
    e->operand2 = op2;
    if (sym != nullptr)
        e->value.symbol = sym;
    return e;
}

llnd *Parser::elist(const std::vector<llnd *> &items, data_type *type)
{
    // Builds a chain of EXPR_LIST cells: operand1 holds the item and operand2 the next cell, so
    // {a, b, c} becomes a -> b -> c. The type goes to the first cell alone. An empty vector gives
    // a null pointer, and a null item gives a cell without an element, which map_type() uses for
    // an array level of unknown size.
    llnd *head = nullptr, *last = nullptr;
    for (llnd *item : items) {
        llnd *cell = expr(EXPR_LIST, nullptr, item);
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

llnd *Parser::text_const(int variant, const std::string &text, data_type *type)
{
    llnd *e = expr(variant, type);
    e->value.text = copys(text.c_str());
    return e;
}

llnd *Parser::int_const(int variant, int value, data_type *type)
{
    llnd *e = expr(variant, type);
    e->value.ival = value;
    return e;
}

symb *Parser::symbol(int variant, const std::string &name, data_type *type, bfnd *scope)
{
    // Makes the record without entering it in symbols_. A declaration that later code may refer to
    // needs a call of remember() with its decl_key() as well; unnamed parameters and the "..."
    // symbol go without.
    symb *s = newSymbol(variant, name.c_str(), type);
    s->scope = scope;
    return s;
}

// ---------------------------------------------------------------------------
// Types

data_type *Parser::descript(int bits, data_type *base)
{
    // Adding bits to a type that already has a descriptor merges the two, so descriptors are not
    // nested: const added to the record for unsigned int gives one T_DESCRIPT with both bits over
    // T_INT. The key is built after the merge, so the order in which specifiers were added makes
    // no difference to the record found. Zero bits give back the base itself, which is how a plain
    // int stays the shared T_INT.
    if (bits == 0)
        return base;
    if (base != nullptr && base->variant == T_DESCRIPT) {
        bits |= TYPE_DECL_BITS(base);
        base = TYPE_BASE_TYPE(base);
    }
    auto key = std::make_pair(bits, base);
    auto it = descripts_.find(key);
    if (it != descripts_.end())
        return it->second;
    data_type *t = (data_type *)newNode(T_DESCRIPT);
    TYPE_BASE_TYPE(t) = base;
    TYPE_DECL_BITS(t) = bits;
    remember(descripts_, key, t);
    return t;
}

data_type *Parser::pointer(data_type *base, int qualifiers)
{
    // The qualifiers are those of the pointer, not of what it points to. "char *const p" has the
    // const bit here over plain T_CHAR, whereas "const char *p" has no bits here and a base that
    // is a T_DESCRIPT with const.
    auto key = std::make_pair(qualifiers, base);
    auto it = pointers_.find(key);
    if (it != pointers_.end())
        return it->second;
    data_type *t = (data_type *)newNode(T_POINTER);
    TYPE_BASE_TYPE(t) = base;
    TYPE_QUALIFIER_BITS(t) = qualifiers;
    remember(pointers_, key, t);
    return t;
}

data_type *Parser::derived(symb *s)
{
    // One T_DERIVED_TYPE for each symbol, whether it is a tag, a typedef name or a builtin name.
    // It refers to the symbol and not to a T_STRUCT or T_UNION, so a type can be named before its
    // members are known.
    auto it = derived_.find(s);
    if (it != derived_.end())
        return it->second;
    data_type *t = (data_type *)newNode(T_DERIVED_TYPE);
    TYPE_TYPE_SYMBOL(t) = s;
    remember(derived_, s, t);
    return t;
}

int Parser::qualifier_bits(CXType t)
{
    // Looks at the outermost level of the type alone, and not through typedef names: a const
    // inside a typedef belongs to the typedef's own record. Other qualifiers, such as restrict,
    // are not carried over.
    int bits = 0;
    if (clang_isConstQualifiedType(t))
        bits |= DECL_SPEC_CONST;
    if (clang_isVolatileQualifiedType(t))
        bits |= DECL_SPEC_VOLATILE;
    return bits;
}

// The type record of a C type; extra_bits (typedef) join the descriptor at
// the innermost level.
data_type *Parser::map_type(CXType t, CXCursor where, int extra_bits, Dims *dims)
{
    // Works from the outside in. For "const char *names[3]" the array level gives a T_ARRAY with
    // the range 3, its base is a T_POINTER, and the base of that is T_CHAR under a descriptor with
    // const. Pointers, arrays and functions just pass extra_bits on, so the typedef bit ends up in
    // the descriptor of the innermost type.
    switch (t.kind) {
    case CXType_Pointer:
        return pointer(map_type(clang_getPointeeType(t), where, extra_bits, dims), qualifier_bits(t));
    case CXType_ConstantArray:
    case CXType_IncompleteArray:
    case CXType_VariableArray: {
        // One array type for all dimensions, with the dimension list: the
        // expressions as written when the declarator gives them, else the
        // sizes.
        std::vector<llnd *> ranges;
        // All directly nested levels go into one record: "int a[2][3]" gives the ranges (2, 3), a
        // dimension count of 2 and the base int. After the loop e is the element type, and the
        // mapping goes on from there.
        CXType e = t;
        while (e.kind == CXType_ConstantArray || e.kind == CXType_IncompleteArray ||
               e.kind == CXType_VariableArray) {
            // An unsized level still takes its place in the list, so that the dimension count
            // stays right for "int a[][3]".
            if (e.kind == CXType_IncompleteArray) {
                ranges.push_back(nullptr);
            } else if (dims != nullptr && dims->use && dims->next < dims->exprs.size()) {
                // Takes the dimension as it was written, so "int b[4 * 2]" keeps the product and
                // not the 8. Levels of unknown size were handled before and use up no expression,
                // which is why dims_of() counts the sized levels alone.
                ranges.push_back(expression(dims->exprs[dims->next++], EXPR_LIST));
            } else if (e.kind == CXType_ConstantArray) {
                long long n = clang_getArraySize(e);
                // The range is stored in an int, so a larger size is refused here before the
                // conversion could cut it off.
                if (n > INT_MAX)
                    unsupported("an array dimension beyond the int range", where);
                ranges.push_back(int_const(INT_VAL, (int)n, t_int_));
            } else if (dims == nullptr) {
                // The type of an expression: the size is not needed.
                ranges.push_back(nullptr);
            } else {
                unsupported("a variable-length array of this form", where);
            }
            e = clang_getArrayElementType(e);
        }
        data_type *a = (data_type *)newNode(T_ARRAY);
        TYPE_BASE_TYPE(a) = map_type(e, where, extra_bits, dims);
        TYPE_DIMENSION_COUNT(a) = (int)ranges.size();
        TYPE_RANGES(a) = elist(ranges);
        return a;
    }
    case CXType_DependentSizedArray:
        unsupported("a variable-length array", where);
    case CXType_FunctionProto:
    case CXType_FunctionNoProto: {
        // The base of a T_FUNCTION is the result type. The parameter types are mapped for the
        // exceptions they may raise and the results are not attached; the parameters proper are
        // stored by params_of() in the declarator.
        data_type *f = (data_type *)newNode(T_FUNCTION);
        TYPE_BASE_TYPE(f) = map_type(clang_getResultType(t), where, extra_bits);
        if (t.kind == CXType_FunctionProto) {
            for (int i = 0, n = clang_getNumArgTypes(t); i < n; i++)
                map_type(clang_getArgType(t, (unsigned)i), where, 0); // checks the parameters
        }
        return f;
    }
    case CXType_Elaborated:
        return map_base(clang_Type_getNamedType(t), where, qualifier_bits(t) | extra_bits);
    default:
        return map_base(t, where, qualifier_bits(t) | extra_bits);
    }
}

// A type that is neither pointer, array nor function, with its descriptor.
data_type *Parser::map_base(CXType t, CXCursor where, int bits)
{
    // The bits gathered on the way here are joined with the qualifiers of this level, so a const
    // that sits on an elaborated name and one on the type beneath it end in the same descriptor.
    bits |= qualifier_bits(t);
    switch (t.kind) {
    // The cases below express C's basic types as one of five atomic records plus specifier bits.
    // For example unsigned short becomes T_INT under a descriptor with the unsigned and short
    // bits, and long double becomes T_DOUBLE with the long bit.
    case CXType_Void: return descript(bits, t_void_);
    case CXType_Char_S:
    case CXType_Char_U: return descript(bits, t_char_);
    // Plain char and signed char are different types in C, so the signed one carries its bit
    // explicitly.
    case CXType_SChar: return descript(bits | DECL_SPEC_SIGNED, t_char_);
    case CXType_UChar: return descript(bits | DECL_SPEC_UNSIGNED, t_char_);
    case CXType_Short: return descript(bits | DECL_SPEC_SHORT, t_int_);
    case CXType_UShort: return descript(bits | DECL_SPEC_UNSIGNED | DECL_SPEC_SHORT, t_int_);
    case CXType_Int: return descript(bits, t_int_);
    case CXType_UInt: return descript(bits | DECL_SPEC_UNSIGNED, t_int_);
    case CXType_Long: return descript(bits | DECL_SPEC_LONG, t_int_);
    case CXType_ULong: return descript(bits | DECL_SPEC_UNSIGNED | DECL_SPEC_LONG, t_int_);
    case CXType_Float: return descript(bits, t_float_);
    case CXType_Double: return descript(bits, t_double_);
    case CXType_LongDouble: return descript(bits | DECL_SPEC_LONG, t_double_);
    case CXType_LongLong:
    case CXType_ULongLong:
        // The database has one long bit; on this platform long has the
        // same size, so system headers get long.
        if (!in_system_)
            unsupported("the type long long", where);
        return descript(bits | DECL_SPEC_LONG | (t.kind == CXType_ULongLong ? DECL_SPEC_UNSIGNED : 0), t_int_);
    case CXType_Bool:
        unsupported("the type _Bool", where);
    case CXType_Int128:
    case CXType_UInt128:
        unsupported("the type __int128", where);
    case CXType_Complex:
        unsupported("the type _Complex", where);
    case CXType_Vector:
    case CXType_ExtVector:
        unsupported("a vector type", where);
    case CXType_Float128:
    case CXType_Half:
    case CXType_Float16:
        unsupported("the type " + str(clang_getTypeSpelling(t)), where);
    case CXType_Elaborated:
        return map_base(clang_Type_getNamedType(t), where, bits);
    case CXType_Typedef: {
        // A typedef name stays a name: the result is a T_DERIVED_TYPE of its symbol, and the type
        // behind it is not expanded. The prelude's names are the exception.
        CXCursor d = clang_getTypeDeclaration(t);
        Presumed p = presumed(clang_getCursorLocation(d));
        CXFile f = nullptr;
        clang_getSpellingLocation(clang_getCursorLocation(d), &f, nullptr, nullptr, nullptr);
        if (f == nullptr || p.file == kPreludeName) {
            // Builtin names (__builtin_va_list) stay names; our own
            // spellings for gcc's types stand for what they name.
            if (p.file == kPreludeName)
                return map_type(clang_getCanonicalType(t), where, bits);
            // A builtin name has no declaration in any file, so its symbol is made at the first
            // use and found by its key from then on.
            std::string key = decl_key(d);
            auto it = symbols_.find(key);
            symb *s;
            if (it != symbols_.end()) {
                s = it->second;
            } else {
                s = symbol(TYPENAME_SYMB, str(clang_getTypedefName(t)), nullptr, global_);
                remember(symbols_, key, s);
            }
            return descript(bits, derived(s));
        }
        // A missing symbol means that the typedef's own declaration was taken back. Raising the
        // exception here is what passes the omission on: a system declaration that uses the name
        // is dropped in turn, and the user's code is told which name it lacks.
        auto it = symbols_.find(decl_key(d));
        if (it == symbols_.end())
            unsupported("a type name whose declaration was left out (" + str(clang_getTypedefName(t)) + ")",
                        where);
        return descript(bits, derived(it->second));
    }
    case CXType_Record: {
        // The tag symbol is made here if need be, so a pointer to a struct that is never defined,
        // or defined later, needs no special case.
        CXCursor d = clang_getTypeDeclaration(t);
        return descript(bits, derived(tag_symbol(d)));
    }
    case CXType_Enum: {
        // Enumerations are their integer type: the C templates write no
        // enum keyword.
        CXCursor d = clang_getTypeDeclaration(t);
        // The integer type is the one clang chose for this enumeration, so signedness follows
        // clang's choice and is not fixed here.
        CXType it = clang_getEnumDeclIntegerType(d);
        return map_base(it, where, bits);
    }
    default:
        unsupported("the type " + str(clang_getTypeSpelling(t)), where);
    }
}

// ---------------------------------------------------------------------------
// Declarations

bool Parser::is_system(CXCursor c) { return clang_Location_isInSystemHeader(clang_getCursorLocation(c)) != 0; }

symb *Parser::tag_symbol(CXCursor decl)
{
    // A tag's symbol is made by whichever comes first, a use or the definition, and found again by
    // its key. That lets a member such as "struct node *next" refer to the tag while the
    // definition of node is still being converted. An anonymous tag gets an empty name and is told
    // apart by its position.
    std::string key = decl_key(decl);
    auto it = symbols_.find(key);
    if (it != symbols_.end())
        return it->second;
    int variant = clang_getCursorKind(decl) == CXCursor_UnionDecl ? UNION_SYMB : STRUCT_SYMB;
    std::string name = clang_Cursor_isAnonymous(decl) ? "" : str(clang_getCursorSpelling(decl));
    // Tags are file-level and typeless, so that the templates write the
    // keyword in front of every use.
    symb *s = symbol(variant, name, nullptr, global_);
    remember(symbols_, key, s);
    return s;
}

symb *Parser::decl_symbol(CXCursor decl)
{
    // Does not create anything. A null result means that the entity has not been converted, was
    // taken back, or is known to clang alone, and each caller decides which of these it can live
    // with.
    auto it = symbols_.find(decl_key(decl));
    return it == symbols_.end() ? nullptr : it->second;
}

int Parser::decl_specs(CXCursor decl)
{
    // Gives the storage class and inline. const, volatile and the size and sign keywords are not
    // among these bits, since they sit in the type's descriptor; typedef is added by the callers
    // that handle typedef names.
    int bits = 0;
    switch (clang_Cursor_getStorageClass(decl)) {
    case CX_SC_Extern: bits |= DECL_SPEC_EXTERN; break;
    case CX_SC_Static: bits |= DECL_SPEC_STATIC; break;
    default: break;
    }
    if (clang_getCursorKind(decl) == CXCursor_FunctionDecl && clang_Cursor_isFunctionInlined(decl))
        bits |= DECL_SPEC_INLINE;
    return bits;
}

// Attributes and asm labels written in the user's code have no place in
// the database; in system headers they are left out.
void Parser::check_attributes(CXCursor decl)
{
    if (in_system_)
        return;
    // Looks at the direct children alone, so the attributes of a parameter or a member are found
    // when this is called for that parameter or member. Attributes that clang adds by itself have
    // no file and are passed over.
    for (CXCursor c : children(decl)) {
        CXCursorKind k = clang_getCursorKind(c);
        if (!clang_isAttribute(k))
            continue;
        CXFile f = nullptr;
        clang_getSpellingLocation(clang_getCursorLocation(c), &f, nullptr, nullptr, nullptr);
        if (f == nullptr)
            continue; // implicit
        unsupported(k == CXCursor_AsmLabelAttr ? "an asm label" : "an attribute", c);
    }
}

// The database keeps no packing: a struct or union of the user's code that
// #pragma pack (or an attribute) laid out tighter than its members'
// alignment would be written back with the natural layout.
void Parser::check_layout(CXCursor rec)
{
    if (in_system_)
        return;
    // With pack(1), "struct { char c; int i; }" has alignment 1 while i wants 4, so ra < fa holds.
    // The offset test catches a member that is misplaced even though the whole is aligned well
    // enough: offsets are in bits and alignments in bytes, so an int at bit offset 8 gives 8 % 32
    // != 0. Bit-fields may start at any bit and are left out of that test; values that are not
    // positive are libclang's error codes and tell nothing.
    long long ra = clang_Type_getAlignOf(clang_getCursorType(rec));
    for (CXCursor f : children(rec)) {
        if (clang_getCursorKind(f) != CXCursor_FieldDecl)
            continue;
        long long fa = clang_Type_getAlignOf(clang_getCursorType(f));
        if (fa <= 0 || ra <= 0)
            continue;
        long long off = clang_Cursor_getOffsetOfField(f);
        if (ra < fa || (!clang_Cursor_isBitField(f) && off >= 0 && off % (fa * 8) != 0))
            unsupported("a packed struct or union layout", rec);
    }
}

// The declarator expression for type t around inner (a VAR_REF or
// FUNCTION_REF), dt being the record of t; *spec receives the specifier type
// left at the innermost level.
llnd *Parser::build_declarator(CXType t, data_type *dt, llnd *inner, CXCursor where, data_type **spec)
{
    // Walks t and dt down together and wraps inner at each level, which turns a C type inside out.
    // For "int *a[3]" the VAR_REF becomes an ARRAY_REF with the range 3, then a DEREF_OP around
    // it, and int is left in *spec. For "int (*p)[3]" the DEREF_OP comes first and the array level
    // goes around it. When dt runs out, it is made anew from t.
    if (dt == nullptr)
        dt = map_type(t, where, 0);
    switch (t.kind) {
    case CXType_Pointer: {
        CXType p = clang_getPointeeType(t);
        data_type *base = TYPE_BASE_TYPE(dt);
        // A pointer to a function takes two levels at once. "int (*f)(char)" becomes DEREF_OP
        // around f, then FUNC_PNTR with the parameter list as its second operand, and the walk
        // goes on with the result type, so *spec receives int. A prototype-less "int (*f)()" has
        // no list.
        if (p.kind == CXType_FunctionProto || p.kind == CXType_FunctionNoProto) {
            llnd *deref = expr(DEREF_OP, dt, inner);
            llnd *params = p.kind == CXType_FunctionProto ? params_of(clang_getNullCursor(), p, false, nullptr, nullptr)
                                                          : nullptr;
            data_type *result = base != nullptr && base->variant == T_FUNCTION ? TYPE_BASE_TYPE(base) : nullptr;
            llnd *fp = expr(FUNC_PNTR, result, deref, params);
            return build_declarator(clang_getResultType(p), result, fp, where, spec);
        }
        return build_declarator(p, base, expr(DEREF_OP, dt, inner), where, spec);
    }
    case CXType_ConstantArray:
    case CXType_IncompleteArray:
    case CXType_VariableArray: {
        // dt already holds all directly nested levels in one record, so t has to skip the same
        // levels for the two to stay in step.
        CXType e = t;
        while (e.kind == CXType_ConstantArray || e.kind == CXType_IncompleteArray || e.kind == CXType_VariableArray)
            e = clang_getArrayElementType(e);
        // A named array is an ARRAY_REF; the array behind a pointer,
        // "(*p)[3]", subscripts the pointer declarator.
        llnd *a = inner->variant == VAR_REF ? expr(ARRAY_REF, inner->type, TYPE_RANGES(dt), nullptr, inner->value.symbol)
                                            : expr(PNTR_ARR_REF, dt, inner, TYPE_RANGES(dt));
        return build_declarator(e, TYPE_BASE_TYPE(dt), a, where, spec);
    }
    case CXType_FunctionProto:
    case CXType_FunctionNoProto: {
        // A name of function type (typedef double f_t(double)).
        if (inner->variant != VAR_REF)
            unsupported("a declarator of function type in this form", where);
        // A typedef of a function type has its descriptor above the T_FUNCTION and not at the
        // innermost level, as declaration_group() builds it. It has to be stepped over to reach
        // the result type.
        data_type *ft = dt->variant == T_DESCRIPT ? TYPE_BASE_TYPE(dt) : dt;
        llnd *params = t.kind == CXType_FunctionProto ? params_of(clang_getNullCursor(), t, false, nullptr, scope_)
                                                      : nullptr;
        llnd *fref = expr(FUNCTION_REF, inner->type, params, nullptr, inner->value.symbol);
        return build_declarator(clang_getResultType(t), ft != nullptr ? TYPE_BASE_TYPE(ft) : nullptr, fref, where,
                                spec);
    }
    // Typedef names end here as well, even when they stand for a pointer or an array: the name is
    // the specifier, and what it hides must not show up in the declarator.
    default:
        *spec = dt;
        return inner;
    }
}

// Position of the '=' that follows the declared name (its end), 0 when the
// declaration has no initializer.
unsigned Parser::initializer_at(CXCursor decl)
{
    // The result is the offset just behind the '=', so expressions that start at or after it
    // belong to the initializer and those before it are dimensions. The depth may go below zero,
    // because counting starts at the name: in "int (*p)[3] = q" the ')' after p gives -1, '[' and
    // ']' lead back to -1, and the '=' is accepted. A '=' inside a dimension has a depth above
    // zero and is passed over.
    unsigned name_at = offset_of(clang_getCursorLocation(decl));
    int depth = 0;
    for (const Token &t : tokens(decl)) {
        if (t.start < name_at)
            continue;
        if (t.text == "(" || t.text == "[")
            depth++;
        else if (t.text == ")" || t.text == "]")
            depth--;
        else if (t.text == "=" && depth <= 0)
            return t.end;
    }
    return 0;
}

Parser::Dims Parser::dims_of(CXCursor decl)
{
    // Expression children in front of the initializer are candidates for dimensions. They are
    // sorted by position because map_type() uses them up from left to right.
    Dims d;
    unsigned eq = initializer_at(decl);
    for (CXCursor c : children(decl))
        if (clang_isExpression(clang_getCursorKind(c)) && (eq == 0 || start_offset(c) < eq))
            d.exprs.push_back(c);
    std::sort(d.exprs.begin(), d.exprs.end(),
              [](CXCursor a, CXCursor b) { return start_offset(a) < start_offset(b); });
    // The sized array levels of the declarator's own type.
    size_t levels = 0;
    CXType t = clang_getCursorType(decl);
    for (;;) {
        if (t.kind == CXType_Pointer) {
            t = clang_getPointeeType(t);
        } else if (t.kind == CXType_ConstantArray || t.kind == CXType_VariableArray) {
            levels++;
            t = clang_getArrayElementType(t);
        } else if (t.kind == CXType_IncompleteArray) {
            t = clang_getArrayElementType(t);
        } else {
            break;
        }
    }
    // The written expressions are used when they match the sized levels one to one. "int a[] = {1,
    // 2, 3}" has one sized level, as clang completes the type, but no expression, so the size 3
    // comes from the type. A bit-field's width is an expression without an array level and is not
    // taken for a dimension.
    d.use = levels > 0 && levels == d.exprs.size();
    return d;
}

// The parameter declarators of a function type: one element per
// parameter (named after fn's parameters when fn is given), "..." last for
// a variadic function; NULL for (void) and for no parameters.
llnd *Parser::params_of(CXCursor fn, CXType ft, bool make_symbols, symb *fsym, bfnd *scope)
{
    // Serves both for a function with parameter cursors and for a bare function type with fn null.
    // In the second case the names are empty, attributes are not checked, and sizes come from the
    // types.
    std::vector<llnd *> items;
    symb *first = nullptr, *last = nullptr;
    int n = clang_getNumArgTypes(ft);
    for (int i = 0; i < n; i++) {
        CXType at = clang_getArgType(ft, (unsigned)i);
        std::string name;
        CXCursor pc = clang_getNullCursor();
        // The parameter's own cursor is preferred to the function type, as it also has the name
        // and the dimension expressions.
        if (!clang_Cursor_isNull(fn) && i < clang_Cursor_getNumArguments(fn)) {
            pc = clang_Cursor_getArgument(fn, (unsigned)i);
            name = str(clang_getCursorSpelling(pc));
            at = clang_getCursorType(pc);
        }
        if (!clang_Cursor_isNull(pc))
            check_attributes(pc);
        Dims dims;
        if (!clang_Cursor_isNull(pc))
            dims = dims_of(pc);
        data_type *full = map_type(at, clang_Cursor_isNull(pc) ? fn : pc, 0, &dims);
        symb *ps = symbol(VARIABLE_SYMB, name, full, scope);
        // Only a definition enters its parameters in symbols_, since only there can a body refer
        // to them. The parameter names of a prototype are stored for the declaration and cannot be
        // found afterwards.
        if (make_symbols && !clang_Cursor_isNull(pc))
            remember(symbols_, decl_key(pc), ps);
        // The symbols are chained through SYMB_NEXT_PARAM in the order of the list, so that the
        // function's symbol leads to the same parameters as its declarator.
        if (first == nullptr)
            first = ps;
        else
            SYMB_NEXT_PARAM(last) = ps;
        last = ps;
        data_type *spec = nullptr;
        llnd *d = build_declarator(at, full, expr(VAR_REF, full, nullptr, nullptr, ps), pc, &spec);
        items.push_back(d);
    }
    if (clang_isFunctionTypeVariadic(ft)) {
        // The ellipsis is a parameter symbol without a type. It comes last both in the chain and
        // in the list.
        symb *dots = symbol(VARIABLE_SYMB, "...", nullptr, scope);
        if (first == nullptr)
            first = dots;
        else
            SYMB_NEXT_PARAM(last) = dots;
        items.push_back(expr(VAR_REF, nullptr, nullptr, nullptr, dots));
    }
    // Sets the list even when it is empty, so for "int f(void)" it becomes null. The function
    // symbol may be older than the declaration being converted, so the undo entry puts the former
    // list back and does not just clear it.
    if (fsym != nullptr) {
        symb *saved = SYMB_PARAM_LIST(fsym);
        SYMB_PARAM_LIST(fsym) = first;
        if (journaling_)
            journal_.push_back([fsym, saved]() { SYMB_PARAM_LIST(fsym) = saved; });
    }
    return items.empty() ? nullptr : elist(items);
}

// The declarator of one declared name, with its symbol made and typed.
llnd *Parser::declarator(CXCursor decl, symb *s, data_type **spec, bool with_init)
{
    CXType t = clang_getCursorType(decl);
    CXCursorKind kind = clang_getCursorKind(decl);
    check_attributes(decl);
    // The database has no storage class for it: one copy per thread would
    // become one copy for all.
    if (kind == CXCursor_VarDecl && clang_getCursorTLSKind(decl) != CXTLS_None)
        unsupported("a thread-local variable", decl);
    llnd *d;
    // For a function the wrapping begins at a FUNCTION_REF that already holds the parameters, and
    // the result type is built around it: "char *f(int)" is a DEREF_OP around f with its list, and
    // *spec is char. The first declaration that has a parameter list gives the symbol its
    // parameters; a later prototype leaves them alone, while function_definition() replaces them
    // with its own.
    if (kind == CXCursor_FunctionDecl) {
        CXType rt = clang_getResultType(t);
        llnd *params = nullptr;
        if (t.kind == CXType_FunctionProto) {
            // Parameter symbols of a prototype belong to its declaration.
            params = params_of(decl, t, false, SYMB_PARAM_LIST(s) == nullptr ? s : nullptr, scope_);
        }
        llnd *fref = expr(FUNCTION_REF, s->type, params, nullptr, s);
        d = build_declarator(rt, map_type(rt, decl, 0), fref, decl, spec);
    } else {
        // The type as this declaration writes it (an earlier declaration
        // may have left the size out).
        Dims dims = dims_of(decl);
        data_type *dt = map_type(t, decl, 0, &dims);
        llnd *ref = expr(VAR_REF, s->type, nullptr, nullptr, s);
        d = build_declarator(t, dt, ref, decl, spec);
    }
    if (kind == CXCursor_FieldDecl && clang_Cursor_isBitField(decl)) {
        // The width goes around the finished declarator, as the outermost node.
        int w = clang_getFieldDeclBitWidth(decl);
        d = expr(BIT_NUMB_OP, nullptr, d, int_const(INT_VAL, w, t_int_));
    }
    if (with_init && kind == CXCursor_VarDecl) {
        // The initializer is the expression child behind the '=' that
        // follows the name (other children are type references and
        // dimension expressions).
        unsigned eq = initializer_at(decl);
        CXCursor init = clang_getNullCursor();
        if (eq != 0)
            for (CXCursor c : children(decl))
                if (clang_isExpression(clang_getCursorKind(c)) && start_offset(c) >= eq)
                    init = c;
        if (!clang_Cursor_isNull(init))
            d = expr(ASSIGN_OP, s->type, d, expression(init, ASSIGN_OP));
    }
    return d;
}

void Parser::top_level()
{
    // Collects what is to be converted: entities without a file are clang's builtins, and those of
    // the prelude are known to map_base(). Both are handled where they are used. Everything else
    // goes to declarations() in source order, on which the grouping of neighbours depends.
    std::vector<CXCursor> decls;
    for (CXCursor c : children(clang_getTranslationUnitCursor(tu_))) {
        CXFile f = nullptr;
        clang_getSpellingLocation(clang_getCursorLocation(c), &f, nullptr, nullptr, nullptr);
        if (f == nullptr)
            continue;
        if (presumed(clang_getCursorLocation(c)).file == kPreludeName)
            continue;
        decls.push_back(c);
    }
    declarations(decls, global_, 1);
}

// Declarations in order; the parts of one C declaration (a tag definition
// and the names declared with it, or several declarators) share their
// start and become one statement.
void Parser::declarations(const std::vector<CXCursor> &decls, bfnd *parent, int list, bool one_group)
{
    bool saved_system = in_system_;
    size_t i = 0;
    while (i < decls.size()) {
        // A group is a run of neighbours that belong with its first member. For "struct S {int a;}
        // x, *y; int z;" the struct, x and y form one group and z begins the next. For a
        // declaration statement the caller knows that it is one declaration and sets one_group to
        // skip the test.
        size_t j = i + 1;
        while (j < decls.size() && (one_group || same_declaration(decls[i], decls[j])))
            j++;
        std::vector<CXCursor> group(decls.begin() + (long)i, decls.begin() + (long)j);
        i = j;
        current_ = group[0];

        // The first member decides for the whole group, since its parts are written in one place.
        bool system = is_system(group[0]);
        if (journaling_) {
            // Nested in a declaration of a system header (a local of an
            // inline function): taken back with it.
            declaration_group(group, parent, list);
            continue;
        }
        if (!system) {
            in_system_ = false;
            declaration_group(group, parent, list);
            continue;
        }
        // A declaration of a system header that the database cannot hold
        // is left out: everything it made is taken back.
        in_system_ = true;
        // The state to return to: the last record of each kind and the record counts. New records
        // are linked behind the last ones, so cutting the chains at these points removes all that
        // the group made. Changes to older records and to the lookup tables are not covered by
        // that, and the journal takes care of them.
        journal_.clear();
        journaling_ = true;
        file_obj *f = file_;
        llnd *last_llnd = f->last_llnd;
        symb *last_symb = f->last_symb;
        data_type *last_type = f->last_type;
        Label *last_label = f->last_label;
        int counts[] = {f->llnd_count, f->symb_count, f->type_count, f->label_count, f->bfnd_count};
        bool invalid = false;
        // main() lets errors in system headers pass, so a declaration that clang itself marked as
        // invalid can arrive here. It is dropped without being converted.
        for (CXCursor c : group)
            invalid = invalid || clang_isInvalidDeclaration(c);
        try {
            if (!invalid)
                declaration_group(group, parent, list);
            journaling_ = false;
        } catch (const Unsupported &) {
            invalid = true;
        }
        journaling_ = false;
        if (invalid) {
            // The journal goes first, and from the newest entry to the oldest, so that each entry
            // finds the state its own change had left. After that nothing that is kept refers to
            // the records that are cut off below.
            for (auto it = journal_.rbegin(); it != journal_.rend(); ++it)
                (*it)();
            f->last_llnd = last_llnd;
            if (last_llnd) last_llnd->thread = nullptr; else f->first_llnd = nullptr;
            f->last_symb = last_symb;
            if (last_symb) last_symb->thread = nullptr; else f->first_symb = nullptr;
            f->last_type = last_type;
            if (last_type) last_type->thread = nullptr; else f->first_type = nullptr;
            f->last_label = last_label;
            if (last_label) last_label->thread = nullptr; else f->first_label = nullptr;
            f->llnd_count = counts[0];
            f->symb_count = counts[1];
            f->type_count = counts[2];
            f->label_count = counts[3];
            f->bfnd_count = counts[4];
            // The next number of each kind is set to the count plus one, so the numbers of the
            // dropped records are given out again and the sequence stays without gaps.
            number_of_ll_node = f->llnd_count + 1;
            number_of_symb_node = f->symb_count + 1;
            number_of_type_node = f->type_count + 1;
            number_of_bif_node = f->bfnd_count + 1;
        }
        // A declaration that was kept must not be undone together with a later one, so its entries
        // are thrown away.
        journal_.clear();
    }
    in_system_ = saved_system;
}

void Parser::declaration_group(const std::vector<CXCursor> &group, bfnd *parent, int list)
{
    CXCursor first = group[0];
    CXCursorKind k = clang_getCursorKind(first);
    std::vector<CXCursor> rest(group.begin() + 1, group.end());

    if (k == CXCursor_StructDecl || k == CXCursor_UnionDecl) {
        // A struct cursor need not be a definition to have names after it: "struct S *p;" as the
        // first mention of S gives a struct cursor and then p. record() handles that as well and
        // leaves the members out.
        if (clang_isCursorDefinition(first) || !rest.empty()) {
            record(first, rest, parent, list);
        } else {
            // A forward declaration "struct S;".
            symb *tag = tag_symbol(first);
            bfnd *s = stmt(k == CXCursor_UnionDecl ? UNION_STMT : STRUCT_STMT, parent, list, first);
            s->symbol = tag;
            s->expr[0] = list_of_nothing(derived(tag));
        }
        return;
    }
    if (k == CXCursor_EnumDecl) {
        enumeration(first, rest, parent, list);
        return;
    }
    // Definitions go their own way; a mere prototype is an ordinary declarator below and may stand
    // among variables, as in "int f(int), x;".
    if (k == CXCursor_FunctionDecl && clang_isCursorDefinition(first)) {
        function_definition(first, parent, list);
        return;
    }
    if (k != CXCursor_VarDecl && k != CXCursor_FunctionDecl && k != CXCursor_TypedefDecl)
        unsupported("a declaration of this kind (" + str(clang_getCursorKindSpelling(k)) + ")", first);
    // The statement is made before its declarators because it is the scope of prototype
    // parameters. The storage class is written once for all names of a C declaration, so the first
    // cursor speaks for the group.
    bfnd *s = stmt(VAR_DECL_STMT, parent, list, first);
    s->decl_specs = decl_specs(first);
    bfnd *saved_scope = scope_;
    std::vector<llnd *> items;
    data_type *spec = nullptr;
    for (CXCursor d : group) {
        CXCursorKind dk = clang_getCursorKind(d);
        std::string name = str(clang_getCursorSpelling(d));
        symb *sym = nullptr;
        if (dk == CXCursor_FunctionDecl) {
            // A second declaration of a function reuses the symbol of the first, so calls made
            // before and after it refer to the same record. The symbol's type is the result type
            // alone.
            sym = decl_symbol(d);
            if (sym == nullptr) {
                sym = symbol(FUNCTION_SYMB, name, nullptr, global_);
                remember(symbols_, decl_key(d), sym);
                sym->type = map_type(clang_getResultType(clang_getCursorType(d)), d, 0);
            }
            scope_ = s; // parameters of a prototype
        } else if (dk == CXCursor_TypedefDecl) {
            // A typedef at file level belongs to the global statement and one inside a function to
            // the function's header, whatever block it stands in.
            sym = symbol(TYPENAME_SYMB, name, nullptr, parent == global_ ? global_ : function_ ? function_ : parent);
            CXType u = clang_getTypedefDeclUnderlyingType(d);
            CXType uc = clang_getCanonicalType(u);
            if (uc.kind == CXType_FunctionProto || uc.kind == CXType_FunctionNoProto) {
                // A name for a function type: the typedef bit over the
                // function type, so that the writer sees the result type.
                sym->type = descript(DECL_SPEC_TYPEDEF, map_type(u, d, 0));
            } else {
                // An empty Dims and not a null pointer: constant sizes are then taken from the
                // type, and a typedef of a variable-length array is refused.
                Dims none;
                sym->type = map_type(u, d, DECL_SPEC_TYPEDEF, &none);
            }
            remember(symbols_, decl_key(d), sym);
        } else if (dk == CXCursor_VarDecl) {
            // "extern int a[]; int a[3];" declares one variable. The symbol keeps the type of the
            // first declaration, and declarator() maps the type again for each declaration as it
            // is written.
            sym = decl_symbol(d);
            if (sym == nullptr) {
                bfnd *sc = parent == global_ ? global_ : scope_;
                Dims dims = dims_of(d);
                sym = symbol(VARIABLE_SYMB, name, map_type(clang_getCursorType(d), d, 0, &dims), sc);
                remember(symbols_, decl_key(d), sym);
            }
        } else {
            unsupported("a declaration of this kind", d);
        }
        data_type *sp = nullptr;
        llnd *dl;
        if (dk == CXCursor_TypedefDecl) {
            check_attributes(d);
            llnd *ref = expr(VAR_REF, sym->type, nullptr, nullptr, sym);
            dl = build_declarator(clang_getTypedefDeclUnderlyingType(d), sym->type, ref, d, &sp);
            // Where the typedef bit is already in the innermost descriptor this changes nothing,
            // as descript() merges equal bits. For a typedef of a function type the bit sits above
            // the function, so the specifier left after the walk gets it here.
            sp = descript(DECL_SPEC_TYPEDEF, sp);
        } else {
            dl = declarator(d, sym, &sp, true);
        }
        // The list has a single specifier type, that of its first name. For "int *a, b" the walk
        // leaves int for both, and the differences are in the declarators.
        if (spec == nullptr)
            spec = sp;
        items.push_back(dl);
        scope_ = saved_scope;
    }
    s->expr[0] = elist(items, spec);
}

// A definition of a struct or union, with the names declared with it.
void Parser::record(CXCursor rec, const std::vector<CXCursor> &declarators, bfnd *parent, int list)
{
    bool is_union = clang_getCursorKind(rec) == CXCursor_UnionDecl;
    // The order matters here: the tag must exist before the members are mapped, because they may
    // point back to it, and the statement must exist because the members are appended to it.
    symb *tag = tag_symbol(rec);
    bfnd *s = stmt(is_union ? UNION_STMT : STRUCT_STMT, parent, list, rec);
    s->symbol = tag;
    if (clang_isCursorDefinition(rec)) {
        check_attributes(rec);
        check_layout(rec);
        // The type record, the tag and the statement are tied together at once; the chain of
        // fields is filled in below as the members are met.
        data_type *t = (data_type *)newNode(is_union ? T_UNION : T_STRUCT);
        t->name = tag;
        TYPE_DECLARATION(t) = s;
        // Members: fields and nested tag definitions, grouped like
        // declarations.
        std::vector<CXCursor> members;
        for (CXCursor c : children(rec)) {
            CXCursorKind k = clang_getCursorKind(c);
            if (k == CXCursor_FieldDecl || k == CXCursor_StructDecl || k == CXCursor_UnionDecl ||
                k == CXCursor_EnumDecl)
                members.push_back(c);
        }
        size_t i = 0;
        // Kept across the groups, so that the chain of fields runs through the whole struct in
        // order. A nested struct is converted by its own call and has a chain of its own.
        symb *prev_field = nullptr;
        while (i < members.size()) {
            size_t j = i + 1;
            while (j < members.size() && same_declaration(members[i], members[j]))
                j++;
            std::vector<CXCursor> group(members.begin() + (long)i, members.begin() + (long)j);
            i = j;
            CXCursorKind k = clang_getCursorKind(group[0]);
            std::vector<CXCursor> fields;
            for (CXCursor c : group)
                if (clang_getCursorKind(c) == CXCursor_FieldDecl)
                    fields.push_back(c);
            bfnd *member;
            std::vector<llnd *> items;
            data_type *spec = nullptr;
            if (k == CXCursor_StructDecl || k == CXCursor_UnionDecl) {
                std::vector<CXCursor> named;
                // A field without a name is not written as a declarator; its members are reached
                // by name through the struct around it.
                for (CXCursor c : fields)
                    if (!str(clang_getCursorSpelling(c)).empty())
                        named.push_back(c);
                // The nested definition is converted without its declarators, then the named
                // fields are added to its statement. For "struct { int x; } in;" the recursive
                // call leaves an empty typed list, and the list with the declarator of in replaces
                // it further down; with no named field the empty one stays.
                record(group[0], std::vector<CXCursor>(), s, 1);
                member = lastBif(s);
                spec = derived(tag_symbol(group[0]));
                fields = named;
            } else if (k == CXCursor_EnumDecl) {
                // Fields declared with the enum are typed with its tag, so
                // that the statement writes no integer keywords.
                enumeration(group[0], std::vector<CXCursor>(), s, 1);
                member = lastBif(s);
                spec = derived(decl_symbol(group[0]));
            } else {
                member = stmt(VAR_DECL_STMT, s, 1, group[0]);
            }
            for (CXCursor f : fields) {
                Dims dims = dims_of(f);
                CXType ft = clang_getCursorType(f);
                // A field that is itself of the enumeration gets the tag as its type, with its own
                // qualifiers. A pointer or an array declared along with the enum goes the usual
                // way through map_type().
                data_type *ftype = k == CXCursor_EnumDecl && clang_getCanonicalType(ft).kind == CXType_Enum
                                       ? descript(qualifier_bits(ft), spec)
                                       : map_type(ft, f, 0, &dims);
                symb *fs = symbol(FIELD_SYMB, str(clang_getCursorSpelling(f)), ftype, global_);
                fs->scope = s;
                SYMB_OWNER(fs) = tag;
                // A member reference finds its field by this entry. If the struct is dropped, the
                // entry goes with it, and an expression that uses the member then fails in the
                // lookup.
                remember(symbols_, decl_key(f), fs);
                if (prev_field == nullptr)
                    TYPE_FIRST_FIELD(t) = fs;
                else
                    SYMB_NEXT_FIELD(prev_field) = fs;
                prev_field = fs;
                data_type *sp = nullptr;
                items.push_back(declarator(f, fs, &sp, false));
                if (spec == nullptr)
                    spec = sp;
            }
            // Runs when the group has at least one declarator; otherwise the statement keeps what
            // the nested call gave it.
            if (!items.empty()) {
                member->expr[0] = elist(items, spec);
            }
        }
    }
    std::vector<llnd *> items;
    data_type *spec = nullptr;
    int typedef_bit = 0;
    for (CXCursor d : declarators) {
        CXCursorKind dk = clang_getCursorKind(d);
        std::string name = str(clang_getCursorSpelling(d));
        symb *sym;
        data_type *sp = nullptr;
        llnd *dl;
        if (dk == CXCursor_TypedefDecl) {
            typedef_bit = DECL_SPEC_TYPEDEF;
            // The typedef bit goes down to the innermost type for each name, so in "typedef struct
            // {...} T, *PT" both symbols carry it. typedef_bit puts the same bit on the type of
            // the whole list.
            sym = symbol(TYPENAME_SYMB, name, map_type(clang_getTypedefDeclUnderlyingType(d), d, DECL_SPEC_TYPEDEF),
                         global_);
            remember(symbols_, decl_key(d), sym);
            dl = build_declarator(clang_getTypedefDeclUnderlyingType(d), sym->type,
                                  expr(VAR_REF, sym->type, nullptr, nullptr, sym), d, &sp);
        } else if (dk == CXCursor_VarDecl) {
            bfnd *sc = parent == global_ ? global_ : scope_;
            Dims dims = dims_of(d);
            sym = symbol(VARIABLE_SYMB, name, map_type(clang_getCursorType(d), d, 0, &dims), sc);
            remember(symbols_, decl_key(d), sym);
            dl = declarator(d, sym, &sp, true);
            // The statement was made from the struct cursor, which has no storage class. In
            // "static struct S {...} x;" the static is learned from x and added to the statement
            // here.
            s->decl_specs |= decl_specs(d);
        } else {
            unsupported("a declaration of this kind", d);
        }
        if (spec == nullptr)
            spec = sp;
        items.push_back(dl);
    }
    // With names the list is typed with their specifier, without names it is a single empty cell
    // typed with the tag, so the statement has an expression 0 in both cases.
    if (!items.empty())
        s->expr[0] = elist(items, descript(typedef_bit, spec));
    else
        s->expr[0] = list_of_nothing(derived(tag));
}

void Parser::enumeration(CXCursor en, const std::vector<CXCursor> &declarators, bfnd *parent, int list)
{
    std::string name = clang_Cursor_isAnonymous(en) ? "" : str(clang_getCursorSpelling(en));
    symb *tag = symbol(ENUM_SYMB, name, nullptr, global_);
    remember(symbols_, decl_key(en), tag);
    bfnd *s = stmt(ENUM_STMT, parent, list, en);
    s->symbol = tag;
    if (clang_isCursorDefinition(en)) {
        check_attributes(en); // a packed enum has another size
        data_type *t = (data_type *)newNode(T_ENUM);
        t->name = tag;
        TYPE_DECLARATION(t) = s;
        // All constants are elements of one declaration statement inside the enum, in source
        // order, each a field symbol of type int that is owned by the tag.
        bfnd *vals = stmt(VAR_DECL_STMT, s, 1, en);
        std::vector<llnd *> items;
        symb *prev = nullptr;
        for (CXCursor c : children(en)) {
            if (clang_getCursorKind(c) != CXCursor_EnumConstantDecl)
                continue;
            symb *fs = symbol(FIELD_SYMB, str(clang_getCursorSpelling(c)), t_int_, global_);
            SYMB_OWNER(fs) = tag;
            // Entered before the next constant is converted, so that "B = A + 1" finds A.
            remember(symbols_, decl_key(c), fs);
            if (prev == nullptr)
                TYPE_FIRST_FIELD(t) = fs;
            else
                SYMB_NEXT_FIELD(prev) = fs;
            prev = fs;
            llnd *ref = expr(VAR_REF, t_int_, nullptr, nullptr, fs);
            CXCursor value = clang_getNullCursor();
            for (CXCursor v : children(c))
                if (clang_isExpression(clang_getCursorKind(v)))
                    value = v;
            // Only a value that was written is stored: "A = 4, B" gives an assignment for A and a
            // bare reference for B, whose value follows from C's counting rule.
            if (!clang_Cursor_isNull(value)) {
                llnd *v = expression(value, ASSIGN_OP);
                fs->payload[5].expr = v;
                items.push_back(expr(ASSIGN_OP, t_int_, ref, v));
            } else {
                items.push_back(ref);
            }
        }
        vals->expr[0] = elist(items, t_int_);
    }
    std::vector<llnd *> items;
    int typedef_bit = 0;
    for (CXCursor d : declarators) {
        CXCursorKind dk = clang_getCursorKind(d);
        std::string dn = str(clang_getCursorSpelling(d));
        symb *sym;
        data_type *sp = nullptr;
        llnd *dl;
        // The names declared with the definition are typed with the tag,
        // so that the statement writes "enum" and no integer keywords.
        CXType dt = dk == CXCursor_TypedefDecl ? clang_getTypedefDeclUnderlyingType(d) : clang_getCursorType(d);
        // True when the name has the enumeration itself as its type, as in "enum E {A} e". For
        // "enum E {A} *p" it is false and the pointer is mapped to the integer type, while the
        // type of the list still names the tag.
        bool plain = clang_getCanonicalType(dt).kind == CXType_Enum;
        int bits = dk == CXCursor_TypedefDecl ? DECL_SPEC_TYPEDEF : 0;
        data_type *tt = plain ? descript(bits | qualifier_bits(dt), derived(tag)) : map_type(dt, d, bits);
        if (dk == CXCursor_TypedefDecl) {
            typedef_bit = DECL_SPEC_TYPEDEF;
            sym = symbol(TYPENAME_SYMB, dn, tt, global_);
            remember(symbols_, decl_key(d), sym);
            dl = build_declarator(dt, sym->type, expr(VAR_REF, sym->type, nullptr, nullptr, sym), d, &sp);
        } else if (dk == CXCursor_VarDecl) {
            bfnd *sc = parent == global_ ? global_ : scope_;
            sym = symbol(VARIABLE_SYMB, dn, tt, sc);
            remember(symbols_, decl_key(d), sym);
            dl = declarator(d, sym, &sp, true);
            s->decl_specs |= decl_specs(d);
        } else {
            unsupported("a declaration of this kind", d);
        }
        items.push_back(dl);
    }
    if (!items.empty())
        s->expr[0] = elist(items, descript(typedef_bit, derived(tag)));
}

void Parser::function_definition(CXCursor fn, bfnd *parent, int list)
{
    CXType t = clang_getCursorType(fn);
    // A prototype may have made the symbol already. Otherwise it is made and entered before the
    // body is converted, so that a recursive call finds it.
    symb *sym = decl_symbol(fn);
    if (sym == nullptr) {
        sym = symbol(FUNCTION_SYMB, str(clang_getCursorSpelling(fn)), map_type(clang_getResultType(t), fn, 0), global_);
        remember(symbols_, decl_key(fn), sym);
    }
    check_attributes(fn);
    bfnd *h = stmt(FUNC_HEDR_STMT, parent, list, fn);
    h->symbol = sym;
    h->decl_specs = decl_specs(fn);
    bfnd *saved_header = SYMB_HEADER_STMT(sym);
    // The symbol can be older than this definition, when a prototype that is kept came first. The
    // undo entry therefore restores the former header and does not leave a link to a dropped
    // statement.
    SYMB_HEADER_STMT(sym) = h;
    if (journaling_)
        journal_.push_back([sym, saved_header]() { SYMB_HEADER_STMT(sym) = saved_header; });

    bfnd *saved_scope = scope_, *saved_function = function_;
    // Set before the parameters are made, as they belong to the header's scope. Both members are
    // put back at the end, so that the declarations that follow are global again.
    scope_ = h;
    function_ = h;
    llnd *params = nullptr;
    if (t.kind == CXType_FunctionProto)
        params = params_of(fn, t, true, sym, h);
    llnd *fref = expr(FUNCTION_REF, sym->type, params, nullptr, sym);
    data_type *spec = nullptr;
    llnd *d = build_declarator(clang_getResultType(t), map_type(clang_getResultType(t), fn, 0), fref, fn, &spec);
    h->expr[0] = elist({d}, spec);
    // The items of the body are appended straight to the header; the outermost braces get no block
    // statement of their own. Just one end marker closes the list, after the last item.
    for (CXCursor c : children(fn))
        if (clang_getCursorKind(c) == CXCursor_CompoundStmt)
            for (CXCursor item : children(c))
                statement(item, h, 1);
    end_list(h, 1);
    scope_ = saved_scope;
    function_ = saved_function;
}

// ---------------------------------------------------------------------------
// Statements

// The statements of a body: the items of a compound statement directly,
// any other statement alone; then the list's control end.
void Parser::body(CXCursor c, bfnd *parent, int list)
{
    if (clang_getCursorKind(c) == CXCursor_CompoundStmt) {
        for (CXCursor item : children(c))
            statement(item, parent, list);
    } else {
        statement(c, parent, list);
    }
    end_list(parent, list);
}

void Parser::statement(CXCursor c, bfnd *parent, int list)
{
    current_ = c;
    CXCursorKind k = clang_getCursorKind(c);
    std::vector<CXCursor> ch = children(c);
    switch (k) {
    case CXCursor_CompoundStmt: {
        // A nested block is the scope of what is declared in it. scope_ is switched before the
        // items are converted and put back after them, so names after the block belong to the
        // outer scope again.
        bfnd *b = stmt(BASIC_BLOCK_STMT, parent, list, c);
        bfnd *saved = scope_;
        scope_ = b;
        for (CXCursor item : ch)
            statement(item, b, 1);
        end_list(b, 1);
        scope_ = saved;
        return;
    }
    case CXCursor_DeclStmt:
        // One declaration: its names start where they are written.
        declarations(ch, parent, list, true);
        return;
    case CXCursor_IfStmt: {
        // The children are the condition, the branch taken and, if written, the other branch. The
        // second goes to child list 2; an "else if" is an ordinary if statement in that list.
        // Without an else, list 2 stays empty and gets no end marker.
        bfnd *s = stmt(IF_STMT, parent, list, c);
        if (ch.size() < 2)
            unsupported("this if statement", c);
        s->expr[0] = statement_expression(ch[0]);
        body(ch[1], s, 1);
        if (ch.size() > 2)
            body(ch[2], s, 2);
        return;
    }
    case CXCursor_WhileStmt: {
        bfnd *s = stmt(WHILE_STMT, parent, list, c);
        s->expr[0] = statement_expression(ch.at(0));
        body(ch.at(1), s, 1);
        return;
    }
    case CXCursor_DoStmt: {
        // In a do loop the children come in the order of the text, so the body is first and the
        // condition second.
        bfnd *s = stmt(DO_WHILE_STMT, parent, list, c);
        s->expr[0] = statement_expression(ch.at(1));
        body(ch.at(0), s, 1);
        return;
    }
    case CXCursor_SwitchStmt: {
        bfnd *s = stmt(SWITCH_STMT, parent, list, c);
        s->expr[0] = statement_expression(ch.at(0));
        body(ch.at(1), s, 1);
        return;
    }
    case CXCursor_ForStmt: {
        // Which parts are present shows from the two ';' and the ')' of
        // the header.
        std::vector<Token> toks = tokens(c);
        // libclang leaves absent parts out without saying which, so two children may mean the init
        // or the condition plus the body. In "for (;i<3;)" the marks are 5, 9 and 10, and the
        // child at offset 6 lies between the first two: it is the condition. Semicolons count at
        // parenthesis depth 1 alone, and the ')' that closes the header is the one that returns to
        // depth 0.
        unsigned mark[3] = {0, 0, 0};
        int depth = 0, found = 0;
        for (const Token &t : toks) {
            if (t.text == "(" && depth++ == 0)
                continue;
            if (t.text == ")" && --depth == 0 && found == 2) {
                mark[found++] = t.start;
                break;
            }
            if (t.text == ";" && depth == 1 && found < 2)
                mark[found++] = t.start;
        }
        if (found < 3)
            unsupported("this for statement", c);
        CXCursor init = clang_getNullCursor(), cond = clang_getNullCursor(), step = clang_getNullCursor(),
                 loop = clang_getNullCursor();
        for (CXCursor x : ch) {
            unsigned st = start_offset(x);
            if (st < mark[0])
                init = x;
            else if (st < mark[1])
                cond = x;
            else if (st < mark[2])
                step = x;
            else
                loop = x;
        }
        if (clang_Cursor_isNull(loop))
            unsupported("this for statement", c);
        bfnd *where = parent;
        int where_list = list;
        bfnd *saved = scope_;
        // "for (int i = 0; i < n; i++)" becomes a block with the declaration of i, then a for
        // statement whose expression 0 is not set, then the block's end marker. The block is made
        // the scope first, so that i belongs to it and two loops in a row can each have their own
        // i.
        if (!clang_Cursor_isNull(init) && clang_getCursorKind(init) == CXCursor_DeclStmt) {
            // A declaration in the header: the loop goes into a block that
            // holds the declaration.
            bfnd *b = stmt(BASIC_BLOCK_STMT, parent, list, c);
            scope_ = b;
            declarations(children(init), b, 1, true);
            where = b;
            where_list = 1;
            init = clang_getNullCursor();
        }
        bfnd *s = stmt(FOR_STMT, where, where_list, c);
        if (!clang_Cursor_isNull(init))
            s->expr[0] = statement_expression(init);
        if (!clang_Cursor_isNull(cond))
            s->expr[1] = statement_expression(cond);
        if (!clang_Cursor_isNull(step))
            s->expr[2] = statement_expression(step);
        body(loop, s, 1);
        // The extra block was opened here, so its list has to be closed here too; the loop's own
        // list was closed by body().
        if (where != parent)
            end_list(where, 1);
        scope_ = saved;
        return;
    }
    case CXCursor_CaseStmt: {
        if (ch.size() == 3)
            unsupported("a case range", c);
        // Labels and the statements behind them are siblings in the list of the switch and not
        // nested. "case 1: case 2: f();" gives two case statements and an expression statement in
        // a row, as the substatement is converted with the same parent.
        bfnd *s = stmt(CASE_OPTION_STMT, parent, list, c);
        s->expr[0] = statement_expression(ch.at(0));
        if (ch.size() > 1)
            statement(ch[1], parent, list);
        return;
    }
    case CXCursor_DefaultStmt:
        stmt(DEFAULT_STMT, parent, list, c);
        if (!ch.empty())
            statement(ch[0], parent, list);
        return;
    case CXCursor_BreakStmt:
        stmt(BREAK_STMT, parent, list, c);
        return;
    case CXCursor_ContinueStmt:
        stmt(C_CONTINUE_STMT, parent, list, c);
        return;
    case CXCursor_ReturnStmt: {
        bfnd *s = stmt(C_RETURN_STMT, parent, list, c);
        if (!ch.empty()) {
            // The returned value is wrapped in a list of one element with the value's type; a
            // plain return has no expression 0.
            llnd *v = statement_expression(ch[0], C_RETURN_STMT);
            s->expr[0] = elist({v}, v->type);
        }
        return;
    }
    case CXCursor_NullStmt:
        stmt(C_EXP_STMT, parent, list, c);
        return;
    case CXCursor_LabelStmt:
    case CXCursor_GotoStmt: {
        // Either the label or a goto can come first in the text, and whichever does makes the
        // Label record. Both find it by the key of the label statement, to which a goto's
        // reference leads.
        CXCursor target = k == CXCursor_LabelStmt ? c : clang_getCursorReferenced(ch.at(0));
        std::string key = decl_key(target);
        Label *l;
        auto it = labels_.find(key);
        if (it != labels_.end()) {
            l = it->second;
        } else {
            l = (Label *)newNode(LABEL_NODE_KIND);
            l->number = l->id;
            l->symbol = symbol(LABEL_VAR_SYMB, str(clang_getCursorSpelling(target)), nullptr, function_);
            remember(labels_, key, l);
        }
        bfnd *s = stmt(k == CXCursor_LabelStmt ? LABEL_STMT : GOTO_STMT, parent, list, c);
        s->label_use = l;
        if (k == CXCursor_LabelStmt) {
            // A forward goto leaves the statement of the record open until the label itself is
            // reached here. The labelled statement then follows as a sibling.
            l->statement = s;
            if (!ch.empty())
                statement(ch[0], parent, list);
        }
        return;
    }
    default:
        // An expression used as a statement has no statement cursor of its own, so its kind is
        // tested and not listed as a case.
        if (clang_isExpression(k)) {
            bfnd *s = stmt(C_EXP_STMT, parent, list, c);
            s->expr[0] = statement_expression(c, C_EXP_STMT);
            return;
        }
        if (clang_isDeclaration(k)) {
            declarations({c}, parent, list);
            return;
        }
        unsupported("the statement kind " + str(clang_getCursorKindSpelling(k)), c);
    }
}

// ---------------------------------------------------------------------------
// Expressions

std::vector<Token> Parser::tokens(CXCursor c)
{
    CXToken *toks = nullptr;
    unsigned n = 0;
    clang_tokenize(tu_, clang_getCursorExtent(c), &toks, &n);
    // Line markers of the preprocessor ("# 12 "file.h"") may stand inside
    // an expression; their tokens are dropped.
    std::vector<Token> out;
    // A marker is recognised by a '#' that is the first token on its line, and all tokens of that
    // line are skipped. The lines compared are those of the file itself: presumed lines would jump
    // at the very markers that are to be found.
    unsigned prev_line = 0, skip_line = 0;
    for (unsigned i = 0; i < n; i++) {
        CXSourceRange r = clang_getTokenExtent(tu_, toks[i]);
        unsigned line = 0;
        clang_getSpellingLocation(clang_getRangeStart(r), nullptr, &line, nullptr, nullptr);
        std::string text = str(clang_getTokenSpelling(tu_, toks[i]));
        bool first_on_line = i == 0 || line != prev_line;
        prev_line = line;
        if (first_on_line && text == "#")
            skip_line = line;
        if (skip_line != 0 && line == skip_line)
            continue;
        out.push_back({text, offset_of(clang_getRangeStart(r)), offset_of(clang_getRangeEnd(r))});
    }
    clang_disposeTokens(tu_, toks, n);
    return out;
}

// The first token of c that lies between left and right.
std::string Parser::operator_between(CXCursor c, CXCursor left, CXCursor right)
{
    // Parentheses belong to the extents of the operands, so the gap between them holds the
    // operator: in "(a + b) * c" the left operand ends after the ')' and the first token found is
    // '*'. An empty result matches no operator in the caller's table and ends there as
    // unsupported.
    unsigned from = end_offset(left), to = start_offset(right);
    for (const Token &t : tokens(c))
        if (t.start >= from && t.end <= to)
            return t.text;
    return "";
}

// The whole expression of a statement (condition, loop part, case value,
// return value, expression statement): parentheses around it are left out,
// the statement's own text delimits it.
llnd *Parser::statement_expression(CXCursor c, int parent_variant)
{
    // Implicit nodes and parentheses can alternate, so strip() is called again after each level.
    // "while ((a = b))" thus converts the assignment alone. If a parenthesis has an unexpected
    // shape, the original cursor is converted instead.
    CXCursor x = strip(c);
    while (clang_getCursorKind(x) == CXCursor_ParenExpr) {
        std::vector<CXCursor> ch = children(x);
        if (ch.size() != 1)
            break;
        x = strip(ch[0]);
    }
    return expression(clang_getCursorKind(x) == CXCursor_ParenExpr ? c : x, parent_variant);
}

// Implicit conversions and other unexposed wrappers are seen through.
CXCursor Parser::strip(CXCursor c)
{
    // Goes down as long as a wrapper has exactly one child. It compares no extents, unlike the
    // wrapper case in expression(), so it is fit for asking what lies beneath, and expression()
    // still checks what is converted through it.
    while (clang_getCursorKind(c) == CXCursor_UnexposedExpr) {
        std::vector<CXCursor> ch = children(c);
        if (ch.size() != 1)
            break;
        c = ch[0];
    }
    return c;
}

// A parenthesised expression. Templates that do not mark their operands as
// parenthesised write a one-element list bare, so there it is doubled.
llnd *Parser::paren(llnd *e, int parent_variant)
{
    // The outer list copies the type of the operand. "(a + b) * c" gets a single list, while "(a +
    // b) << c" gets a list inside a list, because the shift operators are among the variants named
    // here.
    llnd *l = elist({e}, e ? e->type : nullptr);
    switch (parent_variant) {
    case ASSIGN_OP:
    case ADD_ASSIGN_OP: case SUBTRACT_ASSIGN_OP: case BITAND_ASSIGN_OP: case BITOR_ASSIGN_OP:
    case MULTIPLY_ASSIGN_OP: case DIVIDE_ASSIGN_OP: case MODULO_ASSIGN_OP: case XOR_ASSIGN_OP:
    case LSHIFT_ASSIGN_OP: case RSHIFT_ASSIGN_OP:
    case LSHIFT_OP: case RSHIFT_OP:
    case EXPR_IF_PAIR: case INIT_LIST: case EXPR_LIST: case C_RETURN_STMT: case C_EXP_STMT:
        return elist({l}, l->type);
    default:
        return l;
    }
}

llnd *Parser::literal(CXCursor c)
{
    std::vector<Token> toks = tokens(c);
    CXType ct = clang_getCursorType(c);
    CXCursorKind k = clang_getCursorKind(c);
    if (toks.empty())
        unsupported("a literal without spelling", c);
    std::string sp = toks[0].text;
    if (k == CXCursor_StringLiteral) {
        // A literal made of several pieces is stored as one text. From "a" "b" the joined spelling
        // loses its first and last quote and keeps the ones in the middle, so escapes and the
        // division into pieces survive as written. A prefixed piece such as L"x" does not begin
        // with a quote, and the complete spelling is then kept as a KEYWORD_VAL.
        bool plain = true;
        std::string text;
        for (size_t i = 0; i < toks.size(); i++) {
            const std::string &t = toks[i].text;
            if (t.size() < 2 || t[0] != '"')
                plain = false;
            if (i > 0)
                text += " ";
            text += t;
        }
        if (plain)
            return text_const(STRING_VAL, text.substr(1, text.size() - 2), pointer(t_char_, 0));
        return text_const(KEYWORD_VAL, text, pointer(t_char_, 0));
    }
    if (k == CXCursor_FloatingLiteral) {
        // The suffix chooses the variant and is then cut off, so 1.5f is stored as the text 1.5 in
        // a FLOAT_VAL. The digits stay text and are not converted, which avoids any rounding.
        char last = sp.empty() ? 0 : sp.back();
        if (last == 'f' || last == 'F')
            return text_const(FLOAT_VAL, sp.substr(0, sp.size() - 1), t_float_);
        if (last == 'l' || last == 'L')
            return text_const(LONG_DOUBLE_VAL, sp.substr(0, sp.size() - 1), descript(DECL_SPEC_LONG, t_double_));
        if (ct.kind != CXType_Double)
            unsupported("the floating constant " + sp, c);
        return text_const(DOUBLE_VAL, sp, t_double_);
    }
    // The value comes from clang, so octal, hexadecimal and escaped forms need no parsing here. It
    // is read both as signed and as unsigned before the result is disposed of, because the type
    // decides below which of the two is right.
    CXEvalResult ev = clang_Cursor_Evaluate(c);
    if (ev == nullptr)
        unsupported("the constant " + sp, c);
    unsigned long long u = clang_EvalResult_getAsUnsigned(ev);
    long long v = clang_EvalResult_getAsLongLong(ev);
    clang_EvalResult_dispose(ev);
    if (k == CXCursor_CharacterLiteral) {
        bool plain = sp.size() >= 3 && sp[0] == '\'';
        // The value is stored for 7-bit characters that are printable, one of the listed escapes,
        // or zero. Others keep their spelling: '\x1b' is 27 and not printable, '\377' is negative
        // where char is signed, and 'ab' is above 127.
        if (plain && v >= 0 && v < 128 && (isprint((int)v) || strchr("\n\t\r\f\b\a\v", (int)v) || v == 0)) {
            llnd *e = expr(CHAR_VAL, t_char_);
            e->value.cval = (char)v;
            return e;
        }
        return text_const(KEYWORD_VAL, sp, t_int_);
    }
    // Integer constants: the value when it fits the 32-bit word of its
    // variant, else the spelling.
    switch (ct.kind) {
    case CXType_Int:
        return int_const(INT_VAL, (int)v, t_int_);
    case CXType_UInt:
        // A literal has no sign, "-5" being a minus applied to 5, so testing the upper bound is
        // enough. 4000000000u does not fit in an int and is kept as text, while 0x10u is stored as
        // the value 16 and loses its hexadecimal form.
        if (u <= INT_MAX)
            return int_const(UNSIGNED_VAL, (int)u, descript(DECL_SPEC_UNSIGNED, t_int_));
        return text_const(KEYWORD_VAL, sp, descript(DECL_SPEC_UNSIGNED, t_int_));
    case CXType_Long:
        if (v <= INT_MAX)
            return int_const(LONG_VAL, (int)v, descript(DECL_SPEC_LONG, t_int_));
        return text_const(KEYWORD_VAL, sp, descript(DECL_SPEC_LONG, t_int_));
    case CXType_ULong:
        if (u <= INT_MAX)
            return int_const(UNSIGNED_LONG_VAL, (int)u, descript(DECL_SPEC_UNSIGNED | DECL_SPEC_LONG, t_int_));
        return text_const(KEYWORD_VAL, sp, descript(DECL_SPEC_UNSIGNED | DECL_SPEC_LONG, t_int_));
    default:
        return text_const(KEYWORD_VAL, sp, map_type(ct, c, 0));
    }
}

// The abstract declarator of a cast: an expression that writes only the
// declarator part ("*", "(*)(int)", ...) of type t; the type writer puts
// the base type in front.
llnd *Parser::cast_declarator(CXType t, CXCursor where)
{
    data_type *tt = map_type(t, where, 0);
    llnd *anon = text_const(KEYWORD_VAL, "", tt);
    data_type *spec = nullptr;
    llnd *d = build_declarator(t, tt, anon, where, &spec);
    // build_declarator() leaves the type of the last level on the outermost node, for a function
    // pointer that is the result type. The cast needs the whole type there, so it is set again.
    d->type = tt;
    return d;
}

llnd *Parser::call(CXCursor c)
{
    std::vector<CXCursor> ch = children(c);
    if (ch.empty())
        unsupported("this call", c);
    std::vector<llnd *> args;
    // The first child is the callee and the rest are the arguments. Each argument is an element of
    // a list, hence the parent variant.
    for (size_t i = 1; i < ch.size(); i++)
        args.push_back(expression(ch[i], EXPR_LIST));
    data_type *rt = map_type(clang_getCursorType(c), c, 0);
    CXCursor callee = strip(ch[0]);
    // A function called by its name becomes a FUNCTION_CALL with the symbol. Anything else, such
    // as fp(x), (*fp)(x) or s->cb(x), becomes a FUNC_PNTR whose first operand is the converted
    // callee.
    if (clang_getCursorKind(callee) == CXCursor_DeclRefExpr) {
        CXCursor d = clang_getCursorReferenced(callee);
        if (clang_getCursorKind(d) == CXCursor_FunctionDecl) {
            symb *f = decl_symbol(d);
            if (f == nullptr) {
                // An implicitly declared or builtin function.
                f = symbol(FUNCTION_SYMB, str(clang_getCursorSpelling(d)),
                           map_type(clang_getResultType(clang_getCursorType(d)), c, 0), global_);
                remember(symbols_, decl_key(d), f);
            }
            return expr(FUNCTION_CALL, rt, args.empty() ? nullptr : elist(args), nullptr, f);
        }
    }
    return expr(FUNC_PNTR, rt, expression(ch[0], FUNC_PNTR), args.empty() ? nullptr : elist(args));
}

llnd *Parser::subscript(CXCursor c)
{
    std::vector<llnd *> subs;
    CXCursor base = c;
    // a[i][j] is one reference with the subscript list (i, j).
    while (clang_getCursorKind(base) == CXCursor_ArraySubscriptExpr) {
        std::vector<CXCursor> ch = children(base);
        if (ch.size() != 2)
            unsupported("this subscript", base);
        // C allows 2[a] as well as a[2], so the base is recognised by its type and not by its
        // place. The type is tested with and without the implicit conversions around the child.
        auto pointerish = [](CXType t) {
            t = clang_getCanonicalType(t);
            return t.kind == CXType_Pointer || t.kind == CXType_ConstantArray || t.kind == CXType_IncompleteArray ||
                   t.kind == CXType_VariableArray;
        };
        bool first_is_base = pointerish(clang_getCursorType(ch[0])) || pointerish(clang_getCursorType(strip(ch[0])));
        CXCursor b = first_is_base ? ch[0] : ch[1];
        CXCursor idx = first_is_base ? ch[1] : ch[0];
        // The outermost node holds the last subscript. For a[i][j] the loop meets j first and then
        // i, and inserting at the front restores the order of the text.
        subs.insert(subs.begin(), expression(idx, EXPR_LIST));
        base = strip(b);
    }
    data_type *t = map_type(clang_getCursorType(c), c, 0);
    // A variable subscripted by name is an ARRAY_REF with its symbol. Members, call results and
    // parenthesised bases have no variable symbol to name and go into a PNTR_ARR_REF as an
    // expression.
    if (clang_getCursorKind(base) == CXCursor_DeclRefExpr) {
        symb *s = decl_symbol(clang_getCursorReferenced(base));
        if (s != nullptr && s->variant == VARIABLE_SYMB)
            return expr(ARRAY_REF, t, elist(subs), nullptr, s);
    }
    return expr(PNTR_ARR_REF, t, expression(base, PNTR_ARR_REF), elist(subs));
}

// sizeof(type): the type named by the tokens between the parentheses; the
// spelled keywords, a type name or tag, then '*'s.
llnd *Parser::sizeof_type(CXCursor c, const std::vector<Token> &toks)
{
    int bits = 0;
    data_type *base = nullptr;
    int stars = 0;
    bool saw_long = false, saw_short = false, saw_unsigned = false, saw_signed = false;
    CXCursor ref = clang_getNullCursor();
    for (CXCursor ch : children(c))
        if (clang_getCursorKind(ch) == CXCursor_TypeRef)
            ref = clang_getCursorReferenced(ch);
    // Token 0 is the keyword and the last token is the closing parenthesis, so the loop runs from
    // behind the '(' and stops one token early.
    size_t i = 1;
    if (i < toks.size() && toks[i].text == "(")
        i++;
    // For "sizeof(unsigned long *)" the loop notes unsigned, long and one star; with no base
    // named, int is assumed, and the result is a pointer to T_INT with both bits. Words that fit
    // nothing here, such as the '[' of an array type, are refused.
    for (; i + 1 < toks.size(); i++) {
        const std::string &w = toks[i].text;
        if (w == "const") bits |= DECL_SPEC_CONST;
        else if (w == "volatile") bits |= DECL_SPEC_VOLATILE;
        else if (w == "unsigned") saw_unsigned = true;
        else if (w == "signed") saw_signed = true;
        else if (w == "short") saw_short = true;
        else if (w == "long") { if (saw_long) unsupported("the type long long", c); saw_long = true; }
        else if (w == "int") base = t_int_;
        else if (w == "char") base = t_char_;
        else if (w == "float") base = t_float_;
        else if (w == "double") base = t_double_;
        else if (w == "void") base = t_void_;
        else if (w == "*") stars++;
        else if (w == "struct" || w == "union" || w == "enum") continue;
        else if (!clang_Cursor_isNull(ref) && w == str(clang_getCursorSpelling(ref))) {
            CXCursorKind rk = clang_getCursorKind(ref);
            if (rk == CXCursor_StructDecl || rk == CXCursor_UnionDecl)
                base = derived(tag_symbol(ref));
            else if (rk == CXCursor_EnumDecl)
                base = map_base(clang_getEnumDeclIntegerType(ref), c, 0);
            else if (decl_symbol(ref) != nullptr)
                base = derived(decl_symbol(ref));
            else
                base = map_type(clang_getCursorType(ref), c, 0);
        } else {
            unsupported("sizeof of this type form", c);
        }
    }
    if (base == nullptr)
        base = t_int_;
    // The comparison by address works because the atomic records are shared. Sign and size words
    // apply to these bases alone and are ignored for the others.
    if (base == t_int_ || base == t_char_ || base == t_double_) {
        if (saw_unsigned) bits |= DECL_SPEC_UNSIGNED;
        if (saw_signed) bits |= DECL_SPEC_SIGNED;
        if (saw_short) bits |= DECL_SPEC_SHORT;
        if (saw_long) bits |= DECL_SPEC_LONG;
    }
    data_type *t = descript(bits, base);
    for (int s = 0; s < stars; s++)
        t = pointer(t, 0);
    // The type is returned as a CAST_EXP without operands, so that it can stand where an
    // expression is expected.
    return expr(CAST_EXP, t);
}

llnd *Parser::expression(CXCursor c, int parent_variant)
{
    CXCursorKind k = clang_getCursorKind(c);
    std::vector<CXCursor> ch = children(c);
    switch (k) {
    case CXCursor_UnexposedExpr: {
        // An implicit node (a conversion) spans exactly its operand; one
        // that spells more, such as va_arg(ap, int) around ap, is no
        // wrapper and must not be taken for its operand.
        if (ch.size() == 1 && start_offset(c) == start_offset(ch[0]) && end_offset(c) == end_offset(ch[0]))
            return expression(ch[0], parent_variant);
        // Nothing is converted from here on; the tokens serve to choose the most telling message.
        std::vector<Token> toks = tokens(c);
        if (!toks.empty() && (toks[0].text == "." || toks[0].text == "["))
            unsupported("a designated initializer", c);
        if (!toks.empty() && toks[0].text == "__builtin_va_arg")
            unsupported("va_arg", c);
        unsupported("this expression", c);
    }
    case CXCursor_ParenExpr:
        return paren(expression(ch.at(0), EXPR_LIST), parent_variant);
    case CXCursor_IntegerLiteral:
    case CXCursor_FloatingLiteral:
    case CXCursor_CharacterLiteral:
    case CXCursor_StringLiteral:
        return literal(c);
    case CXCursor_DeclRefExpr: {
        CXCursor d = clang_getCursorReferenced(c);
        symb *s = decl_symbol(d);
        // A function that clang knows without a declaration in the text gets its symbol at the
        // first use. For anything else the lookup can fail only because the declaration was not
        // stored, and the exception makes an inline function of a system header that uses it
        // disappear as well.
        if (s == nullptr) {
            if (clang_getCursorKind(d) == CXCursor_FunctionDecl) {
                s = symbol(FUNCTION_SYMB, str(clang_getCursorSpelling(d)),
                           map_type(clang_getResultType(clang_getCursorType(d)), c, 0), global_);
                remember(symbols_, decl_key(d), s);
            } else {
                unsupported("a reference to a left-out declaration (" + str(clang_getCursorSpelling(d)) + ")", c);
            }
        }
        return expr(VAR_REF, s->type, nullptr, nullptr, s);
    }
    case CXCursor_MemberRefExpr: {
        if (ch.empty())
            unsupported("this member reference", c);
        CXCursor field = clang_getCursorReferenced(c);
        CXCursor obj = strip(ch[0]);
        // Members of anonymous structs and unions are reached through an
        // implicit member without a name: the name alone is written.
        while (clang_getCursorKind(obj) == CXCursor_MemberRefExpr &&
               str(clang_getCursorSpelling(obj)).empty()) {
            std::vector<CXCursor> och = children(obj);
            if (och.empty())
                break;
            obj = strip(och[0]);
        }
        std::string op;
        // The operator is the first '.' or '->' behind the object. The search has to start after
        // the object because the object may contain such operators itself: for p->a.b the object
        // is p->a, and the '.' after it makes this a RECORD_REF.
        unsigned from = end_offset(obj);
        for (const Token &t : tokens(c))
            if (t.start >= from && (t.text == "." || t.text == "->")) {
                op = t.text;
                break;
            }
        symb *fs = decl_symbol(field);
        // The field was entered by record(); if it is missing, its struct was taken back.
        if (fs == nullptr)
            unsupported("a member of a left-out declaration", c);
        llnd *m = expr(VAR_REF, fs->type, nullptr, nullptr, fs);
        return expr(op == "->" ? POINTST_OP : RECORD_REF, map_type(clang_getCursorType(c), c, 0),
                    expression(obj, RECORD_REF), m);
    }
    case CXCursor_CallExpr:
        return call(c);
    case CXCursor_ArraySubscriptExpr:
        return subscript(c);
    case CXCursor_BinaryOperator:
    case CXCursor_CompoundAssignOperator: {
        if (ch.size() != 2)
            unsupported("this operator", c);
        std::string op = operator_between(c, ch[0], ch[1]);
        static const std::map<std::string, int> ops = {
            {"+", ADD_OP}, {"-", SUBTRACT_OP}, {"*", MULTIPLY_OP}, {"/", DIVIDE_OP}, {"%", MODULO_OP},
            {"<", LT_OP}, {">", GT_OP}, {"<=", LE_OP}, {">=", GE_OP}, {"==", EQ_OP}, {"!=", NE_OP},
            {"&&", AND_OP}, {"||", OR_OP}, {"&", BITAND_OP}, {"|", BITOR_OP}, {"^", XOR_OP},
            {"<<", LSHIFT_OP}, {">>", RSHIFT_OP}, {"=", ASSIGN_OP}, {"+=", ADD_ASSIGN_OP},
            {"-=", SUBTRACT_ASSIGN_OP}, {"*=", MULTIPLY_ASSIGN_OP}, {"/=", DIVIDE_ASSIGN_OP},
            {"%=", MODULO_ASSIGN_OP}, {"&=", BITAND_ASSIGN_OP}, {"|=", BITOR_ASSIGN_OP},
            {"^=", XOR_ASSIGN_OP}, {"<<=", LSHIFT_ASSIGN_OP}, {">>=", RSHIFT_ASSIGN_OP}};
        data_type *t = map_type(clang_getCursorType(c), c, 0);
        if (op == ",") {
            // A comma expression is a list; (a, b), c is the list a, b, c.
            llnd *l = expression(ch[0], EXPR_LIST);
            llnd *r = expression(ch[1], EXPR_LIST);
            std::vector<llnd *> items;
            if (clang_getCursorKind(ch[0]) == CXCursor_BinaryOperator && l->variant == EXPR_LIST &&
                operator_between(ch[0], children(ch[0]).at(0), children(ch[0]).at(1)) == ",") {
                for (llnd *x = l; x != nullptr; x = x->operand2)
                    items.push_back(x->operand1);
            } else {
                items.push_back(l);
            }
            items.push_back(r);
            llnd *cl = elist(items, t);
            // The bare list is returned for the whole expression of a condition, a loop part or an
            // expression statement. In any other place paren() wraps it, so that its elements are
            // not mixed up with those of the list around it.
            return parent_variant == 0 || parent_variant == C_EXP_STMT ? cl : paren(cl, parent_variant);
        }
        auto it = ops.find(op);
        if (it == ops.end())
            unsupported("the operator " + op, c);
        int v = it->second;
        // Both operands are told the operator they stand under, which lets a parenthesised operand
        // of a shift or an assignment be doubled.
        llnd *l = expression(ch[0], v);
        llnd *r = expression(ch[1], v);
        if (v == BITAND_OP && r->variant == ADDR_OP)
            r = elist({r}, r->type); // "a&&(b)" would read as a logical and
        return expr(v, t, l, r);
    }
    case CXCursor_UnaryOperator: {
        if (ch.size() != 1)
            unsupported("this operator", c);
        std::vector<Token> toks = tokens(c);
        if (toks.empty())
            unsupported("this operator", c);
        data_type *t = map_type(clang_getCursorType(c), c, 0);
        // In ++i the first token lies before the operand; in i++ both start at the same offset, so
        // the operator is the last token.
        bool prefix = toks[0].start < start_offset(ch[0]);
        std::string op = prefix ? toks[0].text : toks.back().text;
        if (op == "__extension__")
            return expression(ch[0], parent_variant);
        if (op == "++" || op == "--") {
            int v = op == "++" ? PLUSPLUS_OP : MINUSMINUS_OP;
            llnd *x = expression(ch[0], v);
            // The place of the operand records the form: operand1 for the prefix operator,
            // operand2 for the postfix one.
            return prefix ? expr(v, t, x) : expr(v, t, nullptr, x);
        }
        if (op == "+") {
            // The translator takes no unary plus; the operand stands alone,
            // or cast to the promoted type when +x has another type than x
            // (sizeof(+c) is that of int).
            CXType ct = clang_getCanonicalType(clang_getCursorType(c));
            CXType ot = clang_getCanonicalType(clang_getCursorType(strip(ch[0])));
            if (!clang_equalTypes(ct, ot))
                return expr(CAST_EXP, t, expression(ch[0], CAST_EXP), cast_declarator(clang_getCursorType(c), c));
            return paren(expression(ch[0], EXPR_LIST), parent_variant);
        }
        if (op == "~") {
            // x ^ -1 has every bit of ~x and is an operator the translator
            // converts.
            llnd *x = elist({expression(ch[0], EXPR_LIST)}, t);
            return expr(XOR_OP, t, x, int_const(INT_VAL, -1, t_int_));
        }
        static const std::map<std::string, int> ops = {
            {"-", UMINUS_OP}, {"!", NOT_OP}, {"*", DEREF_OP}, {"&", ADDR_OP}};
        auto it = ops.find(op);
        if (it == ops.end())
            unsupported("the operator " + op, c);
        llnd *x = expression(ch[0], it->second);
        if (it->second == UMINUS_OP && x->variant == MINUSMINUS_OP && x->operand1 != nullptr)
            x = elist({x}, x->type); // "---x" would read as a decrement
        return expr(it->second, t, x);
    }
    case CXCursor_ConditionalOperator: {
        if (ch.size() != 3)
            unsupported("the conditional operator without a middle operand", c);
        data_type *t = map_type(clang_getCursorType(c), c, 0);
        // The two alternatives are joined in an EXPR_IF_PAIR, which is the second operand of the
        // EXPR_IF; the first is the condition.
        llnd *pair = expr(EXPR_IF_PAIR, t, expression(ch[1], EXPR_IF_PAIR), expression(ch[2], EXPR_IF_PAIR));
        return expr(EXPR_IF, t, expression(ch[0], EXPR_IF), pair);
    }
    case CXCursor_CStyleCastExpr: {
        // A cast may also have type references among its children, so the operand is picked out as
        // the expression child, the last one if there are several.
        CXCursor operand = clang_getNullCursor();
        for (CXCursor x : ch)
            if (clang_isExpression(clang_getCursorKind(x)))
                operand = x;
        if (clang_Cursor_isNull(operand))
            unsupported("this cast", c);
        CXType t = clang_getCursorType(c);
        data_type *tt = map_type(t, c, 0);
        // The operand comes first and the declarator second; the target type is the type of the
        // node itself.
        return expr(CAST_EXP, tt, expression(operand, CAST_EXP), cast_declarator(t, c));
    }
    case CXCursor_UnaryExpr: {
        std::vector<Token> toks = tokens(c);
        if (toks.empty() || toks[0].text != "sizeof")
            unsupported("the operator " + (toks.empty() ? std::string() : toks[0].text), c);
        data_type *t = map_type(clang_getCursorType(c), c, 0);
        // The operand starts right after the keyword; an expression further
        // in is part of a type name, such as the 3 of sizeof(int[3]).
        CXCursor operand = clang_getNullCursor();
        for (CXCursor x : ch)
            if (clang_isExpression(clang_getCursorKind(x)) && toks.size() > 1 &&
                start_offset(x) == toks[1].start)
                operand = x;
        // Without an operand expression the operand is a type, which is read from the tokens.
        if (clang_Cursor_isNull(operand))
            return expr(SIZE_OF_OP, t, sizeof_type(c, toks));
        // "sizeof x", "sizeof(x)" and "sizeof((x))" all give the same node, as the parentheses are
        // removed here.
        CXCursor inner = operand;
        while (clang_getCursorKind(inner) == CXCursor_ParenExpr)
            inner = children(inner).at(0);
        return expr(SIZE_OF_OP, t, expression(inner, SIZE_OF_OP));
    }
    case CXCursor_StmtExpr: {
        // The statement expression that assert() expands to,
        // ({ if (c) ; else f(...); }), is the conditional c ? (void)0 : f(...).
        std::vector<CXCursor> body = ch.size() == 1 ? children(ch[0]) : std::vector<CXCursor>();
        if (body.size() != 1 || clang_getCursorKind(body[0]) != CXCursor_IfStmt)
            unsupported("a statement expression", c);
        std::vector<CXCursor> parts = children(body[0]);
        if (parts.size() < 2)
            unsupported("a statement expression", c);
        // Converts one branch of the if. Blocks with a single item are opened until a plain
        // statement is left. An empty block, an empty statement and a missing else all count as
        // nothing to do and give (void)0, and a block with two or more items cannot be written as
        // one expression.
        auto branch = [&](size_t i) -> llnd * {
            CXCursor b = i < parts.size() ? parts[i] : clang_getNullCursor();
            while (!clang_Cursor_isNull(b) && clang_getCursorKind(b) == CXCursor_CompoundStmt) {
                std::vector<CXCursor> items = children(b);
                if (items.size() > 1)
                    unsupported("a statement expression", c);
                b = items.empty() ? clang_getNullCursor() : items[0];
            }
            if (clang_Cursor_isNull(b) || clang_getCursorKind(b) == CXCursor_NullStmt)
                return expr(CAST_EXP, t_void_, int_const(INT_VAL, 0, t_int_), text_const(KEYWORD_VAL, "", t_void_));
            if (!clang_isExpression(clang_getCursorKind(b)))
                unsupported("a statement expression", c);
            return expression(b, EXPR_IF_PAIR);
        };
        llnd *pair = expr(EXPR_IF_PAIR, t_void_, branch(1), branch(2));
        return expr(EXPR_IF, t_void_, expression(parts[0], EXPR_IF), pair);
    }
    case CXCursor_InitListExpr: {
        std::vector<llnd *> items;
        for (CXCursor x : ch) {
            CXCursorKind xk = clang_getCursorKind(x);
            if (xk == CXCursor_UnexposedExpr && children(x).empty())
                unsupported("a designated or implicit initializer", x);
            // Inner braces are initializer lists of their own, so nested aggregates are converted
            // by recursion.
            items.push_back(expression(x, INIT_LIST));
        }
        // "{}" is a list without elements: the translator's converter
        // reads the elements of an initializer list as a list, present.
        return expr(INIT_LIST, map_type(clang_getCursorType(c), c, 0),
                    items.empty() ? list_of_nothing(nullptr) : elist(items));
    }
    default:
        unsupported("the expression kind " + str(clang_getCursorKindSpelling(k)), c);
    }
}

// ---------------------------------------------------------------------------

int Parser::run(const std::string &output)
{
    // The file record is filled in and made current before the first newNode() call, since that
    // function is given a variant and no file. calloc() leaves the chains and counts empty.
    file_ = (file_obj *)calloc(1, sizeof(file_obj));
    file_name *fn = (file_name *)calloc(1, sizeof(file_name));
    if (file_ == nullptr || fn == nullptr) {
        fprintf(stderr, "c2pdb: out of memory\n");
        return 1;
    }
    file_->filename = copys(input_.c_str());
    file_->language = LANGUAGE_C;
    language = LANGUAGE_C;
    fn->id = 1;
    fn->name = copys(input_.c_str());
    file_->first_filename = fn;
    file_->filename_count = 1;
    cur_file = file_;
    Init_Tool_Box();
    SetCurrentFileTo(file_);

    // The first record made, which gives it the place of the first statement. It is also the
    // starting scope, so it must exist before top_level().
    global_ = (bfnd *)newNode(GLOBAL_SCOPE_STMT);
    file_->first_bfnd = global_;
    file_->global_stmt = global_;
    set_global_stmt_file(global_, file_);
    scope_ = global_;

    // The atomic types of every database file, in a fixed order.
    static const int atomic[] = {T_INT, T_FLOAT, T_DOUBLE, T_CHAR, T_STRING, T_BOOL,
                                 T_COMPLEX, T_DEFAULT, T_VOID, T_UNKNOWN, T_IDL_OCTET, T_IDL_ANY};
    // Each of these is made even if the input does not use it, so that the order does not depend
    // on the input. The five that C types are built from are kept in members, and map_base()
    // relies on them being set before anything is converted.
    for (int v : atomic) {
        data_type *t = (data_type *)newNode(v);
        switch (v) {
        case T_INT: t_int_ = t; break;
        case T_FLOAT: t_float_ = t; break;
        case T_DOUBLE: t_double_ = t; break;
        case T_CHAR: t_char_ = t; break;
        case T_VOID: t_void_ = t; break;
        default: break;
        }
    }

    try {
        top_level();
    } catch (const Unsupported &u) {
        // Reached for the user's own code, as system declarations are caught earlier. A null
        // cursor and an implicit entity have no file, and the declaration or statement in progress
        // then gives the position. The function returns before anything is written.
        CXFile f = nullptr;
        clang_getSpellingLocation(clang_getCursorLocation(u.where), &f, nullptr, nullptr, nullptr);
        Presumed p = presumed(clang_getCursorLocation(f != nullptr ? u.where : current_));
        fprintf(stderr, "%s:%u:%u: error: %s cannot be stored in the program database\n", p.file.c_str(), p.line,
                p.column, u.what.c_str());
        return 1;
    }

    // Has to come after the last append and the last undo, as both alter the child lists that the
    // chain is made from.
    Redo_Bif_Next_Chain(global_);
    if (write_nodes(file_, output.c_str()) != 0) {
        fprintf(stderr, "c2pdb: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

} // namespace

// Exits with 0 when the database was written and with 1 in all other cases that it reports. The
// old output is removed first, then clang's messages are printed, and the conversion starts only
// if the user's code has no errors.
int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "Usage: c2pdb FILE.c\n");
        return 1;
    }
    std::string input = argv[1];
    std::string output;
    // A dot counts as the start of a suffix only behind the last slash. "a/b.c" gives "a/b.dep",
    // while in "dir.d/prog" the dot at 3 lies before the slash at 5, so ".dep" is appended to give
    // "dir.d/prog.dep".
    size_t dot = input.find_last_of('.');
    size_t slash = input.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        output = input + ".dep";
    else
        output = input.substr(0, dot + 1) + "dep";
    // A failing run must not leave an older database that looks like its
    // result.
    if (unlink(output.c_str()) != 0 && errno != ENOENT) {
        fprintf(stderr, "c2pdb: cannot remove the old %s: %s\n", output.c_str(), strerror(errno));
        return 1;
    }
    if (access(input.c_str(), R_OK) != 0) {
        fprintf(stderr, "c2pdb: cannot read %s\n", input.c_str());
        return 1;
    }

    // The second argument keeps libclang from printing diagnostics itself; the loop further down
    // prints those that concern the user.
    CXIndex index = clang_createIndex(0, 0);
    // No error limit is set, because errors in system headers must not stop the parse before the
    // user's code is reached. The length of this array is passed as a number in the call below and
    // has to be changed along with it.
    const char *args[] = {"-x", "c", "-std=gnu11", "-ferror-limit=0", "-include", kPreludeName};
    CXUnsavedFile prelude = {kPreludeName, kPrelude, (unsigned long)strlen(kPrelude)};
    CXTranslationUnit tu = nullptr;
    CXErrorCode rc = clang_parseTranslationUnit2(index, input.c_str(), args, 6, &prelude, 1,
                                                 CXTranslationUnit_KeepGoing, &tu);
    if (rc != CXError_Success || tu == nullptr) {
        fprintf(stderr, "c2pdb: cannot parse %s\n", input.c_str());
        return 1;
    }

    // The compiler's messages with the file and line they name. Errors in
    // system headers only leave the declarations that hold them out.
    int errors = 0;
    for (unsigned i = 0, n = clang_getNumDiagnostics(tu); i < n; i++) {
        CXDiagnostic d = clang_getDiagnostic(tu, i);
        CXDiagnosticSeverity sev = clang_getDiagnosticSeverity(d);
        CXSourceLocation loc = clang_getDiagnosticLocation(d);
        // Such errors are neither printed nor counted. clang marks the declarations they spoil as
        // invalid, and declarations() leaves those out.
        bool system = clang_Location_isInSystemHeader(loc) != 0;
        if (sev >= CXDiagnostic_Warning && !system) {
            Presumed p = presumed(loc);
            const char *what = sev >= CXDiagnostic_Error ? "error" : "warning";
            fprintf(stderr, "%s:%u:%u: %s: %s\n", p.file.c_str(), p.line, p.column, what,
                    str(clang_getDiagnosticSpelling(d)).c_str());
            if (sev >= CXDiagnostic_Error)
                errors++;
        }
        clang_disposeDiagnostic(d);
    }
    if (errors > 0) {
        fprintf(stderr, "c2pdb: %s: %d error%s; no database written\n", input.c_str(), errors, errors > 1 ? "s" : "");
        clang_disposeTranslationUnit(tu);
        clang_disposeIndex(index);
        return 1;
    }

    // The translation unit must outlive run(), since the parser asks libclang for cursors, types
    // and tokens all the way through. It is disposed of before the index it was made from.
    Parser parser(tu, input);
    int status = parser.run(output);
    clang_disposeTranslationUnit(tu);
    clang_disposeIndex(index);
    return status;
}
