/* The other unit: an active function and a static active initialization,
   which gives this unit an init function that AD_Init calls. */
static double offset = 0.5;

double helper(double v)
{
    return v * v + offset;
}
