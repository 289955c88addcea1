// The scenery and navigation vectors, their templates and the editor's land-use grid.
#include "HL_TYPES_VEC.H"

// These lists start empty and grow at run time, so a pointer or reference to an element may dangle
// after an insertion.
std::vector<vec_apt_struct> vec_apt;
std::vector<vec_nav_struct> vec_nav;
std::vector<vec_fix_struct> vec_fix;
std::vector<vec_awy_struct> vec_awy;
std::vector<vec_lin_struct> vec_roads, vec_trail, vec_rails, vec_power, vec_taxis, vec_river;
std::vector<vec_rwy_geo_struct> vec_rwy_geo;
std::vector<vec_mod_struct> vec_MOD;
std::vector<vec_ins_struct> vec_INS;
std::vector<vec_puf_struct> vec_puf;
std::vector<vec_bro_struct> vec_bro;
std::vector<vec_car_any_struct> vec_car_any;

// The empty braces value-initialise each template. A const at namespace scope is private to its
// source file unless declared extern first, so sharing depends on the header's declarations.
const vec_apt_struct zero_apt{};
const vec_rwy_struct zero_rwy{};
const vec_sta_struct zero_sta{};
const vec_soc_struct zero_soc{};
const vec_nav_struct zero_nav{};
const vec_fix_struct zero_fix{};
const vec_awy_struct zero_awy{};
const vec_lin_struct zero_lin{};
const vec_rwy_geo_struct zero_rwy_geo{};
const vec_rwy_pol_struct zero_rwy_pol{};
const vec_apt_lit_struct zero_apt_lit{};
const vec_mod_struct zero_mod{};
const vec_lod_struct zero_lod{};
const vec_cmd_struct zero_cmd{};
const vec_ins_struct zero_ins{};
const vec_puf_struct zero_puf{};
const vec_bro_struct zero_bro{};
const vec_car_any_struct zero_car_any{};

// Static storage makes the grid zero before any code runs.
int landuse[LANDUSE_NODES][LANDUSE_NODES];
