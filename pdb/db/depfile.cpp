// Reader and writer of program-database files (see depfile.h for the
// contract). The reader takes the stream's bytes into memory and checks every
// count, id, offset and string index against the file before it uses it, so
// a damaged file is refused instead of corrupting memory. The writer encodes
// every section in memory first, so that what the format cannot hold is
// refused before anything is written.
#include "pdb/db/depfile.h"

#include <errno.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <filesystem>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "pdb/db/file_records.h"
#include "pdb/db/reflist.h"

namespace {

// Eight bytes without a terminating NUL, so the array is compared with memcmp and copied by length
// and must not be passed to a string function. The writer puts the version at byte 10 - 2 = 8, the
// eight offsets at bytes 10 to 41, the header words from byte 42 and the statements from byte 66.
const char kMagic[8] = {'p', 'r', 'o', 'g', '.', 'd', 'e', 'p'};

// ---------------------------------------------------------------------------
// Payload layouts of symbols and types, shared by reader and writer.

enum WordKind {
    W_INT, // u16 integer, zero-extended on reading
    W_SINT, // u16 integer, sign-extended on reading
    W_HI, // high half of a 32-bit integer word
    W_LO, // low half of the same word
    W_STMT,
    W_EXPR,
    W_SYMB,
    W_TYPE
};

// Ties one 16-bit word of the file to one payload slot. The order of the entries in a table is the
// order of the words in the file, not the order of the slots. Reader and writer walk the same
// tables, so editing an entry changes what both of them understand as the format.
struct PayloadField {
    WordKind kind;
    int slot;
};

// A view of one of the static tables below; it owns nothing and can be passed by value.
struct Layout {
    const PayloadField* fields;
    int count;
};

// The count comes from the array type, so a table can gain or lose an entry without a separate
// length to keep in step.
template <size_t N>
Layout layout(const PayloadField (&f)[N]) {
    return Layout{f, (int)N};
}

const PayloadField kConstSymb[] = {{W_EXPR, 0}};
// The file order departs from the slot order here: the five words go to slots 0, 3, 4, 2 and 5.
const PayloadField kFieldSymb[] = {{W_INT, 0}, {W_SYMB, 3}, {W_SYMB, 4}, {W_SYMB, 2}, {W_EXPR, 5}};
const PayloadField kVarSymb[] = {{W_INT, 0}, {W_SYMB, 1}, {W_SYMB, 2}};
const PayloadField kProgSymb[] = {{W_SYMB, 0}, {W_STMT, 2}};
// Slot 1 holds an int in this layout and in the member-function one, while a variable keeps its
// next parameter there. check_symbol_chains depends on that difference.
const PayloadField kFuncSymb[] = {{W_INT, 1},  {W_INT, 2},  {W_INT, 3},  {W_SYMB, 4},
                                  {W_SYMB, 5}, {W_SYMB, 6}, {W_STMT, 9}, {W_INT, 7}};
const PayloadField kMemberSymb[] = {{W_INT, 1},   {W_INT, 2},   {W_INT, 3},  {W_SYMB, 4},
                                    {W_SYMB, 5},  {W_SYMB, 6},  {W_STMT, 9}, {W_SYMB, 14},
                                    {W_SYMB, 15}, {W_SYMB, 13}, {W_INT, 7}};
const PayloadField kSymb507[] = {{W_INT, 0}, {W_SYMB, 2}, {W_SYMB, 3}, {W_EXPR, 4}};

// Chooses the payload words that follow the common part of a symbol record. The record carries no
// length, so the variant alone tells the reader how many words to take. A variant without a layout
// has no payload words: the writer stores none of its slots and the reader leaves them zero.
Layout symb_layout(int variant) {
    switch (variant) {
        case CONSTANT_SYMB:
            return layout(kConstSymb);
        case ENUM_SYMB:
        case FIELD_SYMB:
            return layout(kFieldSymb);
        case VARIABLE_SYMB:
            return layout(kVarSymb);
        case PROGRAM_SYMB:
            return layout(kProgSymb);
        case PROCEDURE_SYMB:
        case FUNCTION_SYMB:
        case PROCESS_SYMB:
            return layout(kFuncSymb);
        case MEMBER_FUNC_SYMB:
            return layout(kMemberSymb);
        case SYMB_507:
            return layout(kSymb507);
        default:
            return Layout{nullptr, 0};
    }
}

const PayloadField kAtomicType[] = {{W_EXPR, 2}};
const PayloadField kStructType[] = {{W_INT, 0}, {W_SYMB, 2}, {W_STMT, 3}, {W_TYPE, 4}};
const PayloadField kType558[] = {{W_TYPE, 0}, {W_EXPR, 1}, {W_EXPR, 2}};
const PayloadField kBaseType[] = {{W_TYPE, 0}};
const PayloadField kArrayType[] = {{W_INT, 1}, {W_TYPE, 0}, {W_EXPR, 2}};
const PayloadField kType561[] = {{W_INT, 0}, {W_SYMB, 2}};
// Slot 3 is a 32-bit value spread over two words. W_HI has to come before W_LO, because reading
// the high half assigns the slot and reading the low half ORs into it. For example 0x408000 is
// stored as 0x0040 followed by 0x8000.
const PayloadField kDescriptType[] = {{W_INT, 1}, {W_HI, 3},  {W_LO, 3},  {W_INT, 4},
                                      {W_INT, 5}, {W_INT, 6}, {W_TYPE, 0}};
// Slot 1 is read with sign extension, so a stored 0xffff comes back as -1. Slot 6 is split into
// two halves as in the descriptor layout.
const PayloadField kPointerType[] = {{W_TYPE, 0}, {W_SINT, 1}, {W_HI, 6}, {W_LO, 6}};
const PayloadField kDerivedType[] = {{W_SYMB, 0}, {W_TYPE, 1}};
const PayloadField kTemplateType[] = {{W_SYMB, 0}, {W_EXPR, 1}};
const PayloadField kSequenceType[] = {{W_TYPE, 0}, {W_EXPR, 1}};
const PayloadField kIdlStringType[] = {{W_EXPR, 0}};

// The counterpart of symb_layout for types. T_POINTER has four payload words and T_DESCRIPT seven,
// so their records take 14 and 20 bytes together with the three common words. Slots that a layout
// leaves out are not stored and are zero after a read.
Layout type_layout(int variant) {
    switch (variant) {
        case T_INT:
        case T_FLOAT:
        case T_DOUBLE:
        case T_CHAR:
        case T_BOOL:
        case T_STRING:
        case T_COMPLEX:
        case T_DOUBLE_COMPLEX:
            return layout(kAtomicType);
        case T_ENUM:
        case T_UNION:
        case T_STRUCT:
        case T_CLASS:
        case T_DERIVED_CLASS:
        case T_COLLECTION:
            return layout(kStructType);
        case TYPE_558:
            return layout(kType558);
        case TYPE_559:
        case T_FUNCTION:
            return layout(kBaseType);
        case T_ARRAY:
            return layout(kArrayType);
        case TYPE_561:
            return layout(kType561);
        case T_DESCRIPT:
            return layout(kDescriptType);
        case T_POINTER:
        case T_REFERENCE:
            return layout(kPointerType);
        case T_DERIVED_TYPE:
        case T_DERIVED_COLLECTION:
        case T_COLLBASE:
            return layout(kDerivedType);
        case T_DERIVED_TEMPLATE:
            return layout(kTemplateType);
        case T_IDL_SEQUENCE:
            return layout(kSequenceType);
        case T_IDL_STRING:
            return layout(kIdlStringType);
        default:
            return Layout{nullptr, 0};
    }
}

// How an expression's payload is stored.
enum ExprPayload { E_INT32, E_SHORT, E_CHAR, E_TEXT, E_LABEL, E_SYMB_INT, E_INT_OPS, E_SYMB_OPS };

// Decides how many bytes follow the three common words of an expression, and which member of the
// value union is live. It serves the reader, the writer and, through expr_holds_text, the release
// of texts. A variant listed under E_TEXT must therefore hold a heap string of its own in
// value.text; an unlisted variant is taken to hold a symbol and two operands.
ExprPayload expr_payload(int variant) {
    switch (variant) {
        case INT_VAL:
        case LONG_VAL:
        case UNSIGNED_VAL:
        case UNSIGNED_LONG_VAL:
            return E_INT32;
        case BOOL_VAL:
            return E_SHORT;
        case CHAR_VAL:
            return E_CHAR;
        case FLOAT_VAL:
        case DOUBLE_VAL:
        case STRING_VAL:
        case KEYWORD_VAL:
        case LONG_DOUBLE_VAL:
        case STRING_EXP:
            return E_TEXT;
        case LABEL_REF:
            return E_LABEL;
        case EXPR_325:
        case EXPR_326:
        case EXPR_327:
            return E_SYMB_INT;
        case EXPR_414:
            return E_INT_OPS;
        default:
            return E_SYMB_OPS;
    }
}

// ---------------------------------------------------------------------------
// Reader

struct ReadFail {};

// State of one read. The bytes of the stream sit in buf, pos is the next byte to decode, and the
// record arrays are allocated from the header's counts before a section is decoded. A reference
// can thus be turned into a pointer even when its target comes later in the file.
struct Reader {
    file_obj* file = nullptr;
    std::vector<unsigned char> buf;
    size_t pos = 0;
    // True when the version word made sense only with its bytes exchanged. It then applies to the
    // other numbers of the file too.
    bool swap = false;

    // String table: every record that points at a string owns it, so an
    // index used a second time gets its own copy.
    std::vector<char*> strings;
    // One flag a string: set once a record has taken over the table's own copy. read_nodes frees
    // the strings whose flag is still clear after a successful read.
    std::vector<unsigned char> string_used;
    // The extra duplicates handed out by string_at. They are listed so that a failed read can free
    // them; after a successful one the records own them.
    std::vector<char*> copies;

