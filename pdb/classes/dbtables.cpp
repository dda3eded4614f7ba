// Wrapper and attribute tables, file switching and the node mappings.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <unordered_map>
#include <vector>

#include "pdb/classes/dbclasses.h"
#include "pdb/db/project.h"

namespace {

// Entries of records whose slot in the installed table belongs to another
// record: keyed by the record, whatever file is installed.
typedef std::unordered_map<const void*, void*> SideTable;

// The tables, one per kind of record and per wrapper or attribute head.
enum {
    BFND,
    LLND,
    SYMB,
    TYPE,
    LABEL,
    FILE_,
    ATTR = 6, // added to the above for the attribute tables
    KINDS = 12
};

SideTable& side(int kind) { return DbClassesState::ofRun().sides[kind]; }

// One table: the installed slots and the saved tables of the other files
// (none for the file tables).
struct Table {
    DbTableSlot*& cur;
    int& size;
    DbTableSlot** saved;
    int* savedSize;
};

// The table of that kind in state c, by default the running one. Inlined,
// so that the lookups of one kind pick their fields without the switch.
[[gnu::always_inline]] inline Table table(int kind, DbClassesState& c = DbClassesState::ofRun()) {
    switch (kind) {
        case BFND:
            return {c.bfndTableClass, c.allocatedForbfndTableClass, c.tablebfnd, c.numtablebfnd};
        case LLND:
            return {c.llndTableClass, c.allocatedForllndTableClass, c.tablellnd, c.numtablellnd};
        case SYMB:
            return {c.symbolTableClass, c.allocatedForsymbolTableClass, c.tablesymbol, c.numtablesymbol};
        case TYPE:
            return {c.typeTableClass, c.allocatedFortypeTableClass, c.tabletype, c.numtabletype};
        case LABEL:
            return {c.labelTableClass, c.allocatedForlabelTableClass, c.tablelabel, c.numtablelabel};
        case FILE_:
            return {c.fileTableClass, c.allocatedForfileTableClass, NULL, NULL};
        case BFND + ATTR:
            return {c.bfndTableAttribute, c.allocatedForbfndTableAttribute, c.tablebfndAttribute,
                    c.numtablebfndAttribute};
        case LLND + ATTR:
            return {c.llndTableAttribute, c.allocatedForllndTableAttribute, c.tablellndAttribute,
                    c.numtablellndAttribute};
        case SYMB + ATTR:
            return {c.symbolTableAttribute, c.allocatedForsymbolTableAttribute, c.tablesymbolAttribute,
                    c.numtablesymbolAttribute};
        case TYPE + ATTR:
            return {c.typeTableAttribute, c.allocatedFortypeTableAttribute, c.tabletypeAttribute,
                    c.numtabletypeAttribute};
        case LABEL + ATTR:
            return {c.labelTableAttribute, c.allocatedForlabelTableAttribute, c.tablelabelAttribute,
                    c.numtablelabelAttribute};
        default:
            return {c.fileTableAttribute, c.allocatedForfileTableAttribute, NULL, NULL};
    }
}

// Grows the table by steps of DB_TABLE_STEP slots until it holds the index
// (by one step when none is given). The tables are malloc blocks, so that a
// big one grows in place where it can rather than by a copy.
void grow(DbTableSlot*& table, int& size, int index = -1) {
    int steps = index >= size ? (index - size) / DB_TABLE_STEP + 1 : 1;
    int bigger_size = size + steps * DB_TABLE_STEP;
    DbTableSlot* bigger =
        (DbTableSlot*)realloc(size != 0 ? table : NULL, (size_t)bigger_size * sizeof(DbTableSlot));
    if (bigger == NULL) throw std::bad_alloc();
    memset((void*)(bigger + size), 0, (size_t)(bigger_size - size) * sizeof(DbTableSlot));
    table = bigger;
    size = bigger_size;
}

void grow(int kind) {
    Table t = table(kind);
    grow(t.cur, t.size);
    DbClassesState::ofRun().tableEdits++;
}

// Per kind, the file number whose table holds each record's slot (entries in
// the side tables have none): a record of a file that is not installed is
// found in one step, however many files the project has. Kept from the
// first switch to another file on; until then there are no saved tables.
typedef std::unordered_map<const void*, int> HomeTable;

HomeTable& home(int kind) { return DbClassesState::ofRun().homes[kind]; }

// The number of the file whose read records hold the record, or -1.
int block_file(const void* node) { return DbClassesState::ofRun().readBlocks.fileOf(node); }

// Notes the record arrays of file f, installed as file n.
void note_blocks(file_obj* f, int n) {
    DbClassesState::ofRun().tableEdits++;
    ReadBlocks& blocks = DbClassesState::ofRun().readBlocks;
    blocks.note(f->bfnd_block, (size_t)f->bfnd_count * sizeof(bfnd), n);
    blocks.note(f->llnd_block, (size_t)f->llnd_count * sizeof(llnd), n);
    blocks.note(f->symb_block, (size_t)f->symb_count * sizeof(symb), n);
    blocks.note(f->type_block, (size_t)f->type_count * sizeof(data_type), n);
    blocks.note(f->label_block, (size_t)f->label_count * sizeof(Label), n);
}

// A record needs an entry in homes unless it lies in the read records of
// the file whose table holds its slot.
bool needs_home(const void* node, int file) { return block_file(node) != file; }

void forget_home(int kind, const void* node) {
    DbClassesState& c = DbClassesState::ofRun();
    c.tableEdits++;
    if (c.homesKept && !c.homes[kind].empty()) c.homes[kind].erase(node);
}

// The slot of another file's saved table that belongs to the record. Notes
// in *blockFile the file of the read records that hold it, when asked.
DbTableSlot* saved_slot(int kind, const void* node, int index, int* blockFile = NULL) {
    DbClassesState& c = DbClassesState::ofRun();
    const Table t = table(kind, c);
    if (t.saved == NULL || index < 0 || !c.homesKept) return NULL;
    const HomeTable& h = c.homes[kind];
    auto it = h.empty() ? h.end() : h.find(node);
    int f;
    if (it != h.end()) {
        f = it->second;
    } else {
        f = block_file(node);
        if (blockFile != NULL) *blockFile = f;
    }
    if (f < 0 || f == c.currentFileNumber || index >= t.savedSize[f]) return NULL;
    DbTableSlot& slot = t.saved[f][index];
    return slot.ptr != NULL && slot.node == node ? &slot : NULL;
}

[[gnu::always_inline]] inline void set_entry(int kind, const void* node, int index, void* ptr) {
    if (node == NULL) return;
    DbClassesState& c = DbClassesState::ofRun();
    // Nothing of the kind is held anywhere: nothing to clear, and a new
    // entry needs no search. Nor does one for the record the last lookup
    // missed, while no table has changed since.
    const DbClassesState::Miss& m = c.lastMiss;
    bool missed = m.kind == kind && m.node == node && m.index == index && m.edits == c.tableEdits;
    bool absent = !c.kindUsed[kind] || (ptr != NULL && missed);
    if (absent && ptr == NULL) return;
    c.tableEdits++;
    const Table t = table(kind, c);
    SideTable& s = c.sides[kind];
    if (!absent) {
        auto it = s.empty() ? s.end() : s.find(node);
        if (it != s.end()) {
            if (ptr == NULL)
                s.erase(it);
            else
                it->second = ptr;
            return;
        }
    }
    if (index < 0) {
        if (ptr != NULL) {
            s[node] = ptr;
            c.kindUsed[kind] = true;
        }
        return;
    }
    if (!absent) {
        DbTableSlot* table = t.cur;
        if (index < t.size && table[index].ptr != NULL && table[index].node == node) {
            table[index].ptr = ptr;
            if (ptr == NULL) {
                table[index].node = NULL;
                forget_home(kind, node);
            }
            return;
        }
        if (DbTableSlot* other = saved_slot(kind, node, index)) {
            other->ptr = ptr;
            if (ptr == NULL) {
                other->node = NULL;
                forget_home(kind, node);
            }
            return;
        }
        if (ptr == NULL) return;
    }
    c.kindUsed[kind] = true;
    if (t.size <= index) grow(t.cur, t.size, index);
    DbTableSlot& slot = t.cur[index];
    if (slot.ptr != NULL) {
        // The slot is another record's (same id, other file): keep both.
        s[node] = ptr;
        return;
    }
    slot.node = node;
    slot.ptr = ptr;
    int file = c.currentFileNumber;
    if (t.saved != NULL && c.homesKept) {
        int f = missed && m.blockFile != -2 ? m.blockFile : block_file(node);
        if (f != file) c.homes[kind][node] = file;
    }
}

// get_entry past the installed slot: the side table, then the other files'
// saved tables. A miss is noted for the entry that usually follows.
void* get_entry_elsewhere(DbClassesState& c, int kind, const void* node, int index) {
    SideTable& s = c.sides[kind];
    if (!s.empty()) {
        auto it = s.find(node);
        if (it != s.end()) return it->second;
    }
    int blockFile = -2;
    DbTableSlot* other = saved_slot(kind, node, index, &blockFile);
    if (other != NULL) return other->ptr;
    c.lastMiss = DbClassesState::Miss{kind, node, index, c.tableEdits, blockFile};
    return NULL;
}

[[gnu::always_inline]] inline void* get_entry(int kind, const void* node, int index) {
    if (node == NULL) return NULL;
    DbClassesState& c = DbClassesState::ofRun();
    if (!c.kindUsed[kind]) return NULL;
    const Table t = table(kind, c);
    if (index >= 0 && index < t.size && t.cur[index].ptr != NULL && t.cur[index].node == node)
        return t.cur[index].ptr;
    return get_entry_elsewhere(c, kind, node, index);
}

// Clears the entry that holds the wrapper: the installed table first, then
// the side table, then the saved tables of the other files, so that no table
// keeps a pointer to a destroyed wrapper.
void remove_wrapper(int kind, void* wrapper) {
    if (wrapper == NULL) return;
    DbClassesState::ofRun().tableEdits++;
    const Table& t = table(kind);
    for (int i = 0; i < t.size; i++) {
        if (t.cur[i].ptr == wrapper) {
            forget_home(kind, t.cur[i].node);
            t.cur[i] = DbTableSlot{NULL, NULL};
            return;
        }
    }
    SideTable& s = side(kind);
    for (auto it = s.begin(); it != s.end(); ++it) {
        if (it->second == wrapper) {
            s.erase(it);
            return;
        }
    }
    if (t.saved == NULL) return;
    for (int f = 0; f <= DbClassesState::ofRun().highestFileNumber; f++) {
        if (f == DbClassesState::ofRun().currentFileNumber) continue;
        for (int i = 0; i < t.savedSize[f]; i++) {
            if (t.saved[f][i].ptr == wrapper) {
                forget_home(kind, t.saved[f][i].node);
                t.saved[f][i] = DbTableSlot{NULL, NULL};
                return;
            }
        }
    }
}

// Statements, expressions, symbols, types and labels are placed by their id.
template <class Record>
int id_of(Record* node) {
    return node != NULL ? node->id : -1;
}

// Position of a file by name in the current project; the current file stays.
int file_index(file_obj* f) {
    if (f == NULL) return -1;
    file_obj* keep = DbState::ofRun().pointer_on_file_proj;
    int n = GetFileNum(f->filename);
    SetCurrentFileTo(keep);
    return n;
}

} // namespace

