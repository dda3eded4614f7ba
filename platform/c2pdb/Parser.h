// c2pdb: the C front-end parser of tavo, and its converter's interface.
//
//   c2pdb [-k NAME,...] [-p PREFIX,...] FILE.c
//
// Parses one preprocessed C file with libclang and writes its program
// database beside it (FILE.dep: the name with everything after its last '.'
// replaced by "dep"). Of the system headers' declarations only those the
// unit uses go in, with what they need (usage.cpp); -k and -p name what
// else the translator compares with the system headers' names (the init
// file's listed names, the configured prefixes). The records are made with
// the database's own constructors and written with its own writer, in the
// shapes that the translator's converters and the C template set read:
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
//   conditional expression;
// - initializer lists are written as C fills them: every brace in place,
//   elements in member and index order, what designators leave out zero;
// - long long is stored as long where the two are alike on the target,
//   offsetof(T, m) as (size_t) &((T *) 0)->m, an old-style definition with
//   its parameter declarations at the head of the body;
// - _Bool (C++'s bool) is a type name without a declaration; a compound
//   literal is its list or a temporary object declared before its statement
//   (literals.cpp); a static assertion, which the compiler has judged,
//   leaves nothing.
//
// Constructs the database cannot hold (long long where long differs,
// _Complex, __int128, vector and other extended types, attributes, asm
// labels, other statement expressions, a union's designated member other
// than its first, ...) are
// reported with the file and line when they come from the user's own code,
// every one of them up to a limit, and no database is written; so is the
// user's code that clang dropped because it uses a declaration that clang
// rejected in a system header, and a file that needs more records than
// the database file numbers. In a system header attributes and asm labels
// are dropped, and a declaration holding anything else is left out
// together with the declarations that depend on it.
#ifndef TAVO_C2PDB_PARSER_H
#define TAVO_C2PDB_PARSER_H

#include <clang-c/Index.h>

#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "pdb/db/db.h"
#include "pdb/db/depfile.h"
#include "pdb/lowlevel/LowlevelState.h"
#include "pdb/lowlevel/stmtlist.h"