    // Arrays indexed by id - 1, each allocated as one zeroed block. An array whose count is 0
    // stays NULL.
    bfnd* stmts = nullptr;
    llnd* exprs = nullptr;
    symb* symbs = nullptr;
    data_type* types = nullptr;
    Label* labels = nullptr;
    cmnt* comments = nullptr;
    file_name* names = nullptr;
    dep* deps = nullptr;
    blob* cells = nullptr;
    int n_stmt = 0, n_expr = 0, n_symb = 0, n_type = 0, n_label = 0, n_cmnt = 0, n_name = 0, n_dep = 0,
        n_cell = 0;
    // Cells are handed out from the front of the block as the child lists are read, so this is
    // both the number in use and the index of the next free one.
    int cells_used = 0;

    [[noreturn]] void fail(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    [[noreturn]] void truncated(const char* section);

    // The first test matters because pos may have been set from an offset in the file that lies
    // beyond the buffer; the unsigned subtraction would then wrap to a huge number and let the
    // read through. The bytes 0x12 0x34 give 0x1234, or 0x3412 when swap is set.
    unsigned u16(const char* section) {
        if (pos > buf.size() || buf.size() - pos < 2) truncated(section);
        const unsigned char* p = &buf[pos];
        pos += 2;
        return swap ? (unsigned)(p[0] | (p[1] << 8)) : (unsigned)((p[0] << 8) | p[1]);
    }

    uint32_t u32(const char* section) {
        if (pos > buf.size() || buf.size() - pos < 4) truncated(section);
        const unsigned char* p = &buf[pos];
        pos += 4;
        if (swap)
            return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
        return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3];
    }

    // Turns a file id into a pointer. Id 0 stands for no record, and ids 1 to count select
    // elements 0 to count - 1. The target may not have been decoded yet, so callers may store the
    // pointer but can't rely on the target's contents until its section has been read. The owner
    // arguments serve the message.
    template <class T>
    T* ref(T* base, int count, unsigned id, const char* what, const char* owner, int owner_id) {
        if (id == 0) return nullptr;
        if ((int)id > count)
            fail("%s %d refers to %s %u, but the file holds only %d\n", owner, owner_id, what, id, count);
        return &base[id - 1];
    }

    bfnd* stmt_ref(unsigned id, const char* owner, int owner_id) {
        return ref(stmts, n_stmt, id, "statement", owner, owner_id);
    }
    llnd* expr_ref(unsigned id, const char* owner, int owner_id) {
        return ref(exprs, n_expr, id, "expression", owner, owner_id);
    }
    symb* symb_ref(unsigned id, const char* owner, int owner_id) {
        return ref(symbs, n_symb, id, "symbol", owner, owner_id);
    }
    data_type* type_ref(unsigned id, const char* owner, int owner_id) {
        return ref(types, n_type, id, "type", owner, owner_id);
    }
    Label* label_ref(unsigned id, const char* owner, int owner_id) {
        return ref(labels, n_label, id, "label", owner, owner_id);
    }
    cmnt* cmnt_ref(unsigned id, const char* owner, int owner_id) {
        return ref(comments, n_cmnt, id, "comment", owner, owner_id);
    }
    dep* dep_ref(unsigned id, const char* owner, int owner_id) {
        return ref(deps, n_dep, id, "dependence arc", owner, owner_id);
    }
    file_name* name_ref(unsigned id, const char* owner, int owner_id) {
        return ref(names, n_name, id, "source-file name", owner, owner_id);
    }

    char* string_at(unsigned index, const char* owner, int owner_id);
    void release_all();
};

// One reader shared by the functions of this section, so a second read must not start while one is
// running. read_nodes replaces it with a fresh one before and after its work.
Reader R;

// Messages of the consistency checks name the file when the opener gave
// its path.
void print_read_prefix() {
    if (R.file != nullptr && R.file->dep_path != nullptr)
        fprintf(stderr, "read_nodes: %s: ", R.file->dep_path);
    else
        fputs("read_nodes: ", stderr);
}

// Leaves the read by throwing ReadFail, which read_nodes catches to free the partial data and
// answer -1. Callers need no cleanup of their own and can rely on the checked condition after the
// call.
void Reader::fail(const char* fmt, ...) {
    print_read_prefix();
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stderr, fmt, ap);
    va_end(ap);
    throw ReadFail();
}

// The message is picked by comparing the section text, so the names that read_ll_nodes and
// read_blob_nodes pass must stay equal to the two literals tested here.
void Reader::truncated(const char* section) {
    // The two sections with a message of their own report the short read
    // like a failed system read.
    if (strcmp(section, "low level nodes") == 0)
        fprintf(stderr, "read_ll_nodes: Unexpected end of file\n");
    else if (strcmp(section, "child list") == 0)
        fprintf(stderr, "read_blob_nodes: Unexpected end of file\n");
    else {
        print_read_prefix();
        fprintf(stderr, "the file ends inside the %s\n", section);
    }
    throw ReadFail();
}

// A count of 0 gives NULL without an error; ref refuses each nonzero id for such a kind, so the
// NULL base is not indexed. The zero fill is relied upon: fields that the file does not store,
// such as props, ref_list and the payload slots outside a layout, keep the value given here.
void* read_calloc(size_t n, size_t size) {
    if (n == 0) return nullptr;
    void* p = calloc(n, size);
    if (p == nullptr) R.fail("No more space\n");
    return p;
}

// Gives the caller a string that it owns. The first request for an index hands over the table's
// copy, and a later request for the same index gets a duplicate. If a symbol and a comment both
// name string 3, the two can be freed separately, and changing one in place leaves the other as it
// was.
char* Reader::string_at(unsigned index, const char* owner, int owner_id) {
    if (index >= strings.size())
        fail("%s %d names string %u, but the string table holds %zu\n", owner, owner_id, index,
             strings.size());
    if (!string_used[index]) {
        string_used[index] = 1;
        return strings[index];
    }
    char* copy = strdup(strings[index]);
    if (copy == nullptr) {
        dbFail("read_str_tbl: No more space");
    }
    copies.push_back(copy);
    return copy;
}

// Frees everything this read allocated (used on failure).
void Reader::release_all() {
    // Frees the table's strings whether or not a record has taken them, since the records go as
    // whole blocks without freeing their texts. Entries not yet read are NULL, which free accepts.
    // After a successful read this must not run, because the strings and blocks then belong to the
    // file.
    for (char* s : strings) free(s);
    for (char* s : copies) free(s);
    free(stmts);
    free(exprs);
    free(symbs);
    free(types);
    free(labels);
    free(comments);
    free(names);
    free(deps);
    free(cells);
}

// Takes the stream's bytes from the current position to the end.
bool slurp(FILE* fp, std::vector<unsigned char>& buf) {
    // The file's size, where known, spares the buffer its regrowth.
    struct stat st;
    // The size is only a hint for reserve. A stream without a useful size, or one of 2 GiB and
    // more, skips it, and the loop below still takes whatever bytes arrive.
    if (fstat(fileno(fp), &st) == 0 && st.st_size > 0 && (uintmax_t)st.st_size > buf.size() &&
        (uintmax_t)st.st_size < (uintmax_t)1 << 31)
        buf.reserve((size_t)st.st_size);
    unsigned char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, fp)) > 0) buf.insert(buf.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error, and ferror tells the two apart. A file that
    // is merely too short passes here and is refused later by u16 or u32.
    return !ferror(fp);
}

// Checks the magic and version, loads the rest of the stream and fills offsets. Returns 0, or -1
// with a message already printed. A NULL stream is treated like a file with the wrong magic.
int read_preamble(uint32_t offsets[8]) {
    FILE* fp = R.file->fid;
    unsigned char magic[8];
    errno = 0;
    size_t got = fp ? fread(magic, 1, sizeof magic, fp) : 0;
    if (got != sizeof magic || memcmp(magic, kMagic, sizeof magic) != 0) {
        fprintf(stderr, "This is not a legal .dep file\n");
        return -1;
    }
    // The magic bytes go back to the front of the buffer, so that an index into buf equals the
    // offset in the file. The recorded section offsets can then be assigned to pos directly.
    R.buf.assign(magic, magic + sizeof magic);
    if (!slurp(fp, R.buf)) {
        perror("read_nodes");
        return -1;
    }
    R.pos = 8;
    unsigned version = R.u16("preamble");
    // The version doubles as the byte-order test. It is first read high byte first; if it does not
    // match, the bytes are exchanged (0x1200 becomes 0x0012) and compared again. swap is set
    // before the offsets are read, so they are decoded in the same order.
    if (version != DEP_FILE_VERSION) {
        R.swap = true;
        version = ((version & 0xff) << 8) | (version >> 8);
        if (version != DEP_FILE_VERSION) {
            fprintf(stderr, "Are you sure this is a legal dep file? %x\n", version);
            return -1;
        }
    }
    for (int i = 0; i < 8; i++) offsets[i] = R.u32("preamble");
    return 0;
}

// The string table is the last section of the file but is read first, because other records name
// their strings by index and string_at needs the text at hand.
void read_str_tbl(uint32_t offset) {
    R.pos = offset;
    unsigned count = R.u16("string table");
    // The entries start as NULL, so a failure halfway through the table leaves nothing undefined
    // for release_all to free.
    R.strings.assign(count, nullptr);
    R.string_used.assign(count, 0);
    for (unsigned i = 0; i < count; i++) {
        unsigned len = R.u16("string table");
        // The length comes from the file, so it is compared with the bytes that remain before
        // anything is copied. The strings are stored without a terminator; the extra byte
        // allocated below holds the NUL.
        if (R.pos > R.buf.size() || R.buf.size() - R.pos < len) R.truncated("string table");
        char* s = (char*)malloc(len + 1);
        if (s == nullptr) {
            dbFail("read_str_tbl: No more space");
        }
        memcpy(s, &R.buf[R.pos], len);
        s[len] = '\0';
        R.strings[i] = s;
        R.pos += len;
    }
}

