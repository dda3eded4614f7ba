// Attributes of database records: the attribute objects, the attribute list
// members of the node wrappers, the attribute file and the expression
// garbage collection.
#include <ctype.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "pdb/classes/dbinternal.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/project.h"
#include "pdb/lowlevel/query.h"

// ---------------------------------------------------------------------------
// DbAttribute

DbAttribute::DbAttribute(int t, void* d, int size, DbStatement& node, int)
    : type(t), data(d), dataSize(size), next(NULL), typeNode(BIF_NODE), ptToPdb(&node),
      fileNumber(DbClassesState::ofRun().currentFileNumber) {}

// The unnamed last argument is ignored. fileNumber comes from the run state, so an attribute
// belongs to whichever file is current when it is constructed. The data pointer is stored as
// given, without copying the bytes.
DbAttribute::DbAttribute(int t, void* d, int size, DbSymbol& node, int)
    : type(t), data(d), dataSize(size), next(NULL), typeNode(SYMBOL_NODE), ptToPdb(&node),
      fileNumber(DbClassesState::ofRun().currentFileNumber) {}

DbAttribute::DbAttribute(int t, void* d, int size, DbExpression& node, int)
    : type(t), data(d), dataSize(size), next(NULL), typeNode(LOW_LEVEL_NODE), ptToPdb(&node),
      fileNumber(DbClassesState::ofRun().currentFileNumber) {}

DbAttribute::DbAttribute(int t, void* d, int size, DbType& node, int)
    : type(t), data(d), dataSize(size), next(NULL), typeNode(TYPE_NODE), ptToPdb(&node),
      fileNumber(DbClassesState::ofRun().currentFileNumber) {}

// Swaps the pointer and hands the old one back, so the caller decides what becomes of it. dataSize
// is left as it was, so a new block must hold at least that many bytes if save(FILE*) is to write
// it.
void* DbAttribute::setAttributeData(void* d) {
    void* old = data;
    data = d;
    return old;
}

// The pointer and typeNode have to change together: the pointer is kept untyped, and the typed
// getters trust the tag alone when they cast it back.
void DbAttribute::setPtToPdb(DbStatement& s) {
    ptToPdb = &s;
    typeNode = BIF_NODE;
}

void DbAttribute::setPtToPdb(DbSymbol& s) {
    ptToPdb = &s;
    typeNode = SYMBOL_NODE;
}

void DbAttribute::setPtToPdb(DbExpression& e) {
    ptToPdb = &e;
    typeNode = LOW_LEVEL_NODE;
}

void DbAttribute::setPtToPdb(DbType& t) {
    ptToPdb = &t;
    typeNode = TYPE_NODE;
}

// Asking for the wrong kind gives NULL instead of a wrongly cast wrapper. The three getters below
// follow the same rule.
DbStatement* DbAttribute::getStatement() const { return typeNode == BIF_NODE ? (DbStatement*)ptToPdb : NULL; }

DbExpression* DbAttribute::getExpression() const {
    return typeNode == LOW_LEVEL_NODE ? (DbExpression*)ptToPdb : NULL;
}

DbSymbol* DbAttribute::getDbSymbol() const { return typeNode == SYMBOL_NODE ? (DbSymbol*)ptToPdb : NULL; }

DbType* DbAttribute::getType() const { return typeNode == TYPE_NODE ? (DbType*)ptToPdb : NULL; }

// Counts from this attribute onwards, so it gives the length of the whole list only when called on
// the head.
int DbAttribute::listLenght() const {
    int n = 0;
    for (const DbAttribute* a = this; a != NULL; a = a->next) n++;
    return n;
}

// The index is zero based and relative to this attribute: 0 returns the object itself. A negative
// index or one past the end gives NULL.
DbAttribute* DbAttribute::getInlist(int i) {
    if (i < 0) return NULL;
    DbAttribute* a = this;
    while (a != NULL && i > 0) {
        a = a->next;
        i--;
    }
    return a;
}

