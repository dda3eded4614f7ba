// Fuzz target of the database-file reader: any input must be read or refused
// without a memory error or leak, a file that was read must write out into a
// file that reads again, and what the translator does next with a file that
// was read (wrappers for every record, the expression garbage collection,
// every statement written as C) must neither crash nor hang.
#include <sanitizer/common_interface_defs.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lib/RunFailure.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/depfile.h"
#include "pdb/db/tests/depfile_support.h"
#include "pdb/unparse/unparse.h"

namespace {

char g_path[64] = "";

void remove_scratch() { remove(g_path); }

const char* scratch_path() {
    if (g_path[0] == '\0') {
        snprintf(g_path, sizeof g_path, "/tmp/depfile_fuzz.%ld.dep", (long)getpid());
        atexit(remove_scratch);
    }
    return g_path;
}

void write_and_read_again(file_obj* f) {
    if (write_nodes(f, scratch_path()) != 0) return;
    file_obj* again = (file_obj*)calloc(1, sizeof(file_obj));
    FILE* in = fopen(scratch_path(), "rb");
    if (in == nullptr || read_and_close(in, again) != 0 || again->bfnd_count != f->bfnd_count ||
        again->llnd_count != f->llnd_count || again->symb_count != f->symb_count)
        abort();
    free_read_nodes(again);
    free(again);
}

// Exit status of the writing child when a sanitizer found an error.
const int kSanitizerFinding = 86;

void sanitizer_finding() { _exit(kSanitizerFinding); }

// Writes every statement through the C template unparser. Its checks fail
// the run (RunFailure) on records it cannot write (a reference without a
// symbol, a base-type chain of 100 types, flags nested too deep), so it
// runs in a child: such an end is an answer, a signal or a sanitizer
// report is a finding, and a child that never ends is a hang.
void unparse_every_statement(file_obj* f) {
    fflush(stdout);
    pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        __sanitizer_set_death_callback(sanitizer_finding);
        if (freopen("/dev/null", "w", stdout) == nullptr) _exit(0);
        // A failed run is an answer: the child ends before the fuzzer's own
        // exit handler could take it for a finding.
        try {
            Init_Unparser();
            for (bfnd* s = f->first_bfnd; s != nullptr; s = s->thread) {
                Reset_Unparser2(0);
                Tool_Unparse_Bif(s);
            }
        } catch (const RunFailure&) {}
        _exit(0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {}
    if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == kSanitizerFinding)) abort();
}

// Opens the file through the wrapper classes, maps every record, runs the
// expression garbage collection, writes every statement, and then deletes
// the wrappers again (which empties their table slots).
void use_as_the_translator_does(file_obj* f) {
    const int llnd_count = f->llnd_count;
    DbState::ofRun().cur_proj = nullptr;
    DbState::ofRun().cur_file = nullptr;
    DbState::ofRun().pointer_on_file_proj = nullptr;
    DbFile* file = new DbFile(f);
    for (bfnd* s = f->first_bfnd; s != nullptr; s = s->thread) BfndMapping(s);
    for (llnd* e = f->first_llnd; e != nullptr; e = e->thread) LlndMapping(e);
    for (symb* s = f->first_symb; s != nullptr; s = s->thread) SymbMapping(s);
    for (data_type* t = f->first_type; t != nullptr; t = t->thread) TypeMapping(t);
    for (Label* l = f->first_label; l != nullptr; l = l->thread) LabelMapping(l);

    file->expressionGarbageCollection(0, 0);
    unparse_every_statement(f);

    // The collection unlinked the expressions it released; all of them lie
    // in the block that free_read_nodes walks.
    for (int i = 0; i < llnd_count; i++) delete GetMappingInTableForLlnd(&f->llnd_block[i]);
    for (bfnd* s = f->first_bfnd; s != nullptr; s = s->thread) delete GetMappingInTableForBfnd(s);
    for (symb* s = f->first_symb; s != nullptr; s = s->thread) delete GetMappingInTableForSymbol(s);
    for (data_type* t = f->first_type; t != nullptr; t = t->thread) delete GetMappingInTableForType(t);
    for (Label* l = f->first_label; l != nullptr; l = l->thread) delete GetMappingInTableForLabel(l);
    delete file;
    f->llnd_count = llnd_count;
    DbState::ofRun().cur_file = nullptr;
    DbState::ofRun().pointer_on_file_proj = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* fp = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (fp == nullptr) return 0;
    file_obj* f = (file_obj*)calloc(1, sizeof(file_obj));
    if (read_and_close(fp, f) == 0) {
        write_and_read_again(f);
        use_as_the_translator_does(f);
        free_read_nodes(f);
    }
    free(f);
    return 0;
}
