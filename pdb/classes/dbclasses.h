// Wrapper classes of the program database: one object per statement,
// expression, symbol, type, label and file record, the project object that
// opens a database, and attributes that clients hang on records.
//
// A wrapper holds its record pointer and nothing else; it never owns the
// record. Constructors that make a record work in the current file and
// register the new wrapper; a wrapper made from a record pointer registers
// itself in place of any earlier one. Obtain wrappers of existing records
// through BfndMapping and its companions (dbtables.h), which give each
// record one wrapper. Wrappers cannot be copied: a copy would be a second,
// unregistered identity of the record.
//
// Warnings go through the database's Message (standard error, counted).
#ifndef TAVO_PDB_CLASSES_DBCLASSES_H
#define TAVO_PDB_CLASSES_DBCLASSES_H

#include <stdio.h>

#include "pdb/classes/dbtables.h"
#include "pdb/db/db.h"

class DbProject;

// Kinds of node an attribute was made for (the coding of node_code_kind).
typedef int typenode;

// ---------------------------------------------------------------------------
// Attributes

class DbAttribute {
public:
    DbAttribute(int type, void* data, int size, DbStatement& node, int fileNumber);
    DbAttribute(int type, void* data, int size, DbSymbol& node, int fileNumber);
    DbAttribute(int type, void* data, int size, DbExpression& node, int fileNumber);
    DbAttribute(int type, void* data, int size, DbType& node, int fileNumber);
    DbAttribute(const DbAttribute&) = delete;
    DbAttribute& operator=(const DbAttribute&) = delete;
    ~DbAttribute() {} // the data stays with the client

    int getAttributeType() const { return type; }
    void setAttributeType(int t) { type = t; }
    void* getAttributeData() const { return data; }
    void* setAttributeData(void* d);
    int getAttributeSize() const { return dataSize; }
    void setAttributeSize(int s) { dataSize = s; }
    typenode getTypeNode() const { return typeNode; }
    void* getPtToPdb() const { return ptToPdb; }
    void setPtToPdb(void* p) { ptToPdb = p; }
    void resetPtToPdb() { ptToPdb = NULL; }
    void setPtToPdb(DbStatement& s);
    void setPtToPdb(DbSymbol& s);
    void setPtToPdb(DbExpression& e);
    void setPtToPdb(DbType& t);
    DbStatement* getStatement() const;
    DbExpression* getExpression() const;
    DbSymbol* getDbSymbol() const;
    DbType* getType() const;
    int getfileNumber() const { return fileNumber; }
    DbAttribute* copy() const { return NULL; } // attributes are not copied
    DbAttribute* getNext() const { return next; }
    void setNext(DbAttribute* n) { next = n; }
    int listLenght() const;
    DbAttribute* getInlist(int i);
    // The attribute in the attribute file format; nothing for a NULL file.
    void save(FILE* f);
    // The header line, then writer(data, f) for the data.
    void save(FILE* f, void (*writer)(void*, FILE*));

private:
    int type;
    void* data;
    int dataSize;
    DbAttribute* next;
    typenode typeNode;
    void* ptToPdb;
    int fileNumber;
};

// The attribute list members shared by the four node wrappers; Derived is the
// wrapper class, whose attribute list head lives in the installed tables.
#define TAVO_DB_ATTRIBUTE_MEMBERS                                \
    int numberOfAttributes();                                    \
    int numberOfAttributes(int type);                            \
    DbAttribute* getAttribute(int i);                            \
    DbAttribute* getAttribute(int i, int type);                  \
    void* attributeValue(int i);                                 \
    void* attributeValue(int i, int type);                       \
    int attributeType(int i);                                    \
    void* deleteAttribute(int i);                                \
    void addAttribute(int type, void* data, int size);           \
    void addAttribute(DbAttribute* a);                           \
    void addAttribute(int type) { addAttribute(type, NULL, 0); } \
    void addAttribute(void* data, int size) { addAttribute(0, data, size); }

// ---------------------------------------------------------------------------
// Labels

class DbLabel {
public:
    explicit DbLabel(Label* node);
    DbLabel(const DbLabel&) = delete;
    DbLabel& operator=(const DbLabel&) = delete;
    ~DbLabel();
    Label* record() const { return thelabel; }
    int id() const { return thelabel != NULL ? thelabel->id : 0; }
    int number() const { return thelabel != NULL ? thelabel->number : 0; }
    // The symbol that names the label.
    DbSymbol* symbol();

private:
    Label* thelabel;
};

