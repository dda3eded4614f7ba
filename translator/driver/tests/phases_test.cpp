// The order of a run: process() calls the phases it is handed; this test
// hands it recording ones.

#include <string>

#include "translator/driver/Driver.h"
#include "translator/driver/TranslationPhases.h"
#include "translator/driver/tests/DriverTestSupport.h"

using namespace drivertest;

namespace {

// Checks which phases a run calls, and in what order, at each run level listed. The recorder
// appends one word per call to a string; the fixture lays out a module and a tavo.init, and the
// test hands the recorder to process(), then compares the string, the printed output and the
// merged source names. One recorder serves all the cases, so its string has to be emptied before
// each run.
class Recorder : public TranslationPhases {
public:
    void load(TAVO& driver) override {
        // The count shows that the source names are already merged when loading starts: a.c from
        // the test and b.c from the init file give load(2).
        calls += "load(" + std::to_string(driver.sourceNames.getCount()) + ") ";
    }
    void convert() override { calls += "convert "; }
    void canonicalize() override { calls += "canonicalize "; }
    void augment() override { calls += "augment "; }
    void unparse() override { calls += "unparse "; }
    void release() override { calls += "release"; }
    std::string calls;
};

Recorder recorder;

} // namespace

namespace {

class Phases : public WorkDir {
protected:
    void SetUp() override {
        WorkDir::SetUp();
        writeFile(path("mod"), "#!/bin/sh\n", true);
        // The keys stand in the opposite order to the expected list, and a.c repeats the name the
        // test adds, so both the order and the dropping of repeats show.
        writeFile(path("tavo.init"), "[MODULES]\nm = deriv,./mod\n[SOURCE_FILES]\nb.c\na.c\n");
    }
};

TEST_F(Phases, RunInOrderAugmentingOnlyAtTheFullLevel) {
    struct {
        int level;
        int verbosity;
        const char* calls;
        // Verbosity 2 prints a single newline; 0 and 1 print nothing.
        const char* out;
    } cases[] = {
        {RUN_FULL, 1, "load(2) convert canonicalize augment unparse release", ""},
        {RUN_FULL, 2, "load(2) convert canonicalize augment unparse release", "\n"},
        {RUN_NO_AUGMENT, 1, "load(2) convert canonicalize unparse release", ""},
        {RUN_NO_SYMBOL_FLAGS, 0, "load(2) convert canonicalize unparse release", ""},
        {RUN_SKIP_PARSER, 1, "load(2) convert canonicalize unparse release", ""},
    };
    for (auto& c : cases) {
        // Each case is a run of its own.
        TAVO run;
        run.moduleNames.add(new OXRString("m"));
        run.sourceNames.add(new OXRString("a.c"));
        recorder.calls.clear();
        run.runLevel = c.level;
        run.verbosity = c.verbosity;
        testing::internal::CaptureStdout();
        EXPECT_EQ(run.process(recorder), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(recorder.calls, c.calls) << c.level;
        // The SOURCE_FILES keys follow the command line's, without repeats.
        ASSERT_EQ(run.sourceNames.getCount(), 2);
        EXPECT_EQ(*static_cast<OXRString*>(run.sourceNames.getHead()->getData()), "a.c");
        EXPECT_EQ(*static_cast<OXRString*>(run.sourceNames.getTail()->getData()), "b.c");
    }
}

} // namespace
