#ifndef TAVO_PDB_DB_DBSTATE_H
#define TAVO_PDB_DB_DBSTATE_H

// What the program database remembers over a run: the current project and
// file, the next node ids of the current file, the language of the file
// read last, the allocation stack and the recycling list of expression
// nodes, the projects opened, the last error message, the procedure
// headers entered in the projects' hashes and the visited set of the
// reference lists. The records themselves belong to their files.
//
// The program that runs (a translation, the front end, a writer) owns one;
// while it exists it is the running one, ofRun(), and a later one nests on
// it, so a second run in one process starts with nothing of the first.
// Without one, ofRun() makes one that lasts to the end of the process.
//
// Process-wide by nature, not here: the variant tables (filled once, then
// only read) and the working state of one read or write of a .dep file,
// emptied at each call.

#include <stddef.h>

#include <vector>

#include "lib/RunNesting.h"

struct blob;
struct file_obj;
struct proj_obj;
struct malloc_stack;
struct expr_free_header;

class DbState : public RunNesting<DbState> {
public:
    DbState();
    ~DbState();

    // A procedure-header cell of a project's hash with the file it came
    // from, so that a file's cells can be dropped when the file goes.
    struct proc_entry {
        proj_obj* proj;
        file_obj* file;
        int bucket;
        blob* cell;
    };

    proj_obj* cur_proj = nullptr; // current project, null before one is opened
    file_obj* cur_file = nullptr; // file the next Init_Tool_Box makes current
    file_obj* pointer_on_file_proj = nullptr; // the current file
    char* Current_File_name; // name of the current file; never null
    int number_of_bif_node = 0; // next ids of the current file
    int number_of_ll_node = 0;
    int number_of_symb_node = 0;
    int number_of_type_node = 0;
    int language; // language of the file read last
    int debug = 0; // progress output of reader and opener
    int Warning_count = 0;

    int tool_box_initialised = 0;
    int bif_thread_counter = 1; // next id given by the pre-order threading
    int bif_chain_count = 0; // kept by Count_Bif_Next_Chain
    char* file_name_buffer = nullptr; // Current_File_name's heap copy
    size_t file_name_capacity = 0;

    malloc_stack* malloc_stack_top = nullptr;
    malloc_stack* malloc_stack_bottom = nullptr;
    int expr_free_list_on = 0;
    expr_free_header* expr_free_list = nullptr;

    blob* head_proj = nullptr; // the projects opened, last first
    char* db_err_msg; // never null
    char* err_heap = nullptr; // db_err_msg when it was formatted
    proc_entry* proc_entries = nullptr;
    size_t proc_count = 0;
    size_t proc_capacity = 0;

    char** retired_texts = nullptr; // see retire_text
    size_t retired_count = 0;
    size_t retired_capacity = 0;
    std::vector<void*> retired_blocks; // what files let go of during the run held

    // The blocks newNode carves records from after useNodeBlocks(), freed
    // whole with the state; the unused end of the last one.
    bool node_blocks_on = false;
    std::vector<void*> node_blocks;
    char* node_free = nullptr;
    size_t node_room = 0;

    int* ref_ids = nullptr; // the visited set of the reference lists
    int ref_fill = 0;
    int ref_capacity = 0;
};

#endif