// ---------------------------------------------------------------------------
// Statements

class DbStatement {
public:
    explicit DbStatement(int variant);
    explicit DbStatement(bfnd* node);
    DbStatement(int variant, DbLabel* lbl, DbSymbol* s, DbExpression* e0, DbExpression* e1, DbExpression* e2);
    DbStatement(const DbStatement&) = delete;
    DbStatement& operator=(const DbStatement&) = delete;
    ~DbStatement();

    bfnd* record() const { return thebif; }

    DbExpression* expr(int i);
    void setExpression(int i, DbExpression& e);
    DbLabel* label();
    void setControlParent(DbStatement& p);
    void setControlParent(DbStatement* p);
    DbStatement* nextInChildList();
    void insertStmtAfter(DbStatement& s);
    void insertStmtAfter(DbStatement& s, DbStatement& parent);
    void addComment(const char* text);
    int IsSymbolInScope(DbSymbol& s);
    int IsSymbolReferenced(DbSymbol& s);
    int variant() const { return thebif->variant; }
    DbSymbol* symbol();
    DbStatement* nextInFile();
    DbStatement* childList1(int i);
    DbStatement* childList2(int i);
    int childList1Length();
    int childList2Length();
    int hasLabel() const { return thebif->label != NULL ? 1 : 0; }
    void setVariant(int v) { thebif->variant = v; }
    // The label a goto or a label statement refers to.
    DbLabel* labelUsed();
    // The enclosing statement; NULL for the file's global statement.
    DbStatement* controlParent();
    // Where the statement came from: the source file's name (NULL when
    // unknown) and its line.
    const char* fileName() const { return thebif->filename != NULL ? thebif->filename->name : NULL; }
    int lineNumber() const { return thebif->line; }
    // The text of the statement's comment (a loop's pragma lines, one a
    // line); NULL when it has none.
    const char* commentText() const { return thebif->comment != NULL ? thebif->comment->text : NULL; }
    // Declaration-specifier bits (DECL_SPEC_*).
    int declSpecs() const { return thebif->decl_specs; }
    // The statement's text from the template unparser, in its buffer (reset
    // it first).
    const char* unparsedText();
    // Equal for every wrapper of one record: a key for tables of records.
    const void* identity() const { return thebif; }

    TAVO_DB_ATTRIBUTE_MEMBERS

protected:
    DbStatement() : thebif(NULL) {}
    bfnd* thebif;
    friend class DbWrapperAccess;
};

// ---------------------------------------------------------------------------
// Expressions

class DbExpression {
public:
    explicit DbExpression(int variant);
    explicit DbExpression(llnd* node);
    DbExpression(int variant, DbExpression& lhs, DbExpression& rhs, DbSymbol& s, DbType& t);
    DbExpression(int variant, DbExpression* lhs, DbExpression* rhs, DbSymbol* s, DbType* t);
    DbExpression(int variant, DbExpression* lhs, DbExpression* rhs, DbSymbol* s);
    DbExpression(int variant, char* text);
    DbExpression(const DbExpression&) = delete;
    DbExpression& operator=(const DbExpression&) = delete;
    ~DbExpression();

    // A unit makes and releases its expression wrappers by the thousand: a
    // released wrapper's block serves the next one instead of the heap.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;

    llnd* record() const { return thellnd; }

    DbSymbol* symbol();
    DbExpression* operand(int i);
    // The C (or Fortran) text of the expression, cut to fit size bytes with
    // its terminating NUL; the length of the whole text.
    int sunparse(char* buffer, int size);
    int linearRepresentation(int* coef, DbSymbol** symbols, int* constant, int n);
    int isInteger();
    int valueInteger();
    int variant() const { return thellnd->variant; }
    DbExpression* lhs();
    DbExpression* rhs();
    DbType* type();
    void setType(DbType* t);
    // The text of a string, keyword or floating constant; NULL for other
    // expressions.
    const char* text() const;
    // Replaces a constant's text by a copy of text.
    void setText(const char* text);
    // The expression's text from the template unparser, in its buffer
    // (reset it first).
    const char* unparsedText();

    TAVO_DB_ATTRIBUTE_MEMBERS

protected:
    DbExpression() : thellnd(NULL) {}
    llnd* thellnd;
    friend class DbWrapperAccess;
};