namespace c2pdb {

// Read by the parser before the input: gcc's spellings that clang does not
// take, so that headers preprocessed by gcc parse.
extern const char* const kPreludeName;
// "c2pdb" or "cxx2pdb", for messages.
extern const char* const program_name;
extern const char* const kPrelude;

// The process ends once the database is written, so its records are
// carved from large blocks and nothing is freed one by one. Under
// AddressSanitizer each record is a heap block of its own and everything
// is freed, so that a use of a freed record or a record lost is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreeAtEnd = true;
#else
constexpr bool kFreeAtEnd = false;
#endif

// Lowest address of the stack that the conversion may reach, set by main():
// an expression nested more deeply than the stack has room for is refused
// instead of overflowing it.
extern uintptr_t stack_floor;

// A construct that the database cannot hold.
struct Unsupported {
    std::string what;
    CXCursor where;
};

// The run has reported as many errors as it reports.
struct TooManyErrors {};

// The conversion met a declaration of a system header that it left out as
// unused: the unit is converted again with all of them.
struct NeedsAll {};

inline std::string str(CXString s) {
    const char* c = clang_getCString(s);
    std::string r = c ? c : "";
    clang_disposeString(s);
    return r;
}

inline std::vector<CXCursor> children(CXCursor c) {
    std::vector<CXCursor> out;
    clang_visitChildren(
        c,
        [](CXCursor child, CXCursor, CXClientData data) {
            static_cast<std::vector<CXCursor>*>(data)->push_back(child);
            return CXChildVisit_Continue;
        },
        &out);
    return out;
}

// The expression under implicit conversions and parentheses.
inline CXCursor bare(CXCursor c) {
    for (;;) {
        CXCursorKind k = clang_getCursorKind(c);
        if (k != CXCursor_UnexposedExpr && k != CXCursor_ParenExpr) return c;
        std::vector<CXCursor> ch = children(c);
        if (ch.size() != 1) return c;
        c = ch[0];
    }
}

struct Presumed {
    std::string file;
    unsigned line = 0, column = 0;
};

inline Presumed presumed(CXSourceLocation loc) {
    CXString f;
    Presumed p;
    clang_getPresumedLocation(loc, &f, &p.line, &p.column);
    p.file = str(f);
    return p;
}

// The line alone, and whether the file is the given one: without a copy of
// the file's name, asked for every statement and declaration.
inline unsigned presumed_line(CXSourceLocation loc) {
    unsigned line = 0;
    clang_getPresumedLocation(loc, nullptr, &line, nullptr);
    return line;
}
inline bool presumed_in(CXSourceLocation loc, const char* file) {
    CXString f;
    clang_getPresumedLocation(loc, &f, nullptr, nullptr);
    const char* c = clang_getCString(f);
    bool in = strcmp(c ? c : "", file) == 0;
    clang_disposeString(f);
    return in;
}

inline unsigned offset_of(CXSourceLocation loc) {
    unsigned off = 0;
    clang_getSpellingLocation(loc, nullptr, nullptr, nullptr, &off);
    return off;
}

inline unsigned start_offset(CXCursor c) { return offset_of(clang_getRangeStart(clang_getCursorExtent(c))); }
inline unsigned end_offset(CXCursor c) { return offset_of(clang_getRangeEnd(clang_getCursorExtent(c))); }

// Identity of a declaration: its canonical cursor's spelling position, or
// its name for the implicit ones (builtins), which have no file. Kept as
// numbers: every declaration is looked up by it several times.
struct DeclKey {
    uintptr_t file;
    unsigned offset;
    std::string builtin;
    bool operator==(const DeclKey& o) const {
        return file == o.file && offset == o.offset && builtin == o.builtin;
    }
};
struct DeclKeyHash {
    size_t operator()(const DeclKey& k) const {
        size_t h = std::hash<uintptr_t>()(k.file) ^ (std::hash<unsigned>()(k.offset) * 0x9e3779b97f4a7c15ULL);
        return k.builtin.empty() ? h : h ^ std::hash<std::string>()(k.builtin);
    }
};
inline DeclKey decl_key(CXCursor c) {
    CXCursor k = clang_getCanonicalCursor(c);
    CXFile file = nullptr;
    unsigned off = 0;
    clang_getSpellingLocation(clang_getCursorLocation(k), &file, nullptr, nullptr, &off);
    if (file == nullptr) return {0, 0, str(clang_getCursorSpelling(k))};
    return {(uintptr_t)file, off, std::string()};
}
// The key as a text, for keys built of several.
inline std::string key_text(const DeclKey& k) {
    if (k.file == 0) return "builtin:" + k.builtin;
    return std::to_string(k.file) + ":" + std::to_string(k.offset);
}

// Where a cursor's extent starts and ends, from one question: the compiler
// works out a declaration's extent from its parts each time it is asked.
// The file is that of the start, and one_file tells whether the end lies in
// it too.
struct Span {
    unsigned start, end;
    CXFile file = nullptr;
    bool one_file = false;
};
inline Span span_of(CXCursor c) {
    CXSourceRange r = clang_getCursorExtent(c);
    Span s{0, 0};
    CXFile g = nullptr;
    clang_getSpellingLocation(clang_getRangeStart(r), &s.file, nullptr, nullptr, &s.start);
    clang_getSpellingLocation(clang_getRangeEnd(r), &g, nullptr, nullptr, &s.end);
    s.one_file = s.file != nullptr && s.file == g;
    return s;
}

// Whether b belongs to the C declaration that a begins: it starts where a
// starts ("struct S {...} x, *y"), or it encloses a ("typedef struct {...}
// T", whose tag definition comes first).
inline bool same_declaration(Span a, Span b) {
    return b.start == a.start || (b.start <= a.start && b.end >= a.end);
}
inline bool same_declaration(CXCursor a, CXCursor b) { return same_declaration(span_of(a), span_of(b)); }

struct Token {
    std::string text;
    unsigned start, end;
};

// The order of a file's tokens, for searches by offset.
inline bool starts_before(const Token& t, unsigned offset) { return t.start < offset; }

class Parser {
public:
    // Names that decide which unused declarations of the system headers
    // are kept all the same (usage.cpp): those close to `near` (the init
    // file's listed names) and those that start with one of `prefixes`.
    struct KeepNames {
        std::vector<std::string> near, prefixes;
    };
    Parser(CXTranslationUnit tu, const std::string& input, bool cxx, const KeepNames& keep = KeepNames(),
           bool keep_all = false)
        : tu_(tu), input_(input), cxx_(cxx), keep_(keep), keep_all_(keep_all) {}
    // What run returns when the conversion must be done again with
    // keep_all (NeedsAll); nothing was written. The messages printed so far
    // (errors) are not printed again by the next run (printed_before).
    static constexpr int kConvertAll = -1;
    int errors() const { return errors_; }
    void printed_before(int n) { printed_before_ = n; }
    // Frees the file it made with every record in it (see kFreeAtEnd).
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    int run(const std::string& output);
    // What an attribute of the user's code becomes, by its name and tokens:
    // -1 refused, kAlignedAttribute for an alignment (refused but on a
    // variable), else the symbol's bits that write it back (0: dropped).
    static constexpr int kAlignedAttribute = -2;
    static int attribute_bits(const std::string& spelled, const std::vector<Token>& toks);

private:
    // First: the states of this conversion, running while it lasts.
    DbState db_;
    LowlevelState lowlevel_;
    CXTranslationUnit tu_;
    std::string input_;
    bool cxx_; // the input is C++ (cxx2pdb)
    file_obj* file_ = nullptr;
    bfnd* global_ = nullptr;

