/*
 * Checks how a Module reads bindings and trees from an exchange file, writes them back, and
 * records declarations as return bindings. Most tests write a small file, open a Module on it,
 * call fromText and compare the trees, the bindings or the text written by toText. Values such as
 * the derivative order and prefix are available only after fromText has read the bindings. Calls
 * that end the process run in child processes, and fclose is replaced here so that a failing close
 * can be chosen by file name. The last test joins the parts into a full pass between two
 * processes.
 */
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "oxr/Module.h"
#include "oxr_test_support.h"

// A file system that reports a failed write only at the close (as network
// file systems may): every stream closed on a file whose name holds
// "close_fails" is closed, and the close then fails with EIO. The library's
// streams close through fclose.
extern "C" int fclose(FILE* file) {
    using Close = int (*)(FILE*);
    // RTLD_NEXT looks up the next fclose after this one, that of the C library. Calling fclose by
    // name here would recurse without end.
    static const Close realClose = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "fclose"));
    char link[64], target[4096] = "";
    // The name has to be read before the close, because the descriptor's entry under /proc
    // disappears with it.
    snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(file));
    ssize_t n = readlink(link, target, sizeof target - 1);
    // readlink does not terminate its result, hence the one byte held back. On failure it returns
    // -1, the target becomes empty and the close is reported as it happened.
    target[n > 0 ? n : 0] = 0;
    int result = realClose(file);
    // The file really has been closed by now, so only the reported result changes and no
    // descriptor is left open.
    if (result == 0 && strstr(target, "close_fails")) {
        errno = EIO;
        return EOF;
    }
    return result;
}

namespace {

std::string returned(Module& m) { return attrList(m.initReturnBindingIterator()); }

// The count also takes in "." and ".." and the descriptor opened for the directory itself. These
// are the same in each call, so only the difference between two counts has a meaning.
int openDescriptors() {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    while (readdir(d)) n++;
    closedir(d);
    return n;
}

// A module program in miniature: passes its trees on unchanged.
class PassModule : public Module {
public:
    PassModule(const char* in, const char* out) : Module(in, out, nullptr) {}
    OXR* process(OXR* trees) override { return trees; }
};

// A client node class, for the prototype of the reader.
class MyNode : public OXR {
public:
    explicit MyNode(int t = 0) : OXR(t, nullptr) {}
    MyNode(const MyNode& o) : OXR(o) {}
    // The reader makes its nodes by copying the prototype, so without this override the trees
    // would not consist of MyNode objects.
    Object* copy() const override { return new MyNode(*this); }
    int isA() const override { return 240; }
};

} // namespace

TEST(ModuleExchange, EmptyWriterWritesTheBindingsLine) {
    std::string path = tempName("empty");
    {
        Module m(nullptr, path.c_str());
        // Without bindings the version is 10, and toText(nullptr) still writes a bindings line
        // with nothing after it.
        EXPECT_EQ(m.getVersion(), 10);
        EXPECT_EQ(m.initReturnBindingIterator(), nullptr);
        m.toText(nullptr);
    }
    EXPECT_EQ(fileText(path), "[ BIND_T  ] \n");

    Module m(nullptr, nullptr);
    std::ostringstream s;
    m.setReturnBinding("a", "1");
    m.setReturnBinding("b", "2");
    // Setting a name again drops the old entry and puts the new one last, so b comes before a in
    // the output. Appending instead keeps the entry and joins the values with the given character:
    // x, then y, gives x,y.
    m.setReturnBinding("a", "3");
    m.appendReturnBinding("c", "x", ',');
    m.appendReturnBinding("c", "y", ',');
    m.toText(nullptr, &s);
    EXPECT_EQ(s.str(), "[ BIND_T [+ b = 2 +] [+ a = 3 +] [+ c = x,y +]  ] \n");
    const char* v = "untouched";
    EXPECT_EQ(m.getReturnBinding("a", &v), 1);
    EXPECT_STREQ(v, "3");
    v = "untouched";
    // A missing name returns 0 and leaves the caller's pointer as it was, so the return value must
    // be checked before the pointer is used.
    EXPECT_EQ(m.getReturnBinding("z", &v), 0);
    EXPECT_STREQ(v, "untouched");
    m.clearReturnBindings();
    EXPECT_EQ(returned(m), "");
    unlink(path.c_str());
}

