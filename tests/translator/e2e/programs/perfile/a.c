/* Translated file by file: each unit in a tavo run of its own with -t, and
   the program's AD_Init and AD_Final from one run on an empty file. This
   unit defines the file-level data the others use. */
double weights[2] = {1.5, -0.25};
static double offset = 0.5;

double shifted(double v)
{
    return v * v + offset;
}
