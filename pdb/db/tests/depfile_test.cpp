// Program-database files: records written and read back field by field, the
// little-endian form, refusal of damaged files, and the writer's limits.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "pdb/db/depfile.h"
#include "pdb/db/tests/depfile_support.h"
#include "pdb/db/tests/pdb_test_file.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The process id in the name keeps two test processes that run at the same time in one build
// directory from overwriting each other's files.
std::string scratch(const char* name) {
    return std::string(TAVO_BINARY_DIR) + "/depfile_test." + std::to_string(getpid()) + "." + name;
}

// A path that cannot be opened gives an empty vector rather than an error, so a missing file shows
// up in the caller's comparison.
Bytes load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void save(const std::string& path, const Bytes& b) {
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)b.data(), (std::streamsize)b.size());
}

// Reads an image into a fresh file record; returns the reader's result.
int read_image(const Bytes& b, file_obj* f) {
    // An empty image is read from /dev/null because fmemopen may refuse a buffer of size 0; the
    // truncation test starts with exactly that case. The const_cast serves the C signature alone,
    // since the stream is opened for reading.
    FILE* fp =
        b.empty() ? fopen("/dev/null", "rb") : fmemopen(const_cast<unsigned char*>(b.data()), b.size(), "rb");
    return read_and_close(fp, f);
}

// Writes f with write_nodes and gives back the file's bytes, removing the file afterwards. Writing
// can also change f itself: the next_symb links of its symbols are set anew, which the tests of
// those links rely on. A failed write is recorded as a test failure, but the function still
// returns whatever could be loaded.
Bytes write_image(file_obj* f) {
    std::string path = scratch("w.dep");
    EXPECT_EQ(write_nodes(f, path.c_str()), 0);
    Bytes b = load(path);
    remove(path.c_str());
    return b;
}

// Reads two bytes with the high one first, so the bytes 01 10 give 0x0110. The elements are
// unsigned char, so no sign bit can spread into the upper half. There is no range check: at + 1
// must lie inside the image.
unsigned be16(const Bytes& b, size_t at) { return (unsigned)(b[at] << 8 | b[at + 1]); }
uint32_t be32(const Bytes& b, size_t at) { return (uint32_t)be16(b, at) << 16 | be16(b, at + 2); }
void put16(Bytes& b, size_t at, unsigned v) {
    b[at] = (unsigned char)(v >> 8);
    b[at + 1] = (unsigned char)v;
}
// Stores the high half first, matching be32: 70000 is 0x00011170 and becomes the bytes 00 01 11
// 70.
void put32(Bytes& b, size_t at, uint32_t v) {
    put16(b, at, v >> 16);
    put16(b, at + 2, v & 0xffff);
}
// The eight 32-bit section offsets follow the first ten bytes of the header, so they fill bytes 10
// to 41. Section 7, the string table, has its offset at byte 38. The statements need no offset, as
// they start right behind the header at byte 66.
uint32_t offset_of(const Bytes& b, int section) { return be32(b, 10 + 4 * (size_t)section); }
// The order is that of the offsets in the header and of the sections in the file. The counts in
// the header run differently: the number of arcs (byte 58) stands before those of comments (60)
// and names (62), although the arcs come after both.
enum { OFF_LL, OFF_SYMB, OFF_TYPE, OFF_LABEL, OFF_CMNT, OFF_NAME, OFF_DEP, OFF_STR };

// ---------------------------------------------------------------------------
// An independent walk over a big-endian image that reverses the bytes of
// every number, giving the file a little-endian machine would have written.

int expr_words(int variant) // u16 words after the fixed part; -1: one u32
{
    // The fixed part is three words: id, variant and type. An ADD_OP falls to the default and
    // takes 3 + 3 words, 12 bytes, while an INT_VAL takes three words and one 32-bit number, 10
    // bytes. The tables here are kept apart from the reader's and writer's own, so a new variant
    // with another layout has to be entered here too.
    switch (variant) {
        case INT_VAL:
        case LONG_VAL:
        case UNSIGNED_VAL:
        case UNSIGNED_LONG_VAL:
            // The marker is needed because a 32-bit number has its four bytes reversed as a whole;
            // swapping it as two words would leave the halves in the wrong order.
            return -1;
        case BOOL_VAL:
        case CHAR_VAL:
        case FLOAT_VAL:
        case DOUBLE_VAL:
        case STRING_VAL:
        case KEYWORD_VAL:
        case LONG_DOUBLE_VAL:
        case STRING_EXP:
        case LABEL_REF:
            return 1;
        case EXPR_325:
        case EXPR_326:
        case EXPR_327:
            return 2;
        default:
            return 3;
    }
}

// Words that follow the seven common to all symbols. A function has 7 + 8 = 15 words, 30 bytes,
// which is the distance the next-symbol case of the damage table uses to reach symbol 2. Variants
// not listed, such as TYPENAME_SYMB and STRUCT_SYMB, store the common part alone.
int symb_words(int variant) {
    switch (variant) {
        case CONSTANT_SYMB:
            return 1;
        case ENUM_SYMB:
        case FIELD_SYMB:
            return 5;
        case VARIABLE_SYMB:
            return 3;
        case PROGRAM_SYMB:
            return 2;
        case PROCEDURE_SYMB:
        case FUNCTION_SYMB:
        case PROCESS_SYMB:
            return 8;
        case MEMBER_FUNC_SYMB:
            return 11;
        case SYMB_507:
            return 4;
        default:
            return 0;
    }
}

// Words that follow the three common to all types: an atomic type such as T_INT takes 3 + 1 words,
// 8 bytes, and T_POINTER 3 + 4 words, 14 bytes. T_VOID falls to the default and has nothing beyond
// the common part.
int type_words(int variant) {
    switch (variant) {
        case T_INT:
        case T_FLOAT:
        case T_DOUBLE:
        case T_CHAR:
        case T_BOOL:
        case T_STRING:
        case T_COMPLEX:
        case T_DOUBLE_COMPLEX:
        case TYPE_559:
        case T_FUNCTION:
        case T_IDL_STRING:
            return 1;
        case T_ENUM:
        case T_UNION:
        case T_STRUCT:
        case T_CLASS:
        case T_DERIVED_CLASS:
        case T_COLLECTION:
        case T_POINTER:
        case T_REFERENCE:
            return 4;
        case TYPE_558:
        case T_ARRAY:
            return 3;
        case TYPE_561:
        case T_DERIVED_TYPE:
        case T_DERIVED_COLLECTION:
        case T_COLLBASE:
        case T_DERIVED_TEMPLATE:
        case T_IDL_SEQUENCE:
            return 2;
        case T_DESCRIPT:
            return 7;
        default:
            return 0;
    }
}

// Walks the image record by record, because the place and width of a number depend on the variants
// and counts before it. Those are read from be, which stays unchanged; the same fields in le may
// already be reversed when they are needed. The result has the same size and the same offsets, as
// only bytes inside one number trade places.
Bytes to_little_endian(const Bytes& be) {
    Bytes le = be;
    // s16 and s32 leave the position alone, while words below moves it on. That is why the 32-bit
    // fields are followed by an explicit step of 4.
    auto s16 = [&](size_t at) { std::swap(le[at], le[at + 1]); };
    auto s32 = [&](size_t at) {
        std::swap(le[at], le[at + 3]);
        std::swap(le[at + 1], le[at + 2]);
    };
    s16(8);
    for (int i = 0; i < 8; i++) s32(10 + 4 * (size_t)i);
    for (int i = 0; i < 12; i++) s16(42 + 2 * (size_t)i);
    // Header size: 10 bytes, eight offsets of 4 bytes and twelve words of 2 bytes make 10 + 32 +
    // 24 = 66.
    size_t at = 66;
    auto words = [&](int n) {
        for (int i = 0; i < n; i++, at += 2) s16(at);
    };
    for (unsigned i = 0; i < be16(be, 48); i++) {
        // After 17 fixed words come the two child lists, each a count followed by that many
        // statement ids. An empty list still has its count word, so a statement without children
        // takes 17 + 2 words, 38 bytes.
        words(17);
        for (int l = 0; l < 2; l++) {
            // The count has to be read before words() moves the position past it; the added 1 is
            // the count word itself.
            unsigned n = be16(be, at);
            words(1 + (int)n);
        }
    }
    // From here on each section is entered through its offset, so a wrong record size in one
    // section does not shift the walk through the next.
    at = offset_of(be, OFF_LL);
    for (unsigned i = 0; i < be16(be, 50); i++) {
        int n = expr_words((int)be16(be, at + 2));
        words(3);
        if (n < 0) {
            s32(at);
            at += 4;
        } else {
            words(n);
        }
    }
    at = offset_of(be, OFF_SYMB);
    for (unsigned i = 0; i < be16(be, 52); i++) {
        int n = symb_words((int)be16(be, at + 2));
        words(7 + n);
    }
    at = offset_of(be, OFF_TYPE);
    for (unsigned i = 0; i < be16(be, 54); i++) {
        int n = type_words((int)be16(be, at + 2));
        words(3 + n);
    }
    at = offset_of(be, OFF_LABEL);
    for (unsigned i = 0; i < be16(be, 56); i++) {
        // A label is four words and a 32-bit number, 12 bytes. The wide field is what lets the
        // sample's label number 70000 survive.
        words(4);
        s32(at);
        at += 4;
    }
    at = offset_of(be, OFF_CMNT);
    words(4 * (int)be16(be, 60));
    at = offset_of(be, OFF_NAME);
    words(2 * (int)be16(be, 62));
    at = offset_of(be, OFF_DEP);
    words(24 * (int)be16(be, 58));
    at = offset_of(be, OFF_STR);
    unsigned strings = be16(be, at);
    words(1);
    for (unsigned i = 0; i < strings; i++) {
        unsigned len = be16(be, at);
        words(1);
        // The characters of a string have no byte order and are passed over unchanged; the length
        // word before them is swapped.
        at += len;
    }
    // The string table is the last section, so its walk has to stop exactly at the end of the
    // image. Otherwise the offset, the count or a length was misread.
    EXPECT_EQ(at, be.size());
    return le;
}