// The saved table of the installed file is a stale copy of the installed
// one's pointer (or none): only the installed one is freed.
DbClassesState::~DbClassesState() {
    for (int kind = 0; kind < KINDS; kind++) {
        const Table t = table(kind, *this);
        if (t.saved != NULL)
            for (int f = 0; f < DB_MAX_FILES; f++)
                if (f != currentFileNumber) free(t.saved[f]);
        free(t.cur);
    }
}

void ReallocatebfndTableClass(void) { grow(BFND); }
void ReallocatebfndTableAttribute(void) { grow(BFND + ATTR); }
void ReallocatellndTableClass(void) { grow(LLND); }
void ReallocatellndTableAttribute(void) { grow(LLND + ATTR); }
void ReallocatesymbolTableClass(void) { grow(SYMB); }
void ReallocatesymbolTableAttribute(void) { grow(SYMB + ATTR); }
void ReallocatetypeTableClass(void) { grow(TYPE); }
void ReallocatetypeTableAttribute(void) { grow(TYPE + ATTR); }
void ReallocatelabelTableClass(void) { grow(LABEL); }
void ReallocatelabelTableAttribute(void) { grow(LABEL + ATTR); }
void ReallocatefileTableClass(void) { grow(FILE_); }
void ReallocatefileTableAttribute(void) { grow(FILE_ + ATTR); }

