// Program database: the in-memory records of a parsed program, the variant
// property tables, node creation and the current file.
//
// The database is written C-style: plain records linked by pointers, the
// run's state in the running DbState (DbState.h), and functions that answer
// 0, NULL or a negative code on failure.
// Records are zero-filled at creation, belong to one database file and live
// until the end of the run (expression nodes may be recycled).
#ifndef TAVO_PDB_DB_DB_H
#define TAVO_PDB_DB_DB_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "pdb/db/DbState.h"
#include "pdb/db/variants.h"

// ---------------------------------------------------------------------------
// Node kinds and pseudo-variants

enum {
    BIF_NODE = 0, // statement
    LOW_LEVEL_NODE = 1, // expression
    SYMBOL_NODE = 2,
    TYPE_NODE = 3
};

// Accepted by newNode in place of a variant code.
enum { LABEL_NODE_KIND = 100000, BLOB_NODE_KIND = 100001, COMMENT_NODE_KIND = 100002 };

// Size of the variant property tables: codes 0 to 1100.
enum { VARIANT_TABLE_SIZE = 1101 };

// Languages of a file (file_obj.language and the run's DbState::language).
enum { LANGUAGE_FORTRAN = 0, LANGUAGE_C = 1 };

// Declaration-specifier bits, one a keyword: decl_specs of a declaration,
// and decl_bits and access_bits of a T_DESCRIPT type.
enum {
    DECL_SPEC_PROTECTED = 0x1,
    DECL_SPEC_PUBLIC = 0x2,
    DECL_SPEC_PRIVATE = 0x4,
    DECL_SPEC_FUTURE = 0x8,
    DECL_SPEC_VIRTUAL = 0x10,
    DECL_SPEC_INLINE = 0x20,
    DECL_SPEC_UNSIGNED = 0x40,
    DECL_SPEC_SIGNED = 0x80,
    DECL_SPEC_SHORT = 0x100,
    DECL_SPEC_LONG = 0x200,
    DECL_SPEC_VOLATILE = 0x400,
    DECL_SPEC_CONST = 0x800,
    DECL_SPEC_TYPEDEF = 0x1000,
    DECL_SPEC_EXTERN = 0x2000,
    DECL_SPEC_FRIEND = 0x4000,
    DECL_SPEC_STATIC = 0x8000,
    DECL_SPEC_REGISTER = 0x10000,
    DECL_SPEC_AUTO = 0x20000,
    DECL_SPEC_GLOBAL = 0x40000,
    DECL_SPEC_SYNC = 0x80000,
    DECL_SPEC_ATOMIC = 0x100000,
    DECL_SPEC_PRIVATE_STORAGE = 0x200000, // "__private"
    DECL_SPEC_RESTRICT = 0x400000,
    DECL_SPEC_IN = 0x800000,
    DECL_SPEC_OUT = 0x1000000,
    DECL_SPEC_INOUT = 0x2000000,
    DECL_SPEC_READONLY = 0x4000000,
    DECL_SPEC_ONEWAY = 0x8000000
};

// The specifier bits that modify a type itself (unsigned, signed, short,
// long, volatile, const): what a descriptor layer keeps when it is reduced
// to its type.
enum {
    DECL_SPEC_TYPE_MODIFIERS = DECL_SPEC_UNSIGNED | DECL_SPEC_SIGNED | DECL_SPEC_SHORT | DECL_SPEC_LONG |
        DECL_SPEC_VOLATILE | DECL_SPEC_CONST
};

// Access bits of a symbol's attr word (the C++ member access of a field or
// member function), the bit of an overloaded operator, and the attributes of
// a function or variable that its declarations write back.
enum {
    SYMB_ATTR_UNUSED = 0x1,
    SYMB_ATTR_USED = 0x2,
    SYMB_ATTR_WEAK = 0x4,
    SYMB_ATTR_CONSTRUCTOR = 0x8,
    SYMB_ATTR_PRIVATE = 0x10,
    SYMB_ATTR_PROTECTED = 0x20,
    SYMB_ATTR_PUBLIC = 0x40,
    SYMB_ATTR_DESTRUCTOR = 0x100,
    SYMB_ATTR_VISIBILITY_DEFAULT = 0x200,
    SYMB_ATTR_VISIBILITY_HIDDEN = 0x400,
    SYMB_ATTR_VISIBILITY_PROTECTED = 0x800,
    SYMB_ATTR_VISIBILITY_INTERNAL = 0x1000,
    SYMB_ATTR_NORETURN = 0x2000,
    SYMB_ATTR_WRITTEN_BACK = 0x3f0f,
    SYMB_ATTR_OPERATOR = 0x4000
};