// Reads one child list: a count, then that many statement ids. The cells of a list are consecutive
// in the block, so next is simply the following cell. With cells_used at 5 and a count of 3 the
// list takes cells 5, 6 and 7 and cells_used becomes 8. An empty list is just its zero count,
// takes no cell and gives NULL.
blob* read_blob_nodes(int stmt_id) {
    unsigned n = R.u16("child list");
    if (n == 0) return nullptr;
    // The block was sized from the header, so a list that asks for more than what is left would
    // run past its end.
    if ((int)n > R.n_cell - R.cells_used)
        R.fail("the child lists hold more than the %d cells the header gives\n", R.n_cell);
    blob* first = &R.cells[R.cells_used];
    for (unsigned i = 0; i < n; i++) {
        blob* c = &R.cells[R.cells_used++];
        unsigned id = R.u16("child list");
        // An empty entry would put a NULL statement into a child list,
        // which every walk over the tree takes for a statement.
        if (id == 0) R.fail("entry %u of a child list of statement %d names no statement\n", i + 1, stmt_id);
        c->stmt = R.stmt_ref(id, "statement", stmt_id);
        c->next = i + 1 < n ? c + 1 : nullptr;
    }
    return first;
}

// A statement is 17 words followed by its two child lists, so its length varies and the section
// can only be read from front to back.
void read_bif_nodes() {
    for (int i = 0; i < R.n_stmt; i++) {
        bfnd* s = &R.stmts[i];
        if (DbState::ofRun().debug) fprintf(stderr, "Processing bif %d\n", i);
        unsigned w[17];
        // Word 0, the stored id, is read to keep the position right but not used: a statement's id
        // is its position in the section.
        for (unsigned& x : w) x = R.u16("statement section");
        const int id = i + 1;
        s->variant = (int)w[1];
        // The global statement is written with parent 0 and so gets NULL here. read_all stores the
        // file record in its place once the checks have passed.
        s->control_parent = R.stmt_ref(w[2], "statement", id);
        s->stmt_ref = R.stmt_ref(w[3], "statement", id);
        s->comment = R.cmnt_ref(w[4], "statement", id);
        s->symbol = R.symb_ref(w[5], "statement", id);
        for (int k = 0; k < 3; k++) s->expr[k] = R.expr_ref(w[6 + k], "statement", id);
        s->dep_from = R.dep_ref(w[9], "statement", id);
        s->dep_to = R.dep_ref(w[10], "statement", id);
        s->label = R.label_ref(w[11], "statement", id);
        s->label_use = R.label_ref(w[12], "statement", id);
        s->line = (int)w[13];
        s->line_extra = (int)w[14];
        s->decl_specs = (int)w[15];
        s->filename = R.name_ref(w[16], "statement", id);
        // The two lists follow each other in the file, so these two calls must keep their order.
        s->child_list1 = read_blob_nodes(id);
        s->child_list2 = read_blob_nodes(id);
    }
    if (DbState::ofRun().debug) fprintf(stderr, "bif nodes loaded\n");
}

// Three common words are followed by a payload whose size depends on the variant: an E_INT32
// record takes 10 bytes, an E_SHORT one 8 and an E_SYMB_OPS one 12. Taking the wrong case for one
// record would shift the reading of those after it.
void read_ll_nodes() {
    const char* sec = "low level nodes";
    for (int i = 0; i < R.n_expr; i++) {
        llnd* e = &R.exprs[i];
        const int id = i + 1;
        R.u16(sec); // stored id: records are numbered by position
        e->variant = (int)R.u16(sec);
        e->type = R.type_ref(R.u16(sec), "expression", id);
        switch (expr_payload(e->variant)) {
            case E_INT32:
                e->value.ival = (int)R.u32(sec);
                break;
            case E_SHORT:
                e->value.ival = (int)R.u16(sec);
                break;
            case E_CHAR:
                // The writer sign-extends the character into its word, so 0xff arrives as 0xffff.
                // The mask brings back the single byte.
                e->value.cval = (char)(R.u16(sec) & 0xff);
                break;
            case E_TEXT:
                e->value.text = R.string_at(R.u16(sec), "expression", id);
                break;
            case E_LABEL:
                e->value.label = R.label_ref(R.u16(sec), "expression", id);
                break;
            case E_SYMB_INT:
                e->value.symbol = R.symb_ref(R.u16(sec), "expression", id);
                LLND_SET_OPERAND1_INT(e, (int)R.u16(sec));
                break;
            case E_INT_OPS:
                e->value.ival = (int)R.u16(sec);
                e->operand1 = R.expr_ref(R.u16(sec), "expression", id);
                e->operand2 = R.expr_ref(R.u16(sec), "expression", id);
                break;
            case E_SYMB_OPS:
                e->value.symbol = R.symb_ref(R.u16(sec), "expression", id);
                e->operand1 = R.expr_ref(R.u16(sec), "expression", id);
                e->operand2 = R.expr_ref(R.u16(sec), "expression", id);
                break;
        }
    }
    if (DbState::ofRun().debug) fprintf(stderr, "low level nodes loaded\n");
}

// Decodes the variant-dependent words of a symbol or type, one 16-bit word a layout entry. The
// caller must have read the variant already, because the layout comes from it. Slots not named in
// the layout are not touched.
void read_payload(pdb_word* payload, Layout lay, const char* sec, const char* owner, int id) {
    for (int k = 0; k < lay.count; k++) {
        pdb_word& w = payload[lay.fields[k].slot];
        unsigned v = R.u16(sec);
        switch (lay.fields[k].kind) {
            case W_INT:
                w.i = (int)v;
                break;
            case W_SINT:
                // The narrowing to int16_t makes the sign bit of the word count, so 0xffff becomes
                // -1 rather than 65535.
                w.i = (int)(int16_t)(uint16_t)v;
                break;
            case W_HI:
                // The shift is done on an unsigned value, because a high half of 0x8000 or more
                // would not fit a signed int. This assignment also sets the low half to zero,
                // ready for the W_LO entry that follows.
                w.i = (int)(uint32_t)(v << 16);
                break;
            case W_LO:
                w.i = (int)((uint32_t)w.i | v);
                break;
            case W_STMT:
                w.stmt = R.stmt_ref(v, owner, id);
                break;
            case W_EXPR:
                w.expr = R.expr_ref(v, owner, id);
                break;
            case W_SYMB:
                w.symbol = R.symb_ref(v, owner, id);
                break;
            case W_TYPE:
                w.type = R.type_ref(v, owner, id);
                break;
        }
    }
}

// Seven common words, then the payload of the variant. A VARIABLE_SYMB with its three payload
// words takes 14 + 6 = 20 bytes.
void read_symb_nodes() {
    const char* sec = "symbol section";
    for (int i = 0; i < R.n_symb; i++) {
        symb* s = &R.symbs[i];
        const int id = i + 1;
        // The stored id is skipped here and in the type, label, comment and file-name sections,
        // where a record's position also gives its id.
        R.u16(sec);
        s->variant = (int)R.u16(sec);
        s->type = R.type_ref(R.u16(sec), "symbol", id);
        s->attr = (int)R.u16(sec);
        s->next_symb = R.symb_ref(R.u16(sec), "symbol", id);
        s->scope = R.stmt_ref(R.u16(sec), "symbol", id);
        s->name = R.string_at(R.u16(sec), "symbol", id);
        read_payload(s->payload, symb_layout(s->variant), sec, "symbol", id);
    }
    if (DbState::ofRun().debug) fprintf(stderr, "symbol table loaded \n");
}

// Three common words, then the payload chosen by the variant just read.
void read_type_nodes() {
    const char* sec = "type section";
    for (int i = 0; i < R.n_type; i++) {
        data_type* t = &R.types[i];
        const int id = i + 1;
        R.u16(sec);
        t->variant = (int)R.u16(sec);
        t->name = R.symb_ref(R.u16(sec), "type", id);
        read_payload(t->payload, type_layout(t->variant), sec, "type", id);
    }
    if (DbState::ofRun().debug) fprintf(stderr, "type table loaded \n");
}

void read_label_nodes() {
    const char* sec = "label section";
    for (int i = 0; i < R.n_label; i++) {
        Label* l = &R.labels[i];
        const int id = i + 1;
        R.u16(sec);
        // The file keeps just the two-bit kind of a label, which belongs in the bits 0x18 of
        // flags: a stored 2 becomes 0x10. The masks 0x80, 0x40 and 0x20 are clear after a read.
        l->flags = (unsigned char)((R.u16(sec) & 3) << 3);
        l->statement = R.stmt_ref(R.u16(sec), "label", id);
        l->symbol = R.symb_ref(R.u16(sec), "label", id);
        // The label number is a value from the program rather than an id, so it has 32 bits in the
        // file.
        l->number = (int)R.u32(sec);
    }
    if (DbState::ofRun().debug) fprintf(stderr, "label table loaded\n");
}

void read_comment_nodes() {
    const char* sec = "comment section";
    for (int i = 0; i < R.n_cmnt; i++) {
        cmnt* c = &R.comments[i];
        const int id = i + 1;
        R.u16(sec);
        c->type = (int)R.u16(sec);
        c->next = R.cmnt_ref(R.u16(sec), "comment", id);
        c->text = R.string_at(R.u16(sec), "comment", id);
    }
    if (DbState::ofRun().debug) fprintf(stderr, "comment strings loaded \n");
}

void read_filename_nodes() {
    const char* sec = "filename section";
    for (int i = 0; i < R.n_name; i++) {
        file_name* f = &R.names[i];
        R.u16(sec);
        f->name = R.string_at(R.u16(sec), "source-file name", i + 1);
        // The path is shortened in place. That affects no other record, because string_at has
        // given this one its own copy.
        clean_path(f->name);
    }
    if (DbState::ofRun().debug) fprintf(stderr, "filename table loaded\n");
}

