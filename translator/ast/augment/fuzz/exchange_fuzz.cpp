// Fuzz target of the module exchange text as the translator takes a
// module's result: the reader, which refuses a malformed text or builds its
// trees, and the conversion of the returned bindings and result trees into
// header text, module temporaries and statements, which are then written as
// C. The conversion may refuse what it is given (a "Module error" through
// fatal, status 1), but must neither crash nor hang nor leave a sanitizer
// report.
#include <sanitizer/common_interface_defs.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "lib/RunFailure.h"
#include "oxr/Module.h"
#include "oxr/OXR.h"
#include "lib/OXRList.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/tests/pdb_test_records.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Program.h"
#include "translator/ast/TranslationUnit.h"
#include "translator/ast/augment/AugmentState.h"
#include "translator/ast/augment/Bindings.h"
#include "translator/ast/augment/Interface.h"
#include "translator/ast/export/HandleTable.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/augment/ModulePass.h"
#include "translator/driver/RunView.h"

namespace {

// Exit status of the converting child when a sanitizer found an error.
const int kSanitizerFinding = 86;

void sanitizer_finding() { _exit(kSanitizerFinding); }

// Handles of the expressions a pass sent: the seeds' results use up to a
// hundred or so.
const int kHandles = 128;

// The pass the trees answer: a unit of a program, and the expressions it
// sent under handles 1 to kHandles (active doubles, every fourth an int).
void convert(OXR* trees, OXRList& returned) {
    static file_obj* f = pdb_test_new_file("exchange_fuzz.c");
    pdb_test_make_current(f);
    runview::options().prefix = "g_";
    // A program of its own: no handles, no bindings made yet.
    Program* program = new Program();
    TranslationUnit* unit = new TranslationUnit(*program, OXRString("t.c"));
    program->addUnit(*unit);
    DbType* dbl = new DbType(T_DOUBLE);
    DbType* integer = new DbType(T_INT);
    for (int h = 1; h <= kHandles; h++) {
        std::string name = (h % 4 == 2 ? "i" : "x") + std::to_string(h);
        HandleTable::add(new VarExpression(OXRString(name.c_str()), h % 4 == 2 ? integer : dbl));
    }
    AugmentState* state = new AugmentState(unit);
    Interface iface(*state);
    iface.postprocess(trees, returned);
    UnparseState us;
    std::string out;
    state->results.unparse(&out, us);
    state->tempDecls.unparse(&out, us);
}

// The conversion fails the run through fatal() on a result it refuses, so it
// runs in a child: such an end is an answer, a signal or a sanitizer report
// is a finding, and a child that never ends is a hang.
void convert_in_child(OXR* trees, OXRList& returned) {
    fflush(stdout);
    pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        __sanitizer_set_death_callback(sanitizer_finding);
        if (freopen("/dev/null", "w", stdout) == nullptr) _exit(0);
        // A failed run is an answer: the child ends before the fuzzer's own
        // exit handler could take it for a finding.
        try {
            convert(trees, returned);
        } catch (const RunFailure&) {}
        _exit(0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {}
    if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == kSanitizerFinding)) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Read as the module pass reads the last file; what it refuses as
    // malformed never reaches the conversion.
    Module* in = new Module(nullptr, nullptr, nullptr);
    std::string fault;
    OXR* trees = modulepass::readExchangeText(*in, text, fault);
    if (!fault.empty()) {
        delete in;
        return 0;
    }
    OXRList returned(LIST_OWNS_ELEMENTS);
    if (ContainerIterator* it = in->initBindingIterator()) {
        while (*it) {
            Attr* a = static_cast<Attr*>((*it)++);
            returned.add(new StringPair(*a, a->getValue()));
        }
        delete it;
    }
    convert_in_child(trees, returned);
    returned.flush();
    if (trees) trees->tfree();
    delete in;
    return 0;
}