// Bucket count of the symbol hash of a file and the procedure hash of a
// project.
enum { PDB_HASH_BUCKETS = 1007 };

struct bfnd;
struct llnd;
struct symb;
struct data_type;
struct Label;
struct cmnt;
struct dep;
struct blob;
struct file_name;
struct file_obj;
struct proj_obj;

typedef struct bfnd bfnd;
typedef struct llnd llnd;
typedef struct symb symb;
typedef struct data_type data_type;
typedef struct Label Label;
typedef struct cmnt cmnt;
typedef struct dep dep;
typedef struct blob blob;
typedef struct file_name file_name;
typedef struct file_obj file_obj;
typedef struct proj_obj proj_obj;

// One payload word of a symbol or type: an int or a pointer, by variant.
// The database file stores 32-bit words; in memory a word is pointer-sized.
typedef union pdb_word {
    int i;
    void* p;
    bfnd* stmt;
    llnd* expr;
    symb* symbol;
    data_type* type;
} pdb_word;

// ---------------------------------------------------------------------------
// Records

// Property cell of a statement: newest first.
struct prop_cell {
    char* name; // the caller's pointer, not copied
    void* value; // one word
    struct prop_cell* next;
};

// Statement.
struct bfnd {
    int variant;
    int id;
    int list_choice; // child list the list operations use by default
    int line;
    int line_extra;
    int decl_specs; // declaration-specifier bits
    Label* label; // the statement's own label
    bfnd* thread; // next statement of the file's statement thread
    file_name* filename; // source file the statement came from
    bfnd* control_parent; // enclosing statement; for the global statement
        // the file record itself (test the variant, never
        // follow it upward)
    struct prop_cell* props;
    bfnd* stmt_ref; // carried, never interpreted
    cmnt* comment;
    symb* symbol;
    llnd* expr[3];
    Label* label_use; // label the statement refers to
    blob* child_list1; // body, then-part
    blob* child_list2; // else-part
    dep* dep_from;
    dep* dep_to;
};

// Value word of an expression, by variant.
typedef union llnd_value {
    int ival; // INT_VAL, LONG_VAL, UNSIGNED_VAL, UNSIGNED_LONG_VAL,
        // BOOL_VAL, EXPR_414
    char cval; // CHAR_VAL: the first byte of the word
    char* text; // FLOAT_VAL, DOUBLE_VAL, STRING_VAL, KEYWORD_VAL,
        // LONG_DOUBLE_VAL, STRING_EXP
    symb* symbol; // references, calls, operators naming a symbol
    Label* label; // LABEL_REF
    void* word; // the raw word
} llnd_value;

// Expression. Lists are chains of EXPR_LIST cells: operand1 the element,
// operand2 the next cell.
struct llnd {
    int variant;
    int id;
    llnd* thread;
    data_type* type;
    llnd_value value;
    llnd* operand1; // an int for EXPR_325, EXPR_326, EXPR_327 (LLND_OPERAND1_INT)
    llnd* operand2;
};

// Symbol.
struct symb {
    int variant;
    int id;
    char* name; // heap copy owned by the symbol
    symb* next_symb; // next symbol of the same scope
    symb* thread; // next symbol of the file
    data_type* type;
    bfnd* scope; // statement whose scope declares the symbol
    blob* ref_list; // statements that mention the symbol
    int attr; // attribute bits from the database file
    int dovar; // copy mark
    pdb_word payload[16];
};

// Type.
struct data_type {
    int variant;
    int id;
    data_type* thread; // next type of the file
    symb* name; // symbol that names the type
    pdb_word payload[7];
};

// Label.
struct Label {
    int id;
    void* scope; // labels reused by number have it NULL
    blob* ref_list; // statements that refer to the label
    unsigned char flags; // masks 0x80, 0x40, 0x20; kind (flags & 0x18) >> 3
    int number;
    Label* thread;
    bfnd* statement; // labelled statement
    symb* symbol;
};

// Comment.
struct cmnt {
    int id;
    int type;
    int spare;
    char* text; // heap
    cmnt* next; // next comment of the same statement
    cmnt* thread; // next comment of the file
};

