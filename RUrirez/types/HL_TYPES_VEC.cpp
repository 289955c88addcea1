// The scenery and navigation vectors, their templates and the editor's land-use grid.
#include "HL_TYPES_VEC.H"

// Holds the storage for the scenery and navigation vectors and keeps two hash indexes over them,
// airports by id and navaids by frequency. The hashes store positions in vec_apt and vec_nav, not
// copies, so a change that moves elements leaves them stale until the matching rebuild runs. An
// airport id maps to one index, while a frequency may map to several.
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

int landuse[LANDUSE_NODES][LANDUSE_NODES];

std::unordered_map<std::uint32_t, int> apt_hash;
std::unordered_multimap<int, int> nav_hash;
int apt_wrl, rwy_wrl, nav_wrl;
int apt_lcl_to_wrl[APT_LCL_SLOTS];
int apt_lcl_max = -1;

// Packs the first four bytes into an integer, ignoring the fifth. Bytes after a short id's
// terminator count too, so "AB" matches only if both sides pad it with zeros.
std::uint32_t apt_key(const char id[5])
{
    std::uint32_t k;
    std::memcpy(&k, id, 4);
    return k;
}

// try_emplace: a key already there costs no node made and dropped.
void apt_hash_insert(const char id[5], int index) { apt_hash.try_emplace(apt_key(id), index); }

int apt_hash_find(const char *id)
{
    // Zero padding gives a short id the same key as a zero-filled field; a null id leaves the key
    // blank, and characters past the fourth are dropped.
    char key[5] = {};
    for (int i = 0; i < 4 && id && id[i]; i++) key[i] = id[i];
    const auto it = apt_hash.find(apt_key(key));
    return it == apt_hash.end() ? -1 : it->second;
}

// Inserts in index order, so of two airports sharing an id the lower index is the one found.
void apt_hash_rebuild()
{
    apt_hash.clear();
    apt_hash.reserve(vec_apt.size());
    for (int i = 0; i < static_cast<int>(vec_apt.size()); i++) apt_hash_insert(vec_apt[i].id, i);
}

void nav_hash_rebuild()
{
    nav_hash_clear();
    nav_hash.reserve(vec_nav.size());
    for (int i = 0; i < static_cast<int>(vec_nav.size()); i++) nav_hash_add(vec_nav[i].frq, i);
}

namespace {

std::vector<std::unordered_multimap<int, int>::node_type> &spare_nav_nodes()
{
    static std::vector<std::unordered_multimap<int, int>::node_type> spare;
    return spare;
}

}  // namespace

// Empties the hash by moving its nodes to the spare list, where nav_hash_add picks them up instead
// of allocating new ones.
void nav_hash_clear()
{
    auto &spare = spare_nav_nodes();
    spare.reserve(spare.size() + nav_hash.size());
    while (!nav_hash.empty()) spare.push_back(nav_hash.extract(nav_hash.begin()));
}

void nav_hash_add(int frq, int index)
{
    auto &spare = spare_nav_nodes();
    if (spare.empty()) {
        nav_hash.emplace(frq, index);
        return;
    }
    // Goes in where emplace would put it: the order of equal frequencies stays the same.
    auto node = std::move(spare.back());
    spare.pop_back();
    // The key can be changed only while the node is outside the container.
    node.key() = frq;
    node.mapped() = index;
    nav_hash.insert(std::move(node));
}

// Copies at most width - 1 characters and zeroes the rest: "AB" in a width of 5 copies two and
// clears three. A null text clears the whole field.
void copy_field(char *field, std::size_t width, const char *text)
{
    if (!field || width == 0) return;
    std::size_t n = 0;
    while (text && n + 1 < width && text[n]) {
        field[n] = text[n];
        n++;
    }
    std::memset(field + n, 0, width - n);
}

const int file_imax[2] = {150, 64};
const int file_jmax[2] = {200, 64};
float planelat[NODE_I][NODE_J], planelon[NODE_I][NODE_J];
float planexyz[NODE_I][NODE_J][3];
float planest[NODE_I][NODE_J][4][2];
int tex_polys[NODE_I][NODE_J];
int i_in[NODE_I][NODE_J], j_in[NODE_I][NODE_J];
int ter_body_id[NODE_I][NODE_J];
