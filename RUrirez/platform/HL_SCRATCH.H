// The scratch image shared by the drawing, the windows and the tools' tests.
#pragma once

// 1024 x 1024 RGBA on a 16-byte boundary: the frame loop (or a test) points it at its buffer
// at start-up; whoever draws into it uses it within one call, main thread.
extern unsigned char *scratch_array;
