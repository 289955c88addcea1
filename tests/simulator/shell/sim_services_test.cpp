// The simulator's call tables as the program starts them: a lower part calls a higher one only
// through an entry of these tables, and an empty entry is a step that never runs. Every entry
// is listed from the headers (tools/checks/service_entries.py), so a new one is looked at unnamed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_DRPLANE.H"
#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_PLANET.H"
#include "HL_PROGRAM.H"
#include "HL_WINDOWS.H"
#include "IO_ENV.H"
#include "IO_OBJ.H"
#include "LINKS.H"
#include "PANEL.H"
#include "PILOT_IO.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"

#include "service_entries.inc"

// Its own namespace: the test programs compile their sources several to a unit.
namespace shell_sim_services_test {

namespace {

template <typename T>
bool filled(T *entry)
{
    return entry != nullptr;
}
bool filled(int entry) { return entry != 0; }

// The entries Vantrel leaves empty, and why.
struct empty_on_purpose {
    const char *entry;
    const char *why;
};
const empty_on_purpose kept_empty[] = {
    {"acf_draw_links.lite_tex", "the aircraft editor's switch for night-lighting textures"},
    {"acf_draw_links.draw_wire", "the aircraft editor's wireframe switch"},
    {"acf_draw_links.move_cons", "the aircraft editor's switch that moves the controls"},
    {"program_hooks.keep_unsaved", "Vantrel edits no document: write_prefs keeps what it has"},
};

const empty_on_purpose *on_purpose(const std::string &entry)
{
    for (const empty_on_purpose &k : kept_empty)
        if (entry == k.entry) return &k;
    return nullptr;
}

TEST(SimServices, EveryEntryIsFilledAsTheProgramStartsThemButThoseEmptyOnPurpose)
{
    const program_hooks_struct kept_hooks = program_hooks;
    program_hooks = SIM_program_hooks();
    SIM_install_services();

    std::vector<std::pair<std::string, bool>> entries;
#define KV_ENTRY(type, instance, member) entries.emplace_back(#instance "." #member, filled(instance.member));
#define KV_TABLE(type, instance) KV_TABLE_##type(KV_ENTRY)
    KV_TABLES(KV_TABLE)
#undef KV_TABLE
#undef KV_ENTRY
    program_hooks = kept_hooks;

    std::vector<std::string> names;
    for (const auto &e : entries) {
        names.push_back(e.first);
        const empty_on_purpose *k = on_purpose(e.first);
        if (k) EXPECT_FALSE(e.second) << e.first << " is filled now: take it off the list (" << k->why << ")";
        else EXPECT_TRUE(e.second) << e.first << " is empty: the step that calls it never runs";
    }
    // The listing found the tables (the two entries a lower part once called in vain among them),
    // and every name on the list above is an entry.
    for (const char *must : {"fm_services.percent_lights_on", "ren_services.draw_radar_image"})
        EXPECT_NE(std::find(names.begin(), names.end(), must), names.end()) << must;
    for (const empty_on_purpose &k : kept_empty)
        EXPECT_NE(std::find(names.begin(), names.end(), k.entry), names.end()) << k.entry << " is no entry of any table";
}

}  // namespace

}  // namespace shell_sim_services_test
