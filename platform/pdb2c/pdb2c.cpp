// pdb2c: writes every top-level statement of a program-database file as C
// text on standard output, through the database's C template set.
//
//   pdb2c FILE.dep
//
// Exit status 0, or 1 when the file cannot be read or the text not written.
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "lib/RunFailure.h"
#include "lib/LargeStack.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/db.h"
#include "pdb/lowlevel/LowlevelState.h"
#include "pdb/unparse/UnparseEngineState.h"
#include "pdb/unparse/unparse.h"

namespace {

// The project is opened from a list file; pdb2c makes a one-line list in a
// directory of its own, naming the database file through a link (the list
// format drops blanks, which a path may hold). Removed at every exit.
std::string g_dir, g_link, g_list;

void remove_project_files() {
    if (!g_list.empty()) unlink(g_list.c_str());
    if (!g_link.empty()) unlink(g_link.c_str());
    if (!g_dir.empty()) rmdir(g_dir.c_str());
}

// Writes the file named by argv[1]; returns the exit status.
int print_file_unguarded(char** argv) {
    char real[PATH_MAX];
    if (realpath(argv[1], real) == NULL) {
        fprintf(stderr, "pdb2c: cannot open %s: %s\n", argv[1], strerror(errno));
        return 1;
    }
    char tmpl[] = "/tmp/pdb2c.XXXXXX";
    if (mkdtemp(tmpl) == NULL) {
        fprintf(stderr, "pdb2c: cannot make a temporary directory: %s\n", strerror(errno));
        return 1;
    }
    g_dir = tmpl;
    atexit(remove_project_files);
    g_link = g_dir + "/file.dep";
    g_list = g_dir + "/project";
    FILE* list = NULL;
    if (symlink(real, g_link.c_str()) != 0 || (list = fopen(g_list.c_str(), "w")) == NULL ||
        fprintf(list, "%s\n", g_link.c_str()) < 0 || fclose(list) != 0) {
        fprintf(stderr, "pdb2c: cannot write the project list in %s\n", g_dir.c_str());
        return 1;
    }

    // The states of this run.
    DbState db;
    LowlevelState lowlevel;
    DbClassesState classes;
    // The wrappers made for the file go with the run, before their tables.
    struct WrapperRelease {
        ~WrapperRelease() { ReleaseWrappers(); }
    } wrappers;
    UnparseEngineState unparse;
    DbProject project(g_list.c_str()); // ends the run when the file cannot be read
    DbFile* file = project.file(0);
    DbStatement* global = file != NULL ? file->firstStmt() : NULL;
    if (global == NULL) {
        fprintf(stderr, "pdb2c: %s holds no statement\n", argv[1]);
        return 1;
    }
    Init_Unparser();
    for (int i = 0, n = global->childList1Length(); i < n; i++) {
        DbStatement* s = global->childList1(i);
        if (s == NULL) continue;
        Reset_Unparser2(10000);
        const char* text = Tool_Unparse_Bif(s->record());
        if (text != NULL) fputs(text, stdout);
    }
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "pdb2c: cannot write the output\n");
        return 1;
    }
    return 0;
}

// As print_file_unguarded; a run the database library ended, after its
// message, is a failure.
int print_file(char** argv) {
    try {
        return print_file_unguarded(argv);
    } catch (const RunFailure&) {
        return 1;
    }
}

// The writers recurse once per level of an expression or statement, and a
// database file may hold an expression 65,535 levels deep: the work runs on
// a thread whose stack has room for that (only the pages used are taken).
const size_t kStackSize = (size_t)1 << 30;

struct Run {
    char** argv;
    int status;
};

void print_on_thread(void* p) {
    Run* r = static_cast<Run*>(p);
    r->status = print_file(r->argv);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "Usage: pdb2c FILE.dep\n");
        return 1;
    }
    Run run = {argv, 1};
    if (runOnLargeStack(kStackSize, print_on_thread, &run)) return run.status;
    // No room for such a thread: the main thread's stack is all there is.
    return print_file(argv);
}