// ---------------------------------------------------------------------------
// Symbols

class DbVarDeclStmt;

class DbSymbol {
public:
    DbSymbol(int variant, const char* name);
    explicit DbSymbol(int variant);
    explicit DbSymbol(symb* node);
    DbSymbol(int variant, const char* name, DbType& t, DbStatement& scope);
    DbSymbol(int variant, const char* name, DbType* t, DbStatement* scope);
    DbSymbol(int variant, const char* name, DbStatement& scope);
    DbSymbol(int variant, const char* name, DbStatement* scope);
    DbSymbol(int variant, const char* name, DbType* t, DbStatement* scope, DbSymbol* s1, DbSymbol* s2);
    DbSymbol(const DbSymbol&) = delete;
    DbSymbol& operator=(const DbSymbol&) = delete;
    ~DbSymbol();

    symb* record() const { return thesymb; }

    DbStatement* declaredInStmt();
    int attributes() const { return thesymb->attr; }
    // A variable's alignment as SYMB_ALIGN codes it; 0 for any other symbol.
    int alignment() const { return thesymb->variant == VARIABLE_SYMB ? SYMB_ALIGN(thesymb) : 0; }
    DbStatement* body();
    int variant() const { return thesymb->variant; }
    char* identifier() const { return thesymb->name; }
    DbType* type();
    void setType(DbType* t);
    DbStatement* scope();
    // Whether the symbol has no scope or the global one: asked of every
    // symbol of a unit, it makes no wrapper for the scope.
    bool atFileLevel() const;
    void setScope(DbStatement* s);
    DbSymbol* nextInFile();
    // Replaces the name by a copy of name.
    void setIdentifier(const char* name);
    void setAttributes(int a) { thesymb->attr = a; }
    // A field's or enumerator's structure or enum, and the next field.
    DbSymbol* owner();
    DbSymbol* nextField();
    // A function's first parameter, and a parameter's next one.
    DbSymbol* firstParameter();
    DbSymbol* nextParameter();
    // A member function's class, and its SYMB_FUNC_* bits.
    DbSymbol* memberClass();
    int functionBits() const { return SYMB_FUNC_BITS(thesymb); }
    const void* identity() const { return thesymb; }

    // Declaration builders.
    DbExpression* makeDeclExpr();
    DbVarDeclStmt* makeVarDeclStmt();
    DbVarDeclStmt* makeVarDeclStmtWithParamList(DbExpression& params);
    void declareTheSymbol(DbStatement& where);

    TAVO_DB_ATTRIBUTE_MEMBERS

protected:
    DbSymbol() : thesymb(NULL) {}
    symb* thesymb;
    friend class DbWrapperAccess;
};

// ---------------------------------------------------------------------------
// Types

// What getTrueType follows besides pointer levels and arrays without
// dimensions (bits of its follow argument).
enum {
    TYPE_FOLLOW_NONE = 0,
    TYPE_FOLLOW_TYPEDEFS = 1,
    TYPE_FOLLOW_REFERENCES = 2,
    TYPE_FOLLOW_ALL = TYPE_FOLLOW_TYPEDEFS | TYPE_FOLLOW_REFERENCES
};

// The mask of getTrueType that keeps every declaration-specifier bit of a
// descriptor layer.
enum { TYPE_KEEP_ALL_SPECIFIERS = ~0 };

class DbType {
public:
    explicit DbType(int variant);
    DbType(int variant, DbExpression* ranges, DbType* base);
    DbType(int variant, DbSymbol* s);
    DbType(int variant, DbSymbol* firstField, DbStatement* decl);
    explicit DbType(data_type* node);
    DbType(const DbType&) = delete;
    DbType& operator=(const DbType&) = delete;
    ~DbType();

    data_type* record() const { return thetype; }