// --- statements
void SetMappingInTableForBfnd(bfnd* node, void* wrapper) { set_entry(BFND, node, id_of(node), wrapper); }
DbStatement* GetMappingInTableForBfnd(bfnd* node) { return (DbStatement*)get_entry(BFND, node, id_of(node)); }
void SetMappingInTableForBfndAttribute(bfnd* node, DbAttribute* head) {
    set_entry(BFND + ATTR, node, id_of(node), head);
}
DbAttribute* GetMappingInTableForBfndAttribute(bfnd* node) {
    return (DbAttribute*)get_entry(BFND + ATTR, node, id_of(node));
}

// --- expressions
void SetMappingInTableForLlnd(llnd* node, void* wrapper) { set_entry(LLND, node, id_of(node), wrapper); }
DbExpression* GetMappingInTableForLlnd(llnd* node) {
    return (DbExpression*)get_entry(LLND, node, id_of(node));
}
void SetMappingInTableForLlndAttribute(llnd* node, DbAttribute* head) {
    set_entry(LLND + ATTR, node, id_of(node), head);
}
DbAttribute* GetMappingInTableForLlndAttribute(llnd* node) {
    return (DbAttribute*)get_entry(LLND + ATTR, node, id_of(node));
}

// --- symbols
void SetMappingInTableForSymb(symb* node, void* wrapper) { set_entry(SYMB, node, id_of(node), wrapper); }
DbSymbol* GetMappingInTableForSymbol(symb* node) { return (DbSymbol*)get_entry(SYMB, node, id_of(node)); }
void SetMappingInTableForSymbolAttribute(symb* node, DbAttribute* head) {
    set_entry(SYMB + ATTR, node, id_of(node), head);
}
DbAttribute* GetMappingInTableForSymbolAttribute(symb* node) {
    return (DbAttribute*)get_entry(SYMB + ATTR, node, id_of(node));
}

