// Plane slots 1-9: giving an empty slot an aircraft from the installation's aircraft tree,
// and (re)starting a slot's flight at a given place, attitude and speed.
#include <cmath>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_OPENSAVE.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "SHELL.H"
#include "IO_UTILS.H"
#include "HL_BTN.H"

namespace {

// Top of the aircraft tree, where an empty folder sends the walk back to.
void walk_from_top() { C_plus_C(app_path, "Aircraft:", wrk_path); }

// The folder the walk enters next: random, unless the slot prefers a category.
int choose_folder(int slot, int n)
{
    int k = n < 2 ? 0 : static_cast<int>(static_cast<long>(kv_rand()) * n / 32768);
    const char *want = nullptr;
    if (slot >= 2 && slot <= 4) want = "General Aviation";
    if (slot >= 5 && slot <= 7) want = "Heavy Metal";
    if (want)
        for (int i = 0; i < n; ++i)
            if (std::strncmp(g_file[i], want, std::strlen(want)) == 0) k = i;
    return k;
}

// The mesh cell of a coordinate running from lo (cell 0) to hi (cell last); the middle
// cell when the span is empty or the answer would not fit an int.
int mesh_cell(float v, float lo, float hi, int last)
{
    if (hi == lo) return last / 2;
    const double c = (static_cast<double>(v) - lo) / (static_cast<double>(hi) - lo) * last;
    if (!std::isfinite(c) || c >= 2147483647.0 || c <= -2147483648.0) return last / 2;
    return static_cast<int>(c);
}

}  // namespace

int traffic_loads;

void load_traffic_plane(int slot)
{
    ++traffic_loads;
    if (slot < 1 || slot >= PLANE_SLOTS) return;
    pln_struct &a = pln[slot];
    if (a.name[0]) return;
    C_to_C(acf_path, wrk_path);
    int restarts = 0;
    for (;;) {
        const int n = opensave_getitems(4);
        // The last aircraft file listed is the one a load of every file in turn would leave.
        int last_file = -1;
        for (int k = 0; k < n; ++k)
            if (g_file_type[k] != 1) last_file = k;
        if (last_file >= 0) {
            C_to_C(g_path[last_file], a.path);
            C_to_C(g_file[last_file], a.name);
            VEZEZU_showinit(("Loading " + std::string(a.name) + " as other air traffic.").c_str());
            load_aircraft(slot);
            break;
        }
        if (n == 0) {
            walk_from_top();
            ++restarts;
        } else {
            C_to_C(g_path[choose_folder(slot, n)], wrk_path);
        }
        if (restarts > 10) {
            // No aircraft anywhere in the tree: the default aircraft flies in this slot.
            C_plus_C(app_path, set.default_acf_path, a.path);
            C_to_C(set.default_acf_name, a.name);
            load_aircraft(slot);
            break;
        }
    }
    flt[slot].x = flt[slot].z = 9.9e9f;
}

void init_plane_slot(int slot, float the, float psi, float phi, float x, float y, float z, float V_msc)
{
    if (slot < 1 || slot >= PLANE_SLOTS) return;
    for (float v : {the, psi, phi, x, y, z, V_msc})
        if (!std::isfinite(v)) return;
    load_traffic_plane(slot);
    flt_struct &f = flt[slot];
    std::memset(&f, 0, sizeof f);
    f.the = the;
    f.psi = psi;
    f.phi = phi;
    f.x = x;
    f.y = y;
    f.z = z;
    f.V_msc = V_msc;
    const float r = psi * static_cast<float>(M_PI / 180.0);
    f.vx = V_msc * std::sin(r);
    f.vy = 0.0f;
    f.vz = -V_msc * std::cos(r);
    const int mars = prg.planet == 1;
    f.i = mesh_cell(x, ren.lox, ren.hix, mars ? 383 : 449);
    f.j = mesh_cell(z, ren.hiz, ren.loz, mars ? 319 : 399);
    pln_struct &a = pln[slot];
    for (int g = PART_GEAR0; g < PART_GEAR0 + 6; ++g) {
        a.gear_deploy[g] = a.gear_retract ? 0.0f : 1.0f;
        a.gear_def[g] = 0.0f;
    }
    for (int e = 0; e < 8; ++e) {
        f.ENGN_burning_fuel[e] = 1;
        place_throttle(slot, e, 1.0f);
        f.ENGN_thro_use[e] = 1.0f;
        f.ENGN_tacrad[e] = f.POINT_tacrad[e] = 99.9f;
        f.DVinc[e] = con.lcl_a * (engn_type_is_prop(a.engn_type[e]) ? 0.1f : 0.75f);
    }
    f.ai_app_mode = static_cast<int>(static_cast<long>(kv_rand()) * 3 / 32768);
}
