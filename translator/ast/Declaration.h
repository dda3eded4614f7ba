#ifndef TAVO_TRANSLATOR_AST_DECLARATION_H
#define TAVO_TRANSLATOR_AST_DECLARATION_H

// Declarations: the base of every element of a DeclarationList, the
// declaration specifier, and the declaration kinds. A declaration points to
// its specifier, declarator list and member lists without owning them.

#include <string>
#include <vector>

#include "lib/OXRString.h"
#include "translator/ast/Node.h"

class DeclarationList;
class DeclaratorList;
class Declarator;
class CanonicalState;
class AugmentState;
class UnparseState;
class DbType;
class DbSymbol;
class Expression;

class DeclSpec : public Node {
public:
    DeclSpec() = default;
    DeclSpec(DbType* type, int attributes) : type(type), attributes(attributes) {}
    ~DeclSpec() override = default;

    Object* copy() const override;
    int isFloat() override;
    int isActive() override;
    // The symbol naming the true type (tag or type name); NULL without type.
    DbSymbol* getSymbol();
    // Appends the specifier text (access label, storage words, type).
    void unparse(std::string* buf, UnparseState& us);

    bool isNull() const { return this == &nil; }
    static DeclSpec nil;

    DbType* type = nullptr;
    int attributes = 0; // the database's DECL_SPEC_* bits
    // The floating type that every declarator points or refers to is const:
    // the active type written in its place keeps the const (a const object
    // binds only to such a pointer or reference, and nothing is assigned
    // through it).
    bool constPointee = false;
    // Sets constPointee when the type is a const floating type and each of
    // the declarators (their expressions) declares a pointer or reference
    // (or, for a parameter, an array, which is a pointer there).
    void markConstPointee(const std::vector<Expression*>& declarators, bool parameter = false);
};

class Declaration : public Node {
public:
    Declaration() : pSpec(&DeclSpec::nil) {}
    explicit Declaration(DeclSpec& spec) : pSpec(&spec) {}
    ~Declaration() override = default;

    int isA() const override { return ISA_DECLARATION; }
    void forEachChild(const ChildVisitor& f) override;
    int isFloat() override;
    OXR* toOXR() override { return nullptr; }

    virtual Declaration* canonicalize(CanonicalState& cs);
    virtual int augment(AugmentState& as);
    virtual int isDecl() { return 1; }
    virtual void unparse(std::string* buf, UnparseState& us);
    // The text unparse gives it in a buffer, from a fresh visit state.
    std::string unparsedText();

    DbType* getBaseType() const;
    // Changes the specifier in place; never touches DeclSpec::nil.
    void setBaseType(DbType* t);

    bool isNull() const { return this == &nil; }
    static Declaration nil;

    DeclSpec* pSpec;
    // A statement tavo made: the user's statement it was made for, so that
    // messages about it can name the source line. Never owned.
    DbStatement* origin = nullptr;

protected:
    // The specifier text of this declaration, as Declaration::unparse
    // assembles it.
    std::string specText(UnparseState& us);
};

class RegularDeclaration : public Declaration {
public:
    RegularDeclaration(DeclSpec& spec, DeclaratorList& declarators)
        : Declaration(spec), pDeclarators(&declarators) {}
    ~RegularDeclaration() override = default;

    void forEachChild(const ChildVisitor& f) override;
    int isActive() override;
    int augment(AugmentState& as) override;
    // Sets the specifier's constPointee when the base type is a const
    // floating type and every declarator declares a pointer or reference
    // (or, for a parameter, an array, which is a pointer there).
    void markConstPointee(bool parameter = false);
    // Whether every declarator is an object (or array of them) const
    // itself and initialized in the declaration.
    bool constInitialized();
    // The declaration as a type name (its declarator abstract), without
    // the separator a declaration ends with.
    std::string typeNameText(UnparseState& us);

    Declarator* getDeclarator(int i) const;
    Declarator& findDeclarator(const OXRString& name) const;
    void addDeclarator(Declarator& d);
    // Whether d only names an object defined elsewhere (extern, no
    // initializer).
    bool declaresElsewhere(Declarator& d) const;

    DeclaratorList* pDeclarators;
};

class VarDeclaration : public RegularDeclaration {
public:
    VarDeclaration(DeclSpec& spec, DeclaratorList& declarators) : RegularDeclaration(spec, declarators) {}
    // A new declarator list holding d.
    VarDeclaration(DeclSpec& spec, Declarator& d);
    ~VarDeclaration() override = default;

    int isA() const override { return ISA_VAR_DECLARATION; }
    Object* copy() const override;
    Declaration* canonicalize(CanonicalState& cs) override;
    void unparse(std::string* buf, UnparseState& us) override;
};