    // Atomic types, made first and shared by every plain use.
    data_type *t_int_ = nullptr, *t_float_ = nullptr, *t_double_ = nullptr, *t_char_ = nullptr,
              *t_void_ = nullptr;

    std::unordered_map<DeclKey, symb*, DeclKeyHash> symbols_; // declarations by decl_key
    std::unordered_map<DeclKey, Label*, DeclKeyHash> labels_; // labels by decl_key
    std::map<std::pair<int, data_type*>, data_type*> descripts_;
    std::map<std::pair<int, data_type*>, data_type*> pointers_;
    std::map<symb*, data_type*> derived_;

    // Undo journal of a declaration from a system header (see checkpoint).
    std::vector<std::function<void()>> journal_;
    bool journaling_ = false;
    // What the journal took back of the statement lists, freed once the
    // whole journal has run (a later entry may still write into them).
    std::vector<blob*> dropped_cells_;
    std::vector<bfnd*> dropped_stmts_;
    std::vector<char*> texts_; // the texts of constants, each its own copy
    void free_taken_back(llnd* e, symb* s, data_type* t, Label* l);
    // The last cell of each child list (1 and 2) of a statement, so that
    // appending does not walk the list.
    std::unordered_map<bfnd*, std::pair<blob*, blob*>> tails_;

    bool in_system_ = false; // the declaration being converted comes from a system header
    bfnd* scope_ = nullptr; // statement whose scope declares new symbols
    bfnd* function_ = nullptr;
    CXCursor current_ = clang_getNullCursor(); // declaration or statement being converted, for messages

    // -- errors ---------------------------------------------------------------
    // Every refusal of the user's code is reported, in source order within
    // each top-level declaration, up to kErrorLimit; then no database.
    static const int kErrorLimit = 20;
    struct Report {
        unsigned offset;
        std::string text;
    };
    CXFile main_file_ = nullptr;
    std::vector<Report> reports_; // of the top-level declaration being converted
    int errors_ = 0;
    std::set<unsigned> reported_at_; // offsets that a message names
    std::map<unsigned, unsigned> lost_ranges_; // offsets [start, end) of reported lost code
    void report_at(CXSourceLocation loc, const std::string& message);
    void report(const Unsupported& u);
    void flush_reports();
    void check_pragmas();
    void user_declaration(const std::vector<CXCursor>& group, bfnd* parent, int list, unsigned until);
    void placeholders(CXCursor decl);
    // The top-level declaration of the user's code that made the most
    // records of each kind counted by check_capacity.
    struct Largest {
        int count = 0;
        std::string name;
        unsigned line = 0;
        bool function = false;
    };
    Largest largest_[5];
    void check_capacity();

