// Terrashaper's settings record.
#pragma once

// The settings Terrashaper keeps in its preferences; it grows with the program.
struct set_struct {
    int show_tex, show_polynum, show_texname;  // map display options, marked in the menus
    int units;                                 // 425 or 426: the unit system, marked in the menus
};
extern set_struct set;
int WRL_menu_check(int menu, int item);