TEST(ModuleExchange, ReadsBindingsAndTrees) {
    std::string path = tempName("read");
    // The bindings node stands second here to show that it is recognised anywhere at the top
    // level. It is left out of the returned chain, which links VAR_T, ADD_T and LOC_T as siblings.
    writeFile(path,
              "[ VAR_T  ] \n"
              "[ BIND_T [+ AD_DERIV_ORDER = 2 +] [+ AD_PREFIX = g_ +] [+ mine = 1 +]  ] \n"
              "[ ADD_T [ VAR_T  ] [ CONST_T [+ VALUE_A = 2 +]  ]  ] \n"
              "[ LOC_T  ] \n");
    Module m(path.c_str(), nullptr);
    // Before reading, the derivative order is -1 and the prefix is an empty string rather than
    // NULL.
    EXPECT_EQ(m.getDerivOrder(), -1);
    EXPECT_STREQ(m.getPrefix(), "");
    OXR* t = m.fromText();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type(), VAR_T);
    ASSERT_NE(t->nextSibling(), nullptr);
    EXPECT_EQ(t->nextSibling()->type(), ADD_T);
    EXPECT_STREQ(t->nextSibling()->firstChild()->nextSibling()->getAttr(VALUE_A), "2");
    EXPECT_EQ(t->nextSibling()->nextSibling()->type(), LOC_T);
    EXPECT_EQ(t->nextSibling()->nextSibling()->nextSibling(), nullptr);
    EXPECT_EQ(m.getVersion(), 10);
    EXPECT_EQ(m.getDerivOrder(), 2);
    EXPECT_STREQ(m.getPrefix(), "g_");
    EXPECT_EQ(attrList(m.initBindingIterator()), "AD_DERIV_ORDER=2;AD_PREFIX=g_;mine=1;");
    // The return bindings start as a copy of the bindings read.
    EXPECT_EQ(returned(m), "AD_DERIV_ORDER=2;AD_PREFIX=g_;mine=1;");
    // Bindings and return bindings are separate sets after reading: changing one must not show in
    // the other.
    m.setReturnBinding("mine", "2");
    const char* v;
    EXPECT_EQ(m.getBinding("mine", &v), 1);
    EXPECT_STREQ(v, "1");
    m.setBinding("extra", "e");
    // A separator of 0 means none, so e and f become ef.
    m.appendBinding("extra", "f", 0);
    EXPECT_EQ(m.getBinding("extra", &v), 1);
    EXPECT_STREQ(v, "ef");
    m.clearBindings();
    // The derivative order follows the bindings, so clearing them brings back -1.
    EXPECT_EQ(m.getDerivOrder(), -1);
    // The input is used up.
    EXPECT_EQ(m.fromText(), nullptr);
    t->tfree();
    unlink(path.c_str());
}

// A bindings node of any size is read whole; a name that comes again
// replaces the earlier attribute and takes the later place, as addAttr does.
TEST(ModuleExchange, ReadsALargeBindingsNode) {
    const int n = 80000;
    std::string path = tempName("large");
    std::string text = "[ BIND_T ";
    for (int i = 0; i < n; ++i) text += "[+ k" + std::to_string(i) + " = v" + std::to_string(i) + " +] ";
    // k7 and k0 come a second time, so the number of entries stays at n. The list then starts with
    // k1 and k2 and ends with k7 and k0. The tree after it repeats VALUE_A on both sides of a
    // child: the later value wins and one attribute remains.
    text += "[+ k7 = again +] [+ k0 = last +] ] \n[ ADD_T [+ VALUE_A = 1 +] [ VAR_T ] [+ VALUE_A = 2 +] ]\n";
    writeFile(path, text);
    Module m(path.c_str(), nullptr);
    OXR* t = m.fromText();
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->getAttr(VALUE_A), "2");
    EXPECT_EQ(t->getAttrSystem()->getCount(), 1);
    ContainerIterator* it = m.initBindingIterator();
    ASSERT_NE(it, nullptr);
    int count = 0;
    std::string firstTwo, lastTwo;
    while (*it) {
        Attr* a = static_cast<Attr*>((*it)++);
        std::string entry =
            std::string(static_cast<const char*>(*a)) + "=" + static_cast<const char*>(a->getValue()) + ";";
        if (count < 2) firstTwo += entry;
        // Keeps the entries at positions n - 2 and n - 1, that is 79998 and 79999, the last two.
        if (count >= n - 2) lastTwo += entry;
        ++count;
    }
    delete it;
    EXPECT_EQ(count, n);
    EXPECT_EQ(firstTwo, "k1=v1;k2=v2;");
    EXPECT_EQ(lastTwo, "k7=again;k0=last;");
    const char* v;
    ASSERT_EQ(m.getBinding("k79999", &v), 1);
    EXPECT_STREQ(v, "v79999");
    t->tfree();
    unlink(path.c_str());
}

