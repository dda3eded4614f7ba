/*
 * Checks the bracketed text form of OXR trees from both ends: the exact characters written, what
 * the reader makes of odd or broken input, and whether trees come back unchanged after a trip
 * through a file. Writing goes through OXR2Text for one tree and through Module::toText for a
 * chain with bindings, while readFile runs Module::fromText. Results are compared through dump,
 * which does not use the writer, so an error shared by writer and reader can still show. Scratch
 * files carry the process id and are unlinked at the end of their test.
 */
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "oxr/Module.h"
#include "oxr_test_support.h"

namespace {

std::string text(OXR& n, int version) {
    std::ostringstream s;
    n.OXR2Text(s, version);
    return s.str();
}

// What the reader gives back for a value: every "+]" carries the escape.
std::string escaped(std::string v) {
    // The "$" goes between the two characters, so "a+]b" becomes "a+$]b". Stepping by 3 passes the
    // whole "+$]" and lands on the next unread character, which turns "+]+]" into "+$]+$]".
    for (size_t p = 0; (p = v.find("+]", p)) != std::string::npos; p += 3) v.insert(p + 1, "$");
    return v;
}

// A canonical dump of a tree (and its right siblings when `siblings`),
// independent of the writer; `asRead` applies the reader's view of values.
std::string dump(OXR* n, bool asRead, bool siblings = true) {
    // The flag `siblings` limits the top level only, as the call for the children leaves it at
    // true. A null tree gives an empty string.
    std::string s;
    for (; n; n = siblings ? n->nextSibling() : nullptr) {
        // A code without a name is written as INVALID_T and read back as 0, so 2003 has to count
        // as 0 in the expected dump.
        int t = asRead ? name2Type(type2Name(n->type())) : n->type();
        s += "(" + std::to_string(t);
        if (ContainerIterator* it = n->initAttrIterator()) {
            while (*it) {
                Attr* a = static_cast<Attr*>((*it)++);
                std::string v = static_cast<const char*>(a->getValue());
                if (asRead) v = escaped(v);
                // The length after the value makes lost or added blanks and line ends visible in a
                // failure message.
                s += " <" + std::string(static_cast<const char*>(*a)) + "|" + v + "|" +
                    std::to_string(v.size()) + ">";
            }
            delete it;
        }
        // This recurses once per level of the tree, which is why the test with 100000 levels
        // compares sizes instead of dumps.
        s += dump(n->firstChild(), asRead) + ")";
    }
    return s;
}

// Reads a whole exchange file.
OXR* readFile(const std::string& path, Module** keep = nullptr) {
    // Unless the caller asks to keep it, the Module is deleted before the chain is returned, so
    // the trees must outlive it. The caller frees them with tfree and has to expect null for input
    // without trees.
    auto* m = new Module(path.c_str(), nullptr, nullptr);
    OXR* trees = m->fromText();
    if (keep)
        *keep = m;
    else
        delete m;
    return trees;
}

// Without a name the node gets no attribute at all; callers that pass a name pass a value too.
OXR* leaf(int type, const char* name = nullptr, const char* value = nullptr) {
    OXR* n = new OXR(type, nullptr);
    if (name) n->addAttr(name, value);
    return n;
}

} // namespace