namespace {

// Gives the id under which the owning node is written to the attribute file. A missing wrapper, a
// wrapper without a record and an unlisted node kind all give 0.
int node_id_of(const DbAttribute* a) {
    void* w = a->getPtToPdb();
    if (w == NULL) return 0;
    switch (a->getTypeNode()) {
        case BIF_NODE: {
            bfnd* r = ((DbStatement*)w)->record();
            return r != NULL ? r->id : 0;
        }
        case LOW_LEVEL_NODE: {
            llnd* r = ((DbExpression*)w)->record();
            return r != NULL ? r->id : 0;
        }
        case SYMBOL_NODE: {
            symb* r = ((DbSymbol*)w)->record();
            return r != NULL ? r->id : 0;
        }
        case TYPE_NODE: {
            data_type* r = ((DbType*)w)->record();
            return r != NULL ? r->id : 0;
        }
        default:
            return 0;
    }
}

// Five pairs of a label and a number. read_all skips the labels as plain words and takes the
// numbers by position, so the order and the absence of blanks inside a label are part of the file
// format.
void save_header(const DbAttribute* a, FILE* f, int size) {
    fprintf(f, "ID %d typeNode %d FileNum %d TYPE %d DATASIZE %d\n", node_id_of(a), a->getTypeNode(),
            a->getfileNumber(), a->getAttributeType(), size);
}

} // namespace

void DbAttribute::save(FILE* f) {
    if (f == NULL) return;
    // A size without data (or a negative size) has no bytes to write; the
    // header says 0 so that the reader expects none.
    int size = data != NULL && dataSize > 0 ? dataSize : 0;
    save_header(this, f, size);
    if (size == 0) return;
    // Each byte becomes two letters from 'a' to 'p', low nibble first. The byte 0x41 has the
    // nibbles 1 and 4 and is written as "be"; read_byte turns that back into 4 * 16 + 1 = 65.
    // Masking with 15 after the shift keeps negative bytes in range too: -1 gives "pp".
    const signed char* bytes = (const signed char*)data;
    for (int i = 0; i < size; i++) {
        signed char b = bytes[i];
        fputc('a' + (b & 15), f);
        fputc('a' + ((b >> 4) & 15), f);
    }
    fputc('\n', f);
}

// The writer decides on the format of the data, so the header carries dataSize unchanged, and the
// writer is called even when data is NULL. A file written this way needs a reader callback that
// consumes exactly what the writer produced.
void DbAttribute::save(FILE* f, void (*writer)(void*, FILE*)) {
    if (f == NULL || writer == NULL) return;
    save_header(this, f, dataSize);
    writer(data, f);
}

namespace dbclasses_detail {

void attach_attributes(DbAttribute* head, void* wrapper) {
    for (DbAttribute* a = head; a != NULL; a = a->getNext()) a->setPtToPdb(wrapper);
}

// Entries that already point to another wrapper are left alone; the rest lose their pointer, so
// that they do not refer to a wrapper that is going away.
void detach_attributes(DbAttribute* head, void* wrapper) {
    for (DbAttribute* a = head; a != NULL; a = a->getNext())
        if (a->getPtToPdb() == wrapper) a->resetPtToPdb();
}

} // namespace dbclasses_detail

// ---------------------------------------------------------------------------
// Attribute lists of the node wrappers