TEST(AttrSystem, AddAttrsReplacesAsAddAttrDoes) {
    AttrSystem a;
    a.addAttr("x", "1");
    a.addAttr("y", "2");
    a.addAttr("z", "3");
    // Traced from x,y,z: y=4 replaces y=2 and goes last, w=5 follows it, then y=6 replaces y=4 and
    // goes last again. The result is x,z,w,y. A repeat inside the batch counts like a repeat of a
    // stored name.
    a.addAttrs({{"y", "4"}, {"w", "5"}, {"y", "6"}});
    EXPECT_EQ(attrList(a.initIterator()), "x=1;z=3;w=5;y=6;");
    a.addAttrs({});
    EXPECT_EQ(attrList(a.initIterator()), "x=1;z=3;w=5;y=6;");
}

TEST(ModuleExchange, BindingsOnlyAndLongPrefix) {
    std::string path = tempName("bindonly");
    // A prefix of 300 characters must come back whole.
    std::string prefix(300, 'p');
    writeFile(path, "[ BIND_T [+ AD_PREFIX = " + prefix + " +]  ] \n");
    Module m(path.c_str(), nullptr);
    // NULL means that no tree was found. The bindings have been read all the same, as the prefix
    // shows.
    EXPECT_EQ(m.fromText(), nullptr);
    EXPECT_EQ(std::string(m.getPrefix()), prefix);
    unlink(path.c_str());
}

TEST(ModuleExchange, WritesBackWhatItReadAtBothVersions) {
    // Both texts must come back byte for byte, so their blanks and line breaks are part of the
    // check, including the double blank around the empty AD_PREFIX value.
    const std::string v10 =
        "[ BIND_T [+ AD_OXR_VERSION = 10 +] [+ AD_DERIV_ORDER = 1 +] [+ AD_PREFIX =  +] "
        "[+ AD_POINTER_DERIV = 0 +] [+ AD_GENERATE_MPI = 0 +]  ] \n"
        "[ ASSGN_T [ VAL_T [ VAR_T [+ NAME_A = 1001 +] [+ LINK_A = 1001 +]  ]  ] "
        "[ MUL_T [ VAL_T [ VAR_T [+ NAME_A = 1002 +] [+ LINK_A = 1002 +]  ]  ] "
        "[ CONST_T [+ VALUE_A = 2 +]  ]  ]  ] \n"
        "[ INTRINSIC_T [+ ARITY_A = 1 +] [+ LINK_A = 7 +] [ NAME_T [+ NAME_A = AD_SIN +]  ] "
        "[ VAR_T [+ NAME_A = 1003 +]  ] [ LIST_T [ LOC_T [+ NAME_A = 1004 +]  ]  ]  ] \n"
        "[ STMTS_T [ OP_T [+ LINK_A = 9 +] [+ SIDE_EFFECT_A = 0 +]  ]  ] \n";
    // At version 13 a line break also stands before the closing bracket of a node with attributes
    // and before a node's first child. The value containing +$] has to survive reading and writing
    // unchanged.
    const std::string v13 =
        "[ BIND_T [+ AD_OXR_VERSION = 13 +] [+ AD_DERIV_ORDER = 1 +] \n ] \n"
        "[ ASSGN_T \n[ VAL_T \n[ VAR_T [+ NAME_A = 1001 +] [+ LINK_A = 1001 +] \n ]  ] "
        "[ CONST_T [+ VALUE_A = a +$] b +] \n ]  ] \n"
        "[ LOC_T [+ NAME_A = x +] \n ] \n";
    std::string in = tempName("in"), out = tempName("out");
    for (const std::string& file : {v10, v13}) {
        writeFile(in, file);
        {
            PassModule m(in.c_str(), out.c_str());
            OXR* trees = m.fromText();
            OXR* result = m.process(trees);
            m.toText(result);
            // process returned the same chain it was given, so it is freed once, through trees,
            // and not again through result.
            trees->tfree();
        }
        EXPECT_EQ(fileText(out), file);
    }
    unlink(in.c_str());
    unlink(out.c_str());
}

