// Wrapper and attribute tables, file switching and the node mappings.
#include <stdlib.h>
#include <string.h>

#include <unordered_map>

#include "pdb/classes/dbclasses.h"
#include "pdb/db/project.h"

// Tables of the installed file, a pair for each kind of record: the Class table leads from a
// record to its wrapper, the Attribute table to its first attribute. A slot's index is the
// record's id, except in the two file tables, which use the file's position in the project and
// stay in place when another file is installed. A table is null with size 0 until it first grows.
DbTableSlot *bfndTableClass = NULL, *bfndTableAttribute = NULL;
DbTableSlot *llndTableClass = NULL, *llndTableAttribute = NULL;
DbTableSlot *symbolTableClass = NULL, *symbolTableAttribute = NULL;
DbTableSlot *typeTableClass = NULL, *typeTableAttribute = NULL;
DbTableSlot *labelTableClass = NULL, *labelTableAttribute = NULL;
DbTableSlot *fileTableClass = NULL, *fileTableAttribute = NULL;
// Slots allocated, not slots in use. Each number must change together with its table pointer, as
// grow, swap_in and InitializeTable do, since lookups trust it as the bound.
int allocatedForbfndTableClass = 0, allocatedForbfndTableAttribute = 0;
int allocatedForllndTableClass = 0, allocatedForllndTableAttribute = 0;
int allocatedForsymbolTableClass = 0, allocatedForsymbolTableAttribute = 0;
int allocatedFortypeTableClass = 0, allocatedFortypeTableAttribute = 0;
int allocatedForlabelTableClass = 0, allocatedForlabelTableAttribute = 0;
int allocatedForfileTableClass = 0, allocatedForfileTableAttribute = 0;

// Says which file the installed tables belong to. Searches of the saved tables skip this number,
// because its saved pointers are out of date while the file is installed.
int currentFileNumber = 0;

// Wrapper tables put aside by SwitchToFile, indexed by file number. Static storage starts as zero,
// so a file that was never installed has a null table of size 0.
DbTableSlot *tablebfnd[DB_MAX_FILES], *tablellnd[DB_MAX_FILES], *tabletype[DB_MAX_FILES],
    *tablesymbol[DB_MAX_FILES], *tablelabel[DB_MAX_FILES];
int numtablebfnd[DB_MAX_FILES], numtablellnd[DB_MAX_FILES], numtabletype[DB_MAX_FILES],
    numtablesymbol[DB_MAX_FILES], numtablelabel[DB_MAX_FILES];
// Attribute tables are put aside in step with the wrapper tables, so both always belong to the
// same file.
DbTableSlot *tablebfndAttribute[DB_MAX_FILES], *tablellndAttribute[DB_MAX_FILES],
    *tabletypeAttribute[DB_MAX_FILES], *tablesymbolAttribute[DB_MAX_FILES],
    *tablelabelAttribute[DB_MAX_FILES];
int numtablebfndAttribute[DB_MAX_FILES], numtablellndAttribute[DB_MAX_FILES],
    numtabletypeAttribute[DB_MAX_FILES], numtablesymbolAttribute[DB_MAX_FILES],
    numtablelabelAttribute[DB_MAX_FILES];