    // -- records ------------------------------------------------------------
    template <class Map, class Key, class Val>
    void remember(Map& m, const Key& k, Val v) {
        m[k] = v;
        if (journaling_) journal_.push_back([&m, k]() { m.erase(k); });
    }

    bfnd* stmt(int variant, bfnd* parent, int list, CXCursor where);
    void append(bfnd* parent, int list, bfnd* s);
    void end_list(bfnd* parent, int list);
    llnd* expr(int variant, data_type* type, llnd* op1 = nullptr, llnd* op2 = nullptr, symb* sym = nullptr);
    llnd* elist(const std::vector<llnd*>& items, data_type* type = nullptr);
    llnd* list_of_nothing(data_type* type) { return expr(EXPR_LIST, type); }
    static bfnd* lastBif(bfnd* s) {
        blob* b = s->child_list1;
        while (b != nullptr && b->next != nullptr) b = b->next;
        return b != nullptr ? b->stmt : nullptr;
    }
    llnd* text_const(int variant, const std::string& text, data_type* type);
    llnd* int_const(int variant, int value, data_type* type);
    symb* symbol(int variant, const std::string& name, data_type* type, bfnd* scope);
    // The field f (a member, or an enumerator) of the struct, union, class
    // or enum type rec_type, named by tag, with its type and scope: found
    // again by its declaration, and linked after `last` in the type's field
    // list (first when last is null), last then naming it.
    symb* field(CXCursor f, data_type* type, bfnd* scope, symb* tag, data_type* rec_type, symb*& last);

    // -- types ----------------------------------------------------------------
    data_type* descript(int bits, data_type* base);
    data_type* pointer(data_type* base, int qualifiers);
    data_type* derived(symb* s);
    // Dimension expressions written in a declarator, in source order; used
    // for its own array levels when there is one for each sized level.
    struct Dims {
        std::vector<CXCursor> exprs;
        size_t next = 0;
        bool use = false;
    };
    Dims dims_of(CXCursor decl);
    unsigned initializer_at(CXCursor decl);
    CXCursor initializer_of(CXCursor decl);
    data_type* map_type(CXType t, CXCursor where, int extra_bits = 0, Dims* dims = nullptr);
    data_type* map_base(CXType t, CXCursor where, int bits);
    int qualifier_bits(CXType t);
    // A type name that stands for a reference, followed through its typedefs
    // to the reference as written; any other type as it is.
    static CXType reference_behind_name(CXType t);
    [[noreturn]] void unsupported(const std::string& what, CXCursor where) { throw Unsupported{what, where}; }
    // What the user wrote at c, in C or C++ words, for a refusal of a kind
    // nothing else names: `fallback` ("this expression") when the kind has
    // no words of its own. Never the parser's name of the kind.
    static std::string construct_words(CXCursor c, const std::string& fallback);

    // -- the system headers' declarations the unit uses (usage.cpp) ----------
    KeepNames keep_;
    bool keep_all_; // every declaration of the system headers is converted
    // The top-level groups of declarations, by the offsets of their
    // extents, and whether each is converted (empty: all are).
    std::vector<unsigned> group_start_, group_end_;
    std::vector<char> group_kept_;
    // The names the user's code declares, and of the functions it declares
    // or refers to.
    std::unordered_set<std::string> user_names_, user_functions_;
    int printed_before_ = 0;
    void select_system(const std::vector<CXCursor>& decls, const std::vector<char>& system);
    bool name_matters(const std::string& name) const;
    size_t group_at(CXCursor d) const;
    bool left_out(CXCursor d) const;
    // Throws NeedsAll when d is a declaration left out.
    void check_kept(CXCursor d) const;