class CompoundTypeDeclaration : public RegularDeclaration {
public:
    // Flags the tag symbol SYM_ACTIVE_STRUCT when a member is active.
    CompoundTypeDeclaration(DeclSpec& spec, DeclaratorList& declarators, DeclarationList& members);
    ~CompoundTypeDeclaration() override = default;

    void forEachChild(const ChildVisitor& f) override;
    Declaration* canonicalize(CanonicalState& cs) override;
    // Also differentiates the member functions defined in the type.
    int augment(AugmentState& as) override;
    void unparse(std::string* buf, UnparseState& us) override;

    DeclarationList* pMembers;
};

class StructDeclaration : public CompoundTypeDeclaration {
public:
    using CompoundTypeDeclaration::CompoundTypeDeclaration;
    int isA() const override { return ISA_STRUCT_DECLARATION; }
    Object* copy() const override;
};

class ClassDeclaration : public CompoundTypeDeclaration {
public:
    using CompoundTypeDeclaration::CompoundTypeDeclaration;
    int isA() const override { return ISA_CLASS_DECLARATION; }
    Object* copy() const override;
};

class UnionDeclaration : public CompoundTypeDeclaration {
public:
    using CompoundTypeDeclaration::CompoundTypeDeclaration;
    int isA() const override { return ISA_UNION_DECLARATION; }
    Object* copy() const override;
};

// Kept with its enumerators but written from its database statement.
class EnumDeclaration : public RegularDeclaration {
public:
    EnumDeclaration(DeclSpec& spec, DeclaratorList& declarators, DeclarationList& enumerators)
        : RegularDeclaration(spec, declarators), pEnumerators(&enumerators) {}
    // The enumerators are the declaration's alone and no walk over its
    // children reaches them: they go with it.
    ~EnumDeclaration() override;

    int isA() const override { return ISA_ENUM_DECLARATION; }
    Object* copy() const override;
    void unparse(std::string* buf, UnparseState& us) override;

    DeclarationList* pEnumerators;
};

class ExternLanguageDeclaration : public Declaration {
public:
    ExternLanguageDeclaration(const char* languageName, DeclarationList& body)
        : pBody(&body), languageName(languageName) {}
    ~ExternLanguageDeclaration() override = default;

    int isA() const override { return ISA_EXTERN_LANGUAGE_DECLARATION; }
    void forEachChild(const ChildVisitor& f) override;
    Declaration* canonicalize(CanonicalState& cs) override;
    // Its declarations stand at file level and are augmented as such.
    int augment(AugmentState& as) override;
    void unparse(std::string* buf, UnparseState& us) override;

    DeclarationList* pBody;
    OXRString languageName;
};

class CommentDeclaration : public Declaration {
public:
    explicit CommentDeclaration(const char* text) : comment(text) {}
    ~CommentDeclaration() override = default;

    int isA() const override { return ISA_COMMENT_DECLARATION; }
    Object* copy() const override;
    void unparse(std::string* buf, UnparseState& us) override;

    OXRString comment;
};

// An included file: its #include line and the declarations that came from
// it, which are never canonicalized, augmented or written. The converter
// lets those of a file-level include go as soon as they are converted (all
// but one it cannot free whole), so the list is empty there.
class IncludeDeclaration : public Declaration {
public:
    explicit IncludeDeclaration(const OXRString& line);
    ~IncludeDeclaration() override;

    int isA() const override { return ISA_INCLUDE_DECLARATION; }
    void forEachChild(const ChildVisitor& f) override;
    // The destructor deletes pDecls.
    ChildHold childHold() const override { return CHILDREN_OWNED; }
    void unparse(std::string* buf, UnparseState& us) override;
    void add(Declaration& d);

    DeclarationList* pDecls; // owning, created and released by this declaration
    OXRString includeLine;
};

class GenericDeclaration : public Declaration {
public:
    explicit GenericDeclaration(int value) : value(value) {}
    ~GenericDeclaration() override = default;

    int isA() const override { return ISA_GENERIC_DECLARATION; }
    Object* copy() const override;
    void unparse(std::string*, UnparseState&) override {}

    int value;
};

// One line of C text written as it stands.
class StringDeclaration : public Declaration {
public:
    explicit StringDeclaration(const OXRString& text) : text(text) {}
    ~StringDeclaration() override = default;

    int isA() const override { return ISA_STRING_DECLARATION; }
    Object* copy() const override;
    void unparse(std::string* buf, UnparseState& us) override;
    // A directive of the user's (#define, #undef) in a body ends the
    // declarations ahead of the statements: what tavo places there (an
    // initialization split off, a derivative's creation) must not move
    // past it, where the directive would change the names it writes.
    int isDecl() override {
        const char* t = text;
        return !(t && t[0] == '#');
    }

    OXRString text;
};

#endif