namespace {

// Entries of records whose slot in the installed table belongs to another
// record: keyed by the record, whatever file is installed.
typedef std::unordered_map<const void *, void *> SideTable;

SideTable &side(int which)
{
    // A local static is built on the first call, so the maps are ready even for a call made while
    // other globals are still being initialized. The twelve are six kinds of record, once for
    // wrappers and once for attributes.
    static SideTable tables[12];
    return tables[which];
}

// The values index the side tables: types use 3 for wrappers and 3 + 6 = 9 for attributes. A
// further kind would have to raise SIDE_ATTR and the number of side tables, or its wrappers would
// share a map with the statement attributes.
enum {
    SIDE_BFND,
    SIDE_LLND,
    SIDE_SYMB,
    SIDE_TYPE,
    SIDE_LABEL,
    SIDE_FILE,
    SIDE_ATTR = 6 // added to the above for the attribute tables
};

// Replaces the table by one with DB_TABLE_STEP more slots; entries keep their index. References to
// slots of the former array are invalid afterwards.
void grow(DbTableSlot *&table, int &size)
{
    DbTableSlot *bigger = new DbTableSlot[(size_t)size + DB_TABLE_STEP];
    // new leaves these plain structs uninitialized, and a null ptr is what marks a slot as free.
    for (int i = 0; i < size + DB_TABLE_STEP; i++)
        bigger[i] = DbTableSlot{NULL, NULL};
    // At size 0 the table is null and there is nothing to copy or delete.
    if (size != 0) {
        memcpy(bigger, table, (size_t)size * sizeof(DbTableSlot));
        delete[] table;
    }
    table = bigger;
    size += DB_TABLE_STEP;
}

// Saved tables of the other files, for a record whose file is not the
// installed one (none for the file tables).
struct Saved {
    // First indexed by file number, then by record id; sizes gives the bound of the second index.
    DbTableSlot **tables;
    int *sizes;
};

// The file tables are shared by the whole program, so there are no copies per file to search.
const Saved NO_SAVED = {NULL, NULL};

// Highest file number whose tables were ever installed: the saved tables
// above it are all empty.
int highestFileNumber = 0;

// The slot of another file's saved table that belongs to the record.
DbTableSlot *saved_slot(const Saved &saved, const void *node, int index)
{
    if (saved.tables == NULL || index < 0)
        return NULL;
    // The index does not tell which file a record is from, so each saved table up to the highest
    // number is tried and the record's address decides.
    for (int f = 0; f <= highestFileNumber; f++) {
        // swap_in leaves the installed file's pointer behind in the saved array, and grow may have
        // deleted that array since. Reading it here could touch freed memory.
        if (f == currentFileNumber || index >= saved.sizes[f])
            continue;
        DbTableSlot &slot = saved.tables[f][index];
        if (slot.ptr != NULL && slot.node == node)
            return &slot;
    }
    return NULL;
}

// Stores, replaces or, when ptr is null, clears the entry of a record. An existing entry is looked
// for in the side table, the installed table and the saved tables before a new one is made, so a
// record has one entry at most and a change reaches it whatever file is installed.
void set_entry(DbTableSlot *&table, int &size, const Saved &saved, int sideIndex,
               const void *node, int index, void *ptr)
{
    if (node == NULL)
        return;
    // The side table comes first: the slot that once forced the record in here may be free by now,
    // and filling it would give the record a second entry.
    SideTable &s = side(sideIndex);
    auto it = s.find(node);
    if (it != s.end()) {
        if (ptr == NULL)
            s.erase(it);
        else
            it->second = ptr;
        return;
    }
    // A negative index addresses no slot, so such a record can live in the side table alone.
    if (index < 0) {
        if (ptr != NULL)
            s[node] = ptr;
        return;
    }
    // The address must match as well as the index, since records of different files can have the
    // same id.
    if (index < size && table[index].ptr != NULL && table[index].node == node) {
        table[index].ptr = ptr;
        if (ptr == NULL)
            table[index].node = NULL;
        return;
    }
    // The record's file is put aside; its slot is changed there rather than duplicated in the
    // installed table.
    if (DbTableSlot *other = saved_slot(saved, node, index)) {
        other->ptr = ptr;
        if (ptr == NULL)
            other->node = NULL;
        return;
    }
    // Nothing was found to clear. Returning before the loop keeps a removal from enlarging the
    // table.
    if (ptr == NULL)
        return;
    // Index 1500 in an empty table grows it twice, to 1000 and then 2000 slots.
    while (size <= index)
        grow(table, size);
    // Taken only after the growth, which replaces the array.
    DbTableSlot &slot = table[index];
    if (slot.ptr != NULL) {
        // The slot is another record's (same id, other file): keep both.
        s[node] = ptr;
        return;
    }
    slot.node = node;
    slot.ptr = ptr;
}

// Gives the stored pointer, or null when the record has no entry. A record has one entry at most,
// so the order of the three places affects the cost and not the answer: the indexed slot needs no
// hashing, and the saved tables, which take a loop over the files, come last.
void *get_entry(DbTableSlot *table, int size, const Saved &saved, int sideIndex,
                const void *node, int index)
{
    if (node == NULL)
        return NULL;
    if (index >= 0 && index < size && table[index].ptr != NULL && table[index].node == node)
        return table[index].ptr;
    SideTable &s = side(sideIndex);
    // An empty side table spares hashing the record.
    if (!s.empty()) {
        auto it = s.find(node);
        if (it != s.end())
            return it->second;
    }
    DbTableSlot *other = saved_slot(saved, node, index);
    return other != NULL ? other->ptr : NULL;
}

// Clears the entry that holds the wrapper: the installed table first, then
// the side table, then the saved tables of the other files, so that no table
// keeps a pointer to a destroyed wrapper.
void remove_wrapper(DbTableSlot *table, int size, int sideIndex, DbTableSlot **saved,
                    int *savedSize, void *wrapper)
{
    // A null wrapper would compare equal to the ptr of a free slot.
    if (wrapper == NULL)
        return;
    // Searches by the wrapper's address, without reading the wrapper or its record, at the cost of
    // a scan over all slots.
    for (int i = 0; i < size; i++) {
        if (table[i].ptr == wrapper) {
            table[i] = DbTableSlot{NULL, NULL};
            // One hit ends the search; a wrapper entered for two records would keep its second
            // entry.
            return;
        }
    }
    SideTable &s = side(sideIndex);
    for (auto it = s.begin(); it != s.end(); ++it) {
        if (it->second == wrapper) {
            s.erase(it);
            // The erased iterator must not be advanced, so the loop is left at once.
            return;
        }
    }
    if (saved == NULL)
        return;
    for (int f = 0; f <= highestFileNumber; f++) {
        // As in saved_slot, the pointer saved under the installed number may be out of date.
        if (f == currentFileNumber)
            continue;
        for (int i = 0; i < savedSize[f]; i++) {
            if (saved[f][i].ptr == wrapper) {
                saved[f][i] = DbTableSlot{NULL, NULL};
                return;
            }
        }
    }
}

// Position of a file by name in the current project; the current file stays.
int file_index(file_obj *f)
{
    if (f == NULL)
        return -1;
    // The project's current file is noted and set again after GetFileNum, so that mapping a file
    // does not change which file the caller works on.
    file_obj *keep = pointer_on_file_proj;
    int n = GetFileNum(f->filename);
    SetCurrentFileTo(keep);
    return n;
}

} // namespace