TEST(ModuleExchange, ClientPrototype) {
    std::string path = tempName("proto");
    writeFile(path, "[ ADD_T [ VAR_T  ] [ CONST_T  ]  ] [ LOC_T  ] ");
    MyNode proto(0);
    MyNode protoChild(VAR_T);
    // The prototype gets a child and an attribute on purpose: copies must take over the attribute
    // p but not the child.
    proto.addLastChild(&protoChild);
    proto.addAttr("p", "1");
    {
        Module m(path.c_str(), nullptr, &proto);
        OXR* t = m.fromText();
        ASSERT_NE(t, nullptr);
        int nodes = 0;
        // These are all four nodes of the file: ADD_T, its children VAR_T and CONST_T, and its
        // sibling LOC_T.
        for (OXR* n : {t, t->firstChild(), t->firstChild()->nextSibling(), t->nextSibling()}) {
            EXPECT_EQ(n->isA(), 240);
            EXPECT_STREQ(n->getAttr("p"), "1");
            nodes++;
        }
        EXPECT_EQ(nodes, 4);
        // Copies of the prototype do not share its links.
        EXPECT_EQ(t->firstChild()->firstChild(), nullptr);
        EXPECT_EQ(t->nextSibling()->firstChild(), nullptr);
        EXPECT_EQ(t->nextSibling()->nextSibling(), nullptr);
        EXPECT_EQ(proto.firstChild(), &protoChild);
        EXPECT_EQ(protoChild.nextSibling(), nullptr);
        t->tfree();
    }
    unlink(path.c_str());
}

TEST(ModuleExchange, Version13FromBindings) {
    std::string in = tempName("v13in");
    std::ostringstream s;
    writeFile(in, "[ BIND_T [+ AD_OXR_VERSION = 13 +]  ] [ VAR_T  ] ");
    Module m(in.c_str(), nullptr);
    OXR* t = m.fromText();
    EXPECT_EQ(m.getVersion(), 13);
    // The module has no output file, so the stream argument is needed here. The version read from
    // the bindings also decides the layout of what is written.
    m.toText(t, &s);
    EXPECT_EQ(s.str(), "[ BIND_T [+ AD_OXR_VERSION = 13 +] \n ] \n[ VAR_T \n ] \n");
    t->tfree();
    unlink(in.c_str());
}

TEST(ModuleExchange, Counters) {
    Module m(nullptr, nullptr);
    for (const char* expected : {"0", "1", "2"}) {
        // The counter comes back as a reference to a new string that the caller must delete.
        OXRString& s = m.getNextLocalCount();
        EXPECT_EQ(s, expected);
        delete &s;
    }
    // The global counter runs on its own: it still starts at 0 after three local counts.
    OXRString& g = m.getNextGlobalCount();
    EXPECT_EQ(g, "0");
    delete &g;
}

TEST(ModuleExchange, ClosesItsFilesWhenDestroyed) {
    std::string in = tempName("fdin"), out = tempName("fdout");
    writeFile(in, "[ BIND_T  ] ");
    int before = openDescriptors();
    Module* m = new PassModule(in.c_str(), out.c_str());
    // The constructor opens both files, one for reading and one for writing, hence two more
    // descriptors.
    EXPECT_EQ(openDescriptors(), before + 2);
    // Deleting through the base class must still reach the code that closes the files.
    delete static_cast<Module*>(m);
    EXPECT_EQ(openDescriptors(), before);
    unlink(in.c_str());
    unlink(out.c_str());
}

TEST(ModuleExchange, BindingsNodesOutliveTheModule) {
    std::string in = tempName("keepin");
    writeFile(in, "[ BIND_T [+ mine = 1 +] [ VAR_T  ]  ] ");
    OXR* made;
    {
        Module m(nullptr, nullptr);
        m.setReturnBinding("a", "b");
        // The node is used after the module is gone, so the module's destructor must leave it
        // alone. The same holds for the node and the value pointer taken from the second module.
        made = m.getReturnBindingNode();
    }
    OXR* read;
    const char* value;
    {
        Module m(in.c_str(), nullptr);
        // The VAR_T node sits inside the bindings node, so it is kept as its child and does not
        // count as a tree.
        EXPECT_EQ(m.fromText(), nullptr);
        read = m.getReturnBindingNode();
        ASSERT_EQ(m.getBinding("mine", &value), 1);
    }
    EXPECT_STREQ(made->getAttr("a"), "b");
    EXPECT_STREQ(read->getAttr("mine"), "1");
    EXPECT_STREQ(value, "1");
    ASSERT_NE(read->firstChild(), nullptr);
    EXPECT_EQ(read->firstChild()->type(), VAR_T);
    unlink(in.c_str());
}