// Dependence arc.
struct dep {
    int id;
    dep* thread;
    char type; // 0 flow, 1 anti, 2 output
    char direct[11]; // direction vector
    symb* symbol;
    bfnd* from_stmt;
    llnd* from_expr;
    bfnd* to_stmt;
    llnd* to_expr;
    dep* arc_links[4]; // carried, never interpreted
};

// Statement-list cell. The same two-word cell holds a file_obj* (file list
// of a project) or a proj_obj* (list of open projects) in its first word.
struct blob {
    bfnd* stmt;
    blob* next;
};

// Source-file name.
struct file_name {
    int id;
    char* name;
    file_name* next;
};

// Entry of a file's symbol hash: {next, symbol}.
struct hash_entry {
    struct hash_entry* next;
    symb* symbol;
};

// One database file: owner of all its records.
struct file_obj {
    char* filename;
    FILE* fid; // open only while the file is read
    int language; // LANGUAGE_FORTRAN, LANGUAGE_C
    struct hash_entry** symbol_hash; // PDB_HASH_BUCKETS buckets
    struct hash_entry* hash_block; // one entry per symbol read, in one block
    int hash_block_count;
    bfnd* global_stmt; // GLOBAL_SCOPE_STMT, root of the tree
    bfnd *first_bfnd, *last_bfnd;
    llnd *first_llnd, *last_llnd;
    symb *first_symb, *last_symb;
    data_type *first_type, *last_type;
    blob *first_blob, *next_blob; // cell block read from the file
    dep *first_dep, *last_dep;
    Label *first_label, *last_label;
    cmnt *first_cmnt, *last_cmnt;
    file_name* first_filename;
    int blob_count, bfnd_count, llnd_count, symb_count, label_count, type_count, filename_count, dep_count,
        cmnt_count;

    // Storage of a file read from disk, kept apart from the chain heads so
    // that it can be released by allocation; NULL for records made one by
    // one.
    bfnd* bfnd_block;
    llnd* llnd_block;
    symb* symb_block;
    data_type* type_block;
    dep* dep_block;
    Label* label_block;
    cmnt* cmnt_block;
    file_name* filename_block;
    char* dep_path; // heap copy of the database file's path
};

// One project.
struct proj_obj {
    char* name; // heap copy
    blob* file_list; // cells {file_obj*, next}, the file given last first
    blob** proc_hash; // PDB_HASH_BUCKETS buckets of cells {header, next}
    void* spare;
};

// Payload words of symbols, by variant.
#define SYMB_CONST_VALUE(s) ((s)->payload[0].expr) // CONSTANT_SYMB
#define SYMB_NEXT_PARAM(s) ((s)->payload[1].symbol) // VARIABLE_SYMB
// VARIABLE_SYMB: the alignment its declarations ask for (aligned(N)), as
// log2(N) + 1; SYMB_ALIGN_LARGEST for the largest one; 0 for none.
#define SYMB_ALIGN(s) ((s)->payload[0].i)
enum { SYMB_ALIGN_LARGEST = 0x100 };
#define SYMB_NEXT_FIELD(s) ((s)->payload[3].symbol) // FIELD_SYMB, ENUM_SYMB
#define SYMB_OWNER(s) ((s)->payload[4].symbol) // FIELD_SYMB, ENUM_SYMB
#define SYMB_PARAM_LIST(s) ((s)->payload[4].symbol) // functions
#define SYMB_FUNC_BITS(s) ((s)->payload[7].i) // functions
#define SYMB_HEADER_STMT(s) ((s)->payload[9].stmt) // functions
#define SYMB_NEXT_MEMBER(s) ((s)->payload[14].symbol) // MEMBER_FUNC_SYMB
#define SYMB_MEMBER_CLASS(s) ((s)->payload[15].symbol) // MEMBER_FUNC_SYMB

// Bits of SYMB_FUNC_BITS.
enum {
    SYMB_FUNC_CONST = 0x40, // a const member function
    SYMB_FUNC_PURE_VIRTUAL = 0x80 // "= 0"
};