namespace {

// The list head of each kind in the installed tables.
inline DbAttribute* head_of(bfnd* r) { return GetMappingInTableForBfndAttribute(r); }
inline DbAttribute* head_of(llnd* r) { return GetMappingInTableForLlndAttribute(r); }
inline DbAttribute* head_of(symb* r) { return GetMappingInTableForSymbolAttribute(r); }
inline DbAttribute* head_of(data_type* r) { return GetMappingInTableForTypeAttribute(r); }
inline void set_head(bfnd* r, DbAttribute* a) { SetMappingInTableForBfndAttribute(r, a); }
inline void set_head(llnd* r, DbAttribute* a) { SetMappingInTableForLlndAttribute(r, a); }
inline void set_head(symb* r, DbAttribute* a) { SetMappingInTableForSymbolAttribute(r, a); }
inline void set_head(data_type* r, DbAttribute* a) { SetMappingInTableForTypeAttribute(r, a); }

// The number of the file whose tables are installed.
int installed_file() { return DbClassesState::ofRun().currentFileNumber; }

// An empty list is a NULL head in the table, and listLenght is a member function, so the head has
// to be tested before the call.
template <class R>
int count_all(R* r) {
    DbAttribute* h = head_of(r);
    return h != NULL ? h->listLenght() : 0;
}

template <class R>
int count_typed(R* r, int type) {
    int n = 0;
    for (DbAttribute* a = head_of(r); a != NULL; a = a->getNext())
        if (a->getAttributeType() == type) n++;
    return n;
}

template <class R>
DbAttribute* nth(R* r, int i) {
    DbAttribute* h = head_of(r);
    return h != NULL ? h->getInlist(i) : NULL;
}

// The index counts matching attributes only. With the types 5, 7, 5 in the list, index 1 of type 5
// is the third attribute, and index 2 gives NULL.
template <class R>
DbAttribute* nth_typed(R* r, int i, int type) {
    if (i < 0) return NULL;
    for (DbAttribute* a = head_of(r); a != NULL; a = a->getNext()) {
        if (a->getAttributeType() != type) continue;
        if (i == 0) return a;
        i--;
    }
    return NULL;
}

// Unlinks and deletes the attribute object, but returns its data pointer, which then belongs to
// the caller. NULL means either that there was no such attribute or that it carried no data.
template <class R>
void* remove_nth(R* r, int i) {
    DbAttribute* a = nth(r, i);
    if (a == NULL) return NULL;
    // The first attribute has no predecessor; the table entry itself refers to it and must move on
    // to the next one. In the other branch the predecessor exists for certain, because entry i was
    // found by walking past it.
    if (i == 0) {
        set_head(r, a->getNext());
    } else {
        DbAttribute* prev = nth(r, i - 1);
        prev->setNext(a->getNext());
    }
    void* data = a->getAttributeData();
    delete a;
    return data;
}

// Adds at the end, so the indexes of existing attributes stay valid. Attributes already linked
// behind the new one come along with it. It must not be in this list already, or the list would
// become a ring and the walks over it would not end.
template <class R>
void append(R* r, DbAttribute* a) {
    if (a == NULL || r == NULL) return;
    DbAttribute* h = head_of(r);
    if (h == NULL) {
        set_head(r, a);
        return;
    }
    while (h->getNext() != NULL) h = h->getNext();
    h->setNext(a);
}

} // namespace

// The same members for each wrapper class; field is the record pointer whose type selects the
// head_of and set_head overloads. attributeType gives 0 and attributeValue gives NULL when nothing
// is found, which a caller cannot tell from a stored 0 or NULL. An attribute passed in by pointer
// is later released with delete by deleteAttribute, so it must come from new.
#define TAVO_DB_ATTRIBUTE_DEFS(Class, field)                                                \
    int Class::numberOfAttributes() { return count_all(field); }                            \
    int Class::numberOfAttributes(int type) { return count_typed(field, type); }            \
    DbAttribute* Class::getAttribute(int i) { return nth(field, i); }                       \
    DbAttribute* Class::getAttribute(int i, int type) { return nth_typed(field, i, type); } \
    void* Class::attributeValue(int i) {                                                    \
        DbAttribute* a = nth(field, i);                                                     \
        return a != NULL ? a->getAttributeData() : NULL;                                    \
    }                                                                                       \
    void* Class::attributeValue(int i, int type) {                                          \
        DbAttribute* a = nth_typed(field, i, type);                                         \
        return a != NULL ? a->getAttributeData() : NULL;                                    \
    }                                                                                       \
    int Class::attributeType(int i) {                                                       \
        DbAttribute* a = nth(field, i);                                                     \
        return a != NULL ? a->getAttributeType() : 0;                                       \
    }                                                                                       \
    void* Class::deleteAttribute(int i) { return remove_nth(field, i); }                    \
    void Class::addAttribute(int type, void* data, int size) {                              \
        append(field, new DbAttribute(type, data, size, *this, installed_file()));          \
    }                                                                                       \
    void Class::addAttribute(DbAttribute* a) { append(field, a); }

TAVO_DB_ATTRIBUTE_DEFS(DbStatement, thebif)
TAVO_DB_ATTRIBUTE_DEFS(DbExpression, thellnd)
TAVO_DB_ATTRIBUTE_DEFS(DbSymbol, thesymb)
TAVO_DB_ATTRIBUTE_DEFS(DbType, thetype)

// ---------------------------------------------------------------------------
// Attributes of a file

