#include "translator/ast/expr/InitListExpression.h"

#include "translator/ast/Declaration.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/TreeState.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/augment/AugmentState.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/StateManager.h"

static int isInitCall(Expression& e) {
    return e.isA() == ISA_CALL_EXPRESSION &&
        static_cast<CallExpression&>(e).getSymbol() == StateManager::getInitializerCallSymbol();
}

static Expression* initCall(Expression& e) {
    auto* call = new CallExpression(StateManager::getInitializerCallSymbol(),
                                    *new ListExpression(e, LIST_OWNS_ELEMENTS));
    TreeState::ofRun().initializerCall = call;
    return call;
}

// A floating object of an inactive type name (INACTIVE_TYPES,
// InactiveDouble) keeps its plain type: its element is written as it is.
static bool activeFloating(const InitTarget& t) { return t.isFloating() && isPdbActive(t.type, 1); }

// Without a known target only the active constants can be told apart; with
// one, every element that initializes an active floating object is wrapped,
// whatever its own type: a bare int or negative constant would otherwise
// fill the wrong member of an active object.
static int wrapList(ListExpression& elements, InitTarget target) {
    int wrapped = 0;
    int i = 0;
    ListExpressionIterator it(elements);
    while (it) {
        Expression* e = it++;
        InitTarget et = target.element(i++);
        if (e->isA() == ISA_INIT_LIST_EXPRESSION) {
            auto* nested = static_cast<InitListExpression*>(e);
            if (et.isKnown() && !et.isScalar() && !nested->type) nested->setType(et.type);
            wrapped += wrapList(*nested->elements, et.isScalar() ? InitTarget() : et);
            continue;
        }
        if (isInitCall(*e)) continue;
        int wrap;
        if (!target.isKnown()) {
            wrap = isConstantExpression(*e) && e->isActive();
        } else if (et.isKnown() && !et.isScalar()) {
            // An element that stands for a whole aggregate (braces elided):
            // its first scalar decides.
            InitTarget leaf = et;
            for (int guard = 0; leaf.isKnown() && !leaf.isScalar() && guard < 64; guard++)
                leaf = leaf.element(0);
            wrap = activeFloating(leaf);
            et = leaf;
        } else {
            wrap = activeFloating(et);
        }
        if (!wrap) continue;
        elements.replace(*initCall(CastExpression::storedValue(*e, et.type)), *e);
        wrapped++;
    }
    return wrapped;
}

int InitListExpression::wrapElements(DbType* target) {
    InitTarget t;
    t.type = target;
    return wrapList(*elements, t);
}

// The declared type of the object this list initializes: the stored type
// when a declarator gave one, else that of the declarator of the current
// declaration that holds this list.
static DbType* declaredTarget(InitListExpression& il, AugmentState& as) {
    if (il.type) return il.type;
    auto* rd = dynamic_cast<RegularDeclaration*>(as.curDecl);
    if (!rd) return nullptr;
    for (int i = 0; Declarator* dr = rd->getDeclarator(i); i++)
        if (dr->pInit == &il) return dr->getType();
    return nullptr;
}

void InitListExpression::augment(AugmentState& as) { wrapElements(declaredTarget(*this, as)); }
