#ifndef TAVO_TRANSLATOR_AST_UNPARSE_OUTPUTFILE_H
#define TAVO_TRANSLATOR_AST_UNPARSE_OUTPUTFILE_H

// The file one unit is written to. The output of a source is named by the
// filename_trans pattern (OutputFiles), the header unit's by the unit
// itself. open() points the writer at a staging name beside the output;
// close() closes it and, for a source, runs post-processing at the full
// run level (statuses checked) and removes the source's intermediate files
// unless they are to be kept. The driver moves every staged output into
// place when the run has succeeded.

#include <string>

class FeatureMacros;

class OutputFile {
public:
    OutputFile(const std::string& source, bool header);

    const std::string& name() const { return output; }
    // The staged file the text is written to.
    const std::string& staged() const { return part; }
    // A source's output begins with its feature macros (FeatureMacros.h).
    void open(const FeatureMacros* features = nullptr);
    void close();

    // postprocess.pl then run-fold-c over the staged text `part` of
    // `output` (full run level); its ".raw" is staged as an output under
    // -r. A failure ends the run, which leaves neither behind.
    static void postprocess(const std::string& output, const std::string& part);
    // The files the pipeline made from `source` on its way to the database.
    static void removeIntermediateFiles(const std::string& source);

private:
    std::string source;
    bool header;
    std::string output;
    std::string part;
};

#endif
