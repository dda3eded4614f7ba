// Every static object of the driver, defined here in one fixed order: they
// are built top to bottom before main and destroyed bottom to top at exit.
// g_tavo comes last, so it is destroyed first, while the name sets and the
// module table still exist; its destructor only removes temporary files.

#include "translator/driver/Driver.h"
#include "translator/driver/ModuleManager.h"
#include "translator/driver/RunOptions.h"

HashTable StateManager::activeVarNames(101);
HashTable StateManager::inactiveVarNames(101);
HashTable StateManager::activeFuncNames(101);
HashTable StateManager::inactiveFuncNames(101);
HashTable StateManager::noPrefixFuncNames(101);
OXRList StateManager::intrinsicNames(0);
OXRList StateManager::uninlinedIncludeNames(0);
OXRList StateManager::inactiveTypeNames(0);
OXRList StateManager::standardIncludeNames(0);
OXRList StateManager::includeDirs(0);

DbSymbol* StateManager::intrinsicSetupSymbol = nullptr;
DbSymbol* StateManager::initializerCallSymbol = nullptr;
DbSymbol* StateManager::functionEnterSymbol = nullptr;
DbSymbol* StateManager::functionLeaveSymbol = nullptr;
DbSymbol* StateManager::varParamSymbol = nullptr;
DbSymbol* StateManager::varInitSymbol = nullptr;
DbSymbol* StateManager::arrayInitSymbol = nullptr;
DbSymbol* StateManager::varFinalSymbol = nullptr;
DbSymbol* StateManager::freeDerivsSymbol = nullptr;
DbSymbol* StateManager::zeroedAllocSymbol = nullptr;
DbSymbol* StateManager::arrayFinalSymbol = nullptr;

ModuleManager ModuleManager::modules;

TAVO g_tavo;
