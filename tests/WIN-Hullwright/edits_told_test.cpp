// Every way the aircraft or the edited weapon is changed tells the change where it is made:
// the fields of the tables, the boxes and lists beside them, the drags in the views, the
// buttons, the keys and the menu's commands each mark what they changed (the aircraft, or in
// the weapon editor the weapon) and nothing else, so the save questions ask about it.
#include <cstring>
#include <functional>
#include <string>

#include "HL_PARTS.H"
#include "PLN_WINDOWS.H"
#include "window_fields.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_WINDOWS.H"
#include "IO_PRF.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_edits_told_test {

using hullwright_test::WindowFields;

namespace {

// Adds nothing to WindowFields; it only gives the test a suite name of its own.
class EditsTold : public WindowFields {};

// Which flag a row expects to be raised: aircraft stands for set.acf_mod, weapon for set.wpn_mod.
// There is no value for both, since an edit must raise exactly one.
enum class told { aircraft, weapon };

// The section views' columns (mode 0) and their centre line; the long views' side view.
float column(int s) { return 20.0f + 83.0f * s; }
// Taken with column(): column(5) is 20 + 83 * 5 = 435, so the section drags below run from (445,
// 226) to (465, 246).
constexpr float COLUMN_CENTRE = 226.0f;

}  // namespace

