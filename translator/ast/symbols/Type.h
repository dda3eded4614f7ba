#ifndef TAVO_TRANSLATOR_AST_SYMBOLS_TYPE_H
#define TAVO_TRANSLATOR_AST_SYMBOLS_TYPE_H

// Questions the tree asks of database types, and the active
// type (the derived type named by the struct tag DERIV_TYPE that replaces
// floating types in generated code).
//
// Nothing here owns a database record; new types and symbols are made in
// the current database file and stay in the database.

#include <string>

class DbType;
class DbSymbol;
class DbStatement;
class DbExpression;

// The generation counter is the run's (SymbolState::validCount): every
// conversion, canonicalization, augmentation and output of a unit
// increments it, so values cached per generation (the active type) are
// rebuilt for each of them.

// The single wrapper of the current file's atomic type of the code (T_INT,
// T_FLOAT, T_DOUBLE, T_CHAR, T_VOID).
DbType* getSimpleType(int typeCode);

// 1 when t (typedefs and references followed, descriptors masked by mask;
// a function type by its result) is float, double or the active type.
int isPdbFloat(DbType* t, int mask);
// As isPdbFloat, but typedef walks stop at the no-follow type names; a
// struct or union whose tag carries SYM_ACTIVE_STRUCT counts unless
// noStruct is set.
int isPdbActive(DbType* t, int noStruct);
// 1 when t is a float value (typedefs followed; not double, long double, a
// pointer, an array or a function): the active type holds a double, so a
// float object's value is rounded where it is stored.
int isPdbSingleFloat(DbType* t);
// The floating type a typedef name stands for (with its long), for writing
// a conversion in the plain type: the name itself means the active type in
// generated code. Any other type is returned as it is.
DbType* plainFloatingType(DbType* t);
// 1 for a struct or union type whose tag carries SYM_ACTIVE_STRUCT.
int isPdbFloatStruct(DbType* t);
// The first pointer-to-function level of t, or NULL.
DbType* isPdbFuncPtrType(DbType* t);
// 1 when t, typedefs and descriptors followed, is a function type: a
// parameter declared with a typedef name of one (fn_t f, fn_t *f) holds a
// function, whatever its result, and the typedef is converted where it
// is declared.
int isPdbFunctionType(DbType* t);
// The innermost type of t; with stopAtDescriptor, the descriptor directly
// over the innermost type when there is one.
DbType* getPdbFundType(DbType* t, int stopAtDescriptor);
DbType* getPdbFundType(DbExpression* e, int stopAtDescriptor);
// The type of a declaration turned active: the floating innermost type is
// replaced by the active type (descriptors other than typedef dropped). The
// result is always a new type record when it differs from t; t itself and
// every type shared with other declarations are never changed.
DbType* processPdbType(DbType* t);

// The tag symbol of a struct or union type: the symbol of its declaring
// statement, else the symbol that names the record.
DbSymbol* structTag(DbType* t);

// Static helpers over types; no instances.
class Type {
public:
    Type() = delete;

    static int isType(DbType* t, int code);
    // A new type of that variant (T_POINTER, T_REFERENCE...) over base.
    static DbType* addType(DbType* base, int code);
    // The active type of the current generation (rebuilt, in the current
    // file, once the generation counter has moved on).
    static DbType* getActiveType();
    static int isActiveType(DbType* t);
    static int isTypedef(DbType* t);
    static int isReferenceType(DbType* t);
    // The class symbol naming a derived type, or NULL.
    static DbSymbol* isClassType(DbType* t);
    // Forgets the cached active type (tests that load a new database).
    static void resetActiveType();
};

#endif
