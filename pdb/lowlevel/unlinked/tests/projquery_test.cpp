/*
 * Runs the project, procedure, property, dependence, symbol and type queries against one small
 * Fortran program built in memory. Each test starts with program(), which builds and registers
 * that program once and makes it the current project on every call. Answers that are lists of
 * cells go through own(), which hands their memory to the test, and often through show(), which
 * flattens them to one string to compare. The program tree, the hash tables and DbState are shared
 * by all the tests, so statements, arcs and hash entries added for one check are mostly taken out
 * again at its end.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "pdb/db/project.h"
#include "pdb/lowlevel/unlinked/projquery.h"
#include "pdb/lowlevel/unlinked/cwriter.h"
#include "pdb/lowlevel/unlinked/fwriter.h"
#include "pdb/lowlevel/tests/fortran_program.h"

using namespace fp;

namespace {

void push_project(proj_obj* p) {
    blob* cell = (blob*)calloc(1, sizeof(blob));
    // A blob holds a statement pointer, so the project goes in through void* and whoever walks
    // head_proj has to cast it back.
    cell->stmt = (bfnd*)(void*)p;
    // The new cell goes to the front, so a project pushed later is met first in a walk of the
    // list.
    cell->next = DbState::ofRun().head_proj;
    DbState::ofRun().head_proj = cell;
}

// The Fortran program as the current project: registered, its procedures
// hashed, the Fortran writer in the language-0 slots of the text writers.
FortranProgram& program() {
    // The lambda initialises a static local, so it runs on the first call only; later calls reuse
    // the same program, with whatever earlier tests left in it.
    static FortranProgram* p = [] {
        FortranProgram* fp = new FortranProgram();
        push_project(fp->project);
        for (blob* b = fp->global->child_list1; b != NULL; b = b->next) {
            // Each procedure gets a cell of its own for the hash chain. Reusing b would overwrite
            // its next link and break the list of top-level statements.
            blob* cell = (blob*)calloc(1, sizeof(blob));
            int h = hash_name(b->stmt->symbol->name);
            cell->stmt = b->stmt;
            cell->next = fp->project->proc_hash[h];
            fp->project->proc_hash[h] = cell;
        }
        DbState::ofRun().language = 0;
        return fp;
    }();
    // Repeated on every call, so a test starts with this project and language 0 current whatever
    // the previous test did.
    DbState::ofRun().cur_proj = p->project;
    DbState::ofRun().language = 0;
    return *p;
}

// Gives NULL both for a missing cell and for one that holds no record, so a single ASSERT_NE on
// the result covers both before it is dereferenced.
obj_info* info(blob1* cell) { return cell != NULL && cell->tag == 1 ? (obj_info*)cell->ref : NULL; }

// "text@line" for each tag-1 cell, "[...]" around groups.
std::string show(blob1* list) {
    std::string s;
    for (blob1* c = list; c != NULL; c = c->next) {
        if (!s.empty()) s += " ";
        if (c->tag == 0) {
            s += "[" + show((blob1*)c->ref) + "]";
            continue;
        }
        obj_info* o = info(c);
        // The text wins over the file name; records that have only a file name, such as those of a
        // file list, show that instead.
        std::string text = o->text != NULL ? o->text : (o->filename != NULL ? o->filename : "");
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // find_first_not_of gives npos for an empty or all-blank text, and substr would throw on
        // it; such a record shows as "@" and its line alone.
        size_t start = text.find_first_not_of(' ');
        s += (start == std::string::npos ? "" : text.substr(start)) + "@" + std::to_string(o->line);
    }
    return s;
}

int line_of(bfnd* s) { return s->line; }

// The caller owns a result: its cells, records and texts go when the test
// ends. A tag-0 cell holds a group, or a heap text in the lists of texts.
blob1* own(blob1* list, bool texts = false) {
    // The loop still reads c->next and c->ref after handing the cell over, which works because the
    // memory is released at the end of the test and not at once.
    for (blob1* c = list; c != NULL; c = c->next) {
        pdb_test_owned(c);
        if (c->tag == 1) {
            obj_info* o = pdb_test_owned((obj_info*)c->ref);
            if (o->filename != NULL) pdb_test_owned(o->filename);
            if (o->text != NULL) pdb_test_owned(o->text);
        } else if (texts) {
            // The caller has to say which kind of list it has: both kinds use the same tag, and a
            // text taken for a group would be walked as if it were cells.
            if (c->ref != NULL) pdb_test_owned(c->ref);
        } else {
            own((blob1*)c->ref);
        }
    }
    return list;
}

} // namespace

TEST(ProjectQueries, ProjectInfo) {
    FortranProgram& p = program();
    EXPECT_EQ(show(own(GetProjInfo("fproj", 1))), "prog.f@0");
    // Fortran: every top-level statement.
    EXPECT_EQ(show(own(GetProjInfo("fproj", 2))),
              "program main@2 subroutine sub(a,m)@31 double precision function f(y) @37");
    EXPECT_EQ(GetProjInfo("fproj", 4), nullptr); // only for C
    for (int kind : {3, 0, 6}) EXPECT_EQ(GetProjInfo("fproj", kind), nullptr) << kind;
    EXPECT_EQ(GetProjInfo("nothere", 1), nullptr);
    EXPECT_STREQ(DbState::ofRun().db_err_msg, "GetProjInfo -- no such project \"nothere\"");

    // Source-file names: .c, then .h once each, then the others.
    file_obj* f = (file_obj*)calloc(1, sizeof(file_obj));
    f->filename = strdup("names.dep");
    file_name** tail = &f->first_filename;
    // The names come in mixed order, with b.h twice and one empty. The answer has a.c and d.c
    // first, a single b.h, then x.y and the empty name, which show() writes as a bare "@0".
    for (const char* n : {"x.y", "a.c", "b.h", "", "b.h", "d.c"}) {
        *tail = (file_name*)calloc(1, sizeof(file_name));
        (*tail)->name = strdup(n);
        // tail points at the link to fill next, so the names stay in the order given.
        tail = &(*tail)->next;
    }
    proj_obj* names = (proj_obj*)calloc(1, sizeof(proj_obj));
    names->name = strdup("names");
    names->file_list = (blob*)calloc(1, sizeof(blob));
    names->file_list->stmt = (bfnd*)(void*)f;
    push_project(names);
    EXPECT_EQ(show(own(GetProjInfo("names", 5))), "a.c@0 d.c@0 b.h@0 x.y@0 @0");
    // Asking about another project by name leaves the current project as it was.
    EXPECT_EQ(p.project, DbState::ofRun().cur_proj);
}

TEST(ProjectQueries, ProcedureInfo) {
    program();
    char before[] = "untouched";
    // A marker text: it must survive the next query, because an unknown procedure is answered by
    // nullptr alone, while a kind of information that does not exist also sets a message.
    DbState::ofRun().db_err_msg = before;
    EXPECT_EQ(GetProcInfo("nosuch", 5), nullptr);
    EXPECT_STREQ(DbState::ofRun().db_err_msg, "untouched");
    EXPECT_EQ(GetProcInfo("sub", 3), nullptr);
    EXPECT_STREQ(DbState::ofRun().db_err_msg, "GetProcInfo -- No such info available");
    EXPECT_EQ(GetProcInfo("sub", 9), nullptr);
    EXPECT_EQ(GetProcInfo("sub", 4), nullptr);

    blob1* header = own(GetProcInfo("sub", 5));
    // The lines below dereference the record, so the test has to stop here if there is none.
    ASSERT_NE(info(header), nullptr);
    EXPECT_STREQ(info(header)->filename, "prog.f");
    EXPECT_STREQ(info(header)->text,
                 "      subroutine sub(a,m)\n"
                 "         double precision a\n"
                 "         integer m\n");
    // The statements of main that call something, then its call structure.
    EXPECT_EQ(show(own(GetProcInfo("main", 6))), "call sub(s, k)@26 s = f(s)-(s-1.0d0)@27");
    // The program has loops and ifs too, but none with a call in it yet, so no group appears here.
    EXPECT_EQ(show(own(GetProcInfo("main", 7))), "main@2 sub@26 f@27");
    // Calls inside loops and ifs come as groups.
    FortranProgram& p = program();
    add(p.plainDo, st(CALL_STMT, NULL, NULL, NULL, p.sSub));
    p.plainDo->child_list1->next->next->stmt->line = 100;
    // The last argument selects child_list2, the else branch.
    add(p.ifElse, assign(ref(p.s), ex(FUNCTION_CALL, list({ref(p.s)}), NULL, p.sFunc)), 2);
    p.ifElse->child_list2->next->next->stmt->line = 101;
    // The structure keeps the calls grouped under their loop or if; the list of calling statements
    // checked next has the same calls flat, in the same order.
    EXPECT_EQ(show(own(GetProcInfo("main", 7))), "main@2 [loop@11 sub@100] [if@19 f@101] sub@26 f@27");
    EXPECT_EQ(show(own(GetProcInfo("main", 6))),
              "call sub()@100 s = f(s)@101 call sub(s, k)@26 s = f(s)-(s-1.0d0)@27");
    // Undo, for the other tests.
    free(p.plainDo->child_list1->next->next);
    // The cell has just been freed, so the link to it must be cleared before another test walks
    // this loop.
    p.plainDo->child_list1->next->next = NULL;
    free(p.ifElse->child_list2->next->next);
    p.ifElse->child_list2->next->next = NULL;
}

TEST(ProjectQueries, CallSearchLooksAtEveryStatementOfTheBody) {
    FortranProgram& p = program();
    // subroutine g: if (f(s)) 10, 10, 10 / s = f(s). An arithmetic if has no
    // children, so the flag its call raised must not hide the next call.
    symb* g = sym(PROCEDURE_SYMB, "g");
    bfnd* h = st(PROC_HEDR_STMT, NULL, NULL, NULL, g);
    // The parent is set, but g is not put among the children of the global statement, so it is
    // reached through the hash table and not through a walk of the top level.
    h->control_parent = p.global;
    Label* l = label(10);
    llnd* targets =
        list({ex(LABEL_REF, NULL, NULL, l), ex(LABEL_REF, NULL, NULL, l), ex(LABEL_REF, NULL, NULL, l)});
    bfnd* arith = add(h, st(ARITH_IF_STMT, ex(FUNCTION_CALL, list({ref(p.s)}), NULL, p.sFunc), targets));
    bfnd* again = add(h, assign(ref(p.s), ex(FUNCTION_CALL, list({ref(p.s)}), NULL, p.sFunc)));
    add(h, cend());
    arith->line = 200;
    again->line = 201;
    blob* cell = (blob*)calloc(1, sizeof(blob));
    cell->stmt = h;
    cell->next = p.project->proc_hash[hash_name("g")];
    p.project->proc_hash[hash_name("g")] = cell;

    EXPECT_EQ(show(own(GetProcInfo("g", 6))), "if (f(s)) 10, 10, 10@200 s = f(s)@201");
    // The flag is global, so a value left set would carry over into the next search.
    EXPECT_EQ(call_found, 0);
    // The cell went in at the front of its chain, so putting its next back restores the chain as
    // it was.
    p.project->proc_hash[hash_name("g")] = cell->next;
    free(cell);
}

TEST(ProjectQueries, PropertiesOfStatements) {
    FortranProgram& p = program();
    int line = line_of(p.call);
    int one = 1, two = 2;
    EXPECT_EQ(put_prop("prog.f", line, "mark", &one), 0);
    // A second value under the same name replaces the first. The lookups compare addresses, so
    // what is stored is the pointer given and not the number.
    EXPECT_EQ(put_prop("prog.f", line, "mark", &two), 0);
    EXPECT_EQ(get_prop("prog.f", line, "mark"), &two);
    EXPECT_EQ(get_prop("prog.f", line, "other"), nullptr);
    EXPECT_EQ(bget_prop(p.call, "mark"), &two);
    EXPECT_EQ(get_prop("prog.f", 9999, "mark"), nullptr);
    // put_prop answers 0 for success and 1 when the line or the file cannot be found.
    EXPECT_EQ(put_prop("prog.f", 9999, "mark", &one), 1);
    EXPECT_EQ(put_prop("other.f", line, "mark", &one), 1);
    EXPECT_STREQ(DbState::ofRun().db_err_msg, "No such file \"other.f\" in this project");
    EXPECT_EQ(FindBifNode("prog.f", line), p.call);
    // The line exists, but the file name has to match as well.
    EXPECT_EQ(rec_num_search(p.global, line, "elsewhere.f"), nullptr);
}

TEST(ProjectQueries, DependenceArcs) {
    FortranProgram& p = program();
    bfnd* body = p.labelledDo->child_list1->stmt; // x(i) = i*2.0d0
    EXPECT_EQ(GetDepInfo("prog.f", line_of(body)), nullptr);
    // A loop with no arcs still gets the heading, while a plain statement with no arcs gets
    // nullptr. These cells hold texts, so own() is called with true.
    blob1* heading = own(GetDepInfo("prog.f", line_of(p.labelledDo)), true);
    ASSERT_NE(heading, nullptr);
    EXPECT_STREQ((char*)heading->ref, "Essential dependences inhibiting parallelization of loop are:\n");
    EXPECT_EQ(heading->next, nullptr);
    EXPECT_EQ(dep_loop, p.labelledDo);

    // A flow arc of the array x carried by the loop (level 1), and an anti
    // arc of the scalar s, which does not count.
    dep* carried = make_dep(file(), p.x, 0, NULL, NULL, body, body, NULL);
    // The directions start at index 1 and are written as 4 "+", 1 "=" and 7 "+-", which gives "(+
    // ,= ,+-)" below. The scalar arc sets the first one only, so its other two places stay blank.
    carried->direct[1] = 4;
    carried->direct[2] = 1;
    carried->direct[3] = 7;
    dep* scalar = make_dep(file(), p.s, 1, NULL, NULL, body, body, NULL);
    scalar->direct[1] = 4;
    // The arcs of a statement form a chain through arc_links[0], with dep_from as its head.
    carried->arc_links[0] = scalar;
    body->dep_from = carried;
    blob1* list = own(GetDepInfo("prog.f", line_of(p.labelledDo)), true);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->next, nullptr);
    EXPECT_STREQ((char*)list->next->ref, "id:x type:flow to line 9 dir_vect =(+ ,= ,+-)\n");
    EXPECT_EQ(list->next->next, nullptr);
    // Without the loop, every arc of the statement.
    list = own(GetDepInfo("prog.f", line_of(body)), true);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->next, nullptr);
    // The scalar arc, left out of the answer for the loop, is reported when the statement itself
    // is asked about.
    EXPECT_STREQ((char*)list->next->ref, "id:s type:anti to line 9 dir_vect =(+ ,  ,  )\n");
    // Takes the arcs off the shared statement again; the nullptr check at the top of this test
    // relies on there being none.
    body->dep_from = NULL;
}

TEST(ProjectQueries, RolesOfNames) {
    FortranProgram& p = program();
    // The role depends on the statement as well as on the name: sub is 1 in its own header but 2
    // where it is called.
    struct Case {
        bfnd* stmt;
        const char* name;
        int role;
    } cases[] = {
        {p.prog, "main", 0},
        {p.sub, "sub", 1},
        {p.func, "f", 2},
        {p.call, "sub", 2},
        {p.call, "k", 4},
        {p.funcAssign, "f", 2},
        {p.labelledDo->child_list1->stmt, "x", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(SymbType("prog.f", line_of(c.stmt), c.name), c.role) << c.name;
    // -1 stands for both a name not found in the statement and a line with no statement; in the
    // first case the message names the line, 26 for this call.
    EXPECT_EQ(SymbType("prog.f", line_of(p.call), "zz"), -1);
    EXPECT_STREQ(DbState::ofRun().db_err_msg, "No such symbol \"zz\" in line 26");
    EXPECT_EQ(SymbType("prog.f", 9999, "s"), -1);
}

TEST(ProjectQueries, LoopEndsNamesAndLanguages) {
    FortranProgram& p = program();
    EXPECT_EQ(EndOfLoop("prog.f", line_of(p.labelledDo)), line_of(p.labelledDo) + 2);
    EXPECT_EQ(EndOfLoop("prog.f", line_of(p.call)), -1); // no children
    EXPECT_EQ(EndOfLoop("prog.f", 9999), -1);
    // The answer is the name of the main program, not "fproj", under which the project is
    // registered.
    EXPECT_STREQ(ProjName(p.project), "main");
    EXPECT_EQ(ProjName(NULL), nullptr);

    EXPECT_EQ(GetLangType(NULL), -1);
    EXPECT_EQ(GetLangType(p.call), 0);
    EXPECT_EQ(GetLangType(p.global), 0);
    EXPECT_EQ(GetLangType(st(CONTINUE_STMT)), -1); // outside any tree
    file_obj* c = (file_obj*)calloc(1, sizeof(file_obj));
    c->language = 1;
    bfnd* cglobal = st(GLOBAL_SCOPE_STMT);
    // The outermost statement has its file record where other statements have their parent. The
    // climb from inner therefore goes through cglobal to c and finds language 1 there.
    cglobal->control_parent = (bfnd*)(void*)c;
    bfnd* inner = add(cglobal, st(C_RETURN_STMT));
    EXPECT_EQ(GetLangType(cglobal), 1);
    EXPECT_EQ(GetLangType(inner), 1);
}

TEST(ProjectQueries, TypeDefinitionsAndVariables) {
    FortranProgram& p = program();
    symb* vec = sym(TYPENAME_SYMB, "vec", p.x->type);
    vec->scope = p.sub;
    // The type is hashed in the table of f while its scope is sub. Asked with a procedure, the
    // record carries the name asked for, "f"; without one it carries the scope, "sub".
    hash_symbol(vec, p.f->symbol_hash);
    EXPECT_EQ(show(own(GetTypeDef("vec", NULL))), "double precision 5@0");
    blob1* one = own(GetTypeDef("vec", "f"));
    ASSERT_NE(info(one), nullptr);
    EXPECT_STREQ(info(one)->filename, "f");
    EXPECT_STREQ(info(own(GetTypeDef("vec", NULL)))->filename, "sub");
    EXPECT_EQ(GetTypeDef("vec", "nosuch"), nullptr);
    EXPECT_STREQ(DbState::ofRun().db_err_msg, "GetTypeDef -- no such procedure \"nosuch\"");
    EXPECT_EQ(GetTypeDef("novec", "f"), nullptr);
    EXPECT_STREQ(DbState::ofRun().db_err_msg, "GetTypeDef -- No such type \"novec\"");
    EXPECT_EQ(GetTypeDef("novec", NULL), nullptr);
    EXPECT_EQ(GetTypeInfo(), 0);

    // A variable whose statements mention it again: the walk ends.
    EXPECT_EQ(GetVarInfo("s"), 0);
    // The lookup goes through var_hash, so s needs an entry there before its references can be
    // walked.
    struct hash_entry* e = (struct hash_entry*)calloc(1, sizeof(struct hash_entry));
    e->symbol = p.s;
    var_hash[hash_name("s")] = e;
    bfnd* use = p.prog->child_list1->next->next->next->next->stmt; // s = 0.0d0
    // Starts from an empty list, so the count below covers only what build_ref and GetVarInfo add.
    p.s->ref_list = NULL;
    build_ref(p.s, use);
    EXPECT_EQ(GetVarInfo("s"), 0);
    int refs = 0;
    for (blob* b = p.s->ref_list; b != NULL; b = b->next) refs++;
    EXPECT_GE(refs, 2);
    // The bucket was assigned and not chained, so clearing it removes just this entry; it has to
    // happen before the entry is freed.
    var_hash[hash_name("s")] = NULL;
    free(e);
}
