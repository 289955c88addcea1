// A land texture's land-use description on arbitrary bytes (the first byte chooses the
// texture it describes, a few beyond the table among them), with three AutoGen models in
// memory for its objects to name: read or left out with a notice, never a crash, and what it
// keeps is in range (ratios 0 to 1, models loaded, each path's waypoints linked inside it).
#include <cstdint>
#include <cstring>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_OBJ.H"
#include "IO_UTILS.H"
#include "RENDERING.H"

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

const char *const model_text =
    "A\n700\nOBJ\n"
    "quad // a wall\n0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\n0 1 0 0 1\n"
    "ATTR_LOD 0 500\ntri\n0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\nend\n";

bool ratio(float v) { return v >= 0.0f && v <= 1.0f; }

}  // namespace

#include "FUZZ_SUPPORT.H"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    fuzz_fresh_memory();
    // The models' textures are the drawing's business: taken as loaded.
    obj_sim = obj_sim_links{};
    obj_sim.terrain_height = [](float, float) { return 0.0f; };
    obj_sim.load_tex = [](int, const char *, int) { return 1; };
    C_to_C("/kv_memory/landuse_spec_fuzz/AutoGen objects:", aut_obj_path);
    for (const char *name : {"house", "shed", "barn"})
        IO_memory_file((std::string(aut_obj_path) + name + ".obj").c_str(), model_text, std::strlen(model_text));
    const char *path = "/kv_memory/landuse_spec_fuzz/terrain:grass.txt";
    IO_memory_file(path, data + 1, size - 1);
    const int tex = static_cast<int>(data[0]) % (LANDUSE_TEXES + 4) - 2;
    try {
        landuse_read_spec(path, tex);
    } catch (const fatal_alert &) {
    }
    if (tex < 0 || tex >= LANDUSE_TEXES) return 0;
    for (int cat = 0; cat < 6; ++cat) {
        const std::vector<vec_spec_struct> &list = landuse_spec[tex][cat];
        const int n = static_cast<int>(list.size());
        for (int k = 0; k < n; ++k) {
            const vec_spec_struct &r = list[k];
            check(ratio(r.x_rat) && ratio(r.z_rat) && ratio(r.ran_disp) && ratio(r.ran_chance));
            if (cat == 0)
                check(r.mod_lo >= 0 && r.mod_lo <= r.mod_hi && r.mod_hi < static_cast<int>(vec_MOD.size()));
            if (cat == 5) check(r.next >= 0 && r.next < n && r.at_wp == k);
        }
    }
    return 0;
}