TEST(ModuleExchange, Failures) {
    // Messages on standard output: check their text in a child.
    auto stdoutOf = [](void (*f)()) {
        // The process id keeps the file names of test programs running at the same time apart.
        std::string path = ::testing::TempDir() + "oxr_module_msg_" + std::to_string(getpid());
        pid_t pid = fork();
        if (pid == 0) {
            // A separate status for a failed redirection, so that it cannot be mistaken for the
            // status 1 expected from the module.
            if (!freopen(path.c_str(), "w", stdout)) _exit(3);
            endsRun(f);
            // _exit skips exit handlers and the flushing of buffers inherited from the test
            // program, which would otherwise put its text out twice.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::string text = fileText(path);
        unlink(path.c_str());
        // The result is the exit status, a colon and the text. "1:Module error..." thus checks
        // both at once, and a child killed by a signal gives -1.
        return std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ":" + text;
    };
    EXPECT_EQ(stdoutOf([] { Module m("/nonexistent/in.oxr", nullptr); }),
              "1:Module error: cannot open /nonexistent/in.oxr for reading\n");
    EXPECT_EQ(stdoutOf([] { Module m(nullptr, "/nonexistent/out.oxr"); }),
              "1:Module error: cannot open /nonexistent/out.oxr for writing\n");
    EXPECT_EQ(stdoutOf([] {
                  Module m(nullptr, nullptr);
                  m.toText(nullptr);
              }),
              "1:Output file not specified!!\n");
    // A full disk is not a successful exchange.
    if (access("/dev/full", W_OK) == 0) {
        // /dev/full can be opened for writing but refuses the data with ENOSPC. The error
        // therefore comes from writing and not from opening, and the message must carry the
        // system's reason.
        EXPECT_EQ(stdoutOf([] {
                      Module m(nullptr, "/dev/full");
                      OXR* t = new OXR(VAR_T);
                      t->addAttr(NAME_A, std::string(100000, 'x').c_str());
                      m.toText(t);
                  }),
                  "1:Module error: cannot write /dev/full: No space left on device\n");
    }
    // So is a file whose close fails; the text is short enough to be
    // written only then.
    static const std::string closeFails = tempName("close_fails");
    EXPECT_EQ(stdoutOf([] {
                  Module m(nullptr, closeFails.c_str());
                  m.toText(nullptr);
                  // Missing from the expected text, so the test fails if toText returns after the
                  // failed close.
                  printf("not reached\n");
              }),
              "1:Module error: cannot write " + closeFails + ": Input/output error\n");
    unlink(closeFails.c_str());
    // This message goes to standard error, which EXPECT_EXIT can match itself, so the redirecting
    // helper is not needed.
    EXPECT_EXIT(endsRun([&] {
                    Module m(nullptr, nullptr);
                    m.process(nullptr);
                }),
                ::testing::ExitedWithCode(1), "^Module Error: the \"process\" method not defined!\n$");
}

TEST(ModuleDeclarations, TypeBindings) {
    Module m(nullptr, nullptr);
    // The two numbers are scope and type. Scope 0, 1 and 2 are written as local, function and
    // global; type 0 to 3 as integer, float, active and void. A value of -1 leaves the field out,
    // and so does a NULL shape, but the blanks between the fields remain, as the entry for n
    // shows.
    m.declareType("t", 0, 2, "scalar");
    m.declareType("u", -1, 1, nullptr);
    m.declareType("v", 1, 3, "array,3,4");
    m.declareType("w", 2, 0, "pointer");
    m.declareType("n", -1, -1, nullptr);
    EXPECT_EQ(returned(m),
              "AD_TYPE_t=scope=local  type=active  shape=scalar;"
              "AD_TYPE_u= type=float  ;"
              "AD_TYPE_v=scope=function  type=void  shape=array,3,4;"
              "AD_TYPE_w=scope=global  type=integer  shape=pointer;"
              "AD_TYPE_n=  ;");
    EXPECT_EQ(m.getTypes().getCount(), 5);
    OXRType* t = m.getTypes().get("v");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getScope(), 1);
    EXPECT_EQ(t->getType(), 3);
    EXPECT_STREQ(t->getShape(), "array,3,4");
    // A shape declared as NULL reads back as an empty string.
    EXPECT_STREQ(m.getTypes().get("u")->getShape(), "");

    // A second declaration: both listed, lookups see the first, one binding.
    m.declareType("t", 2, 1, "scalar");
    EXPECT_EQ(m.getTypes().getCount(), 6);
    EXPECT_EQ(m.getTypes().get("t")->getScope(), 0);
    const char* v;
    EXPECT_EQ(m.getReturnBinding("AD_TYPE_t", &v), 1);
    EXPECT_STREQ(v, "scope=global  type=float  shape=scalar");

    // Long names and shapes have no limit.
    std::string longName(500, 'L'), longShape = "array" + std::string(400, ',');
    m.declareType(longName.c_str(), 0, 0, longShape.c_str());
    EXPECT_EQ(m.getReturnBinding(("AD_TYPE_" + longName).c_str(), &v), 1);
    EXPECT_EQ(std::string(v), "scope=local  type=integer  shape=" + longShape);

    // 3 is the first number above the scopes and 4 the first above the types. Each ends the
    // process with status 1.
    EXPECT_EXIT(endsRun([&] { m.declareType("x", 3, 0, nullptr); }), ::testing::ExitedWithCode(1),
                "^Module Error: unknown scope value: 3\n$");
    EXPECT_EXIT(endsRun([&] { m.declareType("x", 0, 4, nullptr); }), ::testing::ExitedWithCode(1),
                "^Module Error: unknown type value: 4\n$");
}

