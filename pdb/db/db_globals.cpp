// Database-wide state shared by every operation of the program database.
#include "pdb/db/db.h"

proj_obj* cur_proj = NULL;
file_obj* cur_file = NULL;
file_obj* pointer_on_file_proj = NULL;

// Grown on demand when a file is installed, so long names are kept whole.
static char empty_file_name[1] = {0};
char* Current_File_name = empty_file_name;

int number_of_bif_node = 0;
int number_of_ll_node = 0;
int number_of_symb_node = 0;
int number_of_type_node = 0;
int language = LANGUAGE_FORTRAN;
int debug = 0;