// An arc is a fixed record of 24 words, or 48 bytes. Unlike the other sections, the stored id
// decides which element of the array is filled, so the arcs may come in an order other than 1, 2,
// 3.
void read_dep_nodes() {
    const char* sec = "dependence arc section";
    for (int i = 0; i < R.n_dep; i++) {
        unsigned w[24];
        for (unsigned& x : w) x = R.u16(sec);
        // The id is used as an index right below, so it is checked before the first access. Words
        // 7 and 8 are passed over; the writer stores zeros there.
        if (w[0] == 0 || (int)w[0] > R.n_dep)
            R.fail("dependence arc record %d has the id %u, but the file has %d\n", i + 1, w[0], R.n_dep);
        const int id = (int)w[0];
        dep* d = &R.deps[id - 1];
        d->type = (char)(w[1] & 0xff);
        d->symbol = R.symb_ref(w[2], "dependence arc", id);
        d->from_stmt = R.stmt_ref(w[3], "dependence arc", id);
        d->from_expr = R.expr_ref(w[4], "dependence arc", id);
        d->to_stmt = R.stmt_ref(w[5], "dependence arc", id);
        d->to_expr = R.expr_ref(w[6], "dependence arc", id);
        for (int k = 0; k < 4; k++) d->arc_links[k] = R.dep_ref(w[9 + k], "dependence arc", id);
        for (int k = 0; k < 11; k++) d->direct[k] = (char)(w[13 + k] & 0xff);
    }
    if (DbState::ofRun().debug) fprintf(stderr, "dependence arcs loaded \n");
}

// The child lists must form a tree under the global statement: a statement
// stands in at most one list, the global statement in none, and no chain of
// lists leads back to where it started. Walks down the statement tree and
// along operands then always end.
void check_statement_tree(const bfnd* global) {
    // parent[c - 1] is the statement whose list holds statement c, or 0 while none has been seen.
    // It is built from the lists themselves and not from control_parent, which
    // check_control_parents covers.
    std::vector<int> parent((size_t)R.n_stmt, 0);
    for (int i = 0; i < R.n_stmt; i++) {
        const blob* lists[2] = {R.stmts[i].child_list1, R.stmts[i].child_list2};
        for (const blob* list : lists)
            for (const blob* c = list; c != nullptr; c = c->next) {
                if (c->stmt == nullptr) continue;
                const int child = c->stmt->id;
                if (c->stmt == global)
                    R.fail(
                        "the global statement stands in the child list of "
                        "statement %d\n",
                        i + 1);
                if (parent[child - 1] != 0)
                    R.fail("statement %d stands in more than one child list\n", child);
                parent[child - 1] = i + 1;
            }
    }
    // 0 unknown, 1 on the current path, 2 leads up to a statement outside
    // every list.
    std::vector<unsigned char> state((size_t)R.n_stmt, 0);
    std::vector<int> path;
    for (int i = 1; i <= R.n_stmt; i++) {
        path.clear();
        int s = i;
        // Since each statement has at most one parent by now, following parents upward finds a
        // loop if there is one. The walk stops at a statement settled earlier, so the total work
        // grows with the number of statements.
        while (s != 0 && state[s - 1] == 0) {
            state[s - 1] = 1;
            path.push_back(s);
            s = parent[s - 1];
        }
        // A mark of 1 can only come from the present walk, because finished walks are turned to 2.
        // With statement 2 in a list of 3 and 3 in a list of 2, the walk from 2 marks 2 and 3 and
        // arrives at 2 again.
        if (s != 0 && state[s - 1] == 1) R.fail("statement %d lies in a cycle of child lists\n", s);
        for (int p : path) state[p - 1] = 2;
    }
}

// Refuses a cycle among records 1..n linked one way: next(k) is the record
// that the link of record k leads to, 0 at the end of the chain. Walks along
// such links must end.
template <class Next>
void check_chains(int n, Next next, const char* record, const char* chain) {
    // The same marking as in check_statement_tree, with the link supplied by the caller. next must
    // return 0 or a number from 1 to n, since the result is used as an index without a further
    // check.
    std::vector<unsigned char> state((size_t)n, 0); // 1 on the walk, 2 done
    std::vector<int> path;
    for (int i = 1; i <= n; i++) {
        path.clear();
        int k = i;
        while (k != 0 && state[k - 1] == 0) {
            state[k - 1] = 1;
            path.push_back(k);
            k = next(k);
        }
        if (k != 0 && state[k - 1] == 1) R.fail("%s %d lies in a cycle of %s\n", record, k, chain);
        // The walk is over, so its records are known to lead to an end. Leaving them at 1 would
        // make a later chain that joins them look like a cycle.
        for (int p : path) state[p - 1] = 2;
    }
}

// Turns a link into the number that check_chains works with. It relies on number_and_chain having
// given out the ids before the sections were read.
template <class T>
int chain_id(const T* r) {
    return r != nullptr ? r->id : 0;
}

// Upward walks along control_parent stop at the global statement.
void check_control_parents(const bfnd* global) {
    // The global statement counts as the end of the chain whatever parent the file stored for it,
    // just as parent_stmt stops there.
    check_chains(
        R.n_stmt,
        [global](int k) {
            const bfnd* s = &R.stmts[k - 1];
            return s == global ? 0 : chain_id(s->control_parent);
        },
        "statement", "control parents");
}

// The type that the walks to an effective type go on with: the base type,
// or the type that a typedef name stands for.
data_type* next_base_type(const data_type* t) {
    // The slot depends on the layout: most kinds keep the base type in slot 0, T_COLLBASE keeps it
    // in slot 1, and T_DERIVED_TYPE reaches it through the type of the symbol in slot 0. A walk
    // that follows a further kind of type needs its case here, or its cycles would go unnoticed.
    switch (t->variant) {
        case T_ARRAY:
        case T_DESCRIPT:
        case T_FUNCTION:
        case T_POINTER:
        case T_REFERENCE:
            return t->payload[0].type;
        case T_COLLBASE:
            return t->payload[1].type;
        case T_DERIVED_TYPE:
            return t->payload[0].symbol != nullptr ? t->payload[0].symbol->type : nullptr;
        default:
            return nullptr;
    }
}

void check_base_types() {
    // A loop may run through symbols as well. If type 4 is a pointer to type 7, and type 7 is a
    // typedef name whose symbol has type 4, the walk from 4 returns to 4 and the file is refused.
    check_chains(
        R.n_type, [](int k) { return chain_id(next_base_type(&R.types[k - 1])); }, "type",
        "base types or typedef names");
}

// These four variants are the ones whose layouts put an int into slot 1. The list has to agree
// with symb_layout, because check_symbol_chains uses it to decide whether that slot may be
// followed as a pointer.
bool is_function_like(int variant) {
    return variant == PROCEDURE_SYMB || variant == FUNCTION_SYMB || variant == PROCESS_SYMB ||
        variant == MEMBER_FUNC_SYMB;
}

// Parameter lists, field lists and the symbols of a scope are walked to
// their end. A parameter list goes on through word 1 of each entry, where a
// function keeps an int, so a function must not stand in one.
void check_symbol_chains() {
    check_chains(
        R.n_symb,
        [](int k) {
            // For the variants that are not function-like, slot 1 is either a symbol link or zero,
            // so it can be followed. A function ends the chain here, and the loop below refuses
            // one that stands in a parameter list.
            const symb* s = &R.symbs[k - 1];
            return is_function_like(s->variant) ? 0 : chain_id(s->payload[1].symbol);
        },
        "symbol", "parameters");
    for (int i = 0; i < R.n_symb; i++) {
        if (!is_function_like(R.symbs[i].variant)) continue;
        // This walk comes after the cycle check above, so it ends. A function is refused before
        // its slot 1 is followed, so the int there is not taken for an address.
        for (const symb* p = R.symbs[i].payload[4].symbol; p != nullptr; p = p->payload[1].symbol)
            if (is_function_like(p->variant))
                R.fail("the parameter list of symbol %d holds the function symbol %d\n", i + 1, p->id);
    }
    check_chains(
        R.n_symb, [](int k) { return chain_id(R.symbs[k - 1].next_symb); }, "symbol", "next symbols");
    // The step of the field-list walks.
    check_chains(
        R.n_symb,
        [](int k) {
            // A member list changes its link with the kind of symbol: slot 3 for a field, slot 14
            // for a member function, next_symb for the rest. A loop may mix these links, so
            // checking next_symb alone would not find it.
            const symb* s = &R.symbs[k - 1];
            if (s->variant == FIELD_SYMB) return chain_id(s->payload[3].symbol);
            if (s->variant == MEMBER_FUNC_SYMB) return chain_id(s->payload[14].symbol);
            return chain_id(s->next_symb);
        },
        "symbol", "fields and members");
}

// Operands must not lead back to the expression they start from.
void check_expression_cycles() {
    // A depth-first walk with its own stack, so a very long operand chain does not use up the call
    // stack. Two expressions may share an operand; just a path that returns to an expression still
    // open is refused.
    std::vector<unsigned char> state((size_t)R.n_expr, 0); // 0 new, 1 open, 2 done
    std::vector<std::pair<llnd*, int>> stack;
    for (int i = 0; i < R.n_expr; i++) {
        if (state[i] != 0) continue;
        // Each stack entry holds an expression and the number of the operand to look at next: 0
        // for operand1, 1 for operand2, 2 when both have been seen.
        stack.assign(1, {&R.exprs[i], 0});
        state[i] = 1;
        while (!stack.empty()) {
            llnd* e = stack.back().first;
            // A reference into the vector: it is no longer valid after the push_back or pop_back
            // below, so it must not be used past them within a round.
            int& next = stack.back().second;
            llnd* child = nullptr;
            while (next < 2 && child == nullptr) {
                // For EXPR_325, EXPR_326 and EXPR_327 operand1 holds an int, which must not be
                // followed as a pointer.
                if (next == 0 && !llnd_operand1_is_int(e))
                    child = e->operand1;
                else if (next == 1)
                    child = e->operand2;
                next++;
            }
            if (child == nullptr) {
                state[e->id - 1] = 2;
                stack.pop_back();
                continue;
            }
            // An open child is an expression on the current stack, so the path has closed on
            // itself. A child marked 2 was walked completely before and is passed over.
            if (state[child->id - 1] == 1) R.fail("expression %d lies in a cycle of operands\n", child->id);
            if (state[child->id - 1] == 0) {
                state[child->id - 1] = 1;
                stack.push_back({child, 0});
            }
        }
    }
}