TEST(ModuleDeclarations, OXRTypeSystem) {
    OXRTypeSystem ts;
    // addType takes a reference but keeps the object itself, so it must come from new: remove and
    // the destructor of the list delete it.
    ts.addType(*new OXRType("a", 0, 1, nullptr));
    ts.addType(*new OXRType("b", 1, 2, "scalar"));
    ts.addType(*new OXRType("a", 2, 3, nullptr));
    EXPECT_EQ(ts.exist("b", 0), 1);
    EXPECT_EQ(ts.exist("c", 0), 0);
    // Removes only the first match. The second a, with scope 2, is found from then on, and
    // removing the unknown name c has no effect.
    ts.remove("a");
    EXPECT_EQ(ts.get("a")->getScope(), 2);
    ts.remove("c");
    OXRType* b = ts.get("b");
    // With 1 as second argument exist also takes the entry out of the list without deleting it.
    // The pointer b was fetched first so that it can still be deleted.
    EXPECT_EQ(ts.exist("b", 1), 1);
    EXPECT_EQ(ts.exist("b", 0), 0);
    delete b; // taken out of the list, and so the taker's
    EXPECT_EQ(ts.getCount(), 1);
    // The list's own search stays reachable: a type probe finds by name.
    OXRType key("a", -1, -1, nullptr);
    EXPECT_EQ(ts.find(&key, 0), ts.get("a"));
    OXRType* copy = static_cast<OXRType*>(ts.get("a")->copy());
    EXPECT_EQ(copy->isA(), ISA_OXR_TYPE);
    EXPECT_EQ(*copy, "a");
    EXPECT_EQ(copy->getType(), 3);
    delete copy;
}

TEST(ModuleDeclarations, ConstantsVariablesDerivatives) {
    Module m(nullptr, nullptr);
    m.declareType("t", 2, 1, "scalar");
    // For constants an empty default counts as no default, the same as NULL, while "0" is written.
    // For variables below only NULL leaves the default out, and an empty one is written as
    // "default=".
    m.declareGlobalConstant("c1", "t", "");
    m.declareGlobalConstant("c2", "t", nullptr);
    m.declareGlobalConstant("c3", "t", "0");
    m.declareGlobalVar("v1", "t", "");
    m.declareGlobalVar("v2", "t", "1.5");
    m.declareGlobalVar("v3", "t", nullptr);
    m.declareDerivativeObject("grad", "t");
    EXPECT_EQ(returned(m),
              "AD_TYPE_t=scope=global  type=float  shape=scalar;"
              "AD_CONST_c1=typename=t;AD_CONST_c2=typename=t;AD_CONST_c3=typename=t default=0;"
              "AD_VAR_v1=typename=t default=;AD_VAR_v2=typename=t default=1.5;"
              "AD_VAR_v3=typename=t;AD_DERIV_grad=typename=t;");

    Module g(nullptr, nullptr);
    // These overloads take the type itself instead of a type name. They first declare a global
    // type under a made-up name, the next number followed by "type", and then refer to it: 0type,
    // 1type and 2type. The third argument of declareGlobalVar is the shape and the fourth the
    // default.
    g.declareGlobalConstant("k", 1, "3");
    g.declareGlobalVar("w", 0, nullptr, "0");
    g.declareDerivativeObject("d", 2, "array,5");
    EXPECT_EQ(returned(g),
              "AD_TYPE_0type=scope=global  type=float  shape=scalar;"
              "AD_CONST_k=typename=0type default=3;"
              "AD_TYPE_1type=scope=global  type=integer  ;"
              "AD_VAR_w=typename=1type default=0;"
              "AD_TYPE_2type=scope=global  type=active  shape=array,5;"
              "AD_DERIV_d=typename=2type;");

    // The unary plus turns each lambda into a plain function pointer. Without it the list elements
    // would have different types and the loop could not deduce one.
    for (auto f : {+[](Module& x) { x.declareGlobalConstant("c", "nope", "1"); },
                   +[](Module& x) { x.declareGlobalVar("c", "nope", "1"); },
                   +[](Module& x) { x.declareDerivativeObject("c", "nope"); },
                   +[](Module& x) { delete x.getVar("c", "nope"); }})
        EXPECT_EXIT(endsRun([&] { f(m); }), ::testing::ExitedWithCode(1),
                    "^The typename nope has not been defined!\n$");
}

