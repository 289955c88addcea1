// Stand-in until the panel is built: no aircraft panel is loaded, so nothing is drawn.
#include "PANEL_DRAW.H"

void draw_panel() {}
int panel_has_lit_bitmap() { return 0; }
