#ifndef TAVO_TRANSLATOR_DRIVER_OUTPUTFILES_H
#define TAVO_TRANSLATOR_DRIVER_OUTPUTFILES_H

// The files a run writes for the user: the output of every source (its name
// from the filename_trans pattern), the generated header ad_deriv.h (unless
// -h) and, under -r at the full run level, each output's ".raw" text.
//
// check() runs before anything is written: an output that is the same file
// as a source, as an init, control or INCLUDE file that was read, or as
// another output ends the run with both names; so does an intermediate file
// of the pipeline that is an input or an output. Any of them that exists and
// is not a regular file (a FIFO, a device, a directory) ends the run too. The
// headers the preprocessor read are known once it has run: checkRead()
// compares each with the outputs, still before anything is written. Files are the same when
// their normalized paths are equal (the directory resolved, so a name that
// does not exist yet is compared too) or when both exist with the same
// device and inode (hard and symbolic links).
//
// While the run goes on, each output is written under a staging name beside
// it (stage()); commit() moves them all into place once every phase has
// succeeded. A run that fails leaves none of its outputs, and the files of
// an earlier run under those names stay as they were: the staging names are
// temporary files of the driver, removed at every exit, also one by a
// signal. A signal that comes while the outputs are moved is taken once
// they are all in place.

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lib/OXRString.h"

class TAVO;

class OutputFiles {
public:
    // The output name of `source` under the pattern; fatal for a pattern
    // with an unknown directive, for an empty result and for the source
    // itself.
    static OXRString outputName(const char* pattern, const char* source);
    // The header's name.
    static const char* headerName() { return "ad_deriv.h"; }

    // Compares the run's outputs with its inputs and with each other.
    void check(TAVO& driver);
    // A file the preprocessor read for `source` (a header it includes) is
    // an input too: fatal when it is one of the outputs check() saw.
    void checkRead(const std::string& file, const std::string& source) const;

    // The directories the run writes in, as check() saw them: the working
    // directory and those of the sources and the outputs.
    const std::vector<std::string>& directories() const { return writtenDirs; }

    // The name to write `output` under; registered for removal at exit.
    std::string stage(const std::string& output);
    // The staging name of `output`; empty when it was not staged.
    std::string stagedName(const std::string& output) const;
    // Renames every staged file to its output, in staging order. The files
    // of an earlier run get a second name first: when one output cannot be
    // moved, those already moved are removed, the earlier files are put
    // back and the run ends.
    void commit();
    // A file the run keeps for the runs after it, not for the user (the
    // header check's answer): written under `written`, renamed to `name`
    // once commit() has put the outputs in place. A run that fails keeps
    // none; one that cannot be renamed is dropped.
    void keepAfterCommit(const std::string& written, const std::string& name);

private:
    std::vector<std::pair<std::string, std::string>> keptAfter; // written, name
    std::vector<std::pair<std::string, std::string>> staged; // staging name, output
    // What check() saw of every file the run writes, for checkRead(): its
    // role by its normalized path, and by device and inode when it existed.
    // A header is looked up in both rather than compared with every output,
    // which made a run's checks grow with the square of its sources.
    std::unordered_map<std::string, std::string> writtenByPath;
    std::map<std::pair<unsigned long long, unsigned long long>, std::string> writtenByInode;
    std::vector<std::string> writtenDirs;
};

#endif