// Payload words of types, by variant.
#define TYPE_BASE_TYPE(t) ((t)->payload[0].type) // pointer, array, function, descriptor
#define TYPE_INDIRECTION(t) ((t)->payload[1].i) // T_POINTER, T_REFERENCE
#define TYPE_DIMENSION_COUNT(t) ((t)->payload[1].i) // T_ARRAY
#define TYPE_RANGES(t) ((t)->payload[2].expr) // T_ARRAY, atomic types
#define TYPE_FIRST_FIELD(t) ((t)->payload[2].symbol) // structure-like types
#define TYPE_DECLARATION(t) ((t)->payload[3].stmt) // structure-like types
#define TYPE_DECL_BITS(t) ((t)->payload[3].i) // T_DESCRIPT
#define TYPE_QUALIFIER_BITS(t) ((t)->payload[6].i) // T_POINTER, T_REFERENCE
#define TYPE_ACCESS_BITS(t) ((t)->payload[6].i) // T_DESCRIPT
#define TYPE_TYPE_SYMBOL(t) ((t)->payload[0].symbol) // derived types

// operand1 of EXPR_325, EXPR_326 and EXPR_327 holds an int.
#define LLND_OPERAND1_INT(e) ((int)(intptr_t)(e)->operand1)
#define LLND_SET_OPERAND1_INT(e, v) ((e)->operand1 = (llnd*)(intptr_t)(v))

// The global statement's control_parent holds its file record, not a
// statement: upward walks stop there.
inline bfnd* parent_stmt(const bfnd* s) {
    return s == NULL || s->variant == GLOBAL_SCOPE_STMT ? NULL : s->control_parent;
}

inline file_obj* global_stmt_file(const bfnd* global) { return (file_obj*)(void*)global->control_parent; }

inline void set_global_stmt_file(bfnd* global, file_obj* f) { global->control_parent = (bfnd*)(void*)f; }

// A cell of a project's file list holds a file record in its stmt slot.
inline file_obj* cell_file(const blob* cell) { return (file_obj*)(void*)cell->stmt; }

inline void set_cell_file(blob* cell, file_obj* f) { cell->stmt = (bfnd*)(void*)f; }

inline int llnd_operand1_is_int(const llnd* e) {
    return e->variant == EXPR_325 || e->variant == EXPR_326 || e->variant == EXPR_327;
}

// operand1 as an expression: NULL for NULL and for the variants that keep
// an int there.
inline llnd* llnd_operand1_node(const llnd* e) {
    return e == NULL || llnd_operand1_is_int(e) ? NULL : e->operand1;
}

// ---------------------------------------------------------------------------
// Database-wide state

// The current project and file, the node counters and the rest of a run's
// database state are the running DbState's.

// ---------------------------------------------------------------------------
// Variant property tables and predicates

extern int node_code_kind[VARIANT_TABLE_SIZE];
extern char node_code_type[VARIANT_TABLE_SIZE];
extern int node_code_length[VARIANT_TABLE_SIZE];
extern char general_info[VARIANT_TABLE_SIZE][10];
extern char info_symb[VARIANT_TABLE_SIZE][10];
extern char info_type[VARIANT_TABLE_SIZE][10];

// Stores the rows of the six tables (done by the first Init_Tool_Box).
void fill_variant_tables(void);

// Kind of a variant code, safe for every int: the table entry for 0..1100,
// BIF_NODE for the translator's statement codes 2014..2017, -1 otherwise.
int variant_node_kind(int variant);

int isABifNode(int variant);
int isALoNode(int variant);
int isASymbNode(int variant);
int isATypeNode(int variant);
int hasTypeBaseType(int variant);
int isStructType(int variant);
int isPointerType(int variant);
int isUnionType(int variant);
int isEnumType(int variant);
int hasTypeSymbol(int variant);
int isAtomicType(int variant);
int hasNodeASymb(int variant);
int isNodeAConst(int variant);
int isAStructDeclBif(int variant);
int isAUnionDeclBif(int variant);
int isAEnumDeclBif(int variant);
int isADeclBif(int variant);
int isAControlEnd(int variant);

// Warning routine of the database: "Warning : %s\n" (line 0) or
// "Warning : %s line %d\n" on standard error; counts it; returns 0.
int Message(const char* text, int line);

// The one way the database's libraries end a run: the text as a Message,
// then the run fails (lib/RunFailure.h). dbFailf formats the text first.
[[noreturn]] void dbFail(const char* text);
[[noreturn]] void dbFailf(const char* format, ...) __attribute__((format(printf, 1, 2)));

int Check_Lang_C(proj_obj* project);
int Check_Lang_Fortran(proj_obj* project);

// Bucket of a name in a PDB_HASH_BUCKETS table (0..1006). Bytes are taken
// unsigned, so every name gives a valid bucket.
int hash_name(const char* name);