    // -- declarations ---------------------------------------------------------
    symb* tag_symbol(CXCursor decl);
    symb* decl_symbol(CXCursor decl);
    void top_level();
    // system: whether each declaration comes from a system header, when
    // known already.
    void declarations(const std::vector<CXCursor>& decls, bfnd* parent, int list, bool one_group = false,
                      const std::vector<char>* system = nullptr);
    void declaration_group(const std::vector<CXCursor>& group, bfnd* parent, int list);
    void record(CXCursor rec, const std::vector<CXCursor>& declarators, bfnd* parent, int list);
    void enumeration(CXCursor en, const std::vector<CXCursor>& declarators, bfnd* parent, int list);
    void function_definition(CXCursor fn, bfnd* parent, int list);
    llnd* declarator(CXCursor decl, symb* s, data_type** spec, bool with_init);
    llnd* build_declarator(CXType t, data_type* dt, llnd* inner, CXCursor where, data_type** spec);
    llnd* params_of(CXCursor fn, CXType ft, bool make_symbols, symb* fsym, bfnd* scope);
    int decl_specs(CXCursor decl);
    int check_attributes(CXCursor decl, int* align = nullptr);
    void check_layout(CXCursor rec);

    // -- statements -----------------------------------------------------------
    void statement(CXCursor c, bfnd* parent, int list);
    void convert_statement(CXCursor c, bfnd* parent, int list);
    void body(CXCursor c, bfnd* parent, int list);
    // The loop hints on the lines before the loop at c, one a line.
    std::string loop_pragmas(CXCursor c);
    void keep_loop_pragmas(bfnd* s, CXCursor c);

    // -- code the parser dropped ----------------------------------------------
    // Names of declarations that clang rejected, with where ("in <x.h>").
    std::map<std::string, std::string> rejected_;
    void find_rejected(const std::vector<CXCursor>& decls, const std::vector<char>& system);
    // The tokens of the input file that start in [from, to).
    std::pair<const Token*, const Token*> tokens_in(unsigned from, unsigned to) {
        return tokens_in(main_file_, from, to);
    }
    std::pair<const Token*, const Token*> tokens_in(CXFile f, unsigned from, unsigned to);
    void check_lost_top(const std::vector<CXCursor>& group, unsigned until);
    void check_lost(CXCursor c, CXCursorKind parent_kind);
    unsigned statement_start(CXCursor c);
    unsigned statement_end(CXCursor c);
    std::unordered_multimap<unsigned, std::pair<CXCursor, unsigned>> statement_ends_;
    void check_parts(CXCursor c, const Token* first, const Token* last, const std::vector<CXCursor>& parts,
                     bool statements);
    void lost(const std::string& what, CXSourceLocation loc, const Token* from, const Token* to);

    // -- expressions ----------------------------------------------------------
    llnd* expression(CXCursor c, int parent_variant = 0);
    llnd* statement_expression(CXCursor c, int parent_variant = 0);
    llnd* paren(llnd* e, int parent_variant);
    llnd* literal(CXCursor c);
    llnd* cast_declarator(CXType t, CXCursor where);
    llnd* call(CXCursor c);
    llnd* subscript(CXCursor c);
    llnd* sizeof_type(CXCursor c, const std::vector<Token>& toks);
    std::vector<Token> tokens(CXCursor c);
    // The tokens of each file, lexed once when first asked for, in the
    // order of their offsets; marker lines are left out.
    std::map<CXFile, std::vector<Token>> file_tokens_;
    const std::vector<Token>& file_tokens(CXFile f);
    // Where the tokens of c lie in their file's tokens, [first, last).
    std::pair<const Token*, const Token*> token_span(CXCursor c);
    // The extents of the declarations of the group being converted, known
    // from their grouping: the compiler works a declaration's extent out
    // again each time it is asked.
    const CXCursor* known_cursors_ = nullptr;
    const Span* known_spans_ = nullptr;
    size_t known_count_ = 0;
    // A place in a file's tokens: the first token at or after a location.
    struct TokenAt {
        const Token *first, *at, *last;
    };
    TokenAt token_at(CXSourceLocation loc);
    std::string token_between(unsigned from, CXCursor right);
    llnd* binary_chain(CXCursor c, const std::vector<CXCursor>& ch, const std::string& op, data_type* t);
    CXCursor strip(CXCursor c);
    bool is_system(CXCursor c);
    int line_of(CXCursor c) { return (int)presumed_line_of(clang_getCursorLocation(c)); }
    // The database's record of the file c was written in (a header, or the
    // user's source for the preprocessed copy), so that a message about a
    // statement names that file.
    file_name* source_of(CXCursor c);
    file_name* source_named(const std::string& name);
    std::map<std::string, file_name*> sources_;