// ---------------------------------------------------------------------------
// A file built in memory with every record kind and the payload layouts.

struct Sample {
    // The named pointers are shortcuts into the threads of f, so that a test can alter one record
    // by name before writing. They all refer to the file in memory, not to the one read back,
    // whose records are found by position or id.
    file_obj* f;
    bfnd *global, *func, *decl, *ifs, *then_s, *else_s, *ret, *empty_block;
    symb *x, *p, *fn, *member, *field, *konst, *s507, *prog, *tname, *anon;
    data_type *t_int, *t_double, *t_ptr, *t_desc, *t_arr, *t_struct, *t_func, *t_derived;
    llnd *e_int, *e_neg, *e_bool, *e_char, *e_hichar, *e_dbl, *e_nulltext, *e_label, *e_325, *e_414, *e_var,
        *e_add, *e_list;
    Label* lab;
    cmnt *c1, *c2;
    dep *d1, *d2;
};

// Appends at the tail, keeping ids in list order from 1 upwards, as the records refer to a
// source-file name by its id. The pointer-to-pointer walk makes the first name no special case.
// These records are linked by next, not by thread.
file_name* add_name(file_obj* f, const char* name) {
    file_name* n = (file_name*)calloc(1, sizeof(file_name));
    n->id = ++f->filename_count;
    n->name = strdup(name);
    file_name** at = &f->first_filename;
    while (*at != nullptr) at = &(*at)->next;
    *at = n;
    return n;
}

// Builds one file whose records are linked across kinds, so that a reference written with the
// wrong kind or id shows in the comparison. The creation order matters: ids follow it, and the
// damage table, the header test and the indices in the tests depend on them. Inserting a record in
// the middle shifts those numbers, and so does changing a string or a child list.
Sample make_sample() {
    Sample s{};
    file_obj* f = s.f = (file_obj*)calloc(1, sizeof(file_obj));
    pdb_test_made().files.push_back(f);
    f->language = 1;
    // The first name contains "./" pieces that the reader drops, the second starts with "../",
    // which has to stay. Both together show that cleaning removes neither too little nor too much.
    file_name* src = add_name(f, "./src/./a.c");
    file_name* hdr = add_name(f, "../inc/b.h");
    f->filename = src->name;

    // Types.
    s.t_int = make_type(f, T_INT);
    s.t_double = make_type(f, T_DOUBLE);
    s.t_ptr = make_type(f, T_POINTER);
    s.t_desc = make_type(f, T_DESCRIPT);
    s.t_arr = make_type(f, T_ARRAY);
    s.t_struct = make_type(f, T_STRUCT);
    s.t_func = make_type(f, T_FUNCTION);
    s.t_derived = make_type(f, T_DERIVED_TYPE);
    data_type* t558 = make_type(f, TYPE_558);
    data_type* t561 = make_type(f, TYPE_561);
    data_type* ttpl = make_type(f, T_DERIVED_TEMPLATE);
    data_type* tseq = make_type(f, T_IDL_SEQUENCE);
    data_type* tstr = make_type(f, T_IDL_STRING);
    make_type(f, T_VOID);

    // Statements, created in pre-order.
    s.global = make_bfnd(f, GLOBAL_SCOPE_STMT, nullptr, nullptr, nullptr, nullptr);
    // The root has no parent statement, so the field holds the file itself, cast to a statement
    // pointer. Code that climbs control parents must stop at the global statement and not treat
    // this pointer as a statement.
    s.global->control_parent = (bfnd*)(void*)f;
    f->global_stmt = s.global;
    s.func = make_bfnd(f, FUNC_HEDR_STMT, nullptr, nullptr, nullptr, nullptr);
    s.decl = make_bfnd(f, VAR_DECL_STMT, nullptr, nullptr, nullptr, nullptr);
    s.ifs = make_bfnd(f, IF_STMT, nullptr, nullptr, nullptr, nullptr);
    s.then_s = make_bfnd(f, C_EXP_STMT, nullptr, nullptr, nullptr, nullptr);
    s.else_s = make_bfnd(f, C_EXP_STMT, nullptr, nullptr, nullptr, nullptr);
    s.empty_block = make_bfnd(f, BASIC_BLOCK_STMT, nullptr, nullptr, nullptr, nullptr);
    s.ret = make_bfnd(f, C_RETURN_STMT, nullptr, nullptr, nullptr, nullptr);
    pdb_test_add_child(f, s.global, s.func, 1);
    pdb_test_add_child(f, s.func, s.decl, 1);
    pdb_test_add_child(f, s.func, s.ifs, 1);
    pdb_test_add_child(f, s.ifs, s.then_s, 1);
    pdb_test_add_child(f, s.ifs, s.else_s, 2);
    pdb_test_add_child(f, s.func, s.empty_block, 1);
    pdb_test_add_child(f, s.func, s.ret, 1);
    // Distinct line numbers (10 for statement 1, 80 for statement 8) make a record that lands in
    // the wrong place visible.
    for (bfnd* b = f->first_bfnd; b; b = b->thread) {
        b->filename = src;
        b->line = b->id * 10;
    }
    // One statement from the second source file, so that the name reference is not the same in all
    // records.
    s.ret->filename = hdr;

    // Symbols.
    s.fn = make_symb(f, FUNCTION_SYMB, "f");
    s.x = make_symb(f, VARIABLE_SYMB, "x");
    s.p = make_symb(f, VARIABLE_SYMB, "p");
    s.member = make_symb(f, MEMBER_FUNC_SYMB, "m");
    s.field = make_symb(f, FIELD_SYMB, "fld");
    s.konst = make_symb(f, CONSTANT_SYMB, "K");
    s.s507 = make_symb(f, SYMB_507, "s507");
    s.prog = make_symb(f, PROGRAM_SYMB, "prog");
    s.tname = make_symb(f, TYPENAME_SYMB, "T");
    // A symbol without a name is written as an empty string and comes back with "" instead of
    // NULL.
    s.anon = make_symb(f, STRUCT_SYMB, nullptr);

    // Expressions.
    s.e_int = make_llnd(f, INT_VAL, nullptr, nullptr, nullptr);
    s.e_int->value.ival = 123456789;
    s.e_neg = make_llnd(f, LONG_VAL, nullptr, nullptr, nullptr);
    s.e_neg->value.ival = -5;
    s.e_bool = make_llnd(f, BOOL_VAL, nullptr, nullptr, nullptr);
    s.e_bool->value.ival = 1;
    s.e_char = make_llnd(f, CHAR_VAL, nullptr, nullptr, nullptr);
    s.e_char->value.cval = 'q';
    s.e_hichar = make_llnd(f, CHAR_VAL, nullptr, nullptr, nullptr);
    // A character with its top bit set, negative where char is signed. It travels in a 16-bit word
    // and has to come back as the same char.
    s.e_hichar->value.cval = (char)0xe9;
    s.e_dbl = make_llnd(f, DOUBLE_VAL, nullptr, nullptr, nullptr);
    s.e_dbl->value.text = pdb_test_text("2.5e3");
    s.e_nulltext = make_llnd(f, STRING_VAL, nullptr, nullptr, nullptr);
    s.lab = make_label(f, 100000 - 1);
    s.lab->number = 70000; // a 32-bit word in the file
    // The value 2 placed in the two bits of mask 0x18, which are the flag bits the comparison
    // expects to survive.
    s.lab->flags = 2 << 3;
    s.lab->statement = s.ret;
    s.lab->symbol = s.fn;
    s.e_label = make_llnd_label(f, LABEL_REF, s.lab);
    s.e_325 = make_llnd(f, EXPR_325, nullptr, nullptr, s.x);
    // This variant keeps a plain number where others keep an operand pointer. The comparison finds
    // no record at 4242 and so compares the number itself; a reader that took it for an expression
    // id would fail, as there are 13 expressions.
    LLND_SET_OPERAND1_INT(s.e_325, 4242);
    s.e_var = make_llnd(f, VAR_REF, nullptr, nullptr, s.x);
    s.e_var->type = s.t_double;
    s.e_add = make_llnd(f, ADD_OP, s.e_var, s.e_int, nullptr);
    s.e_414 = make_llnd(f, EXPR_414, s.e_var, s.e_add, nullptr);
    // Here too a plain number takes the place of a reference: the sample has 10 symbols, so 77
    // would be refused if it were read as a symbol id.
    s.e_414->value.ival = 77;
    s.e_list = make_llnd(f, EXPR_LIST, s.e_var, nullptr, nullptr);

    s.t_int->payload[2].expr = s.e_int;
    s.t_ptr->payload[0].type = s.t_double;
    // A negative count and, on the next line, a bit set including the top bit: both are lost or
    // changed if the field is widened without regard to its sign or cut to 16 bits.
    TYPE_INDIRECTION(s.t_ptr) = -2;
    TYPE_QUALIFIER_BITS(s.t_ptr) = (int)0x80000c00u;
    s.t_desc->payload[0].type = s.t_int;
    s.t_desc->payload[1].i = 3;
    TYPE_DECL_BITS(s.t_desc) = 0x08010800;
    s.t_desc->payload[4].i = 4;
    s.t_desc->payload[5].i = 5;
    TYPE_ACCESS_BITS(s.t_desc) = 0x30;
    s.t_arr->payload[0].type = s.t_double;
    TYPE_DIMENSION_COUNT(s.t_arr) = 1;
    TYPE_RANGES(s.t_arr) = s.e_list;
    s.t_struct->payload[0].i = 9;
    TYPE_FIRST_FIELD(s.t_struct) = s.field;
    TYPE_DECLARATION(s.t_struct) = s.decl;
    s.t_struct->payload[4].type = s.t_int;
    s.t_struct->name = s.anon;
    s.t_func->payload[0].type = s.t_int;
    TYPE_TYPE_SYMBOL(s.t_derived) = s.tname;
    s.t_derived->payload[1].type = s.t_struct;
    t558->payload[0].type = s.t_int;
    t558->payload[1].expr = s.e_int;
    t558->payload[2].expr = s.e_neg;
    // The largest value a 16-bit word holds. It has to be read back as 65535, not as -1.
    t561->payload[0].i = 65535;
    t561->payload[2].symbol = s.x;
    ttpl->payload[0].symbol = s.tname;
    ttpl->payload[1].expr = s.e_list;
    tseq->payload[0].type = s.t_int;
    tseq->payload[1].expr = s.e_int;
    tstr->payload[0].expr = s.e_int;

    s.fn->type = s.t_func;
    s.fn->scope = s.global;
    s.fn->attr = 0x4000;
    // Distinct values (100, 200, 300) in neighbouring payload words reveal two words that are
    // exchanged.
    for (int k = 1; k <= 3; k++) s.fn->payload[k].i = k * 100;
    SYMB_PARAM_LIST(s.fn) = s.x;
    s.fn->payload[5].symbol = s.p;
    s.fn->payload[6].symbol = s.konst;
    SYMB_HEADER_STMT(s.fn) = s.func;
    SYMB_FUNC_BITS(s.fn) = 0x40;
    s.x->type = s.t_double;
    s.x->scope = s.func;
    s.x->payload[0].i = 1;
    // The parameter list of f starts at x and goes on to p, where it ends. The tests of endless
    // chains bend this link.
    SYMB_NEXT_PARAM(s.x) = s.p;
    s.x->payload[2].symbol = s.fn;
    s.p->type = s.t_ptr;
    s.p->scope = s.func;
    s.member->scope = s.global;
    for (int k = 1; k <= 3; k++) s.member->payload[k].i = k;
    s.member->payload[4].symbol = s.x;
    s.member->payload[9].stmt = s.func;
    s.member->payload[13].symbol = s.fn;
    SYMB_NEXT_MEMBER(s.member) = s.konst;
    SYMB_MEMBER_CLASS(s.member) = s.anon;
    SYMB_FUNC_BITS(s.member) = 0x80;
    s.field->payload[0].i = 7;
    // The chain runs from the field to the member function and on to the constant, through a
    // different macro at each step because the link lies elsewhere in each variant. Code that
    // follows it has to choose the link by the symbol's variant.
    SYMB_NEXT_FIELD(s.field) = s.member;
    SYMB_OWNER(s.field) = s.anon;
    s.field->payload[2].symbol = s.x;
    s.field->payload[5].expr = s.e_int;
    SYMB_CONST_VALUE(s.konst) = s.e_neg;
    s.s507->payload[0].i = 8;
    s.s507->payload[2].symbol = s.x;
    s.s507->payload[3].symbol = s.p;
    s.s507->payload[4].expr = s.e_add;
    s.prog->payload[0].symbol = s.fn;
    s.prog->payload[2].stmt = s.global;
    s.anon->scope = s.global;
    s.anon->type = s.t_struct;

    s.func->symbol = s.fn;
    s.func->decl_specs = 0x8000 | 0x20;
    s.func->line_extra = 3;
    s.decl->expr[0] = s.e_list;
    s.ifs->expr[0] = s.e_var;
    s.ifs->expr[1] = s.e_add;
    s.ifs->expr[2] = s.e_414;
    s.then_s->expr[0] = s.e_char;
    s.then_s->stmt_ref = s.else_s;
    s.else_s->expr[0] = s.e_325;
    s.ret->expr[0] = s.e_label;
    // One label referenced in two roles: it stands on the return statement and is used by the
    // then-statement. Reading one field into the other would show.
    s.ret->label = s.lab;
    s.then_s->label_use = s.lab;

    s.c1 = make_comment(f, "/* first */", 1);
    s.c2 = make_comment(f, nullptr, 2);
    s.c1->next = s.c2;
    s.func->comment = s.c1;

    s.d1 = make_dep(f, s.x, 1, s.e_var, s.e_add, s.decl, s.ifs, "<=>");
    // The bytes include values from 0x80 upwards, which change if they pass through a signed char
    // on the way.
    s.d2 = make_dep(f, s.p, 2, nullptr, s.e_var, s.ifs, s.ret, "\x01\x7f\x80\xff");
    // The two arcs point at each other through the first and the last link slot. A cycle among
    // arcs is legal, unlike one among operands or next symbols, and the forward reference from arc
    // 1 to arc 2 needs both records to exist before links are resolved.
    s.d1->arc_links[0] = s.d2;
    s.d2->arc_links[3] = s.d1;
    s.decl->dep_from = s.d1;
    s.ifs->dep_to = s.d1;
    return s;
}