// Version 13 differs from version 10 by one line end per node, placed after the type and
// attributes and before the children or the closing bracket.
TEST(OXRText, SamplesByteForByte) {
    OXR* bind = leaf(BIND_T);
    EXPECT_EQ(text(*bind, 10), "[ BIND_T  ] ");
    EXPECT_EQ(text(*bind, 13), "[ BIND_T \n ] ");
    OXR* var = leaf(VAR_T, NAME_A, "x");
    EXPECT_EQ(text(*var, 10), "[ VAR_T [+ NAME_A = x +]  ] ");
    EXPECT_EQ(text(*var, 13), "[ VAR_T [+ NAME_A = x +] \n ] ");

    OXR* add = leaf(ADD_T);
    add->addLastChild(leaf(VAR_T));
    add->addLastChild(leaf(CONST_T));
    add->setNextSibling(leaf(MUL_T)); // right siblings are not written
    EXPECT_EQ(text(*add, 10), "[ ADD_T [ VAR_T  ] [ CONST_T  ]  ] ");
    EXPECT_EQ(text(*add, 13), "[ ADD_T \n[ VAR_T \n ] [ CONST_T \n ]  ] ");
    // Versions 12 and 0 are compared only with each other: both must give the same layout.
    EXPECT_EQ(text(*add, 12), text(*add, 0));

    // Unnamed codes, escapes, empty values, attribute order.
    OXR* odd = leaf(2003, "b", "a+]b");
    odd->addAttr("E", "");
    odd->addAttr("c", "a +]");
    // Setting b again discards "a+]b" and moves b behind E and c, which gives the order E, c, b in
    // the text below.
    odd->addAttr("b", "x=y [z] +]+]");
    EXPECT_EQ(text(*odd, 10), "[ INVALID_T [+ E =  +] [+ c = a +$] +] [+ b = x=y [z] +$]+$] +]  ] ");

    bind->tfree();
    var->tfree();
    add->tfree();
    odd->tfree();
}

TEST(OXRText, ExchangeFileSample) {
    std::string path = tempName("sample");
    {
        // The inner scope destroys the Module before the file is opened for reading, so the
        // comparison sees the finished output.
        Module out(nullptr, path.c_str(), nullptr);
        out.setReturnBinding(AD_OXR_VERSION, "");
        out.setReturnBinding(AD_DERIV_ORDER, "1");
        OXR* a = leaf(ASSGN_T);
        OXR* val = leaf(VAL_T);
        val->addLastChild(leaf(VAR_T, NAME_A, "1001"));
        // A number is stored as its decimal text, so this LINK_A looks just like the NAME_A given
        // as a string.
        val->firstChild()->addAttr(LINK_A, 1001);
        a->addLastChild(val);
        a->addLastChild(leaf(CONST_T, VALUE_A, "2"));
        // Unlike OXR2Text, toText follows the right siblings and puts each top-level tree on its
        // own line, after the BIND_T line made from the return bindings.
        a->setNextSibling(leaf(LOC_T, NAME_A, "k"));
        out.toText(a, nullptr);
        a->tfree();
    }
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(),
              "[ BIND_T [+ AD_OXR_VERSION =  +] [+ AD_DERIV_ORDER = 1 +]  ] \n"
              "[ ASSGN_T [ VAL_T [ VAR_T [+ NAME_A = 1001 +] [+ LINK_A = 1001 +]  ]  ] "
              "[ CONST_T [+ VALUE_A = 2 +]  ]  ] \n"
              "[ LOC_T [+ NAME_A = k +]  ] \n");
    unlink(path.c_str());
}

TEST(OXRText, ReaderEdgeCases) {
    // The numbers in the expected dumps are type codes: 18 is ADD_T, 32 is VAR_T and 34 is
    // CONST_T. One blank after "=" and one before "+]" belong to the syntax and not to the value,
    // so the value of s keeps 6 characters.
    struct Case {
        const char* input;
        const char* expected; // dump of the chain read
    } cases[] = {
        // Any word where a child's "[" is expected opens a child.
        {"[ ADD_T foo VAR_T  ] ] ", "(18(32))"},
        // A type word starting with a digit is accepted with type 0.
        {"[ 12X  ] ", "(0)"},
        {"[ add_t  ] ", "(0)"},
        // White space and line ends carry no meaning.
        {"\n\n  [\tADD_T\n[ VAR_T\n]\n[\nCONST_T ] ]   ", "(18(32)(34))"},
        // Values keep '=', blanks, line ends; the escape stays.
        {"[ VAR_T [+ v = a=b +] [+ e =  +] [+ s =  \n x \t +] [+ q = a+$]b +]  ] ",
         "(32 <v|a=b|3> <e||0> <s| \n x \t|6> <q|a+$]b|5>)"},
        // A repeated name replaces the earlier one and moves to the end.
        {"[ VAR_T [+ a = 1 +] [+ b = 2 +] [+ a = 3 +]  ] ", "(32 <b|2|1> <a|3|1>)"},
        // An empty attribute text is skipped.
        {"[ VAR_T [+  +]  ] ", "(32)"},
        // Trees before and after the bindings form one chain.
        {"[ VAR_T ] [ BIND_T ] [ CONST_T ] ", "(32)(34)"},
        {"", ""},
        {"  \n ", ""},
    };
    std::string path = tempName("edge");
    for (const Case& c : cases) {
        writeFile(path, c.input);
        OXR* t = readFile(path);
        // The tree has already been through the reader, so dump must not apply the escapes a
        // second time.
        EXPECT_EQ(dump(t, false), c.expected) << c.input;
        if (t) t->tfree();
    }
    unlink(path.c_str());
}

