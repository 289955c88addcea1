// The weapon list (window 607: stations cleared and loaded) and the weapon editor (window
// 608: fins, the fields by type, the file buttons with the weapon question), and a weapon
// edited, saved and read back.
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "window_fields.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_weapon_windows_test {

using hullwright_test::WindowFields;
namespace fs = std::filesystem;

namespace {

class WeaponWindows : public WindowFields {
protected:
    static wpn_struct &edited() { return pln[0].wpn[WPN_EDIT_SLOT]; }
    std::vector<char> file(const std::string &rel) const
    {
        std::ifstream in(disk(rel), std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

}  // namespace

TEST_F(WeaponWindows, ClearingAStationEmptiesIt)
{
    set.wdefW_tab = 0;
    open(607);
    pln_struct &a = pln[0];
    C_to_C("bomb.wpn", a.wpn_name[2]);
    a.Xwpn_att[2] = 1.0f;
    a.Ywpn_att[2] = 2.0f;
    a.Zwpn_att[2] = 3.0f;
    a.wpn[2].type = 19;
    C_to_C("other.wpn", a.wpn_name[3]);
    click(650, 550 - 45 * 2 + 4);
    EXPECT_STREQ(a.wpn_name[2], "");
    EXPECT_EQ(a.Xwpn_att[2] + a.Ywpn_att[2] + a.Zwpn_att[2], 0.0f);
    EXPECT_EQ(a.wpn[2].type, 0);
    EXPECT_STREQ(a.wpn_name[3], "other.wpn");

    // The second tab's first row is station 12.
    set.wdefW_tab = 1;
    a.Zwpn_att[12] = 1.0f;
    frame();
    step(50, 550, 2);
    EXPECT_FLOAT_EQ(a.Zwpn_att[12], 2.0f);
}

TEST_F(WeaponWindows, AnUprightFinHasItsOtherHalfPointingDown)
{
    const struct {
        float typed, second;
    } cases[] = {{90.0f, -90.0f}, {45.0f, 45.0f}, {89.6f, -89.6f}, {89.4f, 89.4f}, {-90.0f, -90.0f}};
    for (const auto &c : cases) {
        weapon_fin_dihedral(1, c.typed);
        EXPECT_FLOAT_EQ(edited().mis_fin_dihed[1][0], c.typed);
        EXPECT_FLOAT_EQ(edited().mis_fin_dihed[1][1], c.second) << c.typed;
    }
    // Typed in the window: 89 up one to 90.
    set.wbldW_tab = 0;
    open(608);
    edited().type = 8;
    edited().mis_fin_dihed[0][0] = 89.0f;
    edited().mis_fin_dihed[0][1] = 89.0f;
    frame();
    step(400, 165, 1);
    EXPECT_FLOAT_EQ(edited().mis_fin_dihed[0][0], 90.0f);
    EXPECT_FLOAT_EQ(edited().mis_fin_dihed[0][1], -90.0f);
}

TEST_F(WeaponWindows, TheFieldsShownFollowTheType)
{
    set.wbldW_tab = 0;
    open(608);
    wpn_struct &w = edited();
    const struct {
        int type;
        bool mass23, mass8, fins, gun;
    } cases[] = {
        {23, true, false, true, false},
        {8, false, true, true, false},
        {3, false, false, false, true},
        {1, false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        w.type = c.type;
        w.total_weapon_mass_max = 100.0f;
        w.mis_fin_z[0] = 1.0f;
        w.gun_del_psi_deg_max = 10.0f;
        frame();
        step(650, 665, 5);  // the mass of type 23
        EXPECT_EQ(w.total_weapon_mass_max, c.mass23 ? 101.0f : 100.0f);
        w.total_weapon_mass_max = 100.0f;
        step(390, 515, 5);  // the mass of types 8-22
        EXPECT_EQ(w.total_weapon_mass_max, c.mass8 ? 101.0f : 100.0f);
        step(390, 415, 2);
        EXPECT_EQ(w.mis_fin_z[0], c.fins ? 2.0f : 1.0f);
        step(420, 215, 2);
        EXPECT_EQ(w.gun_del_psi_deg_max, c.gun ? 11.0f : 10.0f);
    }
    // The type chosen by its button.
    click(45, 165 + 4);
    EXPECT_EQ(w.type, 23);
}

TEST_F(WeaponWindows, SaveOnlyWithANameAndTheWeaponQuestion)
{
    set.wbldW_tab = 0;
    open(608);
    set.weapn_name[0] = 0;
    set.wpn_mod = 0;
    frame();
    with_chooser({}, [] { click(100, 593); });  // no save button: nothing opens
    EXPECT_EQ(browser_steps_done, 0u);
    EXPECT_NE(wnd.top_win, WIN_FILE_SAVE);

    // New with a changed weapon asks first; cancelled, the weapon stays.
    edited().type = 23;
    set.wpn_mod = 1;
    click(100, 647);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(edited().type, 23);
    // Let go: a new default weapon.
    answers = {2};
    set.wpn_mod = 1;
    click(100, 647);
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_NE(edited().type, 23);
}

TEST_F(WeaponWindows, AnEditedWeaponIsSavedAndReadBackWithOnlyItsChange)
{
    set.wbldW_tab = 2;  // the seeker
    open(608);
    fs::create_directories(disk("Weapons"));
    C_to_C("Edited.wpn", set.weapn_name);
    C_to_C(installed("Weapons/Edited.wpn").c_str(), set.weapn_path);
    edited().mis_crat_per_deg_bore = 0.5f;
    ASSERT_EQ(weapon_save(0), 1);
    const auto before = file("Weapons/Edited.wpn");
    step(260, 165, 1);  // a tenth more
    EXPECT_NEAR(edited().mis_crat_per_deg_bore, 0.6f, 1e-5f);
    ASSERT_EQ(weapon_save(0), 1);
    EXPECT_EQ(set.wpn_mod, 0);
    const auto after = file("Weapons/Edited.wpn");
    ASSERT_EQ(before.size(), after.size());
    ASSERT_GT(before.size(), sizeof(wpn_struct));
    // The record follows a header: find where the member lies by its new value.
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) changed.push_back(i);
    ASSERT_FALSE(changed.empty());
    EXPECT_LT(changed.back() - changed.front(), sizeof(float));

    // Read back into the editor: the value, and the name kept.
    edited().mis_crat_per_deg_bore = 0.0f;
    char path[500];
    C_to_C(set.weapn_path, path);
    ASSERT_EQ(IO_wpn(0, 0, WPN_EDIT_SLOT, set.weapn_name, path, 1), 1);
    EXPECT_NEAR(edited().mis_crat_per_deg_bore, 0.6f, 1e-5f);
}

TEST_F(WeaponWindows, ADamagedWeaponFileChangesNothing)
{
    set.wbldW_tab = 0;
    open(608);
    fs::create_directories(disk("Weapons/Broken"));
    std::ofstream(disk("Weapons/Broken/broken.wpn")) << "not a weapon";
    C_to_C("Kept.wpn", set.weapn_name);
    edited().type = 14;
    set.wpn_mod = 0;
    with_chooser(pick_in(installed("Weapons/Broken/")), [] { EXPECT_EQ(weapon_open(), 0); });
    EXPECT_EQ(edited().type, 14);
    EXPECT_STREQ(set.weapn_name, "Kept.wpn");
    EXPECT_EQ(alerts.size(), 1u);
}

}  // namespace hullwright_weapon_windows_test
