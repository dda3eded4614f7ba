// Fuzz target of the database-file reader: any input must be read or refused
// without a memory error or leak, and a file that was read must write out
// into a file that reads again.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "pdb/db/depfile.h"
#include "pdb/db/tests/depfile_support.h"

namespace {

char g_path[64] = "";

void remove_scratch() { remove(g_path); }

const char *scratch_path()
{
    if (g_path[0] == '\0') {
        snprintf(g_path, sizeof g_path, "/tmp/depfile_fuzz.%ld.dep", (long)getpid());
        atexit(remove_scratch);
    }
    return g_path;
}

int read_stream(FILE *fp, file_obj *f)
{
    f->fid = fp;
    int r = read_nodes(f);
    fclose(fp);
    f->fid = nullptr;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *fp = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (fp == nullptr)
        return 0;
    file_obj *f = (file_obj *)calloc(1, sizeof(file_obj));
    if (read_stream(fp, f) == 0) {
        if (write_nodes(f, scratch_path()) == 0) {
            file_obj *again = (file_obj *)calloc(1, sizeof(file_obj));
            FILE *in = fopen(scratch_path(), "rb");
            if (in == nullptr || read_stream(in, again) != 0 ||
                again->bfnd_count != f->bfnd_count || again->llnd_count != f->llnd_count ||
                again->symb_count != f->symb_count)
                abort();
            free_read_nodes(again);
            free(again);
        }
        free_read_nodes(f);
    }
    free(f);
    return 0;
}