// ---------------------------------------------------------------------------
// Allocation, node creation and expression-node recycling

// Allocation level: blocks freed together.
struct malloc_cell {
    void* block;
    struct malloc_cell* next;
};

struct malloc_stack {
    struct malloc_cell* first_cell;
    struct malloc_cell* last_cell;
    struct malloc_stack* outer;
    struct malloc_stack* inner;
    int level;
};

// Recycling list of expression nodes.
struct expr_free_cell {
    llnd* expr;
    file_obj* file; // file that was current when the node was freed
    struct expr_free_cell* next;
};

struct expr_free_header {
    struct expr_free_cell* first;
    struct expr_free_cell* last;
};

void* xmalloc(size_t size);
struct malloc_stack* make_a_malloc_stack(void);
void* mymalloc(size_t size);
void myfree(void);
// A heap text that a record no longer names but that copies of the record
// may still share (copyLlNode shares texts): freed with the run's state.
void retire_text(char* text);

// From now on the run's records (newNode, newSymbol's names) come from
// large blocks that go only with the run's state, whole: for a program
// that makes one file's records, writes them and ends. No such record may
// be freed on its own, nor its file released.
void useNodeBlocks(void);

// Constructors on the current file.
void* newNode(int variant);
llnd* newExpr(int variant, data_type* type, ...);
symb* newSymbol(int variant, const char* name, data_type* type);
llnd* makeInt(int value);
llnd* copyLlNode(llnd* expr);

void setFreeListForExpressionNode(void);
void resetFreeListForExpressionNode(void);
void libFreeExpression(llnd* expr);
void* allocateFreeListNodeExpression(void);

// Builders on an explicit file.
void* chkalloc(size_t size);
char* copyn(size_t n, const char* text);
char* copys(const char* text);
bfnd* alloc_bfnd(file_obj* file);
bfnd* alloc_bfndnt(file_obj* file);
llnd* alloc_llnd(file_obj* file);
symb* alloc_symb(file_obj* file);
data_type* alloc_type(file_obj* file);
Label* alloc_lab(file_obj* file);
dep* alloc_dep(file_obj* file);
cmnt* alloc_cmnt(file_obj* file);
blob* alloc_blob1(file_obj* file);
bfnd* make_bfnd(file_obj* file, int variant, symb* symbol, llnd* e0, llnd* e1, llnd* e2);
bfnd* make_bfndnt(file_obj* file, int variant, symb* symbol, llnd* e0, llnd* e1, llnd* e2);
llnd* make_llnd(file_obj* file, int variant, llnd* op1, llnd* op2, void* value);
llnd* make_llnd_label(file_obj* file, int variant, Label* label);
symb* make_symb(file_obj* file, int variant, const char* name);
data_type* make_type(file_obj* file, int variant);
Label* make_label(file_obj* file, int number);
dep* make_dep(file_obj* file, symb* symbol, char type, llnd* from_expr, llnd* to_expr, bfnd* from_stmt,
              bfnd* to_stmt, const char* direction);
blob* make_blob(file_obj* file, bfnd* stmt, blob* next);
cmnt* make_comment(file_obj* file, const char* text, int type);

// The same on cur_file.
bfnd* MakeBfnd(int variant, symb* symbol, llnd* e0, llnd* e1, llnd* e2);
llnd* MakeLlnd(int variant, llnd* op1, llnd* op2, void* value);
symb* MakeSymb(int variant, const char* name);
data_type* Maketype(int variant);
Label* MakeLabel(int number);
cmnt* MakeComment(const char* text, int type);
llnd* Makellnd_label(int variant, Label* label);
blob* MakeBlob(bfnd* stmt, blob* next);

symb* declare_variable(const char* name, symb* template_symbol, int dimension, bfnd* where);

// ---------------------------------------------------------------------------
// Current file and statement threads

int Init_Tool_Box(void);
int Reset_Tool_Box(void);
void SetCurrentFileTo(file_obj* file);
bfnd* getFirstStmt(void);
void Reset_Bif_Next_Chain(bfnd* root);
int Count_Bif_Next_Chain(bfnd* root);
bfnd* Redo_Bif_Next_Chain_Internal(bfnd* root);
bfnd* LocalRedoBifNextChain(bfnd* root);
void Redo_Bif_Next_Chain(bfnd* root);
// Numbers a file's statements along their thread and records the count and
// the last one.
void Number_Statements(file_obj* f);
void Reset_Bif_Next(void);

#endif