// ---------------------------------------------------------------------------
// Field-by-field comparison of two files. A pointer is compared by the kind
// and id of the record it points at; a word that points at no record is
// compared as it stands.

struct RecordIndex {
    // Maps a record's address to its kind and id, which are the same in both files where the
    // addresses differ. It is filled by following the threads, so a record reachable only through
    // some reference is missing from it and shows up as a raw address.
    std::map<const void*, std::string> names;
    const void* file = nullptr;

    explicit RecordIndex(const file_obj* f) : file(f) {
        int i = 0;
        for (bfnd* s = f->first_bfnd; s; s = s->thread) names[s] = "stmt" + std::to_string(s->id);
        for (llnd* e = f->first_llnd; e; e = e->thread) names[e] = "expr" + std::to_string(e->id);
        for (symb* s = f->first_symb; s; s = s->thread) names[s] = "symb" + std::to_string(s->id);
        for (data_type* t = f->first_type; t; t = t->thread) names[t] = "type" + std::to_string(t->id);
        for (Label* l = f->first_label; l; l = l->thread) names[l] = "label" + std::to_string(l->id);
        for (cmnt* c = f->first_cmnt; c; c = c->thread) names[c] = "cmnt" + std::to_string(c->id);
        for (dep* d = f->first_dep; d; d = d->thread) names[d] = "dep" + std::to_string(d->id);
        for (file_name* n = f->first_filename; n; n = n->next, i++) names[n] = "name" + std::to_string(n->id);
        names[f] = "file";
    }
    // Payload words and expression values are unions, so the same call serves pointers and
    // integers: 4242 gives "raw4242" on both sides. A pointer outside the threads gives its
    // address, which differs between two files and so fails the comparison.
    std::string operator()(const void* p) const {
        if (p == nullptr) return "null";
        auto it = names.find(p);
        return it != names.end() ? it->second : "raw" + std::to_string((uintptr_t)p);
    }
};

std::string text(const char* s) { return s ? s : ""; }

// Keeps the order of the list, so exchanged children count as a difference. A NULL list gives an
// empty string.
std::string list_ids(const blob* b, const RecordIndex& ix) {
    std::string out;
    for (; b; b = b->next) out += ix(b->stmt) + " ";
    return out;
}

