// Wrapper tables: every statement, expression, symbol, type, label and file
// record of the program database has at most one wrapper object, found
// through per-file tables indexed by the record's id; each record's
// attribute list hangs off a parallel table.
//
// The node tables belong to one database file at a time (currentFileNumber);
// SwitchToFile installs those of another file. Before mapping the records of
// file f, make it current: SetCurrentFileTo(f), then
// SwitchToFile(GetFileNumWithPt(f)).
//
// Every slot remembers the record it was filled for. A record whose slot
// holds another record's entry (a record of a file that is not installed,
// whose id happens to match) is never given that entry: it is kept in a
// program-wide side table keyed by the record itself, so that each record
// still has exactly one wrapper and its own attributes whatever file is
// installed.
#ifndef TAVO_PDB_CLASSES_DBTABLES_H
#define TAVO_PDB_CLASSES_DBTABLES_H

#include "pdb/classes/DbClassesState.h"
#include "pdb/db/db.h"

class DbStatement;
class DbExpression;
class DbSymbol;
class DbType;
class DbLabel;
class DbFile;
class DbAttribute;

// The tables themselves (the installed ones, the saved ones by file number,
// currentFileNumber) are the running DbClassesState's.

// Growing: DB_TABLE_STEP more empty slots.
void ReallocatebfndTableClass(void);
void ReallocatebfndTableAttribute(void);
void ReallocatellndTableClass(void);
void ReallocatellndTableAttribute(void);
void ReallocatesymbolTableClass(void);
void ReallocatesymbolTableAttribute(void);
void ReallocatetypeTableClass(void);
void ReallocatetypeTableAttribute(void);
void ReallocatelabelTableClass(void);
void ReallocatelabelTableAttribute(void);
void ReallocatefileTableClass(void);
void ReallocatefileTableAttribute(void);

// Registration (NULL record ignored; replaces the record's earlier entry)
// and lookup (NULL when the record has none).
void SetMappingInTableForBfnd(bfnd* node, void* wrapper);
DbStatement* GetMappingInTableForBfnd(bfnd* node);
void SetMappingInTableForBfndAttribute(bfnd* node, DbAttribute* head);
DbAttribute* GetMappingInTableForBfndAttribute(bfnd* node);

void SetMappingInTableForLlnd(llnd* node, void* wrapper);
DbExpression* GetMappingInTableForLlnd(llnd* node);
void SetMappingInTableForLlndAttribute(llnd* node, DbAttribute* head);
DbAttribute* GetMappingInTableForLlndAttribute(llnd* node);

void SetMappingInTableForSymb(symb* node, void* wrapper);
DbSymbol* GetMappingInTableForSymbol(symb* node);
void SetMappingInTableForSymbolAttribute(symb* node, DbAttribute* head);
DbAttribute* GetMappingInTableForSymbolAttribute(symb* node);

void SetMappingInTableForType(data_type* node, void* wrapper);
DbType* GetMappingInTableForType(data_type* node);
void SetMappingInTableForTypeAttribute(data_type* node, DbAttribute* head);
DbAttribute* GetMappingInTableForTypeAttribute(data_type* node);

void SetMappingInTableForLabel(Label* node, void* wrapper);
DbLabel* GetMappingInTableForLabel(Label* node);
void SetMappingInTableForLabelAttribute(Label* node, DbAttribute* head);
DbAttribute* GetMappingInTableForLabelAttribute(Label* node);

// The file tables are indexed by the file's position by name in the current
// project (GetFileNum); the current file is left as it was.
void SetMappingInTableForFile(file_obj* node, void* wrapper);
DbFile* GetMappingInTableForFile(file_obj* node);
void SetMappingInTableForFileAttribute(file_obj* node, DbAttribute* head);
DbAttribute* GetMappingInTableForFileAttribute(file_obj* node);

// Unregistering a wrapper. The statement, symbol, type, label and file forms
// clear the entry that holds this wrapper; the expression form clears the
// entry of the wrapper's record, whichever wrapper it holds.
void RemoveFromTableBfnd(void* wrapper);
void RemoveFromTableLlnd(void* wrapper);
void RemoveFromTableSymb(void* wrapper);
void RemoveFromTableType(void* wrapper);
void RemoveFromTableLabel(void* wrapper);
void RemoveFromTableFile(void* wrapper);

// Empties every slot of the installed statement wrapper table.
void ResetbfndTableClass(void);
// Forgets every table (releases nothing).
void InitializeTable(void);
// Installs the tables of file number n; n outside 0..999 warns "Too many
// files" and ends the run with status 1.
void SwitchToFile(int n);
// Makes file f current and installs its tables (SwitchToFile of its number
// in the current project); the records read for it are then found in its
// tables without a per-record entry of their file.
void InstallFileTables(file_obj* f);
// Deletes every expression wrapper and frees the expression tables of every
// file, for a caller that holds no expression wrapper any more; the records
// and their attributes stay, and a record mapped again gets a new wrapper.
void ReleaseExpressionWrappers(void);
// Deletes every wrapper and attribute of the run, for a program at its end
// that holds none any more; the records stay, and the project object is
// its owner's.
void ReleaseWrappers(void);

// The single wrapper of a record: NULL for NULL, the registered one, else a
// new wrapper, registered. Wrappers made here are never released.
DbStatement* BfndMapping(bfnd* node);
DbExpression* LlndMapping(llnd* node);
DbSymbol* SymbMapping(symb* node);
DbType* TypeMapping(data_type* node);
DbLabel* LabelMapping(Label* node);

#endif