// These functions add DB_TABLE_STEP slots to one installed table, whether or not it is full.
// set_entry grows the tables by itself when an index needs it.
void ReallocatebfndTableClass(void) { grow(bfndTableClass, allocatedForbfndTableClass); }
void ReallocatebfndTableAttribute(void) { grow(bfndTableAttribute, allocatedForbfndTableAttribute); }
void ReallocatellndTableClass(void) { grow(llndTableClass, allocatedForllndTableClass); }
void ReallocatellndTableAttribute(void) { grow(llndTableAttribute, allocatedForllndTableAttribute); }
void ReallocatesymbolTableClass(void) { grow(symbolTableClass, allocatedForsymbolTableClass); }
void ReallocatesymbolTableAttribute(void)
{
    grow(symbolTableAttribute, allocatedForsymbolTableAttribute);
}
void ReallocatetypeTableClass(void) { grow(typeTableClass, allocatedFortypeTableClass); }
void ReallocatetypeTableAttribute(void) { grow(typeTableAttribute, allocatedFortypeTableAttribute); }
void ReallocatelabelTableClass(void) { grow(labelTableClass, allocatedForlabelTableClass); }
void ReallocatelabelTableAttribute(void)
{
    grow(labelTableAttribute, allocatedForlabelTableAttribute);
}
void ReallocatefileTableClass(void) { grow(fileTableClass, allocatedForfileTableClass); }
void ReallocatefileTableAttribute(void) { grow(fileTableAttribute, allocatedForfileTableAttribute); }