namespace {

// Every attribute list of the installed statement, expression, symbol and
// label tables, each table by increasing id.
std::vector<DbAttribute*> file_attributes() {
    DbClassesState& c = DbClassesState::ofRun();
    std::vector<DbAttribute*> all;
    // This order fixes the numbering seen by DbFile::attribute and the order of records in a saved
    // file. The sizes below must stay parallel to it.
    const DbTableSlot* tables[] = {c.bfndTableAttribute, c.llndTableAttribute, c.symbolTableAttribute,
                                   c.labelTableAttribute};
    const int sizes[] = {c.allocatedForbfndTableAttribute, c.allocatedForllndTableAttribute,
                         c.allocatedForsymbolTableAttribute, c.allocatedForlabelTableAttribute};
    // Slots without attributes hold a NULL head, so the inner loop passes over them.
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < sizes[k]; i++)
            for (DbAttribute* a = (DbAttribute*)tables[k][i].ptr; a != NULL; a = a->getNext())
                all.push_back(a);
    return all;
}

} // namespace

// The tables are collected anew on every call, here and in attribute(), so a loop over all indexes
// walks all tables once per step. The attributes are those of the installed tables.
int DbFile::numberOfAttributes() { return (int)file_attributes().size(); }

DbAttribute* DbFile::attribute(int i) {
    std::vector<DbAttribute*> all = file_attributes();
    return i >= 0 && i < (int)all.size() ? all[(size_t)i] : NULL;
}

namespace {

void save_all(const char* name, void (*writer)(void*, FILE*), bool withWriter) {
    if (name == NULL) return;
    FILE* f = fopen(name, "w");
    // Remembers whether the stream was opened here: the fallback stdout is flushed at the end, but
    // must not be closed.
    bool own = f != NULL;
    if (!own) {
        Message("Cannot open output file; unparsing stdout", 0);
        f = stdout;
    }
    std::vector<DbAttribute*> all = file_attributes();
    // The count comes first because read_all uses it to know how many records follow.
    fprintf(f, "%d\n", (int)all.size());
    for (DbAttribute* a : all) {
        if (withWriter)
            a->save(f, writer);
        else
            a->save(f);
    }
    if (own)
        fclose(f);
    else
        fflush(f);
}

// Measures by seeking to the end and back, so the read position is unchanged afterwards. -1 means
// the size cannot be determined; the callers then skip their plausibility checks.
long remaining_bytes(FILE* f) {
    long here = ftell(f);
    if (here < 0 || fseek(f, 0, SEEK_END) != 0) return -1;
    long end = ftell(f);
    fseek(f, here, SEEK_SET);
    return end - here;
}

// One byte from its two letters, low nibble first; -1 for anything else.
int read_byte(FILE* f) {
    // End of file is negative and so falls below 'a', which makes a truncated data line fail the
    // same range test as a wrong letter.
    int c1 = fgetc(f);
    int c2 = fgetc(f);
    if (c1 < 'a' || c1 > 'p' || c2 < 'a' || c2 > 'p') return -1;
    return ((c2 - 'a') << 4) + (c1 - 'a');
}

// Without a reader the data is decoded from the letter pairs of DbAttribute::save; with one, the
// callback reads it. An error stops the loop, but the attributes attached up to then stay.
void read_all(const char* name, void* (*reader)(FILE*)) {
    if (name == NULL) return;
    FILE* f = fopen(name, "r");
    if (f == NULL) {
        Message("Cannot open input file", 0);
        return;
    }
    int n = 0;
    if (fscanf(f, "%d", &n) != 1) {
        Message("Attribute file: no attribute count", 0);
        fclose(f);
        return;
    }
    // Every record takes at least a header line.
    long left = remaining_bytes(f);
    // A header takes at least 44 characters even with one-digit numbers, so 40 is a lower bound
    // and the extra 1 allows for rounding. With 89 bytes left, up to 89 / 40 + 1 = 3 records are
    // accepted. A count of zero or less simply reads nothing.
    if (n > 0 && left >= 0 && (long)n > left / 40 + 1) {
        Message("Attribute file: more attributes announced than the file holds", 0);
        fclose(f);
        return;
    }
    for (int r = 0; r < n; r++) {
        char w1[64], w2[64], w3[64], w4[64], w5[64];
        int id, typeNode, fileNum, type, size;
        // The width 63 leaves room for the terminator in the 64-byte buffers. The blanks skipped
        // before each item also swallow the line end left by the previous record.
        if (fscanf(f, "%63s%d%63s%d%63s%d%63s%d%63s%d", w1, &id, w2, &typeNode, w3, &fileNum, w4, &type, w5,
                   &size) != 10) {
            Message("Attribute file: malformed attribute header", 0);
            break;
        }
        void* data = NULL;
        if (reader != NULL) {
            // Takes the line end behind the header, so that the callback starts at the first byte
            // its writer produced.
            fgetc(f);
            data = reader(f);
        } else if (size != 0) {
            left = remaining_bytes(f);
            // One character is the line end and each byte needs two letters. With 8 characters
            // left, at most (8 - 1) / 2 = 3 bytes fit. Checking before malloc keeps a damaged size
            // from asking for a huge block.
            if (size < 0 || (left >= 0 && (long)size > (left - 1) / 2)) {
                Message("Attribute file: data size out of range", 0);
                break;
            }
            fgetc(f); // the line end behind the header
            unsigned char* block = (unsigned char*)malloc((size_t)size);
            if (block == NULL) {
                Message("Attribute file: out of memory", 0);
                break;
            }
            bool ok = true;
            for (int i = 0; i < size && ok; i++) {
                int b = read_byte(f);
                if (b < 0)
                    ok = false;
                else
                    block[i] = (unsigned char)b;
            }
            // The block has no owner yet, so it must be freed here. The break, unlike a return,
            // still reaches the fclose below.
            if (!ok) {
                free(block);
                Message("Attribute file: bad attribute data", 0);
                break;
            }
            data = block;
        }
        // Attributes are attached to statements only. A record of another node kind, or with an id
        // that is not found, is still read in full so that the next header is met at the right
        // place.
        DbStatement* w = NULL;
        if (typeNode == BIF_NODE) {
            bfnd* s = Get_bif_with_id(id);
            if (s != NULL) w = GetMappingInTableForBfnd(s);
        }
        // Attaching passes the data on to the statement's attribute. Otherwise the block allocated
        // above is released; memory from a reader is not, as its way of allocation is unknown
        // here.
        if (w != NULL)
            w->addAttribute(type, data, size);
        else if (reader == NULL)
            free(data);
    }
    fclose(f);
}

} // namespace

