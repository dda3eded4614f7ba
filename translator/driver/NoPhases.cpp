// The stand-in used while the translator library defines no phases of its
// own. Alone in its file and weak, so that the translator's definition wins
// whichever archive the linker reads first.

#include "translator/driver/Phases.h"

__attribute__((weak)) TranslationPhases* tavoTranslationPhases() { return nullptr; }
