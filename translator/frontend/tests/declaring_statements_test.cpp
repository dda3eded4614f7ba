// The declaring statements found in one walk per scope against those
// DbSymbol::declaredInStmt finds symbol by symbol, on a file c2pdb writes
// from a source with declarations in nested scopes.

#include <string>
#include <vector>

#include "FrontEndTestSupport.h"
#include "pdb/db/variants.h"
#include "pdb/classes/DeclaringStatements.h"

namespace {

class DeclaringStatementsTest : public fetest::WorkDir {};

TEST_F(DeclaringStatementsTest, SameStatementAsDeclaredInStmtForEverySymbol) {
    fetest::writeFile("t.c",
                      "typedef unsigned long size_t;\n"
                      "typedef double real;\n"
                      "typedef real vec[3];\n"
                      "struct pt { real x; size_t n; };\n"
                      "enum mode { OFF, ON };\n"
                      "real g, h = 1.0;\n"
                      "real f(real a, vec v) {\n"
                      "    typedef struct pt point;\n"
                      "    point p;\n"
                      "    real s = a;\n"
                      "    { typedef int count; count k = 2; real t = s * k; s = t + v[0] + p.x; }\n"
                      "    return s + g;\n"
                      "}\n");
    ASSERT_EQ(system("cc -E -P t.c > t.c_pre.c 2>cpp.log"), 0) << fetest::readFile("cpp.log");
    DbFile* f = load("t.c", fetest::readFile("t.c_pre.c"));
    ASSERT_NE(f, nullptr);
    DeclaringStatements decls;
    int found = 0, typedefs = 0;
    for (DbSymbol* s = f->firstSymbol(); s != nullptr; s = s->nextInFile()) {
        DbStatement* expected = s->declaredInStmt();
        SCOPED_TRACE(s->identifier() != nullptr ? s->identifier() : "");
        EXPECT_EQ(decls.of(s), expected);
        if (expected != nullptr) found++;
        if (s->variant() == TYPENAME_SYMB && expected != nullptr) typedefs++;
    }
    // Asked again, from the index already built.
    for (DbSymbol* s = f->firstSymbol(); s != nullptr; s = s->nextInFile())
        EXPECT_EQ(decls.of(s), s->declaredInStmt());
    // size_t, real, vec, point and count at least.
    EXPECT_GE(typedefs, 5);
    EXPECT_GE(found, 12);
    EXPECT_EQ(decls.of(nullptr), nullptr);

    // Found for some symbols alone (every other one, of every scope; the
    // type names): the same statements, and the rest still answered by the
    // whole walk.
    DeclaringStatements few;
    std::vector<DbSymbol*> asked;
    bool take = true;
    for (DbSymbol* s = f->firstSymbol(); s != nullptr; s = s->nextInFile(), take = !take)
        if (take) asked.push_back(s);
    few.find(asked);
    DeclaringStatements typeNames;
    typeNames.findOfVariant(f->firstSymbol(), TYPENAME_SYMB);
    for (DbSymbol* s = f->firstSymbol(); s != nullptr; s = s->nextInFile()) {
        SCOPED_TRACE(s->identifier() != nullptr ? s->identifier() : "");
        EXPECT_EQ(few.of(s), s->declaredInStmt());
        EXPECT_EQ(typeNames.of(s), s->declaredInStmt());
    }
}

} // namespace
