// Deletes the wrappers and attributes a test's run made: the run's tables
// let them outlive it, and a test that ends its run owns them.
#ifndef TAVO_PDB_CLASSES_TESTS_WRAPPER_RELEASE_H
#define TAVO_PDB_CLASSES_TESTS_WRAPPER_RELEASE_H

#include <algorithm>
#include <vector>

#include "pdb/classes/DbClassesState.h"
#include "pdb/classes/dbclasses.h"

// The wrappers (or attribute heads) of the tables of one kind: the
// installed table, the saved tables of the other files and the side table.
inline std::vector<void*> table_entries(DbClassesState& c, int kind, DbTableSlot* cur, int size,
                                        DbTableSlot** saved, int* savedSize) {
    std::vector<void*> out;
    for (int i = 0; i < size; i++)
        if (cur[i].ptr != nullptr) out.push_back(cur[i].ptr);
    for (int f = 0; saved != nullptr && f < DB_MAX_FILES; f++)
        if (f != c.currentFileNumber)
            for (int i = 0; i < savedSize[f]; i++)
                if (saved[f][i].ptr != nullptr) out.push_back(saved[f][i].ptr);
    for (auto& e : c.sides[kind])
        if (e.second != nullptr) out.push_back(e.second);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Deletes every wrapper and attribute in the state's tables (the records
// they stand for must still exist), and the project object. With records,
// the records of the node wrappers are appended to it first (statements to
// statements, the others to records).
inline void release_wrappers(DbClassesState& c, std::vector<bfnd*>* statements = nullptr,
                             std::vector<void*>* records = nullptr) {
    std::vector<DbAttribute*> attributes;
    struct AttrTable {
        int kind;
        DbTableSlot* cur;
        int size;
        DbTableSlot** saved;
        int* savedSize;
    };
    const AttrTable attrTables[] = {
        {6, c.bfndTableAttribute, c.allocatedForbfndTableAttribute, c.tablebfndAttribute,
         c.numtablebfndAttribute},
        {7, c.llndTableAttribute, c.allocatedForllndTableAttribute, c.tablellndAttribute,
         c.numtablellndAttribute},
        {8, c.symbolTableAttribute, c.allocatedForsymbolTableAttribute, c.tablesymbolAttribute,
         c.numtablesymbolAttribute},
        {9, c.typeTableAttribute, c.allocatedFortypeTableAttribute, c.tabletypeAttribute,
         c.numtabletypeAttribute},
        {10, c.labelTableAttribute, c.allocatedForlabelTableAttribute, c.tablelabelAttribute,
         c.numtablelabelAttribute},
        {11, c.fileTableAttribute, c.allocatedForfileTableAttribute, nullptr, nullptr},
    };
    for (const AttrTable& t : attrTables)
        for (void* head : table_entries(c, t.kind, t.cur, t.size, t.saved, t.savedSize))
            for (DbAttribute* a = (DbAttribute*)head; a != nullptr; a = a->getNext()) attributes.push_back(a);

    std::vector<void*> stmts =
        table_entries(c, 0, c.bfndTableClass, c.allocatedForbfndTableClass, c.tablebfnd, c.numtablebfnd);
    std::vector<void*> exprs =
        table_entries(c, 1, c.llndTableClass, c.allocatedForllndTableClass, c.tablellnd, c.numtablellnd);
    std::vector<void*> symbols = table_entries(c, 2, c.symbolTableClass, c.allocatedForsymbolTableClass,
                                               c.tablesymbol, c.numtablesymbol);
    std::vector<void*> types =
        table_entries(c, 3, c.typeTableClass, c.allocatedFortypeTableClass, c.tabletype, c.numtabletype);
    std::vector<void*> labels =
        table_entries(c, 4, c.labelTableClass, c.allocatedForlabelTableClass, c.tablelabel, c.numtablelabel);
    std::vector<void*> files =
        table_entries(c, 5, c.fileTableClass, c.allocatedForfileTableClass, nullptr, nullptr);
    if (records != nullptr) {
        for (void* w : stmts) statements->push_back(((DbStatement*)w)->record());
        for (void* w : exprs) records->push_back(((DbExpression*)w)->record());
        for (void* w : symbols) records->push_back(((DbSymbol*)w)->record());
        for (void* w : types) records->push_back(((DbType*)w)->record());
        for (void* w : labels) records->push_back(((DbLabel*)w)->record());
    }
    for (void* w : stmts) delete (DbStatement*)w;
    for (void* w : exprs) delete (DbExpression*)w;
    for (void* w : symbols) delete (DbSymbol*)w;
    for (void* w : types) delete (DbType*)w;
    for (void* w : labels) delete (DbLabel*)w;
    for (void* w : files) delete (DbFile*)w;
    std::sort(attributes.begin(), attributes.end());
    attributes.erase(std::unique(attributes.begin(), attributes.end()), attributes.end());
    for (DbAttribute* a : attributes) delete a;
    delete c.CurrentProject;
    c.CurrentProject = nullptr;
}

#endif