// --- types
void SetMappingInTableForType(data_type* node, void* wrapper) { set_entry(TYPE, node, id_of(node), wrapper); }
DbType* GetMappingInTableForType(data_type* node) { return (DbType*)get_entry(TYPE, node, id_of(node)); }
void SetMappingInTableForTypeAttribute(data_type* node, DbAttribute* head) {
    set_entry(TYPE + ATTR, node, id_of(node), head);
}
DbAttribute* GetMappingInTableForTypeAttribute(data_type* node) {
    return (DbAttribute*)get_entry(TYPE + ATTR, node, id_of(node));
}

// --- labels
void SetMappingInTableForLabel(Label* node, void* wrapper) { set_entry(LABEL, node, id_of(node), wrapper); }
DbLabel* GetMappingInTableForLabel(Label* node) { return (DbLabel*)get_entry(LABEL, node, id_of(node)); }
void SetMappingInTableForLabelAttribute(Label* node, DbAttribute* head) {
    set_entry(LABEL + ATTR, node, id_of(node), head);
}
DbAttribute* GetMappingInTableForLabelAttribute(Label* node) {
    return (DbAttribute*)get_entry(LABEL + ATTR, node, id_of(node));
}

// --- files
void SetMappingInTableForFile(file_obj* node, void* wrapper) {
    set_entry(FILE_, node, file_index(node), wrapper);
}
DbFile* GetMappingInTableForFile(file_obj* node) { return (DbFile*)get_entry(FILE_, node, file_index(node)); }
void SetMappingInTableForFileAttribute(file_obj* node, DbAttribute* head) {
    set_entry(FILE_ + ATTR, node, file_index(node), head);
}
DbAttribute* GetMappingInTableForFileAttribute(file_obj* node) {
    return (DbAttribute*)get_entry(FILE_ + ATTR, node, file_index(node));
}