// Runs one table of edits through the same steps: read the aircraft, open the window, prepare,
// clear both flags, edit, then compare the aircraft's bytes and the two flags.
TEST_F(EditsTold, EveryKindOfEditMarksWhatItChanged)
{
    // The menu rows capture this because menu() is a member called on the fixture; the other rows
    // need only globals and helpers that can be called without an object.
    const struct {
        const char *what;
        int win, tab, mode;           // the window (0: the main screen), its tab, the body views' mode
        // Whatever this writes is not counted as the edit: the flags are cleared and the bytes
        // copied after it has run.
        std::function<void()> ready;  // the aircraft as the edit finds it, once the window is open
        std::function<void()> edit;
        told marks;
    } rows[] = {
        {"a number field of a table", PLN_WIN_SYSTEMS, 0, 0, [] {}, [] { step(175, 315, 0); }, told::aircraft},
        {"a check box of a table", PLN_WIN_ENGINES, 0, 0, [] {}, [] { tick(145, 485); }, told::aircraft},
        {"a list of a table: an engine's type", PLN_WIN_ENGINES, 1, 0,
         [] { pln[0].engn_type[0] = ENGN_TYPE_JET_HIGH_BYPASS; }, [] { choose(126 + 6, 665, ENGN_TYPE_PISTON_CARB); },
         told::aircraft},
        {"a body's box beside its fields", PLN_WIN_FUSELAGE, 0, 0, [] {}, [] { tick(48, 519); }, told::aircraft},
        {"a point dragged in a section's view", PLN_WIN_FUSELAGE, 0, 0, [] {},
         [] { drag(column(5) + 10, COLUMN_CENTRE, column(5) + 30, COLUMN_CENTRE + 20); }, told::aircraft},
        {"a section's shape copied to the next", PLN_WIN_FUSELAGE, 0, 0,
         [] { pln[0].body_X[44][6][3] += 1.0f; }, [] { click(column(5) + 55, 237 - 82); }, told::aircraft},
        {"a point dragged in a long view", PLN_WIN_FUSELAGE, 0, 1, [] {}, [] { drag(500, 346, 600, 360); },
         told::aircraft},
        {"every section's stations evened", PLN_WIN_FUSELAGE, 0, 1, [] { pln[0].body_Z[44][3][4] += 1.0f; },
         [] { click(885, wnd.win_dy - 92); }, told::aircraft},
        {"a body copied from another", PLN_WIN_MISC_BODIES, 1, 0,
         [] { pln[0].body_r[45] = 3.0f, pln[0].body_r[46] = 1.0f; }, [] { click(360, 549); }, told::aircraft},
        {"a door's corner dragged", PLN_WIN_LANDING_GEAR, 1, 0,
         [] {
             // The drag must start on a corner. Corner 3 is (-0.5, -1.0), and at 55 to the unit
             // around (106, 136) that is (78.5, 81), where the drag begins. Index 2 holds the
             // value across, index 1 the value upwards.
             pln_struct &a = pln[0];
             a.gear_door_typ[0] = 1;
             a.gear_door_size = 2.0f;
             const float corners[4][2] = {{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, -1.0f}, {-0.5f, -1.0f}};
             for (int c = 0; c < 4; ++c)
                 a.gear_door_geo[0][c][2] = corners[c][0], a.gear_door_geo[0][c][1] = corners[c][1];
         },
         [] { drag(106 - 0.5f * 55, 136 - 1.0f * 55, 106 - 1.0f * 55, 136 - 1.5f * 55); }, told::aircraft},
        {"an instrument dragged on the panel", PLN_WIN_PANEL, 0, 0,
         [] {
             set.interface_x = 857, set.interface_y = 654;
             // Instrument 6 is put at (300, 300), the very point where the drag starts.
             pln[0].ins_type[6] = 1, pln[0].ins_x[6] = pln[0].ins_y[6] = 300.0f, pln[0].ins_size[6] = 1.0f;
         },
         [] { drag(300, 300, 400, 250); }, told::aircraft},
        {"an instrument moved by an arrow key", PLN_WIN_PANEL, 0, 0,
         [] {
             // The key row makes no click, so the instrument to move is selected here; it has to
             // be the same index as the one placed below.
             set.ins_sel = 7;
             pln[0].ins_x[7] = 500.0f, pln[0].ins_y[7] = 400.0f;
         },
         [] { key(PLAT_VK_RIGHT); }, told::aircraft},
        {"a custom dial's box", PLN_WIN_CUSTOM_INSTRUMENTS, 0, 0, [] {},
         [] { tick(custom_item_x(0) + 5, 660); }, told::aircraft},
        {"the tail number's wheel", PLN_WIN_SPEEDS, 0, 0, [] {}, [] { step(35, 666, 0); }, told::aircraft},
        {"the author typed", PLN_WIN_SPEEDS, 0, 0, [] {},
         [] {
             // The click comes first, to open the field; the text then goes straight into the
             // input buffer, and the frame lets the window take it up.
             click(130, 694);
             C_to_C("A designer", g_cs_input);
             frame();
         },
         told::aircraft},
        {"a speed shown in miles an hour", PLN_WIN_SPEEDS, 0, 0, [] { pln[0].asi_kts = 0; },
         [] { step(88, 515, 0); }, told::aircraft},
        {"the airspeed unit chosen", PLN_WIN_SPEEDS, 0, 0, [] { pln[0].asi_kts = 1; }, [] { choose(650, 65, 1); },
         told::aircraft},
        {"a warning's box", PLN_WIN_SPEEDS, 0, 0, [] { pln[0].warn1EQ = 0; }, [] { tick(730, 230); },
         told::aircraft},
        {"a pylon's position", PLN_WIN_PYLONS, 0, 0, [] {}, [] { step(480, 615, 1); }, told::aircraft},
        {"an element's aileron box", PLN_WIN_WINGS, 0, 0, [] { pln[0].ail1[9][0] = 0; }, [] { tick(126, 330); },
         told::aircraft},
        {"a station cleared", PLN_WIN_WEAPON_STATIONS, 0, 0,
         [] {
             // The station needs something in it, or clearing it would change no bytes and the row
             // would fail.
             C_to_C("Missile.wpn", pln[0].wpn_name[0]);
             pln[0].Zwpn_att[0] = 3.0f;
         },
         [] { click(650, 554); }, told::aircraft},
        {"the weapon's field", PLN_WIN_WEAPON_EDITOR, 0, 0, [] { pln[0].wpn[WPN_EDIT_SLOT].type = 23; },
         [] { step(650, 665, 5); }, told::weapon},
        {"the weapon's type", PLN_WIN_WEAPON_EDITOR, 0, 0, [] { pln[0].wpn[WPN_EDIT_SLOT].type = 23; },
         [] { tick(45, 545); }, told::weapon},
        {"the weapon's shape dragged", PLN_WIN_WEAPON_EDITOR, 3, 0, [] {},
         [] { drag(column(5) + 10, COLUMN_CENTRE, column(5) + 30, COLUMN_CENTRE + 20); }, told::weapon},
        {"the fuselage smoothed from the menu", 0, 0, 0, [] {}, [this] { menu(PLN_CMD_SMOOTH_FUSELAGE); },
         told::aircraft},
        {"the weapon's shape rounded from the menu", 0, 0, 0,
         [] {
             pln_struct &a = pln[0];
             a.body_r[WPN_EDIT_SLOT] = 1.0f;
             // Across the ring the values repeat 0, 0.2, 0.4, which is no round shape, so the
             // rounding has something to change.
             for (int s = 0; s < 12; ++s)
                 for (int j = 0; j < 18; ++j) a.body_X[WPN_EDIT_SLOT][s][j] = 0.2f * static_cast<float>(j % 3);
         },
         [this] { menu(PLN_CMD_ROUND_WEAPON); }, told::weapon},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // Reading the aircraft again keeps one row's edit out of the next. A failed ASSERT ends
        // the whole test, so the rows after it do not run.
        ASSERT_EQ(read_acf(1, 0), 1);
        // One window is opened per row, so every window's tab can take the row's number without
        // choosing which applies.
        set.engnW_tab = set.gearW_tab = set.limsW_tab = set.miscW_tab = set.pylnW_tab = set.wingW_tab = r.tab;
        set.wbldW_tab = r.tab;
        set.edit_type = r.mode;
        // The rows give fixed screen positions, which hold only at this zoom and with no pan.
        set.fuse_zoom = 1.0f;
        set.fuse_osx = set.fuse_osy = 0.0f;
        // Typing begun in an earlier row, such as the author's, must not go on in this one.
        mnu.entry_field = -1;
        if (r.win) open(r.win);
        else VEZEZU_startwind(WIN_MAIN, "test");
        r.ready();
        // Drawing can itself correct values, as the engine window does with a propeller direction
        // of 0. These frames let that happen before the flags are cleared and the copy is made.
        frames(2);
        set.acf_mod = set.wpn_mod = 0;
        // The length is given, so zero bytes are copied too. The edited weapon lies in pln[0] as
        // well, so one copy serves both kinds of row.
        const std::string before(reinterpret_cast<const char *>(&pln[0]), sizeof(pln_struct));
        r.edit();
        // Tells a click that missed its target from an edit that was made but not marked; both
        // would leave the flags at 0.
        ASSERT_FALSE(before == std::string(reinterpret_cast<const char *>(&pln[0]), sizeof(pln_struct)))
            << "the edit changed nothing";
        // Both flags are checked in each row: a weapon row wants acf_mod 0 and wpn_mod 1, so
        // marking both fails as well.
        EXPECT_EQ(set.acf_mod, r.marks == told::aircraft ? 1 : 0);
        EXPECT_EQ(set.wpn_mod, r.marks == told::weapon ? 1 : 0);
    }
    // The message is built only on failure, when there is at least one alert, so alerts[0] exists.
    EXPECT_TRUE(alerts.empty()) << alerts[0].lines[0];
}

}  // namespace hullwright_edits_told_test
