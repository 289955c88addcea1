// Arbitrary bytes as an object file placed in the scenery, as the editor and as the
// simulator read it: a file it cannot use is its alert naming the file (thrown here), never a
// crash, and at most the one model and instance placed.
#include <cstdint>
#include <vector>

#include "FUZZ_SUPPORT.H"
#include "HL_TYPES.H"
#include "IO_OBJ.H"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    fuzz_fresh_memory();
    app_id = (data[0] & 1) ? APP_VANTREL : APP_TERRASHAPER;
    obj_sim = obj_sim_links{};
    obj_sim.terrain_height = [](float, float) { return 0.0f; };
    obj_sim.load_tex = [](int, const char *, int) { return 1; };
    static const char file[] = "/kv_memory/obj_fuzz/input.obj";
    IO_memory_file(file, data + 1, size - 1);
    std::vector<char> name(file, file + sizeof file);
    try {
        build_obs(1.0f, 2.0f, 30.0f, 0.0f, name.data(), 8, 0, 0);
    } catch (const fatal_alert &) {
    }
    for (int k = 0; k < 2; ++k) inf[k].close();
    inf_use = 0;
    fuzz_check(vec_MOD.size() <= 1 && vec_INS.size() <= 1);
    vec_MOD.clear();
    vec_INS.clear();
    return 0;
}