// --- statements
void SetMappingInTableForBfnd(bfnd *node, void *wrapper)
{
    // The null check has to be made here too, because node->id is read before set_entry sees the
    // record. A null wrapper clears the entry.
    if (node != NULL)
        set_entry(bfndTableClass, allocatedForbfndTableClass, Saved{tablebfnd, numtablebfnd}, SIDE_BFND, node, node->id, wrapper);
}
DbStatement *GetMappingInTableForBfnd(bfnd *node)
{
    // The table holds plain void pointers, so the cast is right only if a DbStatement pointer was
    // stored.
    return node == NULL ? NULL
                        : (DbStatement *)get_entry(bfndTableClass, allocatedForbfndTableClass, Saved{tablebfnd, numtablebfnd},
                                                   SIDE_BFND, node, node->id);
}
void SetMappingInTableForBfndAttribute(bfnd *node, DbAttribute *head)
{
    // A null head removes the entry, so a record whose last attribute is gone takes no slot.
    if (node != NULL)
        set_entry(bfndTableAttribute, allocatedForbfndTableAttribute, Saved{tablebfndAttribute, numtablebfndAttribute}, SIDE_BFND + SIDE_ATTR, node,
                  node->id, head);
}
DbAttribute *GetMappingInTableForBfndAttribute(bfnd *node)
{
    return node == NULL ? NULL
                        : (DbAttribute *)get_entry(bfndTableAttribute, allocatedForbfndTableAttribute, Saved{tablebfndAttribute, numtablebfndAttribute},
                                                   SIDE_BFND + SIDE_ATTR, node, node->id);
}

// --- expressions
void SetMappingInTableForLlnd(llnd *node, void *wrapper)
{
    // Expressions have tables of their own, so an expression and a statement with the same id do
    // not compete for a slot.
    if (node != NULL)
        set_entry(llndTableClass, allocatedForllndTableClass, Saved{tablellnd, numtablellnd}, SIDE_LLND, node, node->id, wrapper);
}
DbExpression *GetMappingInTableForLlnd(llnd *node)
{
    // Also finds the wrapper of an expression whose file is put aside, through the saved tables.
    return node == NULL ? NULL
                        : (DbExpression *)get_entry(llndTableClass, allocatedForllndTableClass, Saved{tablellnd, numtablellnd},
                                                    SIDE_LLND, node, node->id);
}
void SetMappingInTableForLlndAttribute(llnd *node, DbAttribute *head)
{
    // The side table here is number 1 + 6 = 7, apart from the one for expression wrappers.
    if (node != NULL)
        set_entry(llndTableAttribute, allocatedForllndTableAttribute, Saved{tablellndAttribute, numtablellndAttribute}, SIDE_LLND + SIDE_ATTR, node,
                  node->id, head);
}
DbAttribute *GetMappingInTableForLlndAttribute(llnd *node)
{
    return node == NULL ? NULL
                        : (DbAttribute *)get_entry(llndTableAttribute, allocatedForllndTableAttribute, Saved{tablellndAttribute, numtablellndAttribute},
                                                   SIDE_LLND + SIDE_ATTR, node, node->id);
}

// --- symbols
void SetMappingInTableForSymb(symb *node, void *wrapper)
{
    // When two symbols of different files share an id and the slot is taken, the later one goes to
    // the side table.
    if (node != NULL)
        set_entry(symbolTableClass, allocatedForsymbolTableClass, Saved{tablesymbol, numtablesymbol}, SIDE_SYMB, node, node->id,
                  wrapper);
}
DbSymbol *GetMappingInTableForSymbol(symb *node)
{
    // Null means that no wrapper is registered; nothing is created here, unlike in SymbMapping.
    return node == NULL ? NULL
                        : (DbSymbol *)get_entry(symbolTableClass, allocatedForsymbolTableClass, Saved{tablesymbol, numtablesymbol},
                                                SIDE_SYMB, node, node->id);
}
void SetMappingInTableForSymbolAttribute(symb *node, DbAttribute *head)
{
    // Wrapper and attributes are stored independently: a symbol can have either entry without the
    // other.
    if (node != NULL)
        set_entry(symbolTableAttribute, allocatedForsymbolTableAttribute, Saved{tablesymbolAttribute, numtablesymbolAttribute}, SIDE_SYMB + SIDE_ATTR,
                  node, node->id, head);
}
DbAttribute *GetMappingInTableForSymbolAttribute(symb *node)
{
    return node == NULL ? NULL
                        : (DbAttribute *)get_entry(symbolTableAttribute, allocatedForsymbolTableAttribute, Saved{tablesymbolAttribute, numtablesymbolAttribute},
                                                   SIDE_SYMB + SIDE_ATTR, node, node->id);
}