    // The effective type. follow holds TYPE_FOLLOW_* bits: typedef names
    // (unless stop answers non-zero for the name), references; mask keeps
    // those declaration-specifier bits of a descriptor layer.
    DbType* getTrueType(int mask, int follow, int (*stop)(const char*));
    DbType* maskDescriptors(int mask, int follow, int (*stop)(const char*));
    int variant() const { return thetype->variant; }
    DbType* baseType();
    void setBaseType(DbType* base);
    DbType* duplicate();
    int isEquivalent(DbType* other);
    // A descriptor's declaration-specifier bits (DECL_SPEC_*).
    int modifiers() const { return TYPE_DECL_BITS(thetype); }
    void setModifiers(int bits) { TYPE_DECL_BITS(thetype) = bits; }
    // A pointer's or reference's qualifier bits (DECL_SPEC_*) and
    // indirection (negative for a dereferenced pointer).
    int qualifiers() const { return TYPE_QUALIFIER_BITS(thetype); }
    int indirection() const { return TYPE_INDIRECTION(thetype); }
    // An array's number of dimensions and the list of their ranges.
    int dimensionCount() const { return TYPE_DIMENSION_COUNT(thetype); }
    DbExpression* dimensions();
    // A derived type's name.
    DbSymbol* typeName();
    // A structure-like type's first field, its declaring statement and the
    // symbol that names it.
    DbSymbol* firstField();
    DbStatement* declaration();
    DbSymbol* nameSymbol();
    // The type's text from the template unparser, in its buffer (reset it
    // first).
    const char* unparsedText();
    const void* identity() const { return thetype; }

    TAVO_DB_ATTRIBUTE_MEMBERS

protected:
    DbType() : thetype(NULL) {}
    data_type* thetype;
    friend class DbWrapperAccess;
};

// The current file's atomic types (NULL when the file has none).
DbType* DbTypeInt();
DbType* DbTypeChar();
DbType* DbTypeFloat();
DbType* DbTypeDouble();
DbType* DbTypeVoid();
DbType* DbTypeBool();
DbType* DbTypeDefault();
DbType* DbTypeIDLOctet();
DbType* DbTypeIDLAny();

// The current file's atomic type of that variant (T_INT, T_VOID, ...).
DbType* DbTypeAtomic(int variant);

// Whether a symbol of the current file other than own is named name.
int isNameOfOtherSymbol(const char* name, const DbSymbol* own);
// The first symbol of the current file's thread.
DbSymbol* firstSymbolOfCurrentFile();

// The current file's label with that id; when there is none, a new label
// whose number is n.
DbLabel* getLabel(int n);
DbSymbol* getSymbol(const char* name, DbStatement* scope);

// ---------------------------------------------------------------------------
// Files and projects

class DbFile {
public:
    explicit DbFile(const char* name);
    DbFile(int language, const char* name);
    // The wrapper of a file record of the open project, selected.
    explicit DbFile(file_obj* file);
    DbFile(const DbFile&) = delete;
    DbFile& operator=(const DbFile&) = delete;
    ~DbFile();

    // NULL when the file was not found; such a wrapper must not be used.
    file_obj* record() const { return thefile; }
    const void* identity() const { return thefile; }
    // The identity of the last symbol of the file's thread (NULL when it has
    // none); the file is not selected.
    const void* lastSymbolIdentity() const;

    // Each selects the file and installs its tables first.
    DbStatement* firstStmt();
    DbSymbol* firstSymbol();
    DbStatement* functions(int i);
    DbStatement* getStruct(int i);

    // Attributes of the file's records, over the installed tables: the
    // statement, expression, symbol and label tables in that order.
    int numberOfAttributes();
    DbAttribute* attribute(int i);
    void saveAttributes(const char* name);
    void saveAttributes(const char* name, void (*writer)(void*, FILE*));
    void readAttributes(const char* name);
    void readAttributes(const char* name, void* (*reader)(FILE*));
    int expressionGarbageCollection(int recycle, int verbose);

private:
    void select();
    file_obj* thefile;
};

class DbProject {
public:
    // Opens the project list and every database file it names; on failure
    // the run ends with status 1.
    explicit DbProject(const char* projectFile);
    DbProject(const DbProject&) = delete;
    DbProject& operator=(const DbProject&) = delete;

    // The file at 0-based position i, selected with its tables installed, as
    // its single DbFile; NULL (with a warning) when there is none.
    DbFile* file(int i);
    int numberOfFiles();
    char* fileName(int i);
    void addFile(const char* name);
    // The identity (DbFile::identity) of the file at position i and of its
    // last symbol, without selecting it; NULL when there is none.
    const void* fileIdentity(int i);
    const void* lastSymbolIdentity(int i);
};

// The project object opened last is the running DbClassesState's
// CurrentProject.

// Marking step of the expression garbage collection.
void markExpression(DbExpression* e);
// Writer of the collector's mark records for DbAttribute::save.
void saveattXXXGarbage(void* data, FILE* f);

#include "pdb/classes/dbsubclasses.h"

#endif
