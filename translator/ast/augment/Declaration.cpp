#include "translator/ast/Declaration.h"

#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/variants.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/augment/AugmentState.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/driver/StateManager.h"
#include "translator/driver/RunView.h"
#include "lib/Messages.h"

#include <string>

int Declaration::augment(AugmentState&) { return 0; }

bool RegularDeclaration::declaresElsewhere(Declarator& d) const {
    return (pSpec->attributes & DECL_SPEC_EXTERN) && (!d.pInit || d.pInit->isNull());
}

void DeclSpec::markConstPointee(const std::vector<Expression*>& declarators, bool parameter) {
    if (isNull() || declarators.empty()) return;
    DbType* fund = getPdbFundType(type, 1);
    if (!Type::isType(fund, T_DESCRIPT) || !(fund->modifiers() & DECL_SPEC_CONST) || !isPdbActive(type, 1))
        return;
    for (Expression* e : declarators) {
        // A parameter declared as an array is a pointer.
        if (parameter && e && e->isA() == ISA_ARRAY_EXPRESSION) continue;
        // An array of pointers, or a reference to an array
        // (const double (&s)[2]), points to const too.
        while (e && e->isA() == ISA_ARRAY_EXPRESSION) e = static_cast<ArrayExpression*>(e)->base;
        if (!e) return;
        if (e->isA() == ISA_DEREF_EXPRESSION) continue;
        // A parameter passed by address under -j is written as a pointer
        // but was declared as a value.
        if (e->isA() != ISA_ADDRESS_EXPRESSION) return;
        Expression* v = static_cast<AddressExpression*>(e)->operand;
        if (v->isA() == ISA_VAR_EXPRESSION &&
            isPdbFlag(static_cast<VarExpression*>(v)->getSymbol(), SYM_BY_REFERENCE))
            return;
    }
    constPointee = true;
}

void RegularDeclaration::markConstPointee(bool parameter) {
    std::vector<Expression*> declarators;
    for (int i = 0; i < pDeclarators->count(); i++) declarators.push_back(pDeclarators->getDecl(i)->pExpr);
    pSpec->markConstPointee(declarators, parameter);
}

bool RegularDeclaration::constInitialized() {
    DbType* fund = getPdbFundType(pSpec->type, 1);
    if (pDeclarators->count() == 0 || !Type::isType(fund, T_DESCRIPT) ||
        !(fund->modifiers() & DECL_SPEC_CONST))
        return false;
    for (int i = 0; i < pDeclarators->count(); i++) {
        Declarator* d = pDeclarators->getDecl(i);
        Expression* e = d->pExpr;
        while (e && e->isA() == ISA_ARRAY_EXPRESSION) e = static_cast<ArrayExpression*>(e)->base;
        if (!e || e->isA() != ISA_VAR_EXPRESSION || !d->pInit || d->pInit->isNull()) return false;
    }
    return true;
}

int RegularDeclaration::augment(AugmentState& as) {
    markConstPointee();
    int active = isActive();
    bool constKept = constInitialized();
    // Only a declaration whose own type is floating takes the active type;
    // a variable of a struct with active members keeps its struct type.
    bool floating = active && isPdbActive(getBaseType(), 1);
    // A static local's derivative must outlive the call, as its value does.
    bool lasting = as.curFunc && (pSpec->attributes & DECL_SPEC_STATIC);
    // Arrays and typedef names of them count as active objects here, though
    // isActive() does not take them.
    bool objects = !isInactive() && !Type::isTypedef(getBaseType());
    OXRDList statics(LIST_OF_REFERENCES);
    OXRDListIterator it(pDeclarators->declarators);
    while (it) {
        auto* d = static_cast<Declarator*>(it++);
        // An extern declaration names an object defined elsewhere, which
        // gets its calls there.
        Expression* object = objects && !declaresElsewhere(*d) ? d->derivObject() : nullptr;
        // Every unit that defines a file-level variable makes its object
        // and assigns its initializer in its own init function; of a weak
        // definition and another, the linker keeps one, and the init
        // functions would make that object twice and leave it the value of
        // the one that runs last.
        DbSymbol* ds = object && !as.curFunc ? d->getSymbol() : nullptr;
        if (ds && (ds->attributes() & SYMB_ATTR_WEAK) && runview::options().isOption(OPT_POINTER_DERIV))
            fatalAt(
                sourcePlace(pdbStmt),
                "under -p the derivative object of the file-level variable %s is made by the init function "
                "of each unit that defines it, and %s is weak: another unit's definition would be made "
                "again with its own value; tavo cannot translate a weak active variable under -p",
                getPdbSymbolIdentifier(ds), getPdbSymbolIdentifier(ds));
        if (object) {
            if (lasting)
                statics.add(object);
            else
                as.addActiveVar(*object);
        }
        d->augment(as);
    }
    if (floating) setBaseType(Type::getActiveType());
    // A const static local keeps its initializer (its derivatives zero) and
    // so its const: C allows only const statics in an inline function with
    // external linkage. Under -p the init calls write the object.
    if (lasting && isPdbActive(getBaseType(), 1) && !runview::options().isOption(OPT_POINTER_DERIV) &&
        constKept)
        pSpec->constPointee = true;
    if (statics.getCount() > 0 && !as.moveStaticLocal(*this, statics)) {
        // Left in its function it would be created at every call, and the
        // init function, which assigns its initial value, cannot name it.
        if (runview::options().isOption(OPT_POINTER_DERIV)) {
            Expression* var = static_cast<Expression*>(statics.getHead()->getData())->findVar();
            DbSymbol* s = var && var->isA() == ISA_VAR_EXPRESSION
                ? static_cast<VarExpression*>(var)->getSymbol()
                : nullptr;
            const char* id = getPdbSymbolIdentifier(s);
            fatalAt(
                sourcePlace(pdbStmt),
                "under -p the static local %s must move to file level, where its derivative object is "
                "made once, and tavo cannot move it (an enum of the function that declares variables too, "
                "or a function inside another element than a class or linkage block)",
                id ? id : "");
        }
        OXRDListIterator v(statics);
        while (v) as.addActiveVar(*static_cast<Expression*>(v++));
    }
    return 0;
}

// Each declaration of list (only its function definitions when
// functionsOnly) augmented as one of the file is; the walk then goes on
// from owner.
static void augmentEach(DeclarationList& list, AugmentState& as, bool functionsOnly, Declaration& owner) {
    OXRDListIterator it(list.decls);
    while (it) {
        auto* d = static_cast<Declaration*>(it++);
        if (functionsOnly && d->isA() != ISA_FUNC_DEFINITION) {
            if (auto* r = dynamic_cast<RegularDeclaration*>(d)) {
                OXRDListIterator ds(r->pDeclarators->declarators);
                while (ds) static_cast<Declarator*>(ds++)->markConstParams();
            }
            continue;
        }
        as.setCurDecl(*d);
        d->augment(as);
    }
    as.setCurDecl(owner);
}

int CompoundTypeDeclaration::augment(AugmentState& as) {
    RegularDeclaration::augment(as);
    // A member pointing to const data keeps the const, or assigning a
    // pointer to const to it discards the qualifier.
    OXRDListIterator members(pMembers->decls);
    while (members)
        if (auto* m = dynamic_cast<RegularDeclaration*>(static_cast<Declaration*>(members++)))
            m->markConstPointee();
    // The data members take the active type with the type itself; only the
    // member functions have statements to differentiate.
    augmentEach(*pMembers, as, true, *this);
    return 0;
}

int ExternLanguageDeclaration::augment(AugmentState& as) {
    augmentEach(*pBody, as, false, *this);
    return 0;
}