// --- removal
void RemoveFromTableBfnd(void* wrapper) { remove_wrapper(BFND, wrapper); }
void RemoveFromTableSymb(void* wrapper) { remove_wrapper(SYMB, wrapper); }
void RemoveFromTableType(void* wrapper) { remove_wrapper(TYPE, wrapper); }
void RemoveFromTableLabel(void* wrapper) { remove_wrapper(LABEL, wrapper); }
void RemoveFromTableFile(void* wrapper) { remove_wrapper(FILE_, wrapper); }

void RemoveFromTableLlnd(void* wrapper) {
    if (wrapper == NULL) return;
    llnd* node = ((DbExpression*)wrapper)->record();
    // The record's entry goes, whichever wrapper it holds; an entry of
    // another record with the same id stays.
    set_entry(LLND, node, id_of(node), NULL);
}

void ResetbfndTableClass(void) {
    DbClassesState& c = DbClassesState::ofRun();
    c.tableEdits++;
    for (int i = 0; i < c.allocatedForbfndTableClass; i++) {
        if (c.bfndTableClass[i].ptr != NULL) forget_home(BFND, c.bfndTableClass[i].node);
        c.bfndTableClass[i] = DbTableSlot{NULL, NULL};
    }
}

void InitializeTable(void) {
    DbClassesState& c = DbClassesState::ofRun();
    for (int kind = 0; kind < KINDS; kind++) {
        const Table t = table(kind);
        if (t.saved != NULL)
            for (int i = 0; i < DB_MAX_FILES; i++) {
                t.saved[i] = NULL;
                t.savedSize[i] = 0;
            }
        t.cur = NULL;
        t.size = 0;
    }
    for (int kind = 0; kind < KINDS; kind++) {
        side(kind).clear();
        home(kind).clear();
    }
    // No entry is left, so no record's file can change under one.
    c.readBlocks.clear();
    c.tableEdits++;
    for (int kind = 0; kind < KINDS; kind++) c.kindUsed[kind] = false;
    c.homesKept = false;
    c.highestFileNumber = c.currentFileNumber;
}

void SwitchToFile(int n) {
    DbClassesState& c = DbClassesState::ofRun();
    if (n < 0 || n >= DB_MAX_FILES) {
        dbFail("Too many files");
    }
    if (n == c.currentFileNumber) return;
    c.tableEdits++;
    if (n > c.highestFileNumber) c.highestFileNumber = n;
    if (!c.homesKept) {
        for (int kind = 0; kind < KINDS; kind++) {
            const Table& t = table(kind);
            if (t.saved == NULL) continue;
            for (int i = 0; i < t.size; i++)
                if (t.cur[i].ptr != NULL && needs_home(t.cur[i].node, c.currentFileNumber))
                    home(kind)[t.cur[i].node] = c.currentFileNumber;
        }
        c.homesKept = true;
    }
    // The file tables are the project's, not one file's: they stay.
    for (int kind = 0; kind < KINDS; kind++) {
        const Table t = table(kind);
        if (t.saved == NULL) continue;
        t.saved[c.currentFileNumber] = t.cur;
        t.savedSize[c.currentFileNumber] = t.size;
        t.cur = t.saved[n];
        t.size = t.savedSize[n];
    }
    c.currentFileNumber = n;
}

void ReleaseExpressionWrappers(void) {
    DbClassesState& c = DbClassesState::ofRun();
    const Table t = table(LLND);
    std::vector<DbExpression*> wrappers;
    for (int i = 0; i < t.size; i++)
        if (t.cur[i].ptr != NULL) wrappers.push_back((DbExpression*)t.cur[i].ptr);
    for (int f = 0; f <= c.highestFileNumber; f++) {
        if (f == c.currentFileNumber) continue;
        for (int i = 0; i < t.savedSize[f]; i++)
            if (t.saved[f][i].ptr != NULL) wrappers.push_back((DbExpression*)t.saved[f][i].ptr);
    }
    for (const auto& e : side(LLND)) wrappers.push_back((DbExpression*)e.second);
    // The tables go first, so that each destructor finds no entry of its
    // own left to clear, in one step.
    c.tableEdits++;
    for (int f = 0; f <= c.highestFileNumber; f++) {
        if (f == c.currentFileNumber) continue;
        free(t.saved[f]);
        t.saved[f] = NULL;
        t.savedSize[f] = 0;
    }
    free(t.cur);
    t.cur = NULL;
    t.size = 0;
    side(LLND).clear();
    home(LLND).clear();
    c.kindUsed[LLND] = false;
    for (DbExpression* w : wrappers) delete w;
}