// Expected survives: integers keep their low 16 bits, texts read NULL as ""
// and names lose their "./" pieces (want is the original, got the file read).
void expect_same_records(const file_obj* want, const file_obj* got) {
    // Walks both threads of each kind in step and stops at the end of the shorter one. The check
    // after each loop is therefore needed to catch missing or surplus records.
    RecordIndex a(want), b(got);
    EXPECT_EQ(got->language, want->language);
    EXPECT_EQ(b(got->global_stmt), a(want->global_stmt));

    const bfnd *s = want->first_bfnd, *t = got->first_bfnd;
    for (; s && t; s = s->thread, t = t->thread) {
        SCOPED_TRACE("statement " + std::to_string(s->id));
        EXPECT_EQ(t->id, s->id);
        EXPECT_EQ(t->variant, s->variant);
        EXPECT_EQ(t->line, s->line & 0xffff);
        EXPECT_EQ(t->line_extra, s->line_extra & 0xffff);
        EXPECT_EQ(t->decl_specs, s->decl_specs & 0xffff);
        EXPECT_EQ(b(t->label), a(s->label));
        EXPECT_EQ(b(t->label_use), a(s->label_use));
        EXPECT_EQ(b(t->filename), a(s->filename));
        EXPECT_EQ(b(t->control_parent), a(s->control_parent));
        EXPECT_EQ(b(t->stmt_ref), a(s->stmt_ref));
        EXPECT_EQ(b(t->comment), a(s->comment));
        EXPECT_EQ(b(t->symbol), a(s->symbol));
        for (int k = 0; k < 3; k++) EXPECT_EQ(b(t->expr[k]), a(s->expr[k]));
        EXPECT_EQ(list_ids(t->child_list1, b), list_ids(s->child_list1, a));
        EXPECT_EQ(list_ids(t->child_list2, b), list_ids(s->child_list2, a));
        EXPECT_EQ(b(t->dep_from), a(s->dep_from));
        EXPECT_EQ(b(t->dep_to), a(s->dep_to));
    }
    EXPECT_TRUE(s == nullptr && t == nullptr) << "statement counts differ";

    const llnd *e = want->first_llnd, *g = got->first_llnd;
    for (; e && g; e = e->thread, g = g->thread) {
        SCOPED_TRACE("expression " + std::to_string(e->id));
        EXPECT_EQ(g->id, e->id);
        EXPECT_EQ(g->variant, e->variant);
        EXPECT_EQ(b(g->type), a(e->type));
        switch (e->variant) {
            case FLOAT_VAL:
            case DOUBLE_VAL:
            case STRING_VAL:
            case KEYWORD_VAL:
            case LONG_DOUBLE_VAL:
            case STRING_EXP:
                EXPECT_EQ(text(g->value.text), text(e->value.text));
                break;
            case CHAR_VAL:
                EXPECT_EQ(g->value.cval, e->value.cval);
                break;
            default:
                // Covers symbols, labels, 32-bit values and plain numbers alike, since they share
                // the union.
                EXPECT_EQ(b(g->value.word), a(e->value.word));
        }
        EXPECT_EQ(b(g->operand1), a(e->operand1));
        EXPECT_EQ(b(g->operand2), a(e->operand2));
    }
    EXPECT_TRUE(e == nullptr && g == nullptr) << "expression counts differ";

    const symb *x = want->first_symb, *y = got->first_symb;
    for (; x && y; x = x->thread, y = y->thread) {
        SCOPED_TRACE("symbol " + std::to_string(x->id));
        EXPECT_EQ(y->id, x->id);
        EXPECT_EQ(y->variant, x->variant);
        EXPECT_EQ(text(y->name), text(x->name));
        // Holds for the original as well because writing relinks its symbols first; want must be
        // compared after it was written, not before.
        EXPECT_EQ(b(y->next_symb), a(x->next_symb));
        EXPECT_EQ(b(y->type), a(x->type));
        EXPECT_EQ(b(y->scope), a(x->scope));
        EXPECT_EQ(y->attr, x->attr & 0xffff);
        // All 16 words are compared, including those the variant does not store. A test that sets
        // such a word would see it come back as zero and fail.
        for (int k = 0; k < 16; k++) EXPECT_EQ(b(y->payload[k].p), a(x->payload[k].p)) << "payload " << k;
    }
    EXPECT_TRUE(x == nullptr && y == nullptr) << "symbol counts differ";

    const data_type *u = want->first_type, *v = got->first_type;
    for (; u && v; u = u->thread, v = v->thread) {
        SCOPED_TRACE("type " + std::to_string(u->id));
        EXPECT_EQ(v->id, u->id);
        EXPECT_EQ(v->variant, u->variant);
        EXPECT_EQ(b(v->name), a(u->name));
        for (int k = 0; k < 7; k++) EXPECT_EQ(b(v->payload[k].p), a(u->payload[k].p)) << "payload " << k;
    }
    EXPECT_TRUE(u == nullptr && v == nullptr) << "type counts differ";

    const Label *l = want->first_label, *m = got->first_label;
    for (; l && m; l = l->thread, m = m->thread) {
        EXPECT_EQ(m->id, l->id);
        EXPECT_EQ(m->flags, l->flags & 0x18);
        EXPECT_EQ(m->number, l->number);
        EXPECT_EQ(b(m->statement), a(l->statement));
        EXPECT_EQ(b(m->symbol), a(l->symbol));
    }
    EXPECT_TRUE(l == nullptr && m == nullptr) << "label counts differ";

    const cmnt *c = want->first_cmnt, *d = got->first_cmnt;
    for (; c && d; c = c->thread, d = d->thread) {
        EXPECT_EQ(d->id, c->id);
        EXPECT_EQ(d->type, c->type);
        EXPECT_EQ(text(d->text), text(c->text));
        EXPECT_EQ(b(d->next), a(c->next));
    }
    EXPECT_TRUE(c == nullptr && d == nullptr) << "comment counts differ";

    const dep *p = want->first_dep, *q = got->first_dep;
    for (; p && q; p = p->thread, q = q->thread) {
        SCOPED_TRACE("arc " + std::to_string(p->id));
        EXPECT_EQ(q->id, p->id);
        EXPECT_EQ(q->type, p->type);
        // Compares the whole array and not just up to the first zero byte, so the bytes after a
        // short text have to agree too.
        EXPECT_EQ(memcmp(q->direct, p->direct, sizeof p->direct), 0);
        EXPECT_EQ(b(q->symbol), a(p->symbol));
        EXPECT_EQ(b(q->from_stmt), a(p->from_stmt));
        EXPECT_EQ(b(q->from_expr), a(p->from_expr));
        EXPECT_EQ(b(q->to_stmt), a(p->to_stmt));
        EXPECT_EQ(b(q->to_expr), a(p->to_expr));
        for (int k = 0; k < 4; k++) EXPECT_EQ(b(q->arc_links[k]), a(p->arc_links[k]));
    }
    EXPECT_TRUE(p == nullptr && q == nullptr) << "arc counts differ";

    const file_name *n = want->first_filename, *o = got->first_filename;
    for (; n && o; n = n->next, o = o->next) {
        std::string cleaned = text(n->name);
        // clean_path shortens the text in place but the std::string keeps its old size, hence the
        // c_str() in the comparison, which stops at the new terminator.
        clean_path(&cleaned[0]);
        EXPECT_EQ(o->id, n->id);
        EXPECT_EQ(text(o->name), cleaned.c_str());
    }
    EXPECT_TRUE(n == nullptr && o == nullptr) << "source-file name counts differ";
}

// Holds a zeroed file record for one read and releases the nodes before the record that leads to
// them. It also serves after a refused read, when the record has no nodes.
struct Read {
    file_obj* f = (file_obj*)calloc(1, sizeof(file_obj));
    ~Read() {
        free_read_nodes(f);
        free(f);
    }
};

// ---------------------------------------------------------------------------

TEST(DepFile, RecordsSurviveWriteAndRead) {
    Sample s = make_sample();
    Bytes be = write_image(s.f);
    Read r;
    ASSERT_EQ(read_image(be, r.f), 0);
    expect_same_records(s.f, r.f);

    // The particulars that the generic comparison does not spell out.
    file_obj* f = r.f;
    EXPECT_STREQ(f->filename, "src/a.c");
    EXPECT_EQ(f->global_stmt, f->first_bfnd);
    EXPECT_EQ((void*)f->global_stmt->control_parent, (void*)f);
    // One cell for each child entry: 1 under the global statement, 4 under the function and 1 in
    // each list of the if-statement. Since next_blob is NULL, no cell is left over.
    EXPECT_EQ(f->blob_count, 7);
    EXPECT_EQ(f->next_blob, nullptr);
    EXPECT_EQ(f->last_bfnd->id, 8);
    EXPECT_EQ(f->last_bfnd->thread, nullptr);
    EXPECT_EQ(DbState::ofRun().language, 1);
    // The records read form one array in id order, so e[k] is the expression with id k + 1; e[8],
    // for instance, is id 9, the EXPR_325. The type, statement and symbol indices below work the
    // same way.
    llnd* e = f->first_llnd;
    EXPECT_EQ(e[0].value.ival, 123456789);
    EXPECT_EQ(e[1].value.ival, -5);
    EXPECT_EQ(e[4].value.cval, (char)0xe9);
    EXPECT_STREQ(e[6].value.text, "");
    EXPECT_EQ(LLND_OPERAND1_INT(&e[8]), 4242);
    data_type* t = f->first_type;
    EXPECT_EQ(TYPE_INDIRECTION(&t[2]), -2);
    EXPECT_EQ((unsigned)TYPE_QUALIFIER_BITS(&t[2]), 0x80000c00u);
    EXPECT_EQ(TYPE_DECL_BITS(&t[3]), 0x08010800);
    EXPECT_EQ(t[9].payload[0].i, 65535);
    EXPECT_EQ(f->first_label->number, 70000);
    EXPECT_EQ((f->first_label->flags & 0x18) >> 3, 2);
    // The empty block and the else-less statements have NULL lists.
    EXPECT_EQ(f->first_bfnd[6].child_list1, nullptr);
    EXPECT_EQ(f->first_bfnd[4].child_list2, nullptr);
    EXPECT_STREQ(f->symb_block[9].name, "");
    EXPECT_EQ(f->first_cmnt[1].text[0], '\0');
}

