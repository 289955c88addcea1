// The 2-D instrument panel of the user aircraft.
#pragma once

void draw_panel();
// 1 when the user aircraft has a lit panel bitmap for the cockpit lights.
int panel_has_lit_bitmap();
