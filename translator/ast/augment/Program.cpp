#include "translator/ast/Program.h"

#include "lib/Messages.h"
#include "oxr/OXR.h"
#include "lib/OXRList.h"
#include "translator/ast/TranslationUnit.h"
#include "translator/ast/TreeState.h"
#include "translator/ast/augment/AugmentState.h"
#include "translator/ast/augment/Bindings.h"
#include "translator/ast/augment/Interface.h"
#include "translator/augment/ModulePass.h"

void Program::augment(const SelectFile& select) {
    if (select && units.getCount() > 0) select(0);
    AugmentState::init();
    for (int i = 0; i < units.getCount(); i++) {
        if (select) select(i);
        getUnit(i).augment();
    }
    // Sources without a function (data only, or an empty file that is to
    // hold the program's AD_Init and AD_Final) had no module pass: one
    // with nothing to differentiate brings the header, which every output
    // includes, and the init and final code.
    if (!Bindings::ran() && units.getCount() > 0) {
        AugmentState as(&getMainUnit());
        Interface iface(as);
        OXRList returned(LIST_OWNS_ELEMENTS);
        OXR* result = TreeState::ofRun().modulePass().process(nullptr, AugmentState::binds(), &returned);
        int count = 0;
        for (OXR* r = result; r; r = r->nextSibling()) count++;
        if (count > 0) fatal("Module error: %d results returned for 0 statements sent", count);
        iface.postprocess(result, returned);
        if (result) result->tfree();
    }
}
