#ifndef FRAME_H
#define FRAME_H
/* Constants of a library header, as such headers define them: the unit
   uses some, and the compiler warns of none in a header. */
typedef struct {
    double a, b, tx;
} Frame;
static const Frame FrameIdentity = {1.0, 0.0, 0.0};
static const Frame FrameShift = {1.0, 0.0, 2.0};
static const double FrameScale = 0.5, FrameSpare = 0.25;
static const int FrameCount = 3;
static const struct {
    double lo, hi;
} FrameRange = {-1.0, 1.0};
#endif
