// The scratch image's pointer: the drawing, the windows and the tools' tests share one
// 1024 x 1024 RGBA buffer, which the frame loop (or a test) points it at.
#include "HL_SCRATCH.H"

unsigned char *scratch_array;