TEST(ModuleDeclarations, VariablesAndConstants) {
    Module m(nullptr, nullptr);
    m.declareType("t", 0, 2, "scalar");
    m.declareType("i", 0, 0, "scalar");
    m.declareType("neg", 0, -1, nullptr);
    // The name is built as "!!", the type name, an underscore and the given name. A NULL or empty
    // name takes the next number instead, so c and d become !!t_0 and !!t_1.
    OXR* a = m.getVar("x", "t");
    OXR* b = m.getVar("x", "t");
    OXR* c = m.getVar(nullptr, "t");
    OXR* d = m.getVar("", "t");
    OXR* e = m.getVar(7, "i");
    OXR* f = m.getVar("y", "neg");
    EXPECT_EQ(a->type(), VAR_T);
    EXPECT_STREQ(a->getAttr(NAME_A), "!!t_x");
    EXPECT_STREQ(b->getAttr(NAME_A), "!!t_x");
    EXPECT_STREQ(c->getAttr(NAME_A), "!!t_0");
    EXPECT_STREQ(d->getAttr(NAME_A), "!!t_1");
    // Only the active type t yields a VAR_T node. The integer type i and the type declared with -1
    // yield LOC_T.
    EXPECT_EQ(e->type(), LOC_T);
    EXPECT_STREQ(e->getAttr(NAME_A), "!!i_7");
    EXPECT_EQ(f->type(), LOC_T);
    EXPECT_EQ(a->getHook(), nullptr);
    OXRString names("pre:");
    // Six calls made five different names, as !!t_x was asked for twice but is listed once. The
    // names are appended to what the string already holds, each followed by a comma.
    EXPECT_EQ(m.buildVarList(names), 5);
    EXPECT_EQ(names, "pre:!!t_x,!!t_0,!!t_1,!!i_7,!!neg_y,");
    m.clearVarList();
    OXRString none;
    EXPECT_EQ(m.buildVarList(none), 0);
    EXPECT_EQ(none.length(), 0);

    // The name is the text after a leading "!!" up to the first blank, and the number is read
    // after the first underscore. So t_12 gives 12, but my_type_3 gives 0, because "type" follows
    // its first underscore.
    struct Case {
        const char* nameAttr; // NULL: no attribute
        const char* name;
        int number;
    } cases[] = {
        {"!!t_12", "t_12", 12},
        {"!!my_type_3", "my_type_3", 0},
        {"!!t_4 rest", "t_4", 4},
        {"!!t", "t", 0},
        {"plain", "plain", 0},
        {"", "", 0},
        {"!!", "", 0},
        {"!!t_", "t_", 0},
        {nullptr, "", 0},
    };
    for (const Case& k : cases) {
        OXR n(VAR_T);
        if (k.nameAttr) n.addAttr(NAME_A, k.nameAttr);
        // Both outputs start with values that no case expects, so the test shows that they are
        // overwritten even for a node without a name.
        OXRString name("old");
        int number = -1;
        m.parseVarName(&n, name, number);
        EXPECT_EQ(name, k.name) << (k.nameAttr ? k.nameAttr : "(none)");
        EXPECT_EQ(number, k.number) << (k.nameAttr ? k.nameAttr : "(none)");
    }
    OXRString name;
    int number = 0;
    m.parseVarName(a, name, number);
    EXPECT_EQ(name, "t_x");

    OXR* k1 = m.getConst("1.5");
    OXR* k2 = m.getConst(3);
    OXR* k3 = m.getConst(0.5);
    EXPECT_EQ(k1->type(), CONST_T);
    EXPECT_STREQ(k1->getAttr(VALUE_A), "1.5");
    EXPECT_STREQ(k2->getAttr(VALUE_A), "3");
    // A floating value is written with fifteen decimals and an exponent, unlike the text "1.5",
    // which is kept as given.
    EXPECT_STREQ(k3->getAttr(VALUE_A), "5.000000000000000e-01");
    for (OXR* n : {a, b, c, d, e, f, k1, k2, k3}) delete n;
}