    // -- presumed locations in the main file ------------------------------------
    // The presumed file and line change only at directives, each a line of
    // its own that starts with '#': between two of them the file is the
    // same and the line follows the text's lines. So the parser is asked
    // once for each such region, and the rest is counted in the text. Only
    // for plain C text (see file_tokens) that includes nothing, since a file
    // included twice has other presumed locations for the same offsets.
    struct Region {
        int prelude = -1; // not yet asked
        bool line_known = false;
        long line_shift = 0; // presumed line less the line in the text
        file_name* source = nullptr; // the presumed file, once asked
    };
    bool regions_built_ = false, regions_ok_ = false;
    std::vector<unsigned> directive_at_; // offsets of the '#' of the main file's directives
    std::vector<unsigned> line_ends_; // offsets of its '\n'
    std::vector<Region> regions_;
    Region* region_of(CXSourceLocation loc, unsigned* offset);
    unsigned text_line(unsigned offset) const {
        return 1 +
            (unsigned)(std::lower_bound(line_ends_.begin(), line_ends_.end(), offset) - line_ends_.begin());
    }
    bool in_prelude(CXSourceLocation loc);
    unsigned presumed_line_of(CXSourceLocation loc);

    // -- compound literals (literals.cpp) ---------------------------------------
    struct Effects;
    struct FoundLiteral {
        CXCursor cursor;
        bool conditional, unevaluated;
        bool in_place; // its list stands in its place
    };
    // Each literal lowered: its temporary, or NULL where its list stands.
    struct LoweredLiteral {
        CXCursor cursor;
        symb* temporary;
    };
    std::vector<LoweredLiteral> literals_;
    int literal_count_ = 0;
    bool splitting_ = false; // a declaration's declarators are being converted one by one
    CXCursor function_cursor_ = clang_getNullCursor(); // the function being converted
    bool addressed_known_ = false;
    std::set<std::string> addressed_; // names that stand after an '&' in it
    std::string binary_operator(CXCursor c);
    bool private_local(CXCursor var);
    bool effects(CXCursor c, CXCursor skip, Effects& e);
    bool initializes_own_type(CXCursor list, size_t at, CXCursor lit);
    void find_literals(CXCursor c, bool conditional, bool unevaluated, std::vector<FoundLiteral>& out);
    CXCursor initializer_literal(CXCursor decl, CXCursor init);
    bool lower_literals(CXCursor full, bfnd* parent, int list, bool at_static,
                        const std::vector<CXCursor>& declared, CXCursor whole);
    bool needs_temporaries(CXCursor init, CXCursor whole);
    void no_literals(CXCursor e);
    bool lower_declaration(const std::vector<CXCursor>& group, bfnd* parent, int list);
    llnd* compound_literal(CXCursor c, int parent_variant);
    CXCursor literal_in_place(CXCursor c);
    // -- initializer lists (initializers.cpp) ----------------------------------
    // What an initializer fills: a scalar, an array of a known extent, a
    // structure or a union (extent: its members), or an array of no extent.
    struct InitShape {
        enum Kind { None, Scalar, Array, Struct, Union, Unsized } kind = None;
        long extent = -1;
        CXType declared{};
    };
    // An object of an initializer as C fills it: the expression that gives
    // it its value, or its parts by element or member index.
    struct InitSlot {
        InitShape shape;
        CXCursor value = clang_getNullCursor();
        std::vector<InitSlot> parts;
        long chosen = -1; // a union's member that was initialized
        bool set = false; // an initializer reached it
        bool written = false; // filled from braces the program wrote
        bool rewritten = false; // ... with designators, braces left out inside, or as {0}
        bool elided = false; // filled without braces of its own
        bool zero = false; // {0}, kept as written
    };
    struct InitMember {
        CXCursor decl; // the field, or the anonymous structure or union
        CXType type;
        std::string name;
    };
    std::unordered_map<DeclKey, std::vector<InitMember>, DeclKeyHash> init_members_;
    InitShape init_shape(CXType declared);
    const std::vector<InitMember>& record_members(CXCursor rec);
    bool has_anonymous_member(const InitShape& shape);
    std::string flexible_member(const InitShape& shape);
    InitSlot& init_part(InitSlot& s, long k, CXCursor where);
    bool may_modify(CXCursor c);
    void forget(InitSlot& s, CXCursor where);
    bool initializes_whole(CXCursor value, const InitShape& shape);
    bool designated(CXCursor item);
    void init_from(InitSlot& s, CXCursor value, const std::vector<CXCursor>& items, size_t& pos);
    void fill(InitSlot& s, const std::vector<CXCursor>& items, size_t& pos, bool braced, long k,
              bool first_taken = false);
    long designate(InitSlot& s, CXCursor item, const std::vector<CXCursor>& items, size_t& pos);
    llnd* zero_initializer(const InitShape& shape, CXCursor where, int depth);
    // whole: every structure's list is written with every member.
    llnd* written_initializer(const InitSlot& s, CXCursor where, int depth, bool whole);
    bool written_whole(CXCursor list, const InitShape& shape, bool& anonymous, int depth);
    llnd* initializer_list(CXCursor c);

