// Two translations in one process, as the tests make them: the second run,
// of another program under other options, writes what a fresh process
// writes for it, whatever the first run left behind.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "lib/RunFailure.h"
#include "translator/Phases.h"
#include "translator/driver/Driver.h"
#include "translator/driver/tests/DriverTestSupport.h"

using namespace drivertest;

namespace {

const char* const kInit =
    "[GENERAL]\noxr_version = 10\n%s[MODULES]\nfwdgrad = deriv,1,fwdgrad\n[fwdgrad]\ngrad_max = 4\n"
    "[INTRINSIC_FUNCTIONS]\nsin\nexp\n";

std::string initText(const std::string& general) {
    std::string t = kInit;
    return t.replace(t.find("%s"), 2, general);
}

// The text without the line that carries the time of the translation.
std::string undated(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.find("generated on") == std::string::npos) out += line + "\n";
    return out;
}

// One run in this process in `dir`, as main makes it; its status.
int runHere(const std::string& dir, const std::vector<std::string>& args) {
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::vector<std::string> words = {"tavo"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    int status = 1;
    try {
        TAVO run;
        if (run.processCommandLine(int(words.size()), argv.data()) == 0) {
            // Never destroyed, as main's: the tree is used to the end.
            Phases* phases = new Phases();
            status = run.process(*phases);
        }
    } catch (const RunFailure&) {
        // The message is out; the status stays 1.
    }
    std::filesystem::current_path(old);
    return status;
}

class TwoRuns : public WorkDir {
protected:
    TwoRuns() : WorkDir("tavo_tworuns_test") {}

    // The program of the second run in `sub`.
    void writeSecond(const std::string& sub) {
        std::filesystem::create_directory(path(sub));
        writeFile(path(sub + "/tavo.init"), initText("prefix = ad_\nvar_prefix = ad_\n"));
        writeFile(path(sub + "/c.c"),
                  "#include <math.h>\n"
                  "double g(double *x, int n) {\n"
                  "    double s = 0, t[3];\n"
                  "    int i;\n"
                  "    for (i = 0; i < n; i++) {\n"
                  "        t[i % 3] = sin(x[i]) * x[i];\n"
                  "        s += t[i % 3] / (1 + x[i] * x[i]);\n"
                  "    }\n"
                  "    return s;\n"
                  "}\n"
                  "double F(double *x) { return g(x, 2) * exp(x[0]); }\n");
    }
};

TEST_F(TwoRuns, TheSecondWritesWhatAFreshProcessWrites) {
    // The first run: two units, parameters by reference, the prefixes of
    // the second (its names in use would move the second's new names).
    std::filesystem::create_directory(path("one"));
    writeFile(path("one/tavo.init"), initText("prefix = ad_\nvar_prefix = ad_\n"));
    writeFile(path("one/a.c"),
              "#include <math.h>\n"
              "double h(double x);\n"
              "double t[4];\n"
              "int ad_var_0, ad_adji_0;\n"
              "double f(double x, double y) { double u = x * y; t[0] = u; return sin(u) + h(y) * u; }\n");
    writeFile(path("one/b.c"),
              "#include <math.h>\n"
              "double h(double x) { double v = exp(x); return v * v + x; }\n"
              "double F(double *x) { return h(x[0]) * x[1]; }\n");
    ASSERT_EQ(runHere(path("one"), {"-s", "-j", "-d", "fwdgrad", "a.c", "b.c"}), 0);
    ASSERT_TRUE(exists(path("one/b.ad.c")));

    // The second run, in this process and in a fresh one: one unit, other
    // prefixes, pointer derivatives.
    writeSecond("two");
    writeSecond("fresh");
    const std::vector<std::string> args = {"-s", "-p", "-d", "fwdgrad", "c.c"};
    ASSERT_EQ(runHere(path("two"), args), 0);
    std::string cmd = "cd '" + path("fresh") + "' && '" TAVO_HOME_DIR "/bin/tavo'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    ASSERT_EQ(std::system((cmd + " >tavo.log 2>&1").c_str()), 0) << readFile(path("fresh/tavo.log"));
    for (const char* out : {"c.ad.c", "ad_deriv.h"}) {
        std::string here = readFile(path(std::string("two/") + out));
        EXPECT_FALSE(here.empty()) << out;
        EXPECT_EQ(undated(here), undated(readFile(path(std::string("fresh/") + out)))) << out;
    }
}

} // namespace