void DbFile::saveAttributes(const char* name) { save_all(name, NULL, false); }

void DbFile::saveAttributes(const char* name, void (*writer)(void*, FILE*)) {
    // save_all would call the overload that does nothing for a NULL writer and leave a file
    // holding just the count, so the call ends before the file is opened.
    if (writer == NULL) return;
    save_all(name, writer, true);
}

void DbFile::readAttributes(const char* name) { read_all(name, NULL); }

void DbFile::readAttributes(const char* name, void* (*reader)(FILE*)) {
    // A NULL reader would make read_all fall back to decoding letter pairs, which is a different
    // file format.
    if (reader == NULL) return;
    read_all(name, reader);
}

// ---------------------------------------------------------------------------
// Expression garbage collection

namespace {

// Attribute types reserved for the collection. The data of a root attribute is a DbExpression that
// counts as used: for GC_ROOT_A and GC_ROOT_B the first one on a statement is taken, for
// GC_ROOT_ALL every one. GC_KEEP spares the expression that carries it from the sweep, and GC_MARK
// holds the temporary MarkRecord.
enum { GC_ROOT_A = -1005, GC_ROOT_B = -1006, GC_KEEP = -1007, GC_MARK = -1008, GC_ROOT_ALL = -1009 };

// One per expression in the file's chain, zeroed at the start of a collection. count is what the
// sweep tests and marked stops a second visit; as marked is checked first, count does not go
// beyond 1 in a run.
struct MarkRecord {
    int count;
    int marked;
};

bool is_expression(llnd* e) { return e != NULL && variant_node_kind(e->variant) == LOW_LEVEL_NODE; }

void mark(llnd* e) { markExpression(LlndMapping(e)); }

// Expression words that symbol and type records keep, by variant.
void mark_symbol(symb* s) {
    // An expression that is reachable only through a symbol must be marked here, or the sweep
    // releases it while the symbol still points to it. A new variant that keeps an expression
    // needs its own case; mark_type works the same way for types.
    switch (s->variant) {
        case CONSTANT_SYMB:
            mark(SYMB_CONST_VALUE(s));
            break;
        case ENUM_SYMB:
        case FIELD_SYMB:
            mark(s->payload[5].expr);
            break;
        case SYMB_507:
            mark(s->payload[4].expr);
            break;
        default:
            break;
    }
}

void mark_type(data_type* t) {
    switch (t->variant) {
        case T_ARRAY:
            mark(TYPE_RANGES(t));
            break;
        case TYPE_558:
            mark(t->payload[1].expr);
            mark(t->payload[2].expr);
            break;
        case T_DERIVED_TEMPLATE:
        case T_IDL_SEQUENCE:
            mark(t->payload[1].expr);
            break;
        case T_IDL_STRING:
            mark(t->payload[0].expr);
            break;
        default:
            // The remaining atomic types may carry an expression in their ranges as well;
            // T_DEFAULT is excluded explicitly.
            if (t->variant != T_DEFAULT && isAtomicType(t->variant)) mark(TYPE_RANGES(t));
            break;
    }
}

void select_file(file_obj* f) { InstallFileTables(f); }

} // namespace