TEST(DepFile, EmptyChildCellsAreNotWritten) {
    Sample s = make_sample();
    const Bytes want = write_image(s.f);
    // A cell without a statement at the head of the global statement's list.
    blob* empty = (blob*)calloc(1, sizeof(blob));
    // Equal bytes show that the empty cell counts neither in the list's length nor in the header's
    // number of cells.
    empty->next = s.f->global_stmt->child_list1;
    s.f->global_stmt->child_list1 = empty;
    EXPECT_EQ(write_image(s.f), want);
}

TEST(DepFile, WriterKeepsOnlyTheLow16BitsOfIntegers) {
    Sample s = make_sample();
    s.decl->line = 70000;
    s.decl->decl_specs = 0x10000 | 0x8000;
    s.x->attr = 0x14000;
    Read r;
    ASSERT_EQ(read_image(write_image(s.f), r.f), 0);
    // 70000 - 65536 = 4464 remains of the line number. Likewise 0x18000 shrinks to 0x8000 and
    // 0x14000 to 0x4000, without an error from the writer.
    EXPECT_EQ(r.f->first_bfnd[2].line, 70000 & 0xffff);
    EXPECT_EQ(r.f->first_bfnd[2].decl_specs, 0x8000);
    EXPECT_EQ(r.f->first_symb[1].attr, 0x4000);
}

TEST(DepFile, LittleEndianFileReadsTheSame) {
    Sample s = make_sample();
    Bytes be = write_image(s.f);
    Bytes le = to_little_endian(be);
    ASSERT_NE(le, be);
    Read from_be, from_le;
    ASSERT_EQ(read_image(be, from_be.f), 0);
    ASSERT_EQ(read_image(le, from_le.f), 0);
    // Compares the two files read before the original is brought in: here even what the format
    // loses has to be lost in the same way for both byte orders.
    expect_same_records(from_be.f, from_le.f);
    expect_same_records(s.f, from_le.f);
}

TEST(DepFile, RewritingAFileReadFromDiskGivesTheSameBytes) {
    Sample s = make_sample();
    // Names already clean, so that reading changes none of them.
    s.f->first_filename->name = strdup("src/a.c");
    Bytes first = write_image(s.f);
    Read r;
    ASSERT_EQ(read_image(first, r.f), 0);
    EXPECT_EQ(write_image(r.f), first);
}

TEST(DepFile, HeaderAndStringTableFollowTheLayout) {
    Sample s = make_sample();
    Bytes b = write_image(s.f);
    ASSERT_GT(b.size(), 66u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "prog.dep");
    EXPECT_EQ(be16(b, 8), 0x0110u);
    // From byte 42: word size, language, list cells, statements, expressions, symbols, types,
    // labels, arcs, comments, source-file names and the id of the global statement.
    const unsigned header[12] = {32, 1, 7, 8, 13, 10, 14, 1, 2, 2, 2, 1};
    for (int i = 0; i < 12; i++) EXPECT_EQ(be16(b, 42 + 2 * (size_t)i), header[i]) << "header word " << i;
    // Strings in the order the sections store them: expression texts,
    // symbol names, comment texts, source-file names.
    size_t at = offset_of(b, OFF_STR);
    std::vector<std::string> strings;
    unsigned n = be16(b, at);
    at += 2;
    for (unsigned i = 0; i < n; i++) {
        unsigned len = be16(b, at);
        strings.emplace_back(b.begin() + (long)at + 2, b.begin() + (long)(at + 2 + len));
        at += 2 + len;
    }
    // Equal strings are not merged: the empty one appears three times, for the expression, the
    // symbol and the comment without text. The 16 entries have the indices 0 to 15. Names are
    // stored as given; it is the reader that cleans them.
    const std::vector<std::string> want = {"2.5e3",       "",  "f",           "x",         "p", "m",
                                           "fld",         "K", "s507",        "prog",      "T", "",
                                           "/* first */", "",  "./src/./a.c", "../inc/b.h"};
    EXPECT_EQ(strings, want);
    EXPECT_EQ(at, b.size());
}

TEST(DepFile, HeaderCountsWhatIsWritten) {
    Sample s = make_sample();
    s.f->language = 0; // the file's own language, not the one read last
    DbState::ofRun().language = 1;
    // Both counts are wrong on purpose: the header still has to say 7 cells and 8 statements, as
    // found by walking the lists and the thread.
    s.f->blob_count = 2; // cells made one by one may be counted wrong
    s.f->bfnd_count = 40;
    dep* end = make_dep(s.f, nullptr, 0, nullptr, nullptr, nullptr, nullptr, "");
    // A third arc on the thread whose id of -1 tells the writer to stop, which leaves 2 arcs in
    // the header and in the file read back.
    end->id = -1; // ends the arcs that are written
    Bytes b = write_image(s.f);
    EXPECT_EQ(be16(b, 44), 0u);
    EXPECT_EQ(be16(b, 46), 7u);
    EXPECT_EQ(be16(b, 48), 8u);
    EXPECT_EQ(be16(b, 58), 2u);
    Read r;
    ASSERT_EQ(read_image(b, r.f), 0);
    EXPECT_EQ(r.f->language, 0);
    EXPECT_EQ(r.f->dep_count, 2);
}

TEST(DepFile, DebugOutputFollowsTheSections) {
    Sample s = make_sample();
    Bytes b = write_image(s.f);
    Read r;
    DbState::ofRun().debug = 1;
    testing::internal::CaptureStderr();
    int result = read_image(b, r.f);
    std::string err = testing::internal::GetCapturedStderr();
    // Reset before the assertion, which would leave the test at once and let later tests run with
    // debug output.
    DbState::ofRun().debug = 0;
    ASSERT_EQ(result, 0);
    EXPECT_EQ(err,
              "Processing bif 0\nProcessing bif 1\nProcessing bif 2\nProcessing bif 3\n"
              "Processing bif 4\nProcessing bif 5\nProcessing bif 6\nProcessing bif 7\n"
              "bif nodes loaded\nlow level nodes loaded\nsymbol table loaded \n"
              "type table loaded \nlabel table loaded\ncomment strings loaded \n"
              "filename table loaded\ndependence arcs loaded \n");
}

TEST(DepFile, DebugDumpWritesTheCurrentFile) {
    char old_dir[4096];
    ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
    std::string dir = scratch("dump");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    // The dump has a fixed relative name, debug.dep, so the test works in a directory of its own.
    ASSERT_EQ(chdir(dir.c_str()), 0);

    Sample s = make_sample();
    // Ids from 101 to 108 and a count of 0 are what write_nodes would not accept as a numbering
    // from 1. The dump has to renumber first, and the count of 8 afterwards shows that it did.
    for (bfnd* b = s.f->first_bfnd; b; b = b->thread) b->id += 100; // the dump numbers them along the thread
    s.f->bfnd_count = 0;
    file_obj* saved = DbState::ofRun().pointer_on_file_proj;
    DbState::ofRun().pointer_on_file_proj = s.f;
    testing::internal::CaptureStderr();
    writeDepFileInDebugdep();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(s.f->bfnd_count, 8);
    // The renumbering goes through the statement tree and must not disturb the root's link to its
    // file.
    EXPECT_EQ((void*)s.global->control_parent, (void*)s.f);
    Read r;
    ASSERT_EQ(read_image(load("debug.dep"), r.f), 0);
    expect_same_records(s.f, r.f);

    // A file the format cannot hold is reported through Message.
    pdb_test_owned(s.x->name);
    // 70000 bytes do not fit the 16-bit length word, so the write fails inside the dump; it has no
    // result to return and passes the failure on as a warning.
    s.x->name = strdup(std::string(70000, 'n').c_str());
    int warnings = DbState::ofRun().Warning_count;
    testing::internal::CaptureStderr();
    writeDepFileInDebugdep();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Warning : Error, write_nodes() failed (000)\n"), std::string::npos) << err;
    EXPECT_EQ(DbState::ofRun().Warning_count, warnings + 1);

    DbState::ofRun().pointer_on_file_proj = saved;
    remove("debug.dep");
    ASSERT_EQ(chdir(old_dir), 0);
    rmdir(dir.c_str());
}

