#ifndef TAVO_PDB_CLASSES_DBCLASSESSTATE_H
#define TAVO_PDB_CLASSES_DBCLASSESSTATE_H

// What the database classes remember over a run: the project object opened
// last, and the wrapper and attribute tables (dbtables.h): those of the
// file installed, the saved ones of the other files, the side tables and
// the file that holds each record's slot.
//
// The program that runs owns one beside its DbState; while it exists it is
// the running one, ofRun(), and a later one nests on it, so the wrappers of
// one run are never found by another. Without one, ofRun() makes one that
// lasts to the end of the process.

#include <unordered_map>

#include "lib/RunNesting.h"
#include "pdb/classes/ReadBlocks.h"

class DbProject;

// One table slot: the record it belongs to and the wrapper (wrapper tables)
// or first attribute (attribute tables) registered for it.
struct DbTableSlot {
    const void* node;
    void* ptr;
};

enum {
    DB_TABLE_STEP = 1000, // tables grow by this many slots
    DB_MAX_FILES = 1000 // file numbers 0..999
};

class DbClassesState : public RunNesting<DbClassesState> {
public:
    DbClassesState() = default;
    // Frees the tables; the wrappers they point at outlive it, since a
    // caller may still hold a wrapper of the run.
    ~DbClassesState();

    DbProject* CurrentProject = nullptr;

    // Installed tables of the current file (node kinds) and the program-wide
    // file tables, each with its number of slots.
    DbTableSlot *bfndTableClass = nullptr, *bfndTableAttribute = nullptr;
    DbTableSlot *llndTableClass = nullptr, *llndTableAttribute = nullptr;
    DbTableSlot *symbolTableClass = nullptr, *symbolTableAttribute = nullptr;
    DbTableSlot *typeTableClass = nullptr, *typeTableAttribute = nullptr;
    DbTableSlot *labelTableClass = nullptr, *labelTableAttribute = nullptr;
    DbTableSlot *fileTableClass = nullptr, *fileTableAttribute = nullptr;
    int allocatedForbfndTableClass = 0, allocatedForbfndTableAttribute = 0;
    int allocatedForllndTableClass = 0, allocatedForllndTableAttribute = 0;
    int allocatedForsymbolTableClass = 0, allocatedForsymbolTableAttribute = 0;
    int allocatedFortypeTableClass = 0, allocatedFortypeTableAttribute = 0;
    int allocatedForlabelTableClass = 0, allocatedForlabelTableAttribute = 0;
    int allocatedForfileTableClass = 0, allocatedForfileTableAttribute = 0;

    // Number of the file whose tables are installed (0 before any).
    int currentFileNumber = 0;

    // Saved tables of the files that are not installed, by file number.
    DbTableSlot *tablebfnd[DB_MAX_FILES] = {}, *tablellnd[DB_MAX_FILES] = {}, *tabletype[DB_MAX_FILES] = {},
                *tablesymbol[DB_MAX_FILES] = {}, *tablelabel[DB_MAX_FILES] = {};
    int numtablebfnd[DB_MAX_FILES] = {}, numtablellnd[DB_MAX_FILES] = {}, numtabletype[DB_MAX_FILES] = {},
        numtablesymbol[DB_MAX_FILES] = {}, numtablelabel[DB_MAX_FILES] = {};
    DbTableSlot *tablebfndAttribute[DB_MAX_FILES] = {}, *tablellndAttribute[DB_MAX_FILES] = {},
                *tabletypeAttribute[DB_MAX_FILES] = {}, *tablesymbolAttribute[DB_MAX_FILES] = {},
                *tablelabelAttribute[DB_MAX_FILES] = {};
    int numtablebfndAttribute[DB_MAX_FILES] = {}, numtablellndAttribute[DB_MAX_FILES] = {},
        numtabletypeAttribute[DB_MAX_FILES] = {}, numtablesymbolAttribute[DB_MAX_FILES] = {},
        numtablelabelAttribute[DB_MAX_FILES] = {};

    // Per kind of table (dbtables.cpp): entries of records whose slot in
    // the installed table belongs to another record, keyed by the record;
    // and the file number whose table holds each record's slot, kept from
    // the first switch to another file on.
    enum { KINDS = 12 };
    std::unordered_map<const void*, void*> sides[KINDS];
    std::unordered_map<const void*, int> homes[KINDS];
    bool homesKept = false;
    // The record arrays read for each installed file (first address to end
    // and file number): a record in them whose slot is in its own file's
    // table needs no entry in homes. Never changed once noted.
    ReadBlocks readBlocks;
    // Highest file number whose tables were ever installed: the saved
    // tables above it are all empty.
    int highestFileNumber = 0;

    // What spares the lookups their hash tables (dbtables.cpp). Per kind,
    // whether any of its tables or its side table may hold an entry: most
    // attribute tables never do. A count of the changes to the tables, the
    // side tables, homes and readBlocks; and the last lookup that found no
    // entry, with that count then: while it holds, the wrapper made next
    // for the record needs no second search (blockFile: the file of the
    // read records that hold it, -2 when not asked).
    bool kindUsed[KINDS] = {};
    unsigned long tableEdits = 0;
    struct Miss {
        int kind = -1;
        const void* node = nullptr;
        int index = 0;
        unsigned long edits = 0;
        int blockFile = -2;
    } lastMiss;
};

#endif