void markExpression(DbExpression* e) {
    // An explicit stack: a left-nested sum is as deep as it is long, and a
    // file may hold 65535 expressions.
    std::vector<DbExpression*> pending;
    // NULL is allowed, as for an empty expression slot of a statement: it is popped and the inner
    // loop does not run.
    pending.push_back(e);
    while (!pending.empty()) {
        e = pending.back();
        pending.pop_back();
        while (e != NULL) {
            llnd* r = e->record();
            if (!is_expression(r)) {
                Message("Trying to mark a non Expression Node in Garbage Collection", 0);
                break;
            }
            MarkRecord* m = (MarkRecord*)e->attributeValue(0, GC_MARK);
            // A node outside the file's chain carries no mark record; its
            // operands were counted with their own file.
            if (m == NULL || m->marked) break;
            m->count++;
            // Set before the operands are followed, so a shared subtree is walked once and a cycle
            // comes to an end.
            m->marked = 1;
            // The first operand waits on the stack while the loop goes down the second. For (a +
            // b) + c the outer sum is marked, a + b is pushed, c is marked next, and then a + b is
            // popped.
            pending.push_back(LlndMapping(llnd_operand1_node(r)));
            e = LlndMapping(r->operand2);
        }
    }
}

void saveattXXXGarbage(void* data, FILE* f) {
    if (data == NULL || f == NULL) return;
    MarkRecord* m = (MarkRecord*)data;
    fprintf(f, "Value of the attributes---> %d  %d\n", m->count, m->marked);
}