// Gives each record of an array its id and chains the array through
// `thread`; returns the last record.
template <class T>
T* number_and_chain(T* base, int n) {
    // Ids start at 1 to agree with ref, where 0 means no record. An empty array returns NULL,
    // which becomes the file's last pointer.
    for (int i = 0; i < n; i++) {
        base[i].id = i + 1;
        base[i].thread = i + 1 < n ? &base[i + 1] : nullptr;
    }
    return n ? &base[n - 1] : nullptr;
}

// Moves to a section's recorded offset, saying so when the previous section
// did not end there.
void goto_section(uint32_t offset, const char* wrong_location) {
    // The recorded offset wins over the place where the previous section ended. A mismatch is
    // reported but is no failure in itself; the checks of the next section decide whether its
    // contents make sense.
    if (R.pos != offset) {
        fputs(wrong_location, stderr);
        R.pos = offset; // beyond the end, the first read of the section fails
    }
}

// Fills the file record from the stream in a fixed order: preamble, strings, header, allocation,
// the record sections, then the link checks. It fails by returning -1 or by throwing ReadFail, and
// in both cases leaves the cleanup to read_nodes.
int read_all(file_obj* file) {
    uint32_t off[8];
    unsigned hdr[12];
    if (read_preamble(off) < 0) return -1;
    read_str_tbl(off[7]);

    R.pos = DEP_FILE_HEADER_OFFSET;
    for (unsigned& h : hdr) h = R.u16("header");
    // The language is set in the file and in the run's state before the word size is tested, so
    // the run's language has changed even when the read is then refused.
    file->language = (int)hdr[1];
    DbState::ofRun().language = (int)hdr[1];
    if (hdr[0] != DEP_FILE_WORD_SIZE) {
        fprintf(stderr, "WARNING: .dep file created on a %d bit machine\n", (int)hdr[0]);
        return -1;
    }
    // The header words are unsigned 16-bit numbers, so a count is at most 65535 and the
    // allocations below stay bounded.
    R.n_cell = (int)hdr[2];
    R.n_stmt = (int)hdr[3];
    R.n_expr = (int)hdr[4];
    R.n_symb = (int)hdr[5];
    R.n_type = (int)hdr[6];
    R.n_label = (int)hdr[7];
    R.n_dep = (int)hdr[8];
    R.n_cmnt = (int)hdr[9];
    R.n_name = (int)hdr[10];
    const unsigned global_id = hdr[11];
    if (R.n_stmt == 0) R.fail("the file holds no statement\n");
    if (global_id == 0 || (int)global_id > R.n_stmt)
        R.fail("the global statement %u is not among the %d statements\n", global_id, R.n_stmt);
    // The first source-file name becomes the name of the file further down, so there must be at
    // least one.
    if (R.n_name == 0) R.fail("the file names no source file\n");

    // Allocating and numbering come before the sections are decoded, because the sections refer to
    // each other in both directions: statements name symbols, and symbols name the statement of
    // their scope.
    R.stmts = (bfnd*)read_calloc(R.n_stmt, sizeof(bfnd));
    R.exprs = (llnd*)read_calloc(R.n_expr, sizeof(llnd));
    R.symbs = (symb*)read_calloc(R.n_symb, sizeof(symb));
    R.types = (data_type*)read_calloc(R.n_type, sizeof(data_type));
    R.labels = (Label*)read_calloc(R.n_label, sizeof(Label));
    R.comments = (cmnt*)read_calloc(R.n_cmnt, sizeof(cmnt));
    R.names = (file_name*)read_calloc(R.n_name, sizeof(file_name));
    R.deps = (dep*)read_calloc(R.n_dep, sizeof(dep));
    R.cells = (blob*)read_calloc(R.n_cell, sizeof(blob));

    file->first_bfnd = R.stmts;
    file->last_bfnd = number_and_chain(R.stmts, R.n_stmt);
    file->first_llnd = R.exprs;
    file->last_llnd = number_and_chain(R.exprs, R.n_expr);
    file->first_symb = R.symbs;
    file->last_symb = number_and_chain(R.symbs, R.n_symb);
    file->first_type = R.types;
    file->last_type = number_and_chain(R.types, R.n_type);
    file->first_label = R.labels;
    file->last_label = number_and_chain(R.labels, R.n_label);
    file->first_cmnt = R.comments;
    file->last_cmnt = number_and_chain(R.comments, R.n_cmnt);
    file->first_dep = R.deps;
    file->last_dep = number_and_chain(R.deps, R.n_dep);
    for (int i = 0; i < R.n_name; i++) {
        R.names[i].id = i + 1;
        R.names[i].next = i + 1 < R.n_name ? &R.names[i + 1] : nullptr;
    }
    file->first_filename = R.names;
    file->first_blob = R.cells;
    file->blob_count = R.n_cell;
    file->bfnd_count = R.n_stmt;
    file->llnd_count = R.n_expr;
    file->symb_count = R.n_symb;
    file->type_count = R.n_type;
    file->label_count = R.n_label;
    file->dep_count = R.n_dep;
    file->cmnt_count = R.n_cmnt;
    file->filename_count = R.n_name;
    // These pointers equal the chain heads at this moment but serve another purpose: they are the
    // addresses to free, and must stay as they are when a head comes to point to another record.
    file->bfnd_block = R.stmts;
    file->llnd_block = R.exprs;
    file->symb_block = R.symbs;
    file->type_block = R.types;
    file->label_block = R.labels;
    file->cmnt_block = R.comments;
    file->filename_block = R.names;
    file->dep_block = R.deps;
    file->global_stmt = &R.stmts[global_id - 1];

    R.pos = DEP_FILE_BIF_OFFSET;
    read_bif_nodes();
    // off[0] to off[6] are the starts of the expressions, symbols, types, labels, comments, file
    // names and arcs, and off[7] is that of the string table used above. write_sections fills them
    // in the same order.
    goto_section(off[0], "read_nodes: wrong location of low level nodes\n");
    read_ll_nodes();
    goto_section(off[1], "read_nodes: wrong location of symbol nodes\n");
    read_symb_nodes();
    goto_section(off[2], "read_nodes: wrong location of type nodes\n");
    read_type_nodes();
    goto_section(off[3], "read_nodes: wrong location of label nodes\n");
    read_label_nodes();
    goto_section(off[4], "read_nodes: wrong location of comment nodes\n");
    read_comment_nodes();
    goto_section(off[5], "read_nodes: wrong location of filename nodes\n");
    read_filename_nodes();
    goto_section(off[6], "read_nodes: wrong location of dependence arc nodes\n");
    read_dep_nodes();

    // The checks need the links of complete sections, so they run after the last one has been
    // read. They also run before the file is handed back, since the walks elsewhere count on
    // chains that end.
    check_statement_tree(file->global_stmt);
    check_control_parents(file->global_stmt);
    check_base_types();
    check_symbol_chains();
    check_expression_cycles();

    // Shared with the first name record, not copied. The text is freed with that record, so
    // filename must be set to NULL and not freed.
    file->filename = R.names[0].name;
    // Comes after the checks and replaces whatever parent was read for the global statement with
    // the file record, which global_stmt_file expects to find there.
    set_global_stmt_file(file->global_stmt, file);
    // The first cell that no child list took, or NULL when the lists used the whole block.
    file->next_blob = R.cells_used < R.n_cell ? &R.cells[R.cells_used] : nullptr;
    return 0;
}

// ---------------------------------------------------------------------------
// Writer

struct WriteRefused {};

// Big-endian byte sink of one section.
struct Sink {
    std::vector<unsigned char> bytes;
    // Keeps the low 16 bits and writes the high byte first whatever the machine, so the reader
    // decodes such a file without swapping.
    void u16(unsigned v) {
        bytes.push_back((unsigned char)((v >> 8) & 0xff));
        bytes.push_back((unsigned char)(v & 0xff));
    }
    void u32(uint32_t v) {
        u16(v >> 16);
        u16(v & 0xffff);
    }
};

// The writer's string table: allocated on the first write, kept afterwards.
std::vector<const char*>* g_str_tbl = nullptr;

[[noreturn]] void refuse(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Ends the encoding by throwing WriteRefused. Encoding happens before write_nodes opens the
// output, so a refusal leaves an existing file at that path as it was.
void refuse(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stderr, fmt, ap);
    va_end(ap);
    throw WriteRefused();
}

// Adds a text to the table and returns its index for the record to store. The pointer is kept, not
// the characters, so the text must stay in place until encode_str_tbl has run. Equal texts get
// separate entries. A NULL text takes an entry too and is written with length 0, so it reads back
// as an empty string.
unsigned store_str(const char* text) {
    if (g_str_tbl->size() >= DEP_FILE_MAX_COUNT)
        refuse("write_nodes(): more than %d strings, more than a .dep file can hold\n",
               (int)DEP_FILE_MAX_COUNT);
    if (text != nullptr && strlen(text) > DEP_FILE_MAX_COUNT)
        refuse("write_nodes(): a string of %zu bytes, longer than a .dep file can hold (%d)\n", strlen(text),
               (int)DEP_FILE_MAX_COUNT);
    try {
        g_str_tbl->push_back(text);
    } catch (const std::bad_alloc&) {
        dbFail("store_str: No more space");
    }
    return (unsigned)(g_str_tbl->size() - 1);
}

// The records of each kind in thread order; record k must carry the id k.
struct Plan {
    file_obj* file = nullptr;
    bfnd* global = nullptr;
    std::vector<bfnd*> stmts;
    std::vector<llnd*> exprs;
    std::vector<symb*> symbs;
    std::vector<data_type*> types;
    std::vector<Label*> labels;
    std::vector<cmnt*> comments;
    std::vector<file_name*> names;
    std::vector<dep*> deps;
    // Running total of the child-list entries, added up by encode_list and stored in the header,
    // where the reader uses it to size its block of cells.
    unsigned cells = 0;
};