TEST(DepFile, NextSymbIsRelinkedPerScopeBeforeWriting) {
    Sample s = make_sample();
    symb* stale = s.konst;
    s.x->next_symb = s.x; // the writer must not keep this
    // Symbol p is the last one of the function's scope. Its link leads to a symbol outside that
    // scope's chain, so it cannot close a cycle and stays.
    s.p->next_symb = stale; // the last of its scope keeps its link
    Read r;
    ASSERT_EQ(read_image(write_image(s.f), r.f), 0);
    EXPECT_EQ(s.x->next_symb, s.p);
    // Within the global scope the thread holds f, m and the nameless struct, ids 1, 4 and 10. They
    // are chained in that order, past the symbols of other scopes in between.
    EXPECT_EQ(s.fn->next_symb, s.member);
    EXPECT_EQ(s.member->next_symb, s.anon);
    EXPECT_EQ(s.p->next_symb, stale);
    EXPECT_EQ(r.f->symb_block[1].next_symb, &r.f->symb_block[2]);
}

TEST(DepFile, DebugDumpKeepsCommentsMadeOneAtATime) {
    char old_dir[4096];
    ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
    std::string dir = scratch("dump-comments");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    ASSERT_EQ(chdir(dir.c_str()), 0);

    // The node constructor threads a comment at the head, ahead of the
    // comments read or built before it.
    Sample s = make_sample();
    file_obj* saved = DbState::ofRun().pointer_on_file_proj;
    DbState::ofRun().pointer_on_file_proj = s.f;
    // The comments with ids 1 and 2 now stand second and third on the thread, an order write_nodes
    // refuses. The silent dump therefore shows that comments are renumbered before writing, and
    // the checks below that the references follow the new ids.
    cmnt* c = (cmnt*)newNode(COMMENT_NODE_KIND);
    c->text = strdup("/* on the return */");
    s.ret->comment = c;
    testing::internal::CaptureStderr();
    writeDepFileInDebugdep();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    DbState::ofRun().pointer_on_file_proj = saved;

    Read r;
    ASSERT_EQ(read_image(load("debug.dep"), r.f), 0);
    // Uses the statement's id after the dump, since the dump may have numbered the statements
    // anew.
    bfnd* ret = &r.f->first_bfnd[s.ret->id - 1];
    ASSERT_NE(ret->comment, nullptr);
    EXPECT_STREQ(ret->comment->text, "/* on the return */");
    bfnd* func = &r.f->first_bfnd[s.func->id - 1];
    ASSERT_NE(func->comment, nullptr);
    EXPECT_STREQ(func->comment->text, "/* first */");
    ASSERT_NE(func->comment->next, nullptr);
    EXPECT_STREQ(func->comment->next->text, "");

    remove("debug.dep");
    ASSERT_EQ(chdir(old_dir), 0);
    rmdir(dir.c_str());
}

// Every chain of next_symb links ends within the number of symbols.
bool next_symb_chains_end(const file_obj* f) {
    // A chain without a cycle meets each symbol at most once, so more steps than there are symbols
    // prove a cycle. Starting from each symbol in turn also finds a cycle that the first symbol
    // does not lead to.
    for (symb* s = f->first_symb; s != nullptr; s = s->thread) {
        int steps = 0;
        for (symb* t = s; t != nullptr; t = t->next_symb)
            if (++steps > f->symb_count + 1) return false;
    }
    return true;
}

TEST(DepFile, RelinkingNextSymbLeavesNoCycle) {
    // Scopes whose symbols were chained newest first: relinking them in
    // thread order must not leave the last one pointing back into its own
    // chain.
    Sample s = make_sample();
    s.p->next_symb = s.x;
    s.x->next_symb = nullptr;
    s.anon->next_symb = s.member;
    s.member->next_symb = s.fn;
    s.fn->next_symb = nullptr;
    Read r;
    ASSERT_EQ(read_image(write_image(s.f), r.f), 0);
    EXPECT_TRUE(next_symb_chains_end(s.f));
    EXPECT_TRUE(next_symb_chains_end(r.f));
    EXPECT_EQ(s.x->next_symb, s.p);
    // The old link led back to x, which now stands before p, so it has to be cut. This is the
    // counterpart of the test above, where the last symbol's link left its chain and was kept.
    EXPECT_EQ(s.p->next_symb, nullptr);
    EXPECT_EQ(s.fn->next_symb, s.member);
    EXPECT_EQ(s.member->next_symb, s.anon);
    EXPECT_EQ(s.anon->next_symb, nullptr);
}

TEST(DepFile, CleanPathDropsDotSlashPieces) {
    // A "./" is dropped wherever it stands unless another dot comes right before it. So "../a.c"
    // keeps its start, "abc./" loses its last two characters although they follow a letter, and
    // "././x" is cleaned of both pieces in one call. A lone "." has no slash and stays.
    const struct {
        const char *in, *out;
    } cases[] = {
        {"./src/./a.c", "src/a.c"},
        {"../a.c", "../a.c"},
        {"abc./", "abc"},
        {"a/../b/./c", "a/../b/c"},
        {"././x", "x"},
        {"", ""},
        {".", "."},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        clean_path(&s[0]);
        EXPECT_STREQ(s.c_str(), c.out) << c.in;
    }
}

// ---------------------------------------------------------------------------
// Damaged files.

struct Refusal {
    // One way to damage a good image. The functions are lambdas without captures, so they convert
    // to plain function pointers and find their place from the image alone; they assume the
    // big-endian form of the sample.
    const char* name;
    void (*damage)(Bytes&);
    const char* message; // part of what the reader prints
};

// Word of statement 1, the global statement. Words 0 to 16 are its fixed part, 17 the count of its
// first list, 18 its one child and 19 the count of its empty second list. Statement 2 thus starts
// at word 20.
size_t stmt_word(int stmt1_word) { return 66 + 2 * (size_t)stmt1_word; }

// Offset of statement k's record (1-based) in a big-endian image.
size_t stmt_at(const Bytes& b, int k) {
    size_t at = 66;
    for (int i = 1; i < k; i++) {
        at += 34;
        at += 2 + 2 * (size_t)be16(b, at);
        at += 2 + 2 * (size_t)be16(b, at);
    }
    return at;
}

// Most of the bad ids lie just past the limit of the sample: statement 9 of 8, symbol 11 of 10,
// type 15 of 14, name 3 of 2, string 16 where indices end at 15. They catch a bounds check that is
// off by one. The cases after those on ids keep all references in range but make them run in
// circles.
const Refusal kRefusals[] = {
    {"magic", [](Bytes& b) { b[3] = 'x'; }, "This is not a legal .dep file\n"},
    {"version", [](Bytes& b) { put16(b, 8, 0x0210); }, "Are you sure this is a legal dep file? 1002\n"},
    {"word size", [](Bytes& b) { put16(b, 42, 64); }, "WARNING: .dep file created on a 64 bit machine\n"},
    {"no statement", [](Bytes& b) { put16(b, 48, 0); }, "no statement"},
    {"global id zero", [](Bytes& b) { put16(b, 64, 0); }, "global statement 0"},
    {"global id too big", [](Bytes& b) { put16(b, 64, 9); }, "global statement 9"},
    {"no source-file name", [](Bytes& b) { put16(b, 62, 0); }, "names no source file"},
    {"symbol id too big", [](Bytes& b) { put16(b, stmt_word(5), 11); },
     "read_nodes: damaged.dep: statement 1 refers to symbol 11"},
    {"parent id too big", [](Bytes& b) { put16(b, stmt_word(2), 0xffff); }, "refers to statement 65535"},
    {"file-name id too big", [](Bytes& b) { put16(b, stmt_word(16), 3); }, "refers to source-file name 3"},
    {"more list entries than cells", [](Bytes& b) { put16(b, 46, 5); }, "cells"},
    {"child list id too big", [](Bytes& b) { put16(b, stmt_word(18), 9); }, "refers to statement 9"},
    {"child list id zero", [](Bytes& b) { put16(b, stmt_word(18), 0); },
     "child list of statement 1 names no statement"},
    {"global in a child list", [](Bytes& b) { put16(b, stmt_word(18), 1); },
     "global statement stands in the child list"},
    {"statement in two lists",
     [](Bytes& b) {
         // The function's first child becomes its second one as well.
         size_t list = stmt_word(20) + 34;
         // The function's list 3, 4, 7, 8 becomes 3, 3, 7, 8. The number of cells still agrees, so
         // the repeated statement itself has to be noticed.
         put16(b, list + 4, be16(b, list + 2));
     },
     "more than one child list"},
    {"string index too big", [](Bytes& b) { put16(b, offset_of(b, OFF_NAME) + 2, 16); }, "names string 16"},
    {"string count too big", [](Bytes& b) { put16(b, offset_of(b, OFF_STR), 17); },
     "ends inside the string table"},
    {"string offset beyond the end", [](Bytes& b) { put32(b, 10 + 4 * OFF_STR, (uint32_t)b.size() + 10); },
     "ends inside the string table"},
    {"section offset beyond the end", [](Bytes& b) { put32(b, 10 + 4 * OFF_TYPE, 0xfffffff0u); },
     "wrong location of type nodes"},
    {"arc id zero", [](Bytes& b) { put16(b, offset_of(b, OFF_DEP), 0); },
     "dependence arc record 1 has the id 0"},
    {"arc id too big", [](Bytes& b) { put16(b, offset_of(b, OFF_DEP), 3); },
     "dependence arc record 1 has the id 3"},
    {"arc link too big", [](Bytes& b) { put16(b, offset_of(b, OFF_DEP) + 18, 3); },
     "refers to dependence arc 3"},
    {"type id in an expression", [](Bytes& b) { put16(b, offset_of(b, OFF_LL) + 4, 15); },
     "expression 1 refers to type 15"},
    {"control-parent cycle",
     [](Bytes& b) {
         // The function's parent becomes its own declaration, whose parent
         // is the function.
         ASSERT_EQ(be16(b, stmt_at(b, 3) + 4), 2u);
         // Climbing from statement 2 now leads to 3 and back to 2, without reaching the global
         // statement.
         put16(b, stmt_at(b, 2) + 4, 3);
     },
     "cycle of control parents"},
    {"base-type cycle",
     [](Bytes& b) {
         // The pointer type (type 3, after two atomic types of 8 bytes)
         // points at itself.
         size_t at = offset_of(b, OFF_TYPE) + 16;
         ASSERT_EQ(be16(b, at + 2), (unsigned)T_POINTER);
         // Word 3, the first one after id, variant and name, holds the id of the base type.
         put16(b, at + 6, 3);
     },
     "cycle of base types"},
    {"operand cycle",
     [](Bytes& b) {
         // Expression 13 (EXPR_LIST) becomes its own element.
         size_t at = offset_of(b, OFF_SYMB) - 12;
         // The EXPR_LIST is the last expression and has 12 bytes, so its record ends where the
         // symbols begin. Byte 8 of it is the first operand.
         put16(b, at + 8, 13);
     },
     "cycle of operands"},
    {"next-symbol cycle",
     [](Bytes& b) {
         // Symbol 2, the variable x after the 30 bytes of the function f,
         // becomes the next symbol of itself.
         size_t at = offset_of(b, OFF_SYMB) + 30;
         ASSERT_EQ(be16(b, at + 2), (unsigned)VARIABLE_SYMB);
         // Word 4 of a symbol record holds the next symbol's id. The chain would go from 2 to 2
         // without end.
         put16(b, at + 8, 2);
     },
     "symbol 2 lies in a cycle of next symbols"},
};