void ReleaseWrappers(void) {
    DbClassesState& c = DbClassesState::ofRun();
    c.tableEdits++;
    // The entries of one kind: the installed table, the saved tables of the
    // other files and the side table; each once.
    auto entries = [&](int kind) {
        const Table t = table(kind, c);
        std::vector<void*> out;
        for (int i = 0; i < t.size; i++)
            if (t.cur[i].ptr != NULL) out.push_back(t.cur[i].ptr);
        for (int f = 0; t.saved != NULL && f <= c.highestFileNumber; f++) {
            if (f == c.currentFileNumber) continue;
            for (int i = 0; i < t.savedSize[f]; i++)
                if (t.saved[f][i].ptr != NULL) out.push_back(t.saved[f][i].ptr);
        }
        for (const auto& e : c.sides[kind])
            if (e.second != NULL) out.push_back(e.second);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    // Attributes are found through the tables, before the wrappers go.
    std::vector<DbAttribute*> attributes;
    for (int kind = BFND + ATTR; kind < KINDS; kind++)
        for (void* head : entries(kind))
            for (DbAttribute* a = (DbAttribute*)head; a != NULL; a = a->getNext()) attributes.push_back(a);
    // Each destructor clears its own entry.
    for (void* w : entries(BFND)) delete (DbStatement*)w;
    for (void* w : entries(LLND)) delete (DbExpression*)w;
    for (void* w : entries(SYMB)) delete (DbSymbol*)w;
    for (void* w : entries(TYPE)) delete (DbType*)w;
    for (void* w : entries(LABEL)) delete (DbLabel*)w;
    for (void* w : entries(FILE_)) delete (DbFile*)w;
    std::sort(attributes.begin(), attributes.end());
    attributes.erase(std::unique(attributes.begin(), attributes.end()), attributes.end());
    for (DbAttribute* a : attributes) delete a;
    // No attribute table may point at what went.
    for (int kind = BFND + ATTR; kind < KINDS; kind++) {
        const Table t = table(kind, c);
        for (int i = 0; i < t.size; i++) t.cur[i].ptr = NULL;
        for (int f = 0; t.saved != NULL && f <= c.highestFileNumber; f++)
            for (int i = 0; f != c.currentFileNumber && i < t.savedSize[f]; i++) t.saved[f][i].ptr = NULL;
        c.sides[kind].clear();
    }
}

void InstallFileTables(file_obj* f) {
    SetCurrentFileTo(f);
    int n = GetFileNumWithPt(f);
    SwitchToFile(n);
    if (f != NULL && n > 0) note_blocks(f, n);
}

// --- mappings

DbStatement* BfndMapping(bfnd* node) {
    if (node == NULL) return NULL;
    DbStatement* w = GetMappingInTableForBfnd(node);
    return w != NULL ? w : new DbStatement(node);
}

DbExpression* LlndMapping(llnd* node) {
    if (node == NULL) return NULL;
    DbExpression* w = GetMappingInTableForLlnd(node);
    return w != NULL ? w : new DbExpression(node);
}

DbSymbol* SymbMapping(symb* node) {
    if (node == NULL) return NULL;
    DbSymbol* w = GetMappingInTableForSymbol(node);
    return w != NULL ? w : new DbSymbol(node);
}

DbType* TypeMapping(data_type* node) {
    if (node == NULL) return NULL;
    DbType* w = GetMappingInTableForType(node);
    return w != NULL ? w : new DbType(node);
}

DbLabel* LabelMapping(Label* node) {
    if (node == NULL) return NULL;
    DbLabel* w = GetMappingInTableForLabel(node);
    return w != NULL ? w : new DbLabel(node);
}
