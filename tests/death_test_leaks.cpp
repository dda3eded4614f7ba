// Linked into every GoogleTest executable. The child of a death test ends
// the run on purpose, through fatal() or failRun(), from deep inside a
// half-built tree whose owners never get to free it: what it holds at exit
// is not a leak of the code under test. LeakSanitizer asks this hook at
// exit and skips its check in such a child only; every other test process
// is checked in full.
#include <gtest/gtest.h>

extern "C" int __lsan_is_turned_off() { return testing::internal::InDeathTestChild() ? 1 : 0; }