// Mark and sweep over the expression chain of the file, followed by renumbering the survivors from
// 1. Returns the number of released nodes. Wrapper and record pointers of released expressions are
// invalid afterwards, and ids noted before the call may belong to other nodes.
int DbFile::expressionGarbageCollection(int recycle, int verbose) {
    file_obj* file = thefile;
    if (file == NULL) return 0;
    select_file(file);
    if (verbose) {
        printf("garbage collection in process, please wait (did you had coffee yet?)\n");
        fflush(stdout);
    }
    if (recycle)
        setFreeListForExpressionNode();
    else
        resetFreeListForExpressionNode();

    // Prepare.
    for (llnd* e = file->first_llnd; e != NULL; e = e->thread) {
        // Every node of the chain needs its record before marking starts, since markExpression
        // stops at a node without one and would not reach its operands.
        MarkRecord* m = (MarkRecord*)calloc(1, sizeof(MarkRecord));
        LlndMapping(e)->addAttribute(GC_MARK, m, (int)sizeof(MarkRecord));
    }

    // Mark from statements, symbols and types.
    select_file(file);
    for (bfnd* s = getFirstStmt(); s != NULL; s = s->thread) {
        DbStatement* w = BfndMapping(s);
        // The three expression slots of a statement are the main roots; the attributes below add
        // expressions that a statement refers to by other means.
        for (int i = 0; i < 3; i++) markExpression(LlndMapping(s->expr[i]));
        markExpression((DbExpression*)w->attributeValue(0, GC_ROOT_B));
        markExpression((DbExpression*)w->attributeValue(0, GC_ROOT_A));
        int n = w->numberOfAttributes(GC_ROOT_ALL);
        for (int i = 0; i < n; i++) markExpression((DbExpression*)w->attributeValue(i, GC_ROOT_ALL));
    }
    for (symb* s = file->first_symb; s != NULL; s = s->thread) mark_symbol(s);
    for (data_type* t = file->first_type; t != NULL; t = t->thread) mark_type(t);

    // Sweep; the head of the chain is never released.
    int released = 0;
    if (file->first_llnd == NULL) return 0;
    // prev is the last node kept so far. The head is not tested at all, so prev is valid from the
    // start and first_llnd never has to change.
    llnd* prev = file->first_llnd;
    for (llnd* e = prev->thread; e != NULL;) {
        // Fetched now, because e may be freed before the loop moves on.
        llnd* succ = e->thread;
        if (!is_expression(e)) Message("Trying to USE a non Expression Node in Garbage Collection", 0);
        DbExpression* w = LlndMapping(e);
        MarkRecord* m = (MarkRecord*)w->attributeValue(0, GC_MARK);
        if (w->numberOfAttributes(GC_KEEP) > 0 || (m != NULL && m->count != 0)) {
            prev = e;
            e = succ;
            continue;
        }
        // Release: the mark record, then the attributes from the head
        // while they carry data.
        for (int i = 0, n = w->numberOfAttributes(); i < n; i++) {
            // The mark record was allocated by this function, so its data is freed here. The data
            // of the other attributes is not freed, as its owner is not known; only the attribute
            // objects go.
            if (w->attributeType(i) == GC_MARK) {
                free(w->deleteAttribute(i));
                break;
            }
        }
        while (w->numberOfAttributes() > 0 && w->deleteAttribute(0) != NULL) {}
        // The table entries are reached through the record, so they must be cleared while it still
        // exists.
        SetMappingInTableForLlndAttribute(e, NULL);
        prev->thread = succ;
        // Keeps the end of the chain valid when the last node is the one released.
        if (file->last_llnd == e) file->last_llnd = prev;
        delete w; // clears the record's wrapper entry
        // Without recycling nothing takes the node again: it goes, unless
        // it lies in the storage read for the file.
        if (recycle)
            libFreeExpression(e);
        else if (!in_file_storage(file, e))
            free(e);
        released++;
        e = succ;
    }

    // Clean up the mark records.
    for (llnd* e = file->first_llnd; e != NULL; e = e->thread) {
        if (!is_expression(e)) Message("Trying to USE (1) a non Expression Node in Garbage Collection", 0);
        DbExpression* w = LlndMapping(e);
        // The index stays put after a deletion, because the next attribute moves into the freed
        // place.
        for (int i = 0; i < w->numberOfAttributes();) {
            if (w->attributeType(i) == GC_MARK)
                free(w->deleteAttribute(i));
            else
                i++;
        }
    }

    // Renumber along the chain. All entries are taken out first, so that a
    // new id never meets the entry of a node that still has to move.
    struct Entry {
        // Carries a node's wrapper and attribute head across the change of id, while neither is in
        // the tables.
        llnd* node;
        DbExpression* wrapper;
        DbAttribute* head;
    };
    std::vector<Entry> entries;
    for (llnd* e = file->first_llnd; e != NULL; e = e->thread) {
        if (!is_expression(e)) Message("Trying to USE (1) a non Expression Node in Garbage Collection", 0);
        entries.push_back(Entry{e, GetMappingInTableForLlnd(e), GetMappingInTableForLlndAttribute(e)});
    }
    // This has to finish before the first id changes. If the chain held the ids 3 and 1, the first
    // node would become 1 and overwrite the entry of the second, whose wrapper and attributes
    // would be lost.
    for (Entry& x : entries) {
        SetMappingInTableForLlnd(x.node, NULL);
        SetMappingInTableForLlndAttribute(x.node, NULL);
    }
    int id = 0;
    llnd* last = NULL;
    for (Entry& x : entries) {
        // Ids follow the chain without gaps: survivors with the ids 1, 3 and 4 become 1, 2 and 3.
        // The entries go back only after the new id is set, so they land in the slot that later
        // lookups use.
        x.node->id = ++id;
        SetMappingInTableForLlnd(x.node, x.wrapper);
        SetMappingInTableForLlndAttribute(x.node, x.head);
        last = x.node;
    }
    // The file's count and the run-wide count must both equal the highest id given out, so that
    // they agree with the renumbered chain.
    file->llnd_count = id;
    DbState::ofRun().number_of_ll_node = id;
    file->last_llnd = last;
    return released;
}
