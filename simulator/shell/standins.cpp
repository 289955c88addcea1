// Stand-ins of the shell's own modules that other issues build (flight set-up, traffic
// loading, logbook): ordinary definitions, one block per module, deleted with the real code.
#include "FLIGHT_MODEL.H"
#include "SHELL.H"

// ---- Flight set-up: only counts its calls (and, as every set-up does, lets the new flight
// predict nothing from the last one's).
int init_flt_count, init_flt_last_how, init_flt_last_where;
void init_flt(int how, int where)
{
    plane_forces_reset();
    ++init_flt_count;
    init_flt_last_how = how;
    init_flt_last_where = where;
}

// ---- Traffic loading: only counts its calls.
int traffic_loads;
void load_traffic_plane(int) { ++traffic_loads; }

// ---- Engine levers and equipment tests: levers move unchecked, no equipment.
void set_throttle(int, float) {}
void set_prop(int, float) {}
void set_mixture(int, float) {}
void set_prop_pitch(int, float) {}
float throttle_with_reverser(float lever, int, int) { return lever; }
int equipment_working(int, int) { return 0; }
int failure_slot_ok(int, int) { return 0; }
float engine_fuel_flow(float, int) { return 0.0f; }
int navaid_nearer(int, float *) { return 0; }
void runway_label(char *, char *out) { out[0] = 0; }

// ---- View commands: nothing changes.
void view_command(int) {}

// ---- Windows whose handlers have not landed: their frame and close boxes.
#include "HL_BTN.H"
void sim_window_handler(int)
{
    BTN_fillwin(1, 18);
    BTN_zap_boxes(0);
}

// ---- Map windows: a key's direction or zoom code is only kept.
int map_window_last = -1, map_window_calls;
void map_window(int key)
{
    map_window_last = key;
    ++map_window_calls;
}