// Shared by the encoding functions, so one write at a time. write_nodes fills it and empties it
// again on both ways out.
Plan P;

template <class T>
void collect(std::vector<T*>& out, T* first, const char* what, const char* chain) {
    // Gathers a thread into an array where the record with id k stands at k - 1. The reader
    // numbers records by position, so an id that differs from its position would make references
    // point to the wrong record: with ids 1, 2, 4 the third record is refused. A thread that loops
    // fails the same test, because an id comes round again.
    out.clear();
    for (T* r = first; r != nullptr; r = r->thread) {
        if (out.size() >= DEP_FILE_MAX_COUNT)
            refuse("write_nodes(): more than %d %s, more than a .dep file can hold\n",
                   (int)DEP_FILE_MAX_COUNT, chain);
        if (r->id != (int)out.size() + 1)
            refuse(
                "write_nodes(): the %s ids do not run 1, 2, 3 ... along the thread "
                "(%s %d at position %zu)\n",
                what, what, r->id, out.size() + 1);
        out.push_back(r);
    }
}

// Id of a referenced record, checked to be the record of that id in its
// thread.
template <class T>
unsigned id_of(const std::vector<T*>& all, const T* r, const char* what, const char* owner, int owner_id) {
    // Comparing the pointer as well as the range catches a record that belongs to another file, or
    // one no longer in the thread, although its id looks valid. NULL becomes 0, the reader's mark
    // for no record.
    if (r == nullptr) return 0;
    if (r->id < 1 || (size_t)r->id > all.size() || all[r->id - 1] != r)
        refuse("write_nodes(): %s %d refers to %s %d, which is not in the file's threads\n", owner, owner_id,
               what, r->id);
    return (unsigned)r->id;
}

// Writes the magic, the version, room for the offsets and the twelve header words in the order in
// which read_all takes them from hdr. It needs the final value of P.cells, so the statements must
// have been encoded before.
void encode_preamble(Sink& out) {
    out.bytes.insert(out.bytes.end(), kMagic, kMagic + 8);
    out.u16(DEP_FILE_VERSION);
    for (int i = 0; i < 8; i++) out.u32(0); // placeholders, filled in at the end
    out.u16(DEP_FILE_WORD_SIZE);
    out.u16((unsigned)P.file->language & 0xffff);
    out.u16(P.cells);
    out.u16((unsigned)P.stmts.size());
    out.u16((unsigned)P.exprs.size());
    out.u16((unsigned)P.symbs.size());
    out.u16((unsigned)P.types.size());
    out.u16((unsigned)P.labels.size());
    out.u16((unsigned)P.deps.size());
    out.u16((unsigned)P.comments.size());
    out.u16((unsigned)P.names.size());
    out.u16((unsigned)P.global->id);
}

void encode_list(Sink& out, blob* list, int owner_id) {
    // The ids are gathered first because the count stands before them in the file, and empty cells
    // must not be counted.
    std::vector<unsigned> ids;
    for (blob* c = list; c != nullptr; c = c->next) {
        if (c->stmt == nullptr) continue; // an empty cell carries nothing, and the reader refuses it
        // Besides the limit of the format, this ends the walk over a list whose cells run in a
        // circle.
        if (ids.size() >= DEP_FILE_MAX_WRITE_LIST)
            refuse("write_nodes(): statement %d has a child list of more than %d statements\n", owner_id,
                   (int)DEP_FILE_MAX_WRITE_LIST);
        ids.push_back(id_of(P.stmts, c->stmt, "statement", "statement", owner_id));
    }
    if (P.cells + ids.size() > DEP_FILE_MAX_COUNT)
        refuse("write_nodes(): the child lists hold more than %d statements\n", (int)DEP_FILE_MAX_COUNT);
    P.cells += (unsigned)ids.size();
    out.u16((unsigned)ids.size());
    for (unsigned id : ids) out.u16(id);
}

// Mirrors read_bif_nodes word for word: 17 words, then the two lists. A change in one has to be
// made in the other.
void encode_bif_nodes(Sink& out) {
    for (bfnd* s : P.stmts) {
        const int id = s->id;
        out.u16((unsigned)id);
        out.u16((unsigned)s->variant & 0xffff);
        // The global statement's parent is the file record: stored as none.
        const bool parent_is_file = (void*)s->control_parent == (void*)P.file;
        // The comparison with the file record comes first because id_of would treat that record as
        // a statement.
        out.u16(parent_is_file ? 0 : id_of(P.stmts, s->control_parent, "statement", "statement", id));
        out.u16(id_of(P.stmts, s->stmt_ref, "statement", "statement", id));
        out.u16(id_of(P.comments, s->comment, "comment", "statement", id));
        out.u16(id_of(P.symbs, s->symbol, "symbol", "statement", id));
        for (int k = 0; k < 3; k++) out.u16(id_of(P.exprs, s->expr[k], "expression", "statement", id));
        out.u16(id_of(P.deps, s->dep_from, "dependence arc", "statement", id));
        out.u16(id_of(P.deps, s->dep_to, "dependence arc", "statement", id));
        out.u16(id_of(P.labels, s->label, "label", "statement", id));
        out.u16(id_of(P.labels, s->label_use, "label", "statement", id));
        out.u16((unsigned)s->line & 0xffff);
        out.u16((unsigned)s->line_extra & 0xffff);
        out.u16((unsigned)s->decl_specs & 0xffff);
        out.u16(id_of(P.names, s->filename, "source-file name", "statement", id));
        encode_list(out, s->child_list1, id);
        encode_list(out, s->child_list2, id);
    }
}

// Uses the same expr_payload cases as read_ll_nodes, so a record is written with the length that
// the reader expects for its variant.
void encode_ll_nodes(Sink& out) {
    for (llnd* e : P.exprs) {
        const int id = e->id;
        out.u16((unsigned)id);
        out.u16((unsigned)e->variant & 0xffff);
        out.u16(id_of(P.types, e->type, "type", "expression", id));
        switch (expr_payload(e->variant)) {
            case E_INT32:
                out.u32((uint32_t)e->value.ival);
                break;
            case E_SHORT:
                out.u16((unsigned)e->value.ival & 0xffff);
                break;
            case E_CHAR:
                out.u16((unsigned)(int16_t)(signed char)e->value.cval & 0xffff);
                break;
            case E_TEXT:
                out.u16(store_str(e->value.text));
                break;
            case E_LABEL:
                out.u16(id_of(P.labels, e->value.label, "label", "expression", id));
                break;
            case E_SYMB_INT:
                out.u16(id_of(P.symbs, e->value.symbol, "symbol", "expression", id));
                out.u16((unsigned)LLND_OPERAND1_INT(e) & 0xffff);
                break;
            case E_INT_OPS:
                out.u16((unsigned)e->value.ival & 0xffff);
                out.u16(id_of(P.exprs, e->operand1, "expression", "expression", id));
                out.u16(id_of(P.exprs, e->operand2, "expression", "expression", id));
                break;
            case E_SYMB_OPS:
                out.u16(id_of(P.symbs, e->value.symbol, "symbol", "expression", id));
                out.u16(id_of(P.exprs, e->operand1, "expression", "expression", id));
                out.u16(id_of(P.exprs, e->operand2, "expression", "expression", id));
                break;
        }
    }
}

// Signed and unsigned integers are written alike as their low 16 bits, so -1 becomes 0xffff; the
// difference between W_INT and W_SINT shows on reading. W_HI and W_LO each take one half of the
// same slot.
void encode_payload(Sink& out, const pdb_word* payload, Layout lay, const char* owner, int id) {
    for (int k = 0; k < lay.count; k++) {
        const pdb_word& w = payload[lay.fields[k].slot];
        switch (lay.fields[k].kind) {
            case W_INT:
            case W_SINT:
                out.u16((unsigned)w.i & 0xffff);
                break;
            case W_HI:
                out.u16(((uint32_t)w.i >> 16) & 0xffff);
                break;
            case W_LO:
                out.u16((uint32_t)w.i & 0xffff);
                break;
            case W_STMT:
                out.u16(id_of(P.stmts, w.stmt, "statement", owner, id));
                break;
            case W_EXPR:
                out.u16(id_of(P.exprs, w.expr, "expression", owner, id));
                break;
            case W_SYMB:
                out.u16(id_of(P.symbs, w.symbol, "symbol", owner, id));
                break;
            case W_TYPE:
                out.u16(id_of(P.types, w.type, "type", owner, id));
                break;
        }
    }
}

void encode_symb_nodes(Sink& out) {
    for (symb* s : P.symbs) {
        const int id = s->id;
        out.u16((unsigned)id);
        out.u16((unsigned)s->variant & 0xffff);
        out.u16(id_of(P.types, s->type, "type", "symbol", id));
        out.u16((unsigned)s->attr & 0xffff);
        out.u16(id_of(P.symbs, s->next_symb, "symbol", "symbol", id));
        out.u16(id_of(P.stmts, s->scope, "statement", "symbol", id));
        out.u16(store_str(s->name));
        encode_payload(out, s->payload, symb_layout(s->variant), "symbol", id);
    }
}

void encode_type_nodes(Sink& out) {
    for (data_type* t : P.types) {
        const int id = t->id;
        out.u16((unsigned)id);
        out.u16((unsigned)t->variant & 0xffff);
        out.u16(id_of(P.symbs, t->name, "symbol", "type", id));
        encode_payload(out, t->payload, type_layout(t->variant), "type", id);
    }
}

void encode_label_nodes(Sink& out) {
    for (Label* l : P.labels) {
        out.u16((unsigned)l->id);
        // The shift and mask keep the kind and drop the bits above it: flags 0x90 gives 0x12, of
        // which 2 is stored, and the reader turns that back into 0x10.
        out.u16((unsigned)(l->flags >> 3) & 3);
        out.u16(id_of(P.stmts, l->statement, "statement", "label", l->id));
        out.u16(id_of(P.symbs, l->symbol, "symbol", "label", l->id));
        out.u32((uint32_t)l->number);
    }
}

