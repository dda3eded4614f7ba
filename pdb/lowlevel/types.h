// Program database: questions asked of type nodes and of the symbols that
// own fields, type equivalence, replacement of one type by another inside
// symbols, expressions and statements, and instantiation of a collection
// class for an element type.
//
// Type nodes may be shared; the replacement functions copy a shared chain
// (duplicateType) before they change it.
#ifndef TAVO_PDB_LOWLEVEL_TYPES_H
#define TAVO_PDB_LOWLEVEL_TYPES_H

#include "pdb/db/db.h"

// Second type word of T_DERIVED_TYPE, T_DERIVED_COLLECTION and T_COLLBASE.
#define TYPE_SECOND_TYPE(t) ((t)->payload[1].type)

// Atomic types and base chains.
data_type* GetAtomicType(int variant);
data_type* lookForInternalBasetype(data_type* t);
data_type* lookForTypeDescript(data_type* t);
data_type* FollowTypeBaseAndDerived(data_type* t);
data_type* addToBaseTypeList(data_type* base, data_type* t);
int getTypeNumDimension(data_type* t);
int isIntegerType(data_type* t);
int pointerType(data_type* t);
int arraySymbol(symb* s);
int isElementType(data_type* t);
data_type* getDerivedTypeWithName(const char* name);
int sameName(symb* a, symb* b);

// Equivalence.
int isTypeEquivalent(data_type* a, data_type* b);

// Replacement of the type x by r.
int lookForTypeInType(data_type* t, data_type* x);
int replaceTypeInType(data_type* t, data_type* x, data_type* r);
void replaceTypeForSymb(symb* s, data_type* x, data_type* r);
void replaceTypeInExpression(llnd* e, data_type* x, data_type* r);
void replaceTypeInStmts(bfnd* first, bfnd* last, data_type* x, data_type* r);
void replaceTypeUsedInStmt(symb* s, bfnd* body, data_type* x, data_type* r);

// Fields and structure declarations. Field positions are 1-based.
symb* getClassNextFieldOrMember(symb* f);
int lenghtOfFieldList(symb* s);
symb* GetThOfFieldList(symb* s, int i);
int lenghtOfFieldListForType(data_type* t);
symb* GetThOfFieldListForType(data_type* t, int i);
symb* getFieldOfStructWithName(const char* name, data_type* d);
symb* addSymbToFieldList(symb* first, symb* f);
symb* getFirstFieldOfStruct(bfnd* d);
bfnd* getObjectStmt(symb* s);
symb* doesClassInherit(bfnd* c);
symb* lookForNameInParamList(symb* f, const char* name);

// Collections.
data_type* createDerivedCollectionType(symb* c, data_type* e);
bfnd* LibcreateCollectionWithType(data_type* coll, data_type* elem);
int LibisMethodOfElement(symb* s);
bfnd* LibfirstElementMethod(bfnd* c);

#endif
