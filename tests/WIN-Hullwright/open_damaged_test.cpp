// Every kind of file Hullwright opens (an aircraft, another aircraft's panel, a weapon, the
// reference picture of the main screen and of the body views), empty, random bytes, cut short
// or of another kind: the program goes on, and the aircraft, the weapon and the pictures shown
// stay as they were, with one notice. Then the aircraft and the weapon save as they would have.
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "damaged_files.H"
#include "image_bytes.H"
#include "window_fields.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_open_damaged_test {

using hullwright_test::WindowFields;

namespace {

namespace fs = std::filesystem;

const char *const trainer = "Aircraft/General Aviation/Trainer/Trainer.acf";

// One kind of file the editor opens: where the damaged file lies, the window its command is
// in, the command, a good file of the kind and one of another kind.
struct file_kind {
    const char *kind, *folder, *file;
    int window;
    std::function<void()> command;
    std::string good, other;
};

// What the editor holds that a failed open must leave alone.
struct editor_state {
    std::unique_ptr<pln_struct> plane = std::make_unique<pln_struct>();
    std::unique_ptr<wpn_struct> weapon = std::make_unique<wpn_struct>();
    std::unique_ptr<set_struct> settings = std::make_unique<set_struct>();
};

class OpenDamaged : public WindowFields {
protected:
    void prepare_install() override
    {
        copy_aircraft(trainer, "Aircraft/Mine/Mine.acf");
        fs::create_directories(dir.path() / "Weapons");
        fs::copy_file(fs::path(KESTOVAR_INSTALL_DIR) / "Weapons/Missile.wpn", dir.path() / "Weapons/Mine.wpn");
        kvtest::write_file(dir.path() / "Pictures/good.bmp", picture());
    }
    void SetUp() override
    {
        WindowFields::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The user's own aircraft and weapon, and reference pictures in every place.
        C_to_C("Mine.acf", pln[0].name);
        C_to_C(installed("Aircraft/Mine/Mine.acf").c_str(), pln[0].path);
        ASSERT_EQ(read_acf(1, 0), 1);
        set.wbldW_tab = 0;
        open(608);
        with_chooser(pick_in(installed("Weapons/")), [] { EXPECT_EQ(weapon_open(), 1); });
        VEZEZU_startwind(WIN_MAIN, "test");
        with_chooser(pick_in(installed("Pictures/")), [] { click(125.0f, 14.0f); });
        set.edit_type = 1;
        open(412);
        with_chooser(pick_in(installed("Pictures/")), [] { click(120.0f, 18.0f); });
        ASSERT_EQ(set.has_t_pln_totl_any + set.has_t_pln_fuse_top, 2);
        VEZEZU_startwind(WIN_MAIN, "test");
        alerts.clear();
    }
    static std::string picture()
    {
        const auto b = image_bytes::bmp(64, 32, [](int x, int) { return x < 32 ? 0x2040C0u : 0xC04020u; });
        return std::string(b.begin(), b.end());
    }
    std::vector<file_kind> kinds()
    {
        const std::string aircraft = kvtest::read_file(disk("Aircraft/Mine/Mine.acf"));
        const std::string weapon = kvtest::read_file(disk("Weapons/Mine.wpn"));
        const std::string airfoil = kvtest::read_file(fs::path(KESTOVAR_INSTALL_DIR) / "Airfoils/NACA 0006 (thin).afl");
        return {
            {"aircraft", "Bad/", "bad.acf", 0, [this] { menu(PLN_CMD_OPEN, pick_in(installed("Bad/"))); }, aircraft, airfoil},
            {"another aircraft's panel", "Bad/", "bad.acf", 401,
             [this] { with_chooser(pick_in(installed("Bad/")), [] { panel_take_over(); }); }, aircraft, weapon},
            {"weapon", "Bad/", "bad.wpn", 608,
             [this] { with_chooser(pick_in(installed("Bad/")), [] { weapon_open(); }); }, weapon, aircraft},
            {"reference picture", "Bad/", "bad.bmp", 0,
             [this] { with_chooser(pick_in(installed("Bad/")), [] { click(125.0f, 14.0f); }); }, picture(), aircraft},
            {"body picture", "Bad/", "bad.bmp", 412,
             [this] { with_chooser(pick_in(installed("Bad/")), [] { click(120.0f, 18.0f); }); }, picture(), airfoil},
        };
    }
    // The window of the kind, drawn until what the editor derives has settled.
    void settle_in(int window, editor_state &s)
    {
        if (window) open(window);
        else VEZEZU_startwind(WIN_MAIN, "test");
        for (int i = 0; i < 400; ++i) {
            *s.plane = pln[0];
            frame();
            if (std::memcmp(&pln[0], s.plane.get(), offsetof(pln_struct, end_of_data)) == 0) break;
        }
        *s.plane = pln[0];
        *s.weapon = pln[0].wpn[WPN_EDIT_SLOT];
        *s.settings = set;
    }
};

}  // namespace

