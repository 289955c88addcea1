// Stand-ins of the shell's own modules that other issues build (the airport diagram, the
// logbook): ordinary definitions, one block per module, deleted with the real code.
#include "SHELL.H"

// ---- Airport diagram: an empty frame until the map drawing lands.
void draw_apt_diagram(int, float, float, float, float) {}

// ---- Windows whose handlers have not landed: their frame and close boxes.
#include "HL_BTN.H"
void sim_window_handler(int win)
{
    BTN_fillwin(1, 18);
    // The airport, weather, date/time and quick-flight windows show their set-up controls.
    if (win == 2 || win == 8 || win == 9 || win == 13) flight_setup_panel(win);
    BTN_zap_boxes(0);
}

// ---- Map windows: a key's direction or zoom code is only kept.
int map_window_last = -1, map_window_calls;
void map_window(int key)
{
    map_window_last = key;
    ++map_window_calls;
}
