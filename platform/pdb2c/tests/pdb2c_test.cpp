// pdb2c on database files built by hand: expressions as deep as a file can
// hold are printed whole by the program run with an ordinary 8 MB stack.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "pdb/db/depfile.h"
#include "pdb/db/tests/pdb_test_file.h"

namespace {

std::string scratch(const char* name) {
    return std::string(TAVO_BINARY_DIR) + "/pdb2c_test." + std::to_string(getpid()) + "." + name;
}

std::string load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs pdb2c on dep with its stack limited to 8 MB; its standard output
// lands in out. The exit status, or -1 when it did not exit.
int run_pdb2c(const std::string& dep, const std::string& out) {
    std::string prog = std::string(TAVO_HOME_DIR) + "/bin/pdb2c";
    pid_t pid = fork();
    if (pid == 0) {
        struct rlimit lim;
        if (getrlimit(RLIMIT_STACK, &lim) == 0) {
            lim.rlim_cur = (rlim_t)8 << 20;
            if (lim.rlim_max != RLIM_INFINITY && lim.rlim_cur > lim.rlim_max) lim.rlim_cur = lim.rlim_max;
            setrlimit(RLIMIT_STACK, &lim);
        }
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
        execl(prog.c_str(), "pdb2c", dep.c_str(), (char*)NULL);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

struct Deep {
    const char* name;
    // Builds the expression of the file's one statement, the text that
    // pdb2c must print for it.
    std::function<llnd*(file_obj*, symb*, std::string&)> build;
};

llnd* ref_x(file_obj* f, symb* x) { return make_llnd(f, VAR_REF, NULL, NULL, x); }

llnd* one(file_obj* f) {
    llnd* e = make_llnd(f, INT_VAL, NULL, NULL, NULL);
    e->value.ival = 1;
    return e;
}

const Deep kDeep[] = {
    // x + 1 + 1 ...: every operator is the first operand of the next.
    {"a left-nested sum of 20,000 terms",
     [](file_obj* f, symb* x, std::string& want) {
         llnd* e = ref_x(f, x);
         want = "x";
         for (int i = 1; i < 20000; i++) {
             e = make_llnd(f, ADD_OP, e, one(f), NULL);
             want += " + 1";
         }
         return e;
     }},
    // ~~~...~x: the deepest expression a file can hold, one record a level.
    {"65,534 complements of x",
     [](file_obj* f, symb* x, std::string& want) {
         llnd* e = ref_x(f, x);
         for (int i = 1; i < 65535; i++) e = make_llnd(f, BIT_COMPLEMENT_OP, e, NULL, NULL);
         want = std::string(65534, '~') + "x";
         return e;
     }},
};

} // namespace

TEST(Pdb2c, DeepestExpressionsArePrintedWhole) {
    for (const Deep& c : kDeep) {
        SCOPED_TRACE(c.name);
        file_obj* f = pdb_test_new_tree_file("deep.c");
        file_name* src = (file_name*)calloc(1, sizeof(file_name));
        src->id = ++f->filename_count;
        src->name = strdup("deep.c");
        f->first_filename = src;
        symb* x = make_symb(f, VARIABLE_SYMB, "x");
        std::string want;
        llnd* e = c.build(f, x, want);
        bfnd* s = make_bfnd(f, C_EXP_STMT, NULL, e, NULL, NULL);
        pdb_test_add_child(f, f->global_stmt, s, 1);
        std::string dep = scratch("deep.dep"), out = scratch("deep.out");
        ASSERT_EQ(write_nodes(f, dep.c_str()), 0);
        EXPECT_EQ(run_pdb2c(dep, out), 0);
        EXPECT_EQ(load(out), want + ";\n");
        remove(dep.c_str());
        remove(out.c_str());
    }
}