void encode_comment_nodes(Sink& out) {
    for (cmnt* c : P.comments) {
        out.u16((unsigned)c->id);
        out.u16((unsigned)c->type & 0xffff);
        out.u16(id_of(P.comments, c->next, "comment", "comment", c->id));
        out.u16(store_str(c->text));
    }
}

void encode_filename_nodes(Sink& out) {
    for (file_name* f : P.names) {
        out.u16((unsigned)f->id);
        out.u16(store_str(f->name));
    }
}

void encode_dep_nodes(Sink& out) {
    for (dep* d : P.deps) {
        const int id = d->id;
        out.u16((unsigned)id);
        out.u16((unsigned)(int16_t)(signed char)d->type & 0xffff);
        out.u16(id_of(P.symbs, d->symbol, "symbol", "dependence arc", id));
        out.u16(id_of(P.stmts, d->from_stmt, "statement", "dependence arc", id));
        out.u16(id_of(P.exprs, d->from_expr, "expression", "dependence arc", id));
        out.u16(id_of(P.stmts, d->to_stmt, "statement", "dependence arc", id));
        out.u16(id_of(P.exprs, d->to_expr, "expression", "dependence arc", id));
        // Two unused words keep the record at 24 words, so that the arc links stay at words 9 to
        // 12 and the direction at 13 to 23.
        out.u16(0);
        out.u16(0);
        for (int k = 0; k < 4; k++)
            out.u16(id_of(P.deps, d->arc_links[k], "dependence arc", "dependence arc", id));
        // The direction vector takes a whole word an element, sign-extended, though the reader
        // keeps just the low byte.
        for (int k = 0; k < 11; k++) out.u16((unsigned)(int16_t)(signed char)d->direct[k] & 0xffff);
    }
}

// Must run after the other sections have been encoded, since they add their strings through
// store_str as they go. The table's order is the order of those calls.
void encode_str_tbl(Sink& out) {
    out.u16((unsigned)g_str_tbl->size());
    for (const char* s : *g_str_tbl) {
        size_t n = s ? strlen(s) : 0;
        out.u16((unsigned)n);
        out.bytes.insert(out.bytes.end(), s, s + n);
    }
}

// Arcs are written along the thread up to its end or an arc with id -1; the
// reader places them by id, so their ids must be 1 to their number.
void collect_deps(file_obj* file) {
    P.deps.clear();
    // The count decides before the thread does: with dep_count 0 no arc is written, even if
    // first_dep is set.
    if (file->dep_count == 0) return;
    for (dep* d = file->first_dep; d != nullptr && d->id != -1; d = d->thread) {
        if (P.deps.size() >= DEP_FILE_MAX_COUNT)
            refuse("write_nodes(): more than %d dependence arcs, more than a .dep file can hold\n",
                   (int)DEP_FILE_MAX_COUNT);
        P.deps.push_back(d);
    }
    // Puts the arcs in id order and finds gaps and duplicates together: n arcs whose ids lie in 1
    // to n without a repeat must use each number once. A thread with the ids 3, 1, 2 is accepted
    // and written as 1, 2, 3.
    std::vector<dep*> by_id(P.deps.size(), nullptr);
    for (dep* d : P.deps) {
        if (d->id < 1 || (size_t)d->id > by_id.size() || by_id[d->id - 1] != nullptr)
            refuse("write_nodes(): dependence arc ids are not 1 to %zu (arc id %d)\n", P.deps.size(), d->id);
        by_id[d->id - 1] = d;
    }
    // id_of looks up an arc at index id - 1, so the sorted array has to replace the one in thread
    // order.
    P.deps.swap(by_id);
}

void sys_error(const char* text) {
    // errno is turned into text first, because the printing below may change it. A text that
    // already ends in a colon is not given a second one.
    const char* why = strerror(errno);
    size_t n = strlen(text);
    if (n > 0 && text[n - 1] == ':')
        fprintf(stderr, "%s %s\n", text, why);
    else
        fprintf(stderr, "%s: %s\n", text, why);
}

struct SectionText {
    const char* section; // the failing write
    const char* step; // the failing step of write_nodes
};

// Indexed by the same number as the sections in write_nodes, preamble first and string table last,
// so the two orders must agree.
const SectionText kSections[10] = {
    {"write_nodes(): write_preamble() failed", "write_nodes(): write_preamble() failed"},
    {"write_bif_nodes:", "write_nodes(): write_bif_nodes() failed"},
    {"write_ll_nodes:", "write_nodes(): write_ll_nodes() failed"},
    {"write_symb_nodes:", "write_nodes(): write_symb_nodes() failed"},
    {"write_type_nodes:", "write_nodes(): write_type_nodes() failed"},
    {"write_label_nodes:", "write_nodes(): write_label_nodes() failed"},
    {"write_comment_nodes:", "write_nodes(): write_comment_nodes() failed"},
    {"write_filename_nodes:", "write_nodes(): write_filename_nodes() failed"},
    {"write_dep_nodes:", "write_nodes(): write_dep_nodes() failed"},
    {"write_str_tbl:", "write_nodes(): write_str_tbl() failed"},
};