TEST_F(OpenDamaged, EachKindLeavesTheProgramAndWhatItHoldsAsTheyWere)
{
    for (const file_kind &k : kinds()) {
        for (const kvtest::damaged_file &d : kvtest::damaged_forms(k.good, k.other)) {
            SCOPED_TRACE(std::string(k.kind) + ", " + d.damage);
            fs::remove_all(dir.path() / "Bad");
            kvtest::write_file(dir.path() / k.folder / k.file, d.bytes);
            editor_state before;
            settle_in(k.window, before);
            alerts.clear();
            k.command();
            EXPECT_EQ(gdone, 0);
            EXPECT_EQ(std::memcmp(&pln[0], before.plane.get(), offsetof(pln_struct, end_of_data)), 0);
            EXPECT_EQ(std::memcmp(&pln[0].wpn[WPN_EDIT_SLOT], before.weapon.get(), sizeof(wpn_struct)), 0);
            EXPECT_EQ(set.acf_mod, before.settings->acf_mod);
            EXPECT_EQ(set.wpn_mod, before.settings->wpn_mod);
            EXPECT_STREQ(set.weapn_name, before.settings->weapn_name);
            EXPECT_STREQ(set.weapn_path, before.settings->weapn_path);
            EXPECT_EQ(set.has_t_pln_totl_any, 1);
            EXPECT_EQ(set.has_t_pln_fuse_top, 1);
            EXPECT_EQ(std::memcmp(set.dx_use, before.settings->dx_use, sizeof set.dx_use), 0);
            EXPECT_EQ(std::memcmp(set.dy_use, before.settings->dy_use, sizeof set.dy_use), 0);
            // One notice says so, whoever tells it (a file cut short was told twice).
            EXPECT_EQ(alerts.size(), 1u);
            for (const auto &a : alerts) EXPECT_EQ(a.type, ALERT_NOTICE) << a.lines[0];
            frames(3);  // drawn on without a fault
        }
    }
}

TEST_F(OpenDamaged, AfterEachTheAircraftAndTheWeaponSaveUnchanged)
{
    ASSERT_EQ(write_acf(0), 1);
    ASSERT_EQ(weapon_save(0), 1);
    const std::string aircraft = kvtest::read_file(disk("Aircraft/Mine/Mine.acf"));
    const std::string weapon = kvtest::read_file(disk("Weapons/Mine.wpn"));
    for (const file_kind &k : kinds())
        for (const kvtest::damaged_file &d : kvtest::damaged_forms(k.good, k.other)) {
            fs::remove_all(dir.path() / "Bad");
            kvtest::write_file(dir.path() / k.folder / k.file, d.bytes);
            if (k.window) open(k.window);
            else VEZEZU_startwind(WIN_MAIN, "test");
            k.command();
        }
    VEZEZU_startwind(WIN_MAIN, "test");
    frames(3);
    ASSERT_EQ(write_acf(0), 1);
    ASSERT_EQ(weapon_save(0), 1);
    EXPECT_TRUE(kvtest::read_file(disk("Aircraft/Mine/Mine.acf")) == aircraft);
    EXPECT_TRUE(kvtest::read_file(disk("Weapons/Mine.wpn")) == weapon);
}

}  // namespace hullwright_open_damaged_test
