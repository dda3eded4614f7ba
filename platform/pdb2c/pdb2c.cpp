// pdb2c: writes every top-level statement of a program-database file as C
// text on standard output, through the database's C template set.
//
//   pdb2c FILE.dep
//
// Exit status 0, or 1 when the file cannot be read.
#include <stdio.h>
#include <string.h>

#include "pdb/db/db.h"
#include "pdb/db/project.h"
#include "pdb/unparse/unparse.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "Usage: pdb2c FILE.dep\n");
        return 1;
    }
    char *names[] = {argv[1]};
    if (OpenProj(argv[1], 1, names) == NULL || cur_proj == NULL || cur_proj->file_list == NULL) {
        fprintf(stderr, "pdb2c: cannot open %s\n", argv[1]);
        return 1;
    }
    file_obj *file = (file_obj *)cur_proj->file_list->stmt;
    cur_file = file;
    Init_Tool_Box();
    SetCurrentFileTo(file);
    Init_Unparser();

    bfnd *global = file->global_stmt != NULL ? file->global_stmt : getFirstStmt();
    if (global == NULL) {
        fprintf(stderr, "pdb2c: %s holds no statement\n", argv[1]);
        return 1;
    }
    for (blob *b = global->child_list1; b != NULL; b = b->next) {
        Reset_Unparser2(10000);
        const char *text = Tool_Unparse_Bif(b->stmt);
        if (text != NULL)
            fputs(text, stdout);
    }
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "pdb2c: cannot write the output\n");
        return 1;
    }
    return 0;
}