namespace {

// A derivative module in miniature: declares its type and derivative field
// and answers every tree with a statement group that sets a temporary.
class ToyModule : public Module {
public:
    ToyModule(const char* in, const char* out) : Module(in, out, nullptr) {}
    OXR* process(OXR* trees) override {
        // The type has to be declared first, since declaring a derivative object with an unknown
        // type name ends the process.
        declareType("g", 2, 2, "scalar");
        declareDerivativeObject("grad", "g");
        OXR* first = nullptr;
        for (OXR* t = trees; t; t = t->nextSibling()) {
            OXR* group = new OXR(STMTS_T);
            OXR* set = new OXR(ASSGN_T);
            // Without a name each call takes the next number, so the two trees of the test below
            // get !!g_0 and !!g_1.
            set->addLastChild(getVar(nullptr, "g"));
            set->addLastChild(getConst(getDerivOrder()));
            int link;
            // Carries the link of the variable on the left side over to the new assignment, which
            // lets the reader match each answer to its statement. Here lhs() is the VAL_T node and
            // its first child the VAR_T that holds the link.
            if (t->lhs() && t->lhs()->firstChild()->getAttr(LINK_A, &link)) set->addAttr(LINK_A, link);
            group->addLastChild(set);
            // The first group becomes the head of the chain, and later ones are appended as its
            // siblings, so the answers keep the order of the input.
            if (first)
                first->append(group);
            else
                first = group;
        }
        return first;
    }
};

} // namespace

TEST(ModuleProtocol, OnePassThroughAModuleProgram) {
    std::string f0 = tempName("pass0"), f1 = tempName("pass1");
    // The translator's side: bindings and two statements to exchange file 0.
    {
        Module out(nullptr, f0.c_str());
        // toText writes the return bindings, so the translator's side sets these and not the
        // bindings proper.
        out.setReturnBinding(AD_OXR_VERSION, "");
        out.setReturnBinding(AD_DERIV_ORDER, "1");
        OXR* chain = nullptr;
        for (int link : {1001, 1002}) {
            OXR* a = new OXR(ASSGN_T);
            OXR* val = new OXR(VAL_T);
            OXR* var = new OXR(VAR_T);
            var->addAttr(NAME_A, link);
            var->addAttr(LINK_A, link);
            val->addLastChild(var);
            a->addLastChild(val);
            a->addLastChild(new OXR(CONST_T));
            if (chain)
                chain->append(a);
            else
                chain = a;
        }
        out.toText(chain);
        chain->tfree();
    }
    // The module program, as its own process.
    pid_t pid = fork();
    if (pid == 0) {
        ToyModule m(f0.c_str(), f1.c_str());
        OXR* in = m.fromText();
        m.toText(m.process(in));
        // _exit runs no destructors and flushes no streams, so toText must have completed the
        // output file by itself for the parent to read it.
        _exit(0);
    }
    int status = -1;
    // The result file may be read only once the child has ended, and a non-zero status stops the
    // test before that.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The translator reads the result back.
    Module in(f1.c_str(), nullptr);
    OXR* result = in.fromText();
    // The return bindings started as a copy of those read, so the two entries from the translator
    // come first and the module's declarations follow.
    EXPECT_EQ(attrList(in.initBindingIterator()),
              "AD_OXR_VERSION=;AD_DERIV_ORDER=1;"
              "AD_TYPE_g=scope=global  type=active  shape=scalar;AD_DERIV_grad=typename=g;");
    ASSERT_NE(result, nullptr);
    int links[2] = {0, 0};
    int n = 0;
    for (OXR* t = result; t; t = t->nextSibling(), n++) {
        // Ends the test before a third tree could write beyond the two entries of links.
        ASSERT_LT(n, 2);
        EXPECT_EQ(t->type(), STMTS_T);
        OXR* set = t->firstChild();
        EXPECT_EQ(set->type(), ASSGN_T);
        EXPECT_EQ(set->lhs()->type(), VAR_T);
        EXPECT_EQ(std::string(set->lhs()->getAttr(NAME_A)), "!!g_" + std::to_string(n));
        EXPECT_STREQ(set->rhs()->getAttr(VALUE_A), "1");
        // Fills the entry only if the attribute is there. Otherwise the 0 stays and the comparison
        // with 1001 or 1002 fails.
        set->getAttr(LINK_A, &links[n]);
    }
    EXPECT_EQ(n, 2);
    EXPECT_EQ(links[0], 1001);
    EXPECT_EQ(links[1], 1002);
    result->tfree();
    unlink(f0.c_str());
    unlink(f1.c_str());
}