// Each input must stop the process with code 1. The pattern is anchored at both ends, so the
// message has to be the whole error output, with nothing before or after it.
TEST(OXRText, MalformedInputEndsWithTheFormatError) {
    const char* inputs[] = {
        // Truncated inside the second tree: no silently shorter chain.
        "[ BIND_T  ] \n[ VAR_T  ] \n[ ADD_T [ VAR_T  ] ",
        "[ ADD_T [ VAR_T [+ NAME_A = x +]",
        "[ ADD_T [ ",
        "[ ",
        "[",
        // Inside an attribute.
        "[ VAR_T [+ NAME_A = x",
        "[ VAR_T [+ NAME_A = x +",
        "[ VAR_T [+",
        "[ VAR_T [+ ",
        // Attribute text without "=" or without a name.
        "[ VAR_T [+ NAME_A x +]  ] ",
        "[ VAR_T [+ = x +]  ] ",
        "[ VAR_T [+ x= +]  ] ",
        // Type words that start with neither a letter nor a digit.
        "[ +X  ] ",
        "[ (X  ] ",
        "[ ADD_T [ ]  ] ",
        "[ ADD_T [ $X ] ] ",
    };
    std::string path = tempName("bad");
    for (const char* in : inputs) {
        // The file is written before the death test starts; the child process only reads it.
        writeFile(path, in);
        EXPECT_EXIT(endsRun([&] { readFile(path); }), ::testing::ExitedWithCode(1),
                    "^Error: incorrect OXR text format\n$")
            << in;
    }
    unlink(path.c_str());
}

// Values have an escape for "+]" but names have none, so a name such as "a +] b" would end its
// attribute early. The writer stops with the reader's own error instead of producing such text.
TEST(OXRText, NamesTheReaderWouldRefuseAreNotWritten) {
    for (const char* name : {"", "a=b", "=", "a +] b"}) {
        OXR* n = leaf(VAR_T, name, "v");
        EXPECT_EXIT(endsRun([&] { text(*n, 10); }), ::testing::ExitedWithCode(1),
                    "^Error: incorrect OXR text format\n$")
            << name;
        // Only the child process ended in the writer, so the node still exists here and has to be
        // freed.
        n->tfree();
    }
}

namespace {

std::string randomText(std::mt19937& g, size_t maxLen) {
    // Plus and closing bracket appear twice to make "+]" and near misses such as "+$" more
    // frequent.
    static const char alphabet[] = "ab0 \n\t=[]+$+]_-";
    std::string s;
    size_t len = g() % (maxLen + 1);
    // Subtracting 1 keeps the terminating zero out of the choice; a zero inside a value would cut
    // it short at c_str().
    for (size_t i = 0; i < len; i++) s += alphabet[g() % (sizeof alphabet - 1)];
    return s;
}

OXR* randomTree(std::mt19937& g, int depth) {
    // Codes 0 to 61 include some without a name, such as 22 and 57, which come back as 0.
    OXR* n = new OXR(static_cast<int>(g() % 62), nullptr);
    int nattrs = g() % 4;
    for (int i = 0; i < nattrs; i++) {
        // The leading "A" keeps names from being empty, and the other characters are ones the
        // writer accepts. Short names may repeat within a node, which also exercises replacement.
        std::string name = "A";
        for (int k = g() % 6; k > 0; k--) name += "xyz_9Q"[g() % 6];
        // About one value in 40 may grow to 5000 characters, the others to 12.
        bool huge = g() % 40 == 0;
        n->addAttr(name.c_str(), randomText(g, huge ? 5000 : 12).c_str());
    }
    if (depth > 0)
        for (int k = g() % 4; k > 0; k--) n->addLastChild(randomTree(g, depth - 1));
    return n;
}

} // namespace

