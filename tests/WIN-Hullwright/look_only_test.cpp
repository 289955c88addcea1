// Looking changes nothing: every window and each of its tabs opened on a shipped aircraft
// and closed again leaves the aircraft unmarked and its saved file byte for byte as before;
// the weapon in the weapon editor never goes into an aircraft's file.
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "window_fields.H"
#include "HL_GRAPH.H"
#include "IO_UTILS.H"

namespace hullwright_test {

namespace {

class LookOnly : public WindowFields {
protected:
    std::string bytes(const std::string &rel) const
    {
        std::ifstream f(disk(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // The aircraft at rel read as the user opens it, its derived data settled, saved once.
    void read_and_settle(const std::string &rel)
    {
        const std::string name = fs::path(rel).filename().string();
        C_to_C(name.c_str(), pln[0].name);
        C_to_C(installed(rel).c_str(), pln[0].path);
        ASSERT_EQ(read_acf(1, 0), 1);
        frames(200);
        ASSERT_EQ(write_acf(0), 1);
        alerts.clear();
    }
    void close_window()
    {
        VEZEZU_startwind(WIN_MAIN, "test");
        frames(2);
    }
};

const struct {
    const char *shipped;  // below build/Kestovar
    const char *rel;      // below the test's installation
} aircraft[] = {
    {"Aircraft/Heavy Metal/B747-400 United/United-Air.acf", "Aircraft/Heavy Metal/B747-400 United/United-Air.acf"},
    {"Aircraft/General Aviation/Trainer/Trainer.acf", "Aircraft/General Aviation/Trainer/Trainer.acf"},
};

}  // namespace

// Every window of the table, every tab, the body windows in each editing mode.
TEST_F(LookOnly, OpeningAndClosingAnyWindowChangesNothing)
{
    for (const auto &plane : aircraft) {
        SCOPED_TRACE(plane.rel);
        copy_aircraft(plane.shipped, plane.rel);
        read_and_settle(plane.rel);
        const std::string saved = bytes(plane.rel);
        ASSERT_EQ(write_acf(0), 1);
        ASSERT_EQ(bytes(plane.rel), saved) << "the aircraft does not settle";
        for (int w = 0; w < pln_window_count; ++w) {
            const pln_window &row = pln_windows[w];
            const int tabs = row.tab ? row.tabs : 1;
            for (int t = 0; t < tabs; ++t)
                for (int mode = 0; mode < (has_body_mode_strip(row.id) || is_body_view(row.id) ? 3 : 1); ++mode) {
                    SCOPED_TRACE(std::to_string(row.id) + " tab " + std::to_string(t) + " mode " +
                                 std::to_string(mode));
                    if (row.tab) set.*row.tab = t;
                    set.edit_type = mode;
                    APPLICATION_handlemenu(row.id);
                    ASSERT_EQ(wnd.top_win, row.id);
                    frames(3);
                    // A click on the tab that is open already.
                    if (row.tab) click(62.0f + 88.0f * t, wnd.win_dy - 38.0f);
                    close_window();
                    EXPECT_EQ(set.acf_mod, 0);
                    EXPECT_EQ(set.wpn_mod, 0);
                    set.acf_mod = set.wpn_mod = 0;
                    ASSERT_EQ(write_acf(0), 1);
                    {
                        const std::string now = bytes(plane.rel);
                        std::size_t k = 0;
                        while (k < now.size() && k < saved.size() && now[k] == saved[k]) ++k;
                        EXPECT_TRUE(now == saved) << "the file changed at byte " << k << " of the record "
                                                  << (k >= 5 ? k - 5 : 0);
                    }
                }
        }
        EXPECT_TRUE(alerts.empty()) << alerts[0].lines[0];
    }
}

// A click on a window's empty space or its tab strip marks nothing; a changed field marks
// what it edits (the weapon editor's the weapon).
TEST_F(LookOnly, OnlyAChangedValueMarksWhatItEdits)
{
    for (int win : {405, 421, 608}) {
        SCOPED_TRACE(win);
        open(win);
        set.acf_mod = set.wpn_mod = 0;
        click(wnd.win_dx * 0.5f, wnd.win_dy - 6.0f);  // the title strip: no widget there
        EXPECT_EQ(set.acf_mod, 0);
        EXPECT_EQ(set.wpn_mod, 0);
    }
    open(405);
    const int hydraulic = pln[0].ff_hydraulic;
    tick(48, 225);
    ASSERT_NE(pln[0].ff_hydraulic, hydraulic);
    EXPECT_EQ(set.acf_mod, 1);
    EXPECT_EQ(set.wpn_mod, 0);

    set.acf_mod = 0;
    set.wbldW_tab = 0;
    open(608);
    pln[0].wpn[WPN_EDIT_SLOT].type = 23;
    frame();
    set.wpn_mod = 0;
    const float mass = pln[0].wpn[WPN_EDIT_SLOT].total_weapon_mass_max;
    step(650, 665, 5);
    ASSERT_NE(pln[0].wpn[WPN_EDIT_SLOT].total_weapon_mass_max, mass);
    EXPECT_EQ(set.wpn_mod, 1);
    EXPECT_EQ(set.acf_mod, 0);
}

// The weapon being edited lives in the aircraft record's weapon slot 24, but the aircraft is
// saved as its own file held it: byte for byte the file saved before the weapon was loaded.
// The next run loads the weapon again and its save keeps it to edit.
TEST_F(LookOnly, TheEditedWeaponStaysOutOfTheAircraftFile)
{
    const std::string rel = "Aircraft/Heavy Metal/B747-400 United/United-Air.acf";
    read_and_settle(rel);
    const std::string own = bytes(rel);
    const wpn_struct own_weapon = pln[0].wpn[WPN_EDIT_SLOT];

    fs::create_directories(disk("Weapons"));
    fs::copy_file(fs::path(KESTOVAR_INSTALL_DIR) / "Weapons" / "Missile.wpn", disk("Weapons/Missile.wpn"));
    C_to_C("Missile.wpn", set.weapn_name);
    C_to_C(installed("Weapons/Missile.wpn").c_str(), set.weapn_path);
    ASSERT_EQ(IO_wpn(0, 0, WPN_EDIT_SLOT, set.weapn_name, set.weapn_path, 1), 1);
    const wpn_struct missile = pln[0].wpn[WPN_EDIT_SLOT];
    ASSERT_NE(std::memcmp(&missile, &own_weapon, sizeof missile), 0);
    ASSERT_EQ(write_acf(0), 1);
    EXPECT_TRUE(bytes(rel) == own);
    // The weapon is still there to edit.
    EXPECT_EQ(std::memcmp(&pln[0].wpn[WPN_EDIT_SLOT], &missile, sizeof missile), 0);

    // The next run loads the weapon again from the preferences.
    menu(PLN_CMD_QUIT);
    restart();
    ASSERT_EQ(std::memcmp(&pln[0].wpn[WPN_EDIT_SLOT], &missile, sizeof missile), 0);
    frames(20);
    ASSERT_EQ(write_acf(0), 1);
    EXPECT_EQ(std::memcmp(&pln[0].wpn[WPN_EDIT_SLOT], &missile, sizeof missile), 0);
}

// The weapon editor's Open with nothing changed asks no question.
TEST_F(LookOnly, TheWeaponEditorsOpenAsksNothingWhenNothingChanged)
{
    set.wbldW_tab = 0;
    open(608);
    set.wpn_mod = 0;
    with_chooser(cancel(), [] { click(100, 647 - 81); });
    EXPECT_GE(browser_steps_done, 1u);  // the chooser came up and was cancelled
    EXPECT_TRUE(questions.empty()) << questions[0];
    EXPECT_EQ(set.wpn_mod, 0);
}

// The weapon browser starts in the weapons' folder, wherever the last browser was.
TEST_F(LookOnly, TheWeaponBrowserStartsInTheWeaponsFolder)
{
    set.wbldW_tab = 0;
    open(608);
    C_to_C(installed("Airfoils/").c_str(), wrk_path);
    std::string listed;
    std::vector<std::function<void()>> steps = {[&] { listed = wrk_path; }};
    for (auto &step : cancel()) steps.push_back(step);
    with_chooser(steps, [] { click(100, 647 - 81); });
    fs::create_directories(disk("Weapons"));
    EXPECT_TRUE(fs::equivalent(listed, disk("Weapons"))) << listed;
}

}  // namespace hullwright_test