// --- types
void SetMappingInTableForType(data_type *node, void *wrapper)
{
    // The table, its size, the saved tables and the side number must all name the same kind; a
    // mixed set would look up ids of one kind among records of another.
    if (node != NULL)
        set_entry(typeTableClass, allocatedFortypeTableClass, Saved{tabletype, numtabletype}, SIDE_TYPE, node, node->id, wrapper);
}
DbType *GetMappingInTableForType(data_type *node)
{
    return node == NULL ? NULL
                        : (DbType *)get_entry(typeTableClass, allocatedFortypeTableClass, Saved{tabletype, numtabletype},
                                              SIDE_TYPE, node, node->id);
}
void SetMappingInTableForTypeAttribute(data_type *node, DbAttribute *head)
{
    // Only the head of the attributes is kept, so a new first attribute has to be stored again.
    if (node != NULL)
        set_entry(typeTableAttribute, allocatedFortypeTableAttribute, Saved{tabletypeAttribute, numtabletypeAttribute}, SIDE_TYPE + SIDE_ATTR, node,
                  node->id, head);
}
DbAttribute *GetMappingInTableForTypeAttribute(data_type *node)
{
    return node == NULL ? NULL
                        : (DbAttribute *)get_entry(typeTableAttribute, allocatedFortypeTableAttribute, Saved{tabletypeAttribute, numtabletypeAttribute},
                                                   SIDE_TYPE + SIDE_ATTR, node, node->id);
}

// --- labels
void SetMappingInTableForLabel(Label *node, void *wrapper)
{
    // Labels follow the same scheme, indexed by their own ids.
    if (node != NULL)
        set_entry(labelTableClass, allocatedForlabelTableClass, Saved{tablelabel, numtablelabel}, SIDE_LABEL, node, node->id,
                  wrapper);
}
DbLabel *GetMappingInTableForLabel(Label *node)
{
    return node == NULL ? NULL
                        : (DbLabel *)get_entry(labelTableClass, allocatedForlabelTableClass, Saved{tablelabel, numtablelabel},
                                               SIDE_LABEL, node, node->id);
}
void SetMappingInTableForLabelAttribute(Label *node, DbAttribute *head)
{
    // Clearing an attribute entry leaves the label's wrapper entry in place.
    if (node != NULL)
        set_entry(labelTableAttribute, allocatedForlabelTableAttribute, Saved{tablelabelAttribute, numtablelabelAttribute}, SIDE_LABEL + SIDE_ATTR,
                  node, node->id, head);
}
DbAttribute *GetMappingInTableForLabelAttribute(Label *node)
{
    return node == NULL ? NULL
                        : (DbAttribute *)get_entry(labelTableAttribute, allocatedForlabelTableAttribute, Saved{tablelabelAttribute, numtablelabelAttribute},
                                                   SIDE_LABEL + SIDE_ATTR, node, node->id);
}

// --- files
void SetMappingInTableForFile(file_obj *node, void *wrapper)
{
    // The index is the file's position in the project, looked up by name on each call. A negative
    // position sends the entry to the side table.
    if (node != NULL)
        set_entry(fileTableClass, allocatedForfileTableClass, NO_SAVED, SIDE_FILE, node, file_index(node),
                  wrapper);
}
DbFile *GetMappingInTableForFile(file_obj *node)
{
    // The position is computed anew; if it changed since the entry was stored in a slot, the
    // lookup misses that slot.
    return node == NULL ? NULL
                        : (DbFile *)get_entry(fileTableClass, allocatedForfileTableClass, NO_SAVED,
                                              SIDE_FILE, node, file_index(node));
}
void SetMappingInTableForFileAttribute(file_obj *node, DbAttribute *head)
{
    // Uses side table 5 + 6 = 11, the last of the twelve.
    if (node != NULL)
        set_entry(fileTableAttribute, allocatedForfileTableAttribute, NO_SAVED, SIDE_FILE + SIDE_ATTR, node,
                  file_index(node), head);
}
DbAttribute *GetMappingInTableForFileAttribute(file_obj *node)
{
    return node == NULL ? NULL
                        : (DbAttribute *)get_entry(fileTableAttribute, allocatedForfileTableAttribute, NO_SAVED,
                                                   SIDE_FILE + SIDE_ATTR, node, file_index(node));
}