TEST(DepFile, DamagedFilesAreRefused) {
    Sample s = make_sample();
    const Bytes good = write_image(s.f);
    for (const Refusal& c : kRefusals) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that the damages do not add up.
        Bytes b = good;
        c.damage(b);
        Read r;
        char path[] = "damaged.dep";
        // Gives the messages a file name to print; one case expects "damaged.dep" in its text.
        r.f->dep_path = path;
        DbState::ofRun().language = 7;
        testing::internal::CaptureStderr();
        int result = read_image(b, r.f);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, -1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // Nothing half-read is left in the record.
        EXPECT_EQ(r.f->first_bfnd, nullptr);
        EXPECT_EQ(r.f->first_symb, nullptr);
        EXPECT_EQ(r.f->bfnd_count, 0);
        EXPECT_EQ(r.f->filename, nullptr);
        // The path is a local array that ends before r does, so the record must not point at it
        // when its destructor runs.
        r.f->dep_path = nullptr;
    }
}

// Chains that the type, parameter and field walks follow to their end.
TEST(DepFile, EndlessChainsAreRefused) {
    // These changes are made to the records in memory and then written. The writer accepts them,
    // as all references stay inside the file; it is the reader that has to follow the chains and
    // refuse them.
    struct Case {
        const char* name;
        void (*change)(Sample&);
        const char* message;
    };
    const Case cases[] = {
        {"typedef of itself", [](Sample& s) { s.tname->type = s.t_derived; },
         "type 8 lies in a cycle of base types or typedef names"},
        {"typedef of a pointer to itself",
         [](Sample& s) {
             // The chain passes through three records: the derived type 8 names the symbol T, T
             // has the pointer type 3, and the base type of that is type 8 again. Following base
             // types alone or typedef names alone would not find it.
             s.tname->type = s.t_ptr;
             TYPE_BASE_TYPE(s.t_ptr) = s.t_derived;
         },
         "cycle of base types or typedef names"},
        {"parameter list back to its start", [](Sample& s) { SYMB_NEXT_PARAM(s.p) = s.x; },
         "cycle of parameters"},
        {"function in a parameter list", [](Sample& s) { SYMB_NEXT_PARAM(s.p) = s.member; },
         "the parameter list of symbol 1 holds the function symbol 4"},
        {"field list back to its start", [](Sample& s) { SYMB_NEXT_MEMBER(s.member) = s.field; },
         "cycle of fields and members"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s = make_sample();
        c.change(s);
        const Bytes b = write_image(s.f);
        Read r;
        testing::internal::CaptureStderr();
        EXPECT_EQ(read_image(b, r.f), -1);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(r.f->first_symb, nullptr);
    }
}

TEST(DepFile, WordSizeIsCheckedAfterTheLanguageIsStored) {
    Sample s = make_sample();
    Bytes b = write_image(s.f);
    put16(b, 42, 64);
    // The file says language 0 while the run holds 1, so the two checks at the end can tell a
    // stored language from one left over. Both the record and the run keep it although the read is
    // refused.
    put16(b, 44, 0);
    DbState::ofRun().language = 1;
    Read r;
    testing::internal::CaptureStderr();
    EXPECT_EQ(read_image(b, r.f), -1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.f->language, 0);
    EXPECT_EQ(DbState::ofRun().language, 0);
}

TEST(DepFile, EveryTruncationIsRefused) {
    Sample s = make_sample();
    const Bytes good = write_image(s.f);
    const Bytes goods[2] = {good, to_little_endian(good)};
    for (const Bytes& full : goods)
        for (size_t n = 0; n < full.size(); n++) {
            Bytes cut(full.begin(), full.begin() + (long)n);
            Read r;
            testing::internal::CaptureStderr();
            int result = read_image(cut, r.f);
            testing::internal::GetCapturedStderr();
            ASSERT_EQ(result, -1) << "cut at " << n;
            EXPECT_EQ(r.f->first_llnd, nullptr);
        }
}

TEST(DepFile, PaddingBetweenSectionsIsSkippedWithAWarning) {
    Sample s = make_sample();
    Bytes b = write_image(s.f);
    const size_t at = offset_of(b, OFF_LL);
    b.insert(b.begin() + (long)at, 6, 0xee);
    // The padding goes in front of the expressions, the first section with an offset, so all eight
    // offsets grow by 6 while the statements stay in place. The reader then finds itself 6 bytes
    // early once; the later sections lie where it expects them, hence a single warning.
    for (int i = 0; i < 8; i++) put32(b, 10 + 4 * (size_t)i, offset_of(b, i) + 6);
    Read r;
    testing::internal::CaptureStderr();
    ASSERT_EQ(read_image(b, r.f), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "read_nodes: wrong location of low level nodes\n");
    expect_same_records(s.f, r.f);
}

TEST(DepFile, ArcsLandAtTheirIds) {
    Sample s = make_sample();
    Bytes b = write_image(s.f);
    const size_t at = offset_of(b, OFF_DEP);
    // Exchanges the two arc records of 24 words, 48 bytes each, so the file holds arc 2 before arc
    // 1. The result has to be the same because the position in the array comes from the id and not
    // from the order in the file.
    std::swap_ranges(b.begin() + (long)at, b.begin() + (long)at + 48, b.begin() + (long)at + 48);
    Read r;
    ASSERT_EQ(read_image(b, r.f), 0);
    expect_same_records(s.f, r.f);
}

TEST(DepFile, EmptyKindsHaveNoRecords) {
    file_obj* f = (file_obj*)calloc(1, sizeof(file_obj));
    pdb_test_made().files.push_back(f);
    f->language = 1;
    // A source-file name and a global statement are the least a readable file has; the reader
    // refuses one without either.
    add_name(f, "e.c");
    f->global_stmt = make_bfnd(f, GLOBAL_SCOPE_STMT, nullptr, nullptr, nullptr, nullptr);
    Read r;
    ASSERT_EQ(read_image(write_image(f), r.f), 0);
    EXPECT_EQ(r.f->bfnd_count, 1);
    EXPECT_EQ(r.f->first_llnd, nullptr);
    // An empty kind has NULL at both ends, so code that appends must test for it.
    EXPECT_EQ(r.f->last_llnd, nullptr);
    EXPECT_EQ(r.f->llnd_count, 0);
    EXPECT_EQ(r.f->first_dep, nullptr);
    EXPECT_EQ(r.f->first_blob, nullptr);
    EXPECT_EQ(r.f->next_blob, nullptr);
}

// ---------------------------------------------------------------------------
// What the format cannot hold is refused before the file is touched.

struct WriterRefusal {
    // Like Refusal, but the change is made to the records before writing, and the message is the
    // writer's.
    const char* name;
    void (*damage)(Sample&);
    const char* message;
};

const WriterRefusal kWriterRefusals[] = {
    {"ids out of thread order",
     [](Sample& s) {
         // Comments chained newest first, as a head insertion leaves them.
         s.c2->thread = s.c1;
         // The thread now runs through the comments 2 and 1, while the writer expects ids that
         // rise along it.
         s.c1->thread = nullptr;
         s.f->first_cmnt = s.c2;
     },
     "comment ids do not run"},
    {"reference outside the file",
     [](Sample& s) {
         // Static because the file still points at it after the lambda has returned. Its id equals
         // that of a real expression, so a check of the id alone would let it pass and write a
         // reference to the wrong record.
         static llnd stray;
         stray.id = 1;
         s.ifs->expr[0] = &stray;
     },
     "statement 4 refers to expression 1, which is not in the file's threads"},
    {"65536 types",
     [](Sample& s) {
         // One type more than a 16-bit id can number.
         for (int i = s.f->type_count; i < 65536; i++) make_type(s.f, T_VOID);
     },
     "more than 65535 types"},
    {"a string longer than 65535 bytes",
     [](Sample& s) {
         pdb_test_owned(s.x->name);
         s.x->name = strdup(std::string(65536, 'n').c_str());
     },
     "a string of 65536 bytes"},
    {"no global statement",
     [](Sample& s) {
         s.f->global_stmt = nullptr;
         // Clearing the pointer alone would leave a statement of the global variant on the thread;
         // with both changed the file has no trace of a global statement.
         s.global->variant = BASIC_BLOCK_STMT;
     },
     "no global statement"},
};

TEST(DepFile, WriterRefusesWhatTheFormatCannotHold) {
    for (const WriterRefusal& c : kWriterRefusals) {
        SCOPED_TRACE(c.name);
        Sample s = make_sample();
        c.damage(s);
        std::string path = scratch("refused.dep");
        // Puts an old file in place so that the test can tell a refusal before opening from one
        // after it: opening for writing would already have emptied the file.
        save(path, Bytes{'o', 'l', 'd'});
        testing::internal::CaptureStderr();
        int result = write_nodes(s.f, path.c_str());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, -1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(load(path), (Bytes{'o', 'l', 'd'})) << "the old file was touched";
        remove(path.c_str());
    }
}

TEST(DepFile, WriterAcceptsTheLimits) {
    Sample s = make_sample();
    // A child list is not held to a fixed buffer: a body of 3000 statements
    // is written and read back whole.
    for (int i = 0; i < 2996; i++)
        pdb_test_add_child(s.f, s.func, make_bfnd(s.f, CONTINUE_STMT, nullptr, nullptr, nullptr, nullptr), 1);
    // Fills the types up to 65535, the largest number that still fits; the refusal table holds the
    // next one.
    for (int i = s.f->type_count; i < 65535; i++) make_type(s.f, T_VOID);
    Read r;
    ASSERT_EQ(read_image(write_image(s.f), r.f), 0);
    EXPECT_EQ(r.f->type_count, 65535);
    int n = 0;
    for (blob* c = r.f->first_bfnd[1].child_list1; c; c = c->next, n++) {
        if (n >= 4) { // the statements added after the sample's own four
            // The new statements got their ids from 9 upwards after the sample's 8, and are
            // appended behind its four children. Entry n of the list thus has the id n + 5, which
            // checks the order and not just the length.
            ASSERT_EQ(c->stmt->id, 9 + (n - 4));
        }
    }
    EXPECT_EQ(n, 3000);
    EXPECT_EQ(r.f->bfnd_count, 8 + 2996);
}

TEST(DepFile, ChildListsBeyondTheFormatAreRefused) {
    // 65536 entries cannot be counted in 16 bits.
    Sample s = make_sample();
    bfnd* c = make_bfnd(s.f, CONTINUE_STMT, nullptr, nullptr, nullptr, nullptr);
    // One block for all cells, each naming the same statement: it is the length of the list that
    // counts here, and 65536 real statements would run into the limit on statements instead.
    blob* cells = (blob*)calloc(65536, sizeof(blob));
    for (int i = 0; i < 65536; i++) {
        cells[i].stmt = c;
        cells[i].next = i + 1 < 65536 ? &cells[i + 1] : nullptr;
    }
    s.func->child_list2 = cells;
    testing::internal::CaptureStderr();
    EXPECT_EQ(write_nodes(s.f, scratch("too-long.dep").c_str()), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("more than 65535"), std::string::npos) << err;
    // The list has to be taken off the statement before its block is freed, as the file keeps the
    // statement beyond this test's use of it.
    s.func->child_list2 = nullptr;
    free(cells);
}

TEST(DepFile, UnwritablePathIsReported) {
    Sample s = make_sample();
    testing::internal::CaptureStderr();
    EXPECT_EQ(write_nodes(s.f, "/nonexistent-dir/x.dep"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not open /nonexistent-dir/x.dep for write\n");
}

TEST(DepFile, FullDiskLeavesNoPartialFile) {
    // Writing to /dev/full fails for lack of space although opening it succeeds, which reaches the
    // writer's error path without filling a disk. Systems without the device skip the test.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    Sample s = make_sample();
    testing::internal::CaptureStderr();
    EXPECT_EQ(write_nodes(s.f, "/dev/full"), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("write_nodes(): "), std::string::npos) << err;
    // Cleaning up after a failed write must not delete a path that is a device, which could happen
    // to a user with the rights for it.
    EXPECT_EQ(access("/dev/full", F_OK), 0) << "only a regular partial file may be removed";
}

// The fuzz target's seed corpus is the writer's output for the sample files
// (and the little-endian twins); TAVO_UPDATE_DEP_SEEDS=1 writes it anew.
TEST(DepFile, SeedCorpusIsTheWritersOutput) {
    Sample s = make_sample();
    file_obj* small = (file_obj*)calloc(1, sizeof(file_obj));
    pdb_test_made().files.push_back(small);
    small->language = 1;
    // The small file has three statements, one type, one symbol and two expressions, so a fuzzer
    // can alter it with less data than the full sample needs.
    add_name(small, "t.c_2.c");
    bfnd* global = make_bfnd(small, GLOBAL_SCOPE_STMT, nullptr, nullptr, nullptr, nullptr);
    small->global_stmt = global;
    bfnd* decl = make_bfnd(small, VAR_DECL_STMT, nullptr, nullptr, nullptr, nullptr);
    bfnd* end = make_bfnd(small, CONTROL_END_STMT, nullptr, nullptr, nullptr, nullptr);
    pdb_test_add_child(small, global, decl, 1);
    pdb_test_add_child(small, global, end, 1);
    data_type* dbl = make_type(small, T_DOUBLE);
    symb* x = make_symb(small, VARIABLE_SYMB, "x");
    x->type = dbl;
    x->scope = global;
    llnd* ref = make_llnd(small, VAR_REF, nullptr, nullptr, x);
    ref->type = dbl;
    decl->expr[0] = make_llnd(small, EXPR_LIST, ref, nullptr, nullptr);
    decl->line = 1;

    const Bytes sample = write_image(s.f), tiny = write_image(small);
    const struct {
        const char* name;
        Bytes bytes;
    } seeds[] = {{"sample.dep", sample},
                 {"sample-le.dep", to_little_endian(sample)},
                 {"small.dep", tiny},
                 {"small-le.dep", to_little_endian(tiny)}};
    const std::string dir = std::string(TAVO_SOURCE_DIR) + "/pdb/db/fuzz/corpus/";
    const char* update = getenv("TAVO_UPDATE_DEP_SEEDS");
    for (const auto& seed : seeds) {
        // Writes into the source tree, and just when the variable is exactly "1". The comparison
        // that follows then passes trivially; in a normal run it fails as soon as a change to the
        // writer or to make_sample alters the bytes.
        if (update && strcmp(update, "1") == 0) save(dir + seed.name, seed.bytes);
        EXPECT_EQ(load(dir + seed.name), seed.bytes) << seed.name;
        Read r;
        EXPECT_EQ(read_image(seed.bytes, r.f), 0) << seed.name;
    }
}

// Every seed, also the front end's files of the test programs, must be
// accepted, or the fuzzing never gets past the reader with it.
TEST(DepFile, EverySeedIsRead) {
    const std::string dir = std::string(TAVO_SOURCE_DIR) + "/pdb/db/fuzz/corpus/";
    DIR* d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    int seeds = 0;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // Skips the directory's own entries and other files. The length is tested first because
        // size() - 4 is unsigned and would wrap for shorter names.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".dep") != 0) continue;
        seeds++;
        Read r;
        // Takes warnings off the test's output; a seed may cause some and still be accepted.
        testing::internal::CaptureStderr();
        EXPECT_EQ(read_image(load(dir + name), r.f), 0) << name;
        testing::internal::GetCapturedStderr();
    }
    closedir(d);
    // The four seeds of the test above and at least one more, so that an emptied or wrong
    // directory does not pass unnoticed.
    EXPECT_GE(seeds, 5);
}

} // namespace
