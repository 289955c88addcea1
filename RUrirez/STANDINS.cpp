// Temporary stand-ins for library functions whose real code has not landed yet, one block
// per module. They are ordinary definitions, never weak: whoever lands the real module
// deletes its block here and in STANDINS.H in the same commit, and a block deleted
// without its real code fails the link on the missing function.
#include "STANDINS.H"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "HL_TYPES.H"
#include "IO_ACF.H"
#include "PLAT.H"


// ---- HL_MOVIE: no recorder.
void MOV_init() { mnw.has_QT_movie = 0; }
void MOV_addframe() {}
void MOV_startrecord() { mnw.movie_in_prog = 1; }
void MOV_stoprecord() { mnw.movie_in_prog = 0; }
void MOV_close() {}
