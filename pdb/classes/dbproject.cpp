// The project object and the file wrappers.
#include <stdio.h>
#include <stdlib.h>

#include "pdb/classes/dbclasses.h"
#include "pdb/db/project.h"

namespace {

// Makes the file current and installs its wrapper tables.
void select_file(file_obj* f) { InstallFileTables(f); }

} // namespace

// Order matters here: the path is checked, the project opened and the toolbox initialised before
// the object publishes itself. dbFail ends the run, so a constructor that returns has an open
// project behind it.
DbProject::DbProject(const char* projectFile) {
    if (projectFile == NULL) {
        dbFail("Cannot open project: no file specified");
    }
    if (open_proj_toolbox(projectFile, projectFile) < 0) {
        // The name and the warning stand on one line.
        fprintf(stderr, "%s   ", projectFile);
        fflush(stderr);
        dbFail("Cannot open project");
    }
    Init_Tool_Box();
    // The name constructor of DbFile reads this pointer when its file is not found. A later
    // DbProject replaces it.
    DbClassesState::ofRun().CurrentProject = this;
}

DbFile* DbProject::file(int i) {
    file_obj* f = GetFileWithNum(i);
    InstallFileTables(f);
    if (f == NULL) {
        Message("DbProject::file; File not found", 0);
        return NULL;
    }
    DbFile* w = GetMappingInTableForFile(f);
    // The constructor registers the new wrapper for f, so the next call for the same file finds it
    // instead of making a second one.
    if (w == NULL) w = new DbFile(f);
    select_file(f);
    return w;
}

int DbProject::numberOfFiles() { return LibnumberOfFiles(); }

// Makes the file current as a side effect, which fileIdentity avoids. The result is the record's
// own string, not a copy.
char* DbProject::fileName(int i) {
    file_obj* f = GetFileWithNum(i);
    if (f == NULL) return NULL;
    select_file(f);
    return f->filename;
}

void DbProject::addFile(const char*) { Message("Sorry, not implemented yet", 0); }

namespace {

// The file at position i of the current project's list, walked without
// making any file current.
const file_obj* file_at(int i) {
    const proj_obj* p = DbState::ofRun().cur_proj;
    const blob* cell = p != NULL ? p->file_list : NULL;
    for (int n = 0; cell != NULL && n < i; n++) cell = cell->next;
    // A negative i skips the loop and leaves cell at the head, so it has to be refused here. An i
    // past the end has already run cell down to NULL.
    return cell != NULL && i >= 0 ? cell_file(cell) : NULL;
}

} // namespace

const void* DbProject::fileIdentity(int i) { return file_at(i); }

const void* DbProject::lastSymbolIdentity(int i) {
    const file_obj* f = file_at(i);
    return f != NULL ? f->last_symb : NULL;
}

const void* DbFile::lastSymbolIdentity() const { return thefile != NULL ? thefile->last_symb : NULL; }

// ---------------------------------------------------------------------------

DbFile::DbFile(const char* name) : thefile(NULL) {
    file_obj* f = GetPointerOnFile(name);
    if (f == NULL) {
        Message("File not found in DbFile; added", 0);
        if (DbClassesState::ofRun().CurrentProject != NULL)
            DbClassesState::ofRun().CurrentProject->addFile(name);
        // The object stays with thefile NULL and gets no entry in the mapping table.
        return;
    }
    thefile = f;
    select_file(f);
    SetMappingInTableForFile(f, this);
}

DbFile::DbFile(int language, const char* name) : thefile(NULL) {
    // A failed creation is only reported; the lookup by name below decides whether the wrapper
    // gets a file.
    if (!new_empty_file(language, name)) Message("create failed", 0);
    file_obj* f = GetPointerOnFile(name);
    if (f == NULL) {
        Message("File not found in DbFile; failed!", 0);
        return;
    }
    thefile = f;
    select_file(f);
    SetMappingInTableForFile(f, this);
}

DbFile::DbFile(file_obj* f) : thefile(f) {
    select_file(f);
    SetMappingInTableForFile(f, this);
}

DbFile::~DbFile() { RemoveFromTableFile(this); }

void DbFile::select() { select_file(thefile); }

DbStatement* DbFile::firstStmt() {
    // getFirstStmt takes no file argument and works on the current file, so the selection has to
    // come first.
    select();
    return BfndMapping(getFirstStmt());
}

DbSymbol* DbFile::firstSymbol() {
    select();
    return SymbMapping(DbState::ofRun().pointer_on_file_proj != NULL
                           ? DbState::ofRun().pointer_on_file_proj->first_symb
                           : NULL);
}

DbStatement* DbFile::functions(int i) {
    select();
    bfnd* h = getFunctionNumHeader(i);
    if (h == NULL) {
        Message("DbFile::functions; Function not found", 0);
        return NULL;
    }
    return BfndMapping(h);
}

DbStatement* DbFile::getStruct(int i) {
    select();
    bfnd* h = getStructNumHeader(i);
    if (h == NULL) {
        Message("DbFile::getStruct; Struct not found", 0);
        return NULL;
    }
    return BfndMapping(h);
}