TEST(OXRText, RandomTreesSurviveWriteAndRead) {
    // The fixed seed gives the same trees on every run, so a reported round can be repeated.
    std::mt19937 g(20261214);
    std::string path = tempName("random");
    for (int round = 0; round < 60; round++) {
        OXR* chain = nullptr;
        // Zero trees is a valid draw: the chain stays null, and reading must give null back.
        for (int k = g() % 4; k > 0; k--) {
            OXR* t = randomTree(g, 4);
            if (t->type() == BIND_T) // a top-level one would be the bindings
                t->setType(ROOT_T);
            if (chain)
                chain->append(t);
            else
                chain = t;
        }
        std::string expected = dump(chain, true);
        for (int version : {10, 13}) {
            std::ostringstream bindings;
            bindings << version;
            {
                Module out(nullptr, path.c_str(), nullptr);
                // The version reaches the writer as a return binding. It is written as a BIND_T
                // tree, which the reader keeps out of the chain it returns.
                out.setReturnBinding(AD_OXR_VERSION, bindings.str().c_str());
                out.toText(chain, nullptr);
            }
            OXR* back = readFile(path);
            EXPECT_EQ(dump(back, false), expected) << "round " << round << " version " << version;
            if (back) back->tfree();
        }
        if (chain) chain->tfree();
    }
    unlink(path.c_str());
}

TEST(OXRText, Version13ReadsLikeVersion10) {
    OXR* t = leaf(ASSGN_T);
    t->addLastChild(leaf(VAR_T, NAME_A, " x \n"));
    t->addLastChild(leaf(MUL_T));
    t->firstChild()->nextSibling()->addLastChild(leaf(CONST_T, VALUE_A, "2"));
    std::string path = tempName("v13");
    writeFile(path, text(*t, 10));
    OXR* a = readFile(path);
    writeFile(path, text(*t, 13));
    OXR* b = readFile(path);
    EXPECT_EQ(dump(a, false), dump(b, false));
    // Comparing with the source tree as well catches a loss that both versions share, such as
    // trimmed blanks in " x \n".
    EXPECT_EQ(dump(a, false), dump(t, true));
    a->tfree();
    b->tfree();
    t->tfree();
    unlink(path.c_str());
}

TEST(OXRText, DeepNestingAndLongWords) {
    std::string path = tempName("deep");
    const int depth = 100000;
    std::string in;
    for (int i = 0; i < depth; i++) in += "[ ADD_T ";
    for (int i = 0; i < depth; i++) in += " ] ";
    writeFile(path, in);
    OXR* t = readFile(path);
    ASSERT_NE(t, nullptr);
    std::ostringstream out;
    t->OXR2Text(out, 10);
    // Each level takes 8 characters for "[ ADD_T " and 3 for " ] ", so 100000 levels give 1100000.
    EXPECT_EQ(out.str().size(), static_cast<size_t>(depth) * 11);
    t->tfree();

    // Words and attribute texts of any length.
    std::string longName(5000, 'N'), longType = "T" + std::string(3000, 'y');
    writeFile(path, "[ " + longType + " [+ " + longName + " = " + std::string(10000, 'v') + " +]  ] ");
    t = readFile(path);
    ASSERT_NE(t, nullptr);
    // The long type word is unknown but starts with a letter, so it is accepted with type 0 like
    // other unknown words.
    EXPECT_EQ(t->type(), 0);
    EXPECT_EQ(std::string(t->getAttr(longName.c_str())), std::string(10000, 'v'));
    t->tfree();
    unlink(path.c_str());
}
