#ifndef TAVO_TRANSLATOR_AST_FUNCDEFINITION_H
#define TAVO_TRANSLATOR_AST_FUNCDEFINITION_H

// One function with its body, at file level. Canonicalization gathers the
// function's temporaries at the head of its body; augmentation runs the
// function's module pass and places the returned statements.

#include <string>

#include "lib/OXRList.h"
#include "lib/OXRString.h"
#include "translator/ast/Declaration.h"

class Declarator;
class DeclarationList;
class VarDeclaration;
class Expression;
class AugmentState;
class OXR;

class FuncDefinition : public Declaration {
public:
    FuncDefinition(DeclSpec& spec, Declarator& decl, DeclarationList& body);
    ~FuncDefinition() override = default;

    int isA() const override { return ISA_FUNC_DEFINITION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    Declaration* canonicalize(CanonicalState& cs) override;
    int augment(AugmentState& as) override;
    void unparse(std::string* buf, UnparseState& us) override;

    // Parameter declarations of the function expression of `decl`; fatal
    // (internal error) for a position past the end.
    VarDeclaration& getParamDecl(int i);
    Expression& getParam(int i);
    DeclarationList& getParams();
    // Appends d to the body when `before` is Declaration::nil, else puts it
    // before `before`.
    void addStatement(Declaration& d, Declaration& before);
    void addParam(Declaration& p);

    // The module pass: results go to as.results.
    void callModule(AugmentState& as, OXR* tree);
    // Places the module results (as.results) at the links of as.links.
    void placeResults(AugmentState& as);

    // A new definition of `void name()` with an empty body.
    static FuncDefinition& buildFuncDef(const OXRString& name);

    Declarator* decl;
    DeclarationList* body;
    Expression* retVar = nullptr;
    // The result moved into retVar is a float: returned values are rounded.
    int floatResult = 0;
    // A generated init function (NODE_NO_AUGMENT) that assigns values of
    // active objects: its statements are differentiated, and nothing else
    // is added to it.
    bool valuesToAugment = false;
    OXRList moduleList{LIST_OWNS_ELEMENTS}; // StringPair bindings of the module pass
};

#endif
