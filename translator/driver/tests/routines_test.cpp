// The run-time routine symbols: made once, in the database file current at
// the first request, and shared afterwards.

#include <cstring>

#include <gtest/gtest.h>

#include "pdb/classes/dbclasses.h"
#include "pdb/lowlevel/tests/tree_builder.h"
#include "translator/driver/StateManager.h"

namespace {

// Checks the function symbols made for the run-time routines: their names, their types, and that
// later requests return the same names. The test opens one database file, gives it the types, asks
// for each symbol, then opens a second file and asks again. The order matters, since the symbols
// belong to the file current at the first request.
TEST(RoutineSymbols, MadeOnFirstUseThenShared) {
    TreeFile file("routines.c");
    // These are the two types the table expects, added before the first getter runs.
    tb_type(T_VOID);
    tb_type(T_DOUBLE);
    struct {
        DbSymbol* (*get)();
        const char* name;
        int type;
    } cases[] = {
        {StateManager::getIntrinsicSetupSymbol, "AD_INTRINSIC_SETUP_CODE", T_VOID},
        {StateManager::getInitializerCallSymbol, "_FLOAT_INITIALIZER_", T_DOUBLE},
        {StateManager::getFunctionEnterSymbol, "AD_FUNC_ENTER", T_VOID},
        {StateManager::getFunctionLeaveSymbol, "AD_FUNC_LEAVE", T_VOID},
        {StateManager::getParamInitSymbol, "AD_PARAM_INIT", T_VOID},
        {StateManager::getVarInitSymbol, "AD_VAR_INIT", T_VOID},
        {StateManager::getArrayInitSymbol, "AD_ARRAY_INIT", T_VOID},
        {StateManager::getVarFinalSymbol, "AD_VAR_FINAL", T_VOID},
        {StateManager::getArrayFinalSymbol, "AD_ARRAY_FINAL", T_VOID},
    };
    for (auto& c : cases) {
        DbSymbol* s = c.get();
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_STREQ(s->identifier(), c.name);
        EXPECT_EQ(s->variant(), FUNCTION_SYMB) << c.name;
        ASSERT_NE(s->type(), nullptr) << c.name;
        EXPECT_EQ(s->type()->variant(), c.type) << c.name;
    }
    // Another current file later gets the same symbols.
    TreeFile other("other.c");
    tb_type(T_VOID);
    for (auto& c : cases) EXPECT_STREQ(c.get()->identifier(), c.name);
    // Compares the pointers themselves; the loop above compares only the names.
    EXPECT_EQ(StateManager::getVarInitSymbol(), StateManager::getVarInitSymbol());
}

} // namespace
