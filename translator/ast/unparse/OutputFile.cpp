/*
 * Takes one output from staging to finished text: open() points the writer at a staged file, the
 * tree is then written, and close() ends the writing and, in a full run, post-processes the staged
 * file in place. A generated header goes through the same open and close but is neither
 * post-processed nor has intermediate files to remove.
 */
#include "translator/ast/unparse/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lib/Messages.h"
#include "lib/NewFile.h"
#include "lib/OXRString.h"
#include "translator/driver/ShellCommand.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/RunView.h"
#include "translator/driver/OutputFiles.h"
#include "translator/driver/TempFiles.h"

// For a header, source is already the output's name; otherwise the name is derived from the source
// and the configured file name.
OutputFile::OutputFile(const std::string& source, bool header)
    : source(source), header(header),
      output(header ? source
                    : std::string(OutputFiles::outputName(
                          runview::options().getStringControlValue(CONTROL_VALUE_FILENAME_TRANS),
                          source.c_str()))) {}

void OutputFile::open(const FeatureMacros* features) {
    // Written under a staging name beside the output; the driver moves it
    // into place when the whole run has succeeded.
    part = runview::outputs().stage(output);
    // A header gets an empty header name, so that it is not told to include itself.
    Unparser::init(OXRString(part.c_str()), OXRString(header ? "" : OutputFiles::headerName()),
                   output.c_str(), features);
}

void OutputFile::close() {
    // The writer must be closed first, since the scripts below read the staged file from disk.
    Unparser::close();
    if (header) return;
    if (runview::runLevel() == RUN_FULL) postprocess(output, part);
    if (!runview::options().isOption(OPT_KEEP_INTERMEDIATE)) removeIntermediateFiles(source);
}

// Runs two steps, part to raw by postprocess.pl and raw to folded by run-fold-c, then renames
// folded over part. The staged name thus holds the final text, and the driver can move it as
// before.
void OutputFile::postprocess(const std::string& output, const std::string& part) {
    std::string bin = std::string(runview::home()) + "/bin";
    // The post-processed text is an output of its own under -r, else a
    // temporary file.
    std::string raw = part + ".raw";
    if (runview::options().isOption(OPT_KEEP_RAW))
        raw = runview::outputs().stage(output + ".raw");
    else
        runview::tempFiles().add(raw);
    std::string folded = part + ".fold";
    runview::tempFiles().add(folded);
    if (runview::verbosity() == 2) msgString(".");
    std::string cmd = std::string(runview::perlCommand()) + " " + shellWord(bin + "/postprocess.pl") +
        " -array " + fileWord(part) + " " + fileWord(raw);
    if (runShellCommand(cmd) != 0) fatal("Post-processing of %s failed (postprocess.pl).", output.c_str());
    if (runview::verbosity() == 2) msgString(".");
    std::string level = "-";
    level += static_cast<const char*>(runview::options().getExceptionReportingLevel());
    // The shell's redirection would follow a link planted under the name:
    // the file is made new first.
    FILE* made = createNewFile(folded.c_str());
    if (!made || closeNewFile(made) != 0)
        fatal("Cannot write file: %s (%s).", folded.c_str(), strerror(errno));
    cmd = shellWord(bin + "/run-fold-c") + " -c " + shellWord(level) + " " + fileWord(raw) + " >" +
        shellWord(folded);
    if (runShellCommand(cmd) != 0) fatal("Post-processing of %s failed (run-fold-c).", output.c_str());
    if (rename(folded.c_str(), part.c_str()) != 0)
        fatal("Cannot write file: %s (%s).", output.c_str(), strerror(errno));
    // With OPT_KEEP_RAW the raw text is a staged output and must stay for the driver to move.
    if (!runview::options().isOption(OPT_KEEP_RAW)) removeFile(raw);
}

void OutputFile::removeIntermediateFiles(const std::string& source) {
    // The suffix is added to the full source name: "prog" gives prog_1.c, prog_2.c and so on.
    for (const char* suffix : {"_1.c", "_2.c", "_2.proj", "_2.dep"}) removeFile(source + suffix);
}