    // -- C++ -------------------------------------------------------------------
    std::string linkage_of(CXCursor c);
    void system_linkage(CXCursor c, std::vector<CXCursor>& decls);
    bool is_class(CXCursor rec);
    void check_record(CXCursor rec);
    bool member_initializer(CXCursor field);
    symb* bool_symbol_ = nullptr;
    data_type* t_default_ = nullptr;
    data_type* bool_type(int bits);
    std::map<data_type*, data_type*> references_;
    data_type* reference(data_type* base);
    bool head_has(CXCursor decl, const std::set<std::string>& words, std::string* which);
    // Functions by scope and name, for the refusal of overloads.
    std::map<std::string, std::string> function_names_;
    void check_function(CXCursor fn);
    void check_variable(CXCursor decl, bool file_level);
    bool in_namespace(CXCursor d);
    bool library_function_using(CXCursor decl);
    bool implicit_member(CXCursor m, const std::vector<CXCursor>& members);
    std::set<std::string> locals_; // parameters and locals of the function being converted
    void enter_function(CXCursor fn);
    void class_definition(CXCursor rec, const std::vector<CXCursor>& declarators, bfnd* parent, int list);
    void member_initializers(CXCursor ctor, bfnd* h);
    void linkage_block(CXCursor c, bfnd* parent, int list);
    llnd* construction(CXCursor call, CXCursor ctor);
    llnd* direct_initializer(CXCursor decl, symb* s);
    llnd* cxx_expression(CXCursor c, int parent_variant, bool* handled);

    // -- long long, offsetof, old-style definitions, specifiers ----------------
    int long_long_is_long_ = -1; // not yet asked
    std::vector<CXCursor> prelude_decls_; // the prelude's top-level declarations, once top_level has them
    bool prelude_known_ = false;
    bool long_long_is_long();
    llnd* offsetof_expr(CXCursor c);
    bool written_in(CXCursor attr, CXCursor decl);
    bool noreturn_macro_here(CXCursor attr, CXCursor decl, CXFile df);
    unsigned old_style_list_end(CXCursor fn);
    void old_style_declarations(CXCursor fn, bfnd* h, unsigned list_end);
};

} // namespace c2pdb

#endif