// Writes the encoded sections; returns 0 or -1 after the step's message.
int write_sections(FILE* fp, Sink (&sec)[10]) {
    uint32_t offsets[8];
    for (int i = 0; i < 10; i++) {
        const std::vector<unsigned char>& b = sec[i].bytes;
        errno = 0;
        // An empty section is not written, but its offset is still recorded below and equals that
        // of the section after it.
        if (!b.empty() && fwrite(b.data(), 1, b.size(), fp) != b.size()) {
            if (i > 0) sys_error(kSections[i].section);
            sys_error(kSections[i].step);
            return -1;
        }
        // After the statements the position is the expression offset, and
        // so on up to the string-table offset after the arcs.
        if (i >= 1 && i <= 8) {
            // The position after section i is the start of section i + 1. After the statements (i
            // = 1) it goes to offsets[0] for the expressions, and after the arcs (i = 8) to
            // offsets[7] for the string table.
            long at = ftell(fp);
            if (at < 0) {
                char text[64];
                snprintf(text, sizeof text, "write_nodes(): ftell() failed (%d)", i - 1);
                sys_error(text);
                return -1;
            }
            offsets[i - 1] = (uint32_t)at;
        }
    }
    // Byte 10 follows the 8 bytes of the magic and the 2 of the version. The 32 bytes written here
    // replace the zeros that encode_preamble left for them.
    if (fseek(fp, 10, SEEK_SET) != 0) {
        sys_error("write_nodes(): fseek");
        return -1;
    }
    Sink off;
    for (uint32_t o : offsets) off.u32(o);
    if (fwrite(off.bytes.data(), 1, off.bytes.size(), fp) != off.bytes.size()) {
        sys_error("write_nodes(): Could not write out offsets");
        return -1;
    }
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Public operations

void clean_path(char* name) {
    // Removes "./" in place, so the buffer must be writable; the result is never longer.
    // "./src/./a.c" becomes "src/a.c". After a removal i stays where it is, because another "./"
    // may have moved up to that place. Two dots are stepped over together, or the second dot of
    // "../a.c" would be taken for the start of a "./". A NULL name is left alone.
    if (name == nullptr) return;
    size_t i = 0;
    while (name[i] != '\0') {
        if (name[i] == '.' && name[i + 1] == '/')
            memmove(name + i, name + i + 2, strlen(name + i + 2) + 1);
        else if (name[i] == '.' && name[i + 1] == '.')
            i += 2;
        else
            i++;
    }
}

// Returns 0 with the file filled, or -1 with nothing of the read kept. It expects file->fid to be
// open at the start of the database. The two reset steps also drop the buffer, which holds the
// whole file.
int read_nodes(file_obj* file) {
    R = Reader();
    R.file = file;
    int result;
    try {
        result = read_all(file);
    } catch (const ReadFail&) {
        result = -1;
    }
    if (result < 0) {
        // After this call the heads and block pointers set in the file lead to freed memory, so
        // the two steps that follow must not be left out. The filename is set to NULL because it
        // may share the text of a freed name record.
        R.release_all();
        file->filename = nullptr;
        clear_file_records(file);
    } else {
        // A string that no record named has no owner; those taken by a record belong to it from
        // now on.
        for (size_t i = 0; i < R.strings.size(); i++)
            if (!R.string_used[i]) free(R.strings[i]);
    }
    R = Reader();
    return result;
}

// The texts are found through the record blocks, so they are freed before the call that deals with
// the blocks. A NULL block skips its loop, which lets this run on a file that holds no records
// from a read. The counts must still be those of the blocks.
void free_read_nodes(file_obj* file) {
    for (int i = 0; file->llnd_block != nullptr && i < file->llnd_count; i++)
        if (expr_holds_text(file->llnd_block[i].variant)) free(file->llnd_block[i].value.text);
    for (int i = 0; file->symb_block != nullptr && i < file->symb_count; i++) free(file->symb_block[i].name);
    for (int i = 0; file->cmnt_block != nullptr && i < file->cmnt_count; i++) free(file->cmnt_block[i].text);
    for (int i = 0; file->filename_block != nullptr && i < file->filename_count; i++)
        free(file->filename_block[i].name);
    free_file_nodes(file);
    // The name was a text of the first name record and went with it in the loop above, so it is
    // cleared and not freed again.
    file->filename = nullptr;
}

bfnd* find_global_bif_node(bfnd* first) {
    for (bfnd* s = first; s != nullptr; s = s->thread)
        if (s->variant == GLOBAL_SCOPE_STMT) return s;
    return nullptr;
}

// Sets next_symb in the records themselves, not just in what is written: each scoped symbol is
// linked to the next one of its scope in thread order. With the thread a (scope S), b (scope T), c
// (scope S), a is linked to c, while b and c, the last of their scopes, keep their old links.
// Symbols without a scope keep theirs too.
void fix_next_symb(symb* first) {
    try {
        std::unordered_map<bfnd*, symb*> last_in_scope;
        for (symb* s = first; s != nullptr; s = s->thread) {
            if (s->scope == nullptr) continue;
            auto it = last_in_scope.find(s->scope);
            if (it != last_in_scope.end()) {
                it->second->next_symb = s;
                it->second = s;
            } else {
                last_in_scope.emplace(s->scope, s);
            }
        }

        // A kept link may lead back into a chain that now runs to it (a
        // scope stored newest first, say). The relinked links all go
        // forward along the thread, so every cycle passes through a kept
        // link; cutting that one ends the cycle.
        // The symbols are found by address in one open-addressed table:
        // maps with a node for each symbol cost more than the rest of the
        // writing.
        std::vector<symb*> order;
        for (symb* s = first; s != nullptr; s = s->thread) order.push_back(s);
        // One past the last index; it marks an empty table slot and a pointer that is not in the
        // thread.
        const size_t none = order.size();
        // The table size is a power of two and at least twice the number of symbols, so a probe
        // reaches an empty slot and ends. For 20 symbols the size grows from 16 to 32 to 64, and
        // bits becomes 6.
        size_t slots = 16;
        int bits = 4;
        while (slots < 2 * order.size()) slots *= 2, bits++;
        std::vector<size_t> table(slots, none);
        // Multiplies the address and takes the top bits of the product, which gives a slot from 0
        // to slots - 1. The low bits would be a poor choice, since addresses of aligned records
        // share them.
        auto slot_of = [&](const symb* p) {
            return (size_t)(((uint64_t)(uintptr_t)p * 0x9e3779b97f4a7c15ULL) >> (64 - bits));
        };
        for (size_t i = 0; i < order.size(); i++) {
            size_t h = slot_of(order[i]);
            while (table[h] != none) h = (h + 1) & (slots - 1);
            table[h] = i;
        }
        // Gives the position of a symbol in the thread, or none when the probe meets an empty
        // slot. A kept link may lead to a symbol outside the thread, and the walk below ends
        // there.
        auto index_of = [&](const symb* p) {
            for (size_t h = slot_of(p);; h = (h + 1) & (slots - 1))
                if (table[h] == none || order[table[h]] == p) return table[h];
        };
        std::vector<unsigned char> state(order.size(), 0); // 1 on the walk, 2 done
        std::vector<char> kept(order.size());
        // Marks the links that the first loop did not set: those of symbols without a scope, and
        // on the next line those of the last symbol of each scope. Only such a link may be cut
        // without breaking the order just built.
        for (size_t i = 0; i < order.size(); i++) kept[i] = order[i]->scope == nullptr;
        for (const auto& scope_last : last_in_scope) kept[index_of(scope_last.second)] = true;
        std::vector<size_t> path;
        for (size_t i = 0; i < order.size(); i++) {
            path.clear();
            symb* cur = order[i];
            for (;;) {
                size_t k = cur != nullptr ? index_of(cur) : none;
                if (k == none || state[k] == 2) break;
                // The walk has come back to a symbol on its own path. The cycle is the part of
                // path from the entry of k to the end, and the links before it are left alone. If
                // c in the example above still led back to a, the path would be a, c, and the link
                // of c, a kept one, would be cut.
                if (state[k] == 1) {
                    size_t j = path.size();
                    while (path[j - 1] != k) j--;
                    size_t cut = path.back();
                    for (size_t x = j - 1; x < path.size(); x++)
                        if (kept[path[x]]) {
                            cut = path[x];
                            break;
                        }
                    order[cut]->next_symb = nullptr;
                    break;
                }
                state[k] = 1;
                path.push_back(k);
                cur = order[k]->next_symb;
            }
            // Settled symbols stop later walks, so each symbol is walked once.
            for (size_t k : path) state[k] = 2;
        }
    } catch (const std::bad_alloc&) {
        dbFail("Out of memory in fix_next_symb");
    }
}

// Returns 0, or -1 with a message printed. It works in two stages: the records are collected,
// checked and encoded in memory, and then the file is opened and written. The records stay as they
// were except for next_symb, which fix_next_symb sets.
int write_nodes(file_obj* file, const char* path) {
    if (file == nullptr || path == nullptr) {
        fprintf(stderr, "write_nodes(): no file or no path given\n");
        return -1;
    }
    if (g_str_tbl == nullptr) {
        try {
            g_str_tbl = new std::vector<const char*>();
            g_str_tbl->reserve(2000);
        } catch (const std::bad_alloc&) {
            errno = ENOMEM;
            sys_error("write_nodes(): calloc() error");
            return -1;
        }
    }
    // The table outlives a write, so the strings of the previous one are dropped here; the memory
    // stays reserved.
    g_str_tbl->clear();

    Sink sec[10];
    P = Plan();
    P.file = file;
    try {
        // A file built in memory may not have its global statement recorded, in which case the
        // first GLOBAL_SCOPE_STMT of the thread is used.
        P.global = file->global_stmt ? file->global_stmt : find_global_bif_node(file->first_bfnd);
        if (P.global == nullptr) refuse("write_nodes(): the file has no global statement\n");
        fix_next_symb(file->first_symb);
        collect(P.stmts, file->first_bfnd, "statement", "statements");
        collect(P.exprs, file->first_llnd, "expression", "expressions");
        collect(P.symbs, file->first_symb, "symbol", "symbols");
        collect(P.types, file->first_type, "type", "types");
        collect(P.labels, file->first_label, "label", "labels");
        collect(P.comments, file->first_cmnt, "comment", "comments");
        P.names.clear();
        // The names are linked through next instead of thread, so collect can't take them; the
        // tests are the same.
        for (file_name* f = file->first_filename; f != nullptr; f = f->next) {
            if (P.names.size() >= DEP_FILE_MAX_COUNT)
                refuse("write_nodes(): more than %d source-file names\n", (int)DEP_FILE_MAX_COUNT);
            if (f->id != (int)P.names.size() + 1)
                refuse(
                    "write_nodes(): the source-file name ids do not run 1, 2, 3 ... "
                    "(id %d at position %zu)\n",
                    f->id, P.names.size() + 1);
            P.names.push_back(f);
        }
        collect_deps(file);
        // The header stores the id of the global statement, so that id must lead back to this very
        // statement.
        if (P.global->id < 1 || (size_t)P.global->id > P.stmts.size() ||
            P.stmts[P.global->id - 1] != P.global)
            refuse("write_nodes(): the global statement is not in the statement thread\n");

        // Room for the usual record sizes at once, instead of growing a
        // byte at a time.
        sec[1].bytes.reserve(32 * P.stmts.size());
        sec[2].bytes.reserve(24 * P.exprs.size());
        sec[3].bytes.reserve(32 * P.symbs.size());
        sec[4].bytes.reserve(16 * P.types.size());
        encode_bif_nodes(sec[1]); // counts the cells the header gives
        encode_preamble(sec[0]);
        encode_ll_nodes(sec[2]);
        encode_symb_nodes(sec[3]);
        encode_type_nodes(sec[4]);
        encode_label_nodes(sec[5]);
        encode_comment_nodes(sec[6]);
        encode_filename_nodes(sec[7]);
        encode_dep_nodes(sec[8]);
        // Last, because the earlier sections are still adding strings until this point.
        encode_str_tbl(sec[9]);
    } catch (const WriteRefused&) {
        P = Plan();
        return -1;
    }
    // The sections now hold plain bytes, so the record arrays are released before the writing
    // starts.
    P = Plan();

    FILE* fp = fopen(path, "wb");
    if (fp == nullptr) {
        fprintf(stderr, "Could not open %s for write\n", path);
        return -1;
    }
    int result = write_sections(fp, sec);
    // Buffered bytes may reach the disk no earlier than here, so a failed close counts as a failed
    // write. If an earlier step has failed already, its message stands and no second one is
    // printed.
    if (fclose(fp) != 0 && result == 0) {
        sys_error("write_nodes(): Could not close dep file");
        result = -1;
    }
    // A partial file would pass for a database file; only a regular file is
    // removed (never a device or the like given as the path).
    std::error_code ec;
    if (result < 0 && std::filesystem::is_regular_file(path, ec)) remove(path);
    return result;
}

int rewrite_depfile(file_obj* file, const char* path) { return write_nodes(file, path); }

// Writes the file that pointer_on_file_proj names to debug.dep in the working directory.
// Statements and comments are renumbered along their threads first, because write_nodes refuses
// ids that do not run 1, 2, 3; the other kinds of record must be in order already. Failure is
// reported as a Message.
void writeDepFileInDebugdep(void) {
    file_obj* file = DbState::ofRun().pointer_on_file_proj;
    if (file == nullptr) {
        Message("Error, write_nodes() failed (000)", 0);
        return;
    }
    int n = 0;
    for (bfnd* s = file->first_bfnd; s != nullptr; s = s->thread) s->id = ++n;
    file->bfnd_count = n;
    // Comments made one at a time are threaded newest first; the file
    // refers to them by position, so they are numbered along the thread.
    n = 0;
    for (cmnt* c = file->first_cmnt; c != nullptr; c = c->thread) c->id = ++n;
    file->cmnt_count = n;
    bfnd* global = file->global_stmt;
    bfnd* parent = global ? global->control_parent : nullptr;
    // The parent of the global statement is not a statement, so it is taken out for the write and
    // stored as 0. It is put back below on success and failure alike, since global_stmt_file reads
    // the file record from it.
    if (global) global->control_parent = nullptr;
    int result = write_nodes(file, "debug.dep");
    if (global) global->control_parent = parent;
    if (result < 0) Message("Error, write_nodes() failed (000)", 0);
}

// Asks the same table that the reader and writer use, so the variants whose value is freed as a
// text are exactly those that were given one by string_at.
bool expr_holds_text(int variant) { return expr_payload(variant) == E_TEXT; }