// --- removal
void RemoveFromTableBfnd(void *wrapper)
{
    // Takes out the wrapper entry alone; the attribute table is not touched. The same goes for the
    // other removals below.
    remove_wrapper(bfndTableClass, allocatedForbfndTableClass, SIDE_BFND, tablebfnd, numtablebfnd,
                   wrapper);
}
void RemoveFromTableSymb(void *wrapper)
{
    remove_wrapper(symbolTableClass, allocatedForsymbolTableClass, SIDE_SYMB, tablesymbol,
                   numtablesymbol, wrapper);
}
void RemoveFromTableType(void *wrapper)
{
    remove_wrapper(typeTableClass, allocatedFortypeTableClass, SIDE_TYPE, tabletype, numtabletype,
                   wrapper);
}
void RemoveFromTableLabel(void *wrapper)
{
    remove_wrapper(labelTableClass, allocatedForlabelTableClass, SIDE_LABEL, tablelabel,
                   numtablelabel, wrapper);
}
void RemoveFromTableFile(void *wrapper)
{
    // With no saved tables, remove_wrapper stops after the side table.
    remove_wrapper(fileTableClass, allocatedForfileTableClass, SIDE_FILE, NULL, NULL, wrapper);
}

void RemoveFromTableLlnd(void *wrapper)
{
    if (wrapper == NULL)
        return;
    // Goes through the record to reach the slot by its id instead of scanning the table. The
    // wrapper is read here, so it must still be alive.
    llnd *node = ((DbExpression *)wrapper)->record();
    if (node == NULL)
        return;
    // The record's entry goes, whichever wrapper it holds; an entry of
    // another record with the same id stays.
    set_entry(llndTableClass, allocatedForllndTableClass, Saved{tablellnd, numtablellnd},
              SIDE_LLND, node, node->id, NULL);
}

void ResetbfndTableClass(void)
{
    // Empties the slots but keeps the array and its size. Side entries, saved tables and the
    // wrappers themselves stay as they are.
    for (int i = 0; i < allocatedForbfndTableClass; i++)
        bfndTableClass[i] = DbTableSlot{NULL, NULL};
}

// Puts the tables back to their initial, empty state while the current file number stays. The
// wrappers are not deleted, so pointers to them held elsewhere remain valid, but no lookup finds
// them any more.
void InitializeTable(void)
{
    for (int i = 0; i < DB_MAX_FILES; i++) {
        tablebfnd[i] = tablellnd[i] = tabletype[i] = tablesymbol[i] = tablelabel[i] = NULL;
        numtablebfnd[i] = numtablellnd[i] = numtabletype[i] = numtablesymbol[i] =
            numtablelabel[i] = 0;
        tablebfndAttribute[i] = tablellndAttribute[i] = tabletypeAttribute[i] =
            tablesymbolAttribute[i] = tablelabelAttribute[i] = NULL;
        numtablebfndAttribute[i] = numtablellndAttribute[i] = numtabletypeAttribute[i] =
            numtablesymbolAttribute[i] = numtablelabelAttribute[i] = 0;
    }
    bfndTableClass = bfndTableAttribute = llndTableClass = llndTableAttribute = NULL;
    symbolTableClass = symbolTableAttribute = typeTableClass = typeTableAttribute = NULL;
    labelTableClass = labelTableAttribute = fileTableClass = fileTableAttribute = NULL;
    // The sizes go to 0 along with the pointers; an old size would let get_entry index a null
    // table.
    allocatedForbfndTableClass = allocatedForbfndTableAttribute = 0;
    allocatedForllndTableClass = allocatedForllndTableAttribute = 0;
    allocatedForsymbolTableClass = allocatedForsymbolTableAttribute = 0;
    allocatedFortypeTableClass = allocatedFortypeTableAttribute = 0;
    allocatedForlabelTableClass = allocatedForlabelTableAttribute = 0;
    allocatedForfileTableClass = allocatedForfileTableAttribute = 0;
    // The side tables are not tied to a file and would otherwise still answer for records of the
    // earlier state.
    for (int i = 0; i < 12; i++)
        side(i).clear();
    // All saved tables are empty now, so searches need to go no further than the installed number.
    highestFileNumber = currentFileNumber;
}

