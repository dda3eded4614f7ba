#ifndef TAVO_TRANSLATOR_AST_SYMBOLS_PDBSYMBOLFLAGS_H
#define TAVO_TRANSLATOR_AST_SYMBOLS_PDBSYMBOLFLAGS_H

// The translator's own flag record of a database symbol, and the helpers
// over symbols that the tree uses everywhere.
//
// The records are kept in a translator-owned table keyed by the symbol
// record itself, not in the attribute tables of the database file that
// happens to be current: with several source files the flags of a symbol
// are then the same whichever file is selected, during conversion,
// canonicalization, augmentation and output alike. A symbol without a
// record reads as all flags clear; a record is made on the first set.
// Records live until the run ends.

#include <vector>

#include "lib/OXRString.h"

class DbSymbol;
class DbType;
class DbExpression;
class DbStatement;

// Bits of PdbSymbolFlags::flags (value 128 is not used).
enum SymFlag {
    SYM_INACTIVE = 1,
    SYM_PREFIX = 2, // gets the configured prefix of its kind on output
    // C++ member access, from the database's SYMB_ATTR_PRIVATE, _PROTECTED
    // and _PUBLIC; copied to expression nodes as NODE_SYM_PRIVATE and so on
    SYM_PRIVATE = 4,
    SYM_PROTECTED = 8,
    SYM_PUBLIC = 16,
    SYM_OPERATOR = 32, // member operator: never turned into a procedure
    SYM_BY_REFERENCE = 64, // parameter made a pointer under pass-by-reference
    SYM_ACTIVE_STRUCT = 256,
    SYM_INTRINSIC = 512,
    // first declared in a system header: tavo does not translate it, so its
    // calls get the values of active arguments, whatever the name sets say
    SYM_SYSTEM_HEADER = 1024
};

struct PdbSymbolFlags {
    int flags = 0;
    // Element i: parameter i is floating (PARAM_FLOATING), and a float,
    // whose value is rounded on the way in (PARAM_SINGLE). As long as the
    // last floating parameter needs, so that a function of any number of
    // parameters has every one recorded; empty when none is floating. One
    // byte a parameter: every symbol with a flag keeps its record to the end
    // of the run.
    // PARAM_PLAIN: a floating parameter of an inactive type name
    // (InactiveDouble), which takes a plain value (recorded for pointers to
    // functions, whose calls have no function symbol to ask).
    enum { PARAM_FLOATING = 1, PARAM_SINGLE = 2, PARAM_PLAIN = 4 };
    std::vector<unsigned char> params;
    bool hasFloatParams() const { return !params.empty(); }
    // Marks parameter i (not negative) floating, and a float when single.
    void markFloatParam(int i, bool single);
    void markPlainParam(int i);
};

// The record of a symbol, or NULL when it has none (or s is NULL).
PdbSymbolFlags* findPdbSymbolFlags(DbSymbol* s);
// The record of a symbol, made zero-filled when it has none; NULL for NULL.
PdbSymbolFlags* getAddPdbSymbolFlags(DbSymbol* s);

// flags & mask; 0 for NULL or a symbol without record.
int isPdbFlag(DbSymbol* s, int mask);
// The whole flag word.
int getPdbFlags(DbSymbol* s);
// ORs mask in, making the record when needed; NULL ignored.
void setPdbFlag(DbSymbol* s, int mask);
// Clears the mask bits; never makes a record; NULL ignored.
void clearPdbFlag(DbSymbol* s, int mask);
// Parameter masks: whether parameter i of a function is floating; 0 for a
// negative i, a parameter not marked or a symbol without record.
int isPdbFloatParam(DbSymbol* s, int i);
// Marks parameter i floating, and a float when single is set; a negative i
// is ignored.
void setPdbFloatParam(DbSymbol* s, int i, int single = 0);
// Whether parameter i is a float (as isPdbFloatParam).
int isPdbSingleFloatParam(DbSymbol* s, int i);
// Marks parameter i a plain floating one (PARAM_PLAIN); whether it is one.
void setPdbPlainParam(DbSymbol* s, int i);
int isPdbPlainParam(DbSymbol* s, int i);

// Whether s is declared by a system header (its declaring statement is
// one the converter noted as such, or inside one).
int isSystemHeaderSymbol(DbSymbol* s);
// The same for a symbol's declaring statement d, when the caller has it.
int isSystemHeaderStatement(DbStatement* d);

// Whether function s is the program's own (SymbolState::programFunctions
// by name, staticFunctions in its unit): translated and called as any
// other, though the C library, math.h or INTRINSIC_FUNCTIONS has the name
// too.
bool isProgramFunction(DbSymbol* s);

// The identifier, NULL for a NULL symbol.
const char* getPdbSymbolIdentifier(DbSymbol* s);
// Replaces the identifier by a heap copy of name (the old text stays, as
// earlier keys may point to it); NULL symbol ignored.
void setPdbSymbolIdentifier(DbSymbol* s, const char* name);
// C++ member functions: the class of one (NULL for any other symbol);
// whether it is declared const; whether it is a constructor or destructor
// (a member function without result type).
DbSymbol* memberFunctionClass(DbSymbol* s);
// The enum tag symbol whose enumerator s is; NULL for any other symbol.
DbSymbol* enumOf(DbSymbol* s);
// What a message calls the symbol: "variable", "type name", "enumerator",
// "member", "type", "function" or "name".
const char* symbolKindWord(DbSymbol* s);
int isConstMemberFunction(DbSymbol* s);
int isConstructorOrDestructor(DbSymbol* s);
// A new database symbol of that kind and name in the current file, of the
// current file's atomic type typeCode, or of the given type; no scope.
DbSymbol* buildSymbol(const OXRString& name, int kind, int typeCode);
DbSymbol* buildSymbol(const OXRString& name, int kind, DbType* type);
// How findPdbVar ends where no variable is found.
enum PdbVarStop {
    // Every operand chain leads to a variable: an expression of another kind
    // without first operand ends the run with "findVar!: %d".
    PDB_VAR_FATAL,
    // The base of a subscript may be no variable ("abc"[i], f()[i]): NULL at
    // a call or a string, and at an expression without first operand.
    PDB_VAR_NONE
};
// The variable at the bottom of an lvalue: the VAR_REF or ARRAY_REF reached
// through first operands; NULL for NULL.
DbExpression* findPdbVar(DbExpression* e, PdbVarStop stop = PDB_VAR_FATAL);

#endif
