#ifndef TAVO_TRANSLATOR_FRONTEND_PDB2TRANSLATIONUNIT_H
#define TAVO_TRANSLATOR_FRONTEND_PDB2TRANSLATIONUNIT_H

// One database file to one TranslationUnit.
//
// Pdb2TranslationUnit's constructor does the whole conversion: it attaches
// the symbol flags (SymbolFlags.h), then walks the file's statements in
// child-list order through the include handler, building one declaration or
// statement per kept database statement; expressions go through
// Pdb2Expression. Statements kept inside an include written as an include
// line are collected, unwritten, in its IncludeDeclaration.

#include <string>

#include "lib/OXRList.h"
#include "lib/OXRString.h"
#include "lib/RunNesting.h"
#include "translator/frontend/IncludeMarkers.h"
#include "translator/frontend/PdbState.h"

class Program;
class TranslationUnit;
class StateManager;
class DbFile;
class DbStatement;
class DbSymbol;
class Declaration;
class DeclarationList;
class DeclSpec;
class Declarator;
class DeclaratorList;
class Expression;
class DbExpression;

// The symbol that a declarator declares, or NULL.
DbSymbol* declaredSymbol(DbExpression* e);

// A statement's child lists: 1 holds the body (of a block, loop, function
// or switch, an if's then part, a class's members, an enum's enumerators),
// 2 an if's else part.
enum { CHILD_LIST_BODY = 1, CHILD_LIST_ELSE = 2 };

class Pdb2TranslationUnit : public PdbState {
public:
    Pdb2TranslationUnit(Program& program, StateManager& sm, OXRString name, DbFile* file);
    ~Pdb2TranslationUnit() override = default;

    TranslationUnit* getUnit() { return unit; }

    DeclarationList& convertDeclarationList(DbStatement* parent, DbStatement* first, DeclarationList* list);
    Declaration& convertDeclStmt(DbStatement* s);
    bool noteDeclaration(DbStatement* s);
    // which: the statement's child list, CHILD_LIST_BODY or CHILD_LIST_ELSE.
    DeclarationList* convertBody(DbStatement* s, int which);
    int oldStyleDeclarations(DbStatement* s);
    DeclSpec& convertDeclSpec(DbStatement* s);
    Expression& convertExpression(DbStatement* s, int index, int declaratorContext);
    Declarator& convertSingleDeclarator(DbStatement* s);
    DeclaratorList& convertDeclarators(DbStatement* s);
    void fixPdbTypeBug(DbStatement* s);
    void checkTypeName(DbStatement* s);
    void keepEnumNames(DbSymbol* tag);
    // Part of SymbolFlags.cpp.
    void handleSymbols();

    IncludeHandler includeHandler;
    TranslationUnit* unit;
    DbFile* file;
    StateManager* stateManager;
};

#endif
