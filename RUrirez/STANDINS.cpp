// Temporary stand-ins for functions whose real code has not landed yet.
// Whoever lands a real one deletes its stand-in here.
#include "HL_TYPES.H"

// TEMPORARY (drawing): platform records the drawing library reads, until the
// platform layer lands them; see HL_DRAW_NEEDS.H.
#include "HL_DRAW_NEEDS.H"
menu_struct mnw;
render_struct ren;
alignas(16) static unsigned char scratch_buffer[4194304 + 16];
unsigned char *scratch_array = scratch_buffer;
char app_path[500];
char bmp_path[500];
int tex_clamp_avail = 1;
void VEZEZU_showinit(const char *) {}