namespace {

// Puts the installed table aside under from and installs the one saved under to. Going from file 0
// with 1000 slots to a new file 3 saves the table and 1000 under 0 and leaves a null table of size
// 0 installed. The entry under to keeps its pointer, which goes out of date once the installed
// table grows.
void swap_in(DbTableSlot *&cur, int &curSize, DbTableSlot **saved, int *savedSize, int from,
             int to)
{
    saved[from] = cur;
    savedSize[from] = curSize;
    cur = saved[to];
    curSize = savedSize[to];
}

} // namespace

// Installs the tables of file n and puts the current ones aside. The ten tables indexed by record
// id must move together, or ids of one file would be looked up in tables of another. The file
// tables and side tables serve all files and stay.
void SwitchToFile(int n)
{
    // Checked before anything moves, as n indexes arrays of DB_MAX_FILES entries: 999 is the last
    // valid number.
    if (n < 0 || n >= DB_MAX_FILES) {
        Message("Too many files", 0);
        exit(1);
    }
    if (n == currentFileNumber)
        return;
    // Searches of the saved tables stop at this number, so it must cover every file whose tables
    // are put aside later.
    if (n > highestFileNumber)
        highestFileNumber = n;
    int c = currentFileNumber;
    swap_in(bfndTableClass, allocatedForbfndTableClass, tablebfnd, numtablebfnd, c, n);
    swap_in(llndTableClass, allocatedForllndTableClass, tablellnd, numtablellnd, c, n);
    swap_in(typeTableClass, allocatedFortypeTableClass, tabletype, numtabletype, c, n);
    swap_in(symbolTableClass, allocatedForsymbolTableClass, tablesymbol, numtablesymbol, c, n);
    swap_in(labelTableClass, allocatedForlabelTableClass, tablelabel, numtablelabel, c, n);
    swap_in(bfndTableAttribute, allocatedForbfndTableAttribute, tablebfndAttribute,
            numtablebfndAttribute, c, n);
    swap_in(llndTableAttribute, allocatedForllndTableAttribute, tablellndAttribute,
            numtablellndAttribute, c, n);
    swap_in(typeTableAttribute, allocatedFortypeTableAttribute, tabletypeAttribute,
            numtabletypeAttribute, c, n);
    swap_in(symbolTableAttribute, allocatedForsymbolTableAttribute, tablesymbolAttribute,
            numtablesymbolAttribute, c, n);
    swap_in(labelTableAttribute, allocatedForlabelTableAttribute, tablelabelAttribute,
            numtablelabelAttribute, c, n);
    // From here on the entry saved under n is the one to skip, and the one under c is searched
    // again.
    currentFileNumber = n;
}

// --- mappings

DbStatement *BfndMapping(bfnd *node)
{
    if (node == NULL)
        return NULL;
    // An existing wrapper is preferred, so that one record keeps one wrapper. Nothing is stored in
    // this function: a later call gets the new wrapper only if constructing it registered it.
    DbStatement *w = GetMappingInTableForBfnd(node);
    return w != NULL ? w : new DbStatement(node);
}

DbExpression *LlndMapping(llnd *node)
{
    if (node == NULL)
        return NULL;
    // The lookup covers the installed, side and saved tables, so switching files does not lead to
    // a second wrapper for a registered expression.
    DbExpression *w = GetMappingInTableForLlnd(node);
    return w != NULL ? w : new DbExpression(node);
}

DbSymbol *SymbMapping(symb *node)
{
    if (node == NULL)
        return NULL;
    // The search goes by the record's address, so a symbol with the same id in another file is not
    // mistaken for this one.
    DbSymbol *w = GetMappingInTableForSymbol(node);
    return w != NULL ? w : new DbSymbol(node);
}

DbType *TypeMapping(data_type *node)
{
    if (node == NULL)
        return NULL;
    // Callers can pass a type field straight from a record: null gives null, not a wrapper around
    // nothing.
    DbType *w = GetMappingInTableForType(node);
    return w != NULL ? w : new DbType(node);
}

DbLabel *LabelMapping(Label *node)
{
    if (node == NULL)
        return NULL;
    // After a label's wrapper is removed from the table, the next call here makes a new one.
    DbLabel *w = GetMappingInTableForLabel(node);
    return w != NULL ? w : new DbLabel(node);
}
