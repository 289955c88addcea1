// One change made in each window reaches the saved file, and nothing else in it moves: the
// airliner saved before and after the change differ only in the member the field edits. A
// window only looked at changes nothing.
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "window_fields.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_window_round_trip_test {

using hullwright_test::WindowFields;

namespace {

class WindowRoundTrip : public WindowFields {
protected:
    // pln[0] written to rel, its own path kept.
    void write_to(const char *rel)
    {
        char keep[500];
        C_to_C(pln[0].path, keep);
        C_to_C(installed(rel).c_str(), pln[0].path);
        EXPECT_EQ(IO_acf(1, 0, 0), 1);
        C_to_C(keep, pln[0].path);
    }
    // pln[0] written to rel and read back whole.
    std::vector<unsigned char> saved(const char *rel)
    {
        write_to(rel);
        C_to_C(installed(rel).c_str(), pln[1].path);
        EXPECT_EQ(IO_acf(0, 1, 0), 1);
        std::memset(pln[1].path, 0, sizeof pln[1].path);  // where it was read from
        const auto *b = reinterpret_cast<const unsigned char *>(&pln[1]);
        return std::vector<unsigned char>(b, b + sizeof(pln_struct));
    }
    // pln[0] written to rel, the file's bytes.
    std::vector<unsigned char> file_of(const char *rel)
    {
        write_to(rel);
        std::ifstream in(disk(rel), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }
};

// Where the record in memory differs from `was`: the first few offsets, for the message.
std::string changed_bytes(const pln_struct &now, const std::vector<unsigned char> &was)
{
    const auto *b = reinterpret_cast<const unsigned char *>(&now);
    std::string out;
    int shown = 0;
    for (std::size_t i = 0; i < was.size() && shown < 6; ++i)
        if (b[i] != was[i]) {
            out += std::to_string(i) + " ";
            ++shown;
        }
    return out;
}

}  // namespace

TEST_F(WindowRoundTrip, OneChangeInEachWindowIsSavedAndNothingElse)
{
    const struct {
        int win, tab;
        float x, y;
        int digit;
        std::size_t offset, size;
    } cases[] = {
        // The first wing's first element, and its mirror image on part 8 that follows it.
        {407, 0, 110, 365, 1, offsetof(pln_struct, incidence) + sizeof(float) * (8 * 10), sizeof(float) * 11},
        {412, 0, 127, 419, 1, offsetof(pln_struct, fuse_cd), sizeof(float)},
        {404, 2, 250, 215, 0, offsetof(pln_struct, snd_kias), sizeof(float)},
        {417, 0, 580, 65, 1, offsetof(pln_struct, slat_inc), sizeof(float)},
        {405, 0, 175, 315, 0, offsetof(pln_struct, battery_rat), sizeof(float)},
        {419, 0, 860, 65, 0, offsetof(pln_struct, brake_co), sizeof(float)},
        {400, 0, 88, 115, 1, offsetof(pln_struct, Gpos), sizeof(float)},
        {421, 0, 120, 65, 7, offsetof(pln_struct, m_displaced), sizeof(float)},
        {602, 0, 200, 465, 1, offsetof(pln_struct, cyclic_elev), sizeof(float)},
        {603, 0, 500, 665, 1, offsetof(pln_struct, stab_roll), sizeof(float)},
        {605, 0, 96, 565, 2, offsetof(pln_struct, ASmaxp_lo), sizeof(float)},
        {607, 0, 50, 550, 2, offsetof(pln_struct, Zwpn_att), sizeof(float)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.win);
        set.wingW_tab = set.engnW_tab = set.gearW_tab = set.wdefW_tab = c.tab;
        set.edit_type = 0;
        ASSERT_EQ(read_acf(1, 0), 1);
        open(c.win);
        frames(100);  // the resting attitude settles
        const auto before = saved("Aircraft/before.acf");
        step(c.x, c.y, c.digit);
        const auto after = saved("Aircraft/after.acf");
        ASSERT_EQ(before.size(), after.size());
        int inside = 0, outside = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] == after[i]) continue;
            if (i >= c.offset && i < c.offset + c.size) ++inside;
            else if (++outside < 5) ADD_FAILURE() << "byte " << i << " changed";
        }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
    }
    EXPECT_TRUE(alerts.empty());
}

namespace {

// The airliner with values a file may hold but no field's limits allow, in the fields of the
// panel, custom instrument, airfoil, speeds and weapon windows: each only drawn must keep them.
void beyond_the_fields(pln_struct &a)
{
    set.ins_sel = 0;
    a.ins_size[0] = 0.1f;  // below 0.25
    a.cus_rnd_use[0] = a.cus_non_lin[0] = 1;
    a.cus_rnd_lo_val[0] = 123456.0f;  // four digits
    a.cus_rnd_hi_val[0] = -20000.0f;
    a.cus_rnd_lo_ang[0] = 2000.0f;  // three digits
    a.cus_rnd_hi_ang[0] = -2000.0f;
    a.cus_doub_val[0] = 50000.0f;
    a.cus_dig_use[1] = 1;
    a.cus_dig_offset[1] = 5000.0f;  // 6 digits, 3 of them decimals
    a.cus_dig_scale[1] = -5000.0f;
    a.cus_dig_dig[1] = 0;  // 1..6
    a.cus_dig_dec[1] = 9;  // 0..6
    a.varinc[9] = 1;       // the first wing's second incidence, -90..90
    a.varsweep[9] = a.vardihed[9] = 0;
    a.inc2[9] = -95.0f;
    a.HUD_type = 3;        // three items
    a.lanlite_steers = 2;  // two items
    a.wpn[WPN_EDIT_SLOT].type = 8;
    a.wpn[WPN_EDIT_SLOT].warhead_type = 7;  // five items
}

}  // namespace

// Every window, on every tab and in every body editing mode, opened, drawn and closed with its
// close box over each aircraft the installation ships and the airliner with values beyond its
// fields' limits: the aircraft stays as the frames left it on the empty screen, in memory
// after each window and in its saved file at the end. (A field's limits applied to the stored
// value while it was drawn raised the stability augmentation's high speeds from 0 to 1 and the
// element count of an absent additional wing; the panel, custom instrument, airfoil, speeds
// and weapon windows did the same to their values.)
TEST_F(WindowRoundTrip, LookingThroughEveryWindowLeavesEachShippedAircraftAsLoaded)
{
    const struct {
        const char *acf;
        void (*odd)(pln_struct &);  // changed once read; null: as shipped
    } shipped[] = {
        {"Aircraft/General Aviation/Columbia 400-Turbo-HITS/Columbia 400.acf", nullptr},
        {"Aircraft/General Aviation/Trainer/Trainer.acf", nullptr},
        {"Aircraft/Heavy Metal/B-52G NASA/B-52G NASA.acf", nullptr},
        {"Aircraft/Heavy Metal/KC-10/KC-10.acf", nullptr},
        {"Aircraft/Heavy Metal/B747-400 United/United-Air.acf", nullptr},
        {"Aircraft/Space Ships/Space Shuttle/Shuttle Orbiter.acf", nullptr},
        {"Aircraft/Helicopters/Helicopter/Helicopter.acf", nullptr},
        {"Aircraft/Gliders/Glider/Glider.acf", nullptr},
        {"Aircraft/Heavy Metal/B747-400 United/United-Air.acf", beyond_the_fields},
    };
    // The panel window sizes each instrument from its installed picture every frame, as the
    // batch re-save does: those two members are the panel's, not the user's.
    const std::size_t sizes_from = offsetof(pln_struct, ins_delx);
    const std::size_t sizes_to = offsetof(pln_struct, ins_dely) + sizeof pln[0].ins_dely;
    static_assert(offsetof(pln_struct, ins_dely) == offsetof(pln_struct, ins_delx) + sizeof pln[0].ins_delx,
                  "the picture sizes lie together");
    for (const auto &s : shipped) {
        SCOPED_TRACE(std::string(s.acf) + (s.odd ? " beyond its fields" : ""));
        copy_aircraft(s.acf, "Aircraft/Looked/at.acf");
        C_to_C("at.acf", pln[0].name);
        C_to_C(installed("Aircraft/Looked/at.acf").c_str(), pln[0].path);
        ASSERT_EQ(read_acf(1, 0), 1);
        if (s.odd) s.odd(pln[0]);
        ASSERT_EQ(wnd.top_win, WIN_MAIN);
        frames(100);  // what the frame derives (the wings' present sweep and dihedral) settles
        const auto loaded = file_of("Aircraft/Looked/saved.acf");
        const auto *b = reinterpret_cast<const unsigned char *>(&pln[0]);
        std::vector<unsigned char> as_read(b, b + sizeof(pln_struct));
        for (int w = 0; w < pln_window_count; ++w) {
            const pln_window &row = pln_windows[w];
            const int tabs = row.tab ? row.tabs : 1;
            for (int tab = 0; tab < tabs; ++tab) {
                if (row.tab) set.*row.tab = tab;
                const int modes = has_body_mode_strip(row.id) || (row.id == 608 && tab == 3) ? 3 : 1;
                for (int mode = 0; mode < modes; ++mode) {
                    SCOPED_TRACE(std::to_string(row.id) + " tab " + std::to_string(tab) + " mode " +
                                 std::to_string(mode));
                    set.edit_type = mode;
                    open(row.id);
                    frames(2);
                    click(10, wnd.win_dy - 10);  // the close box
                    EXPECT_EQ(wnd.top_win, WIN_MAIN);
                    if (row.id == 401)
                        std::memcpy(as_read.data() + sizes_from, b + sizes_from, sizes_to - sizes_from);
                    if (std::memcmp(&pln[0], as_read.data(), as_read.size()) == 0) continue;
                    ADD_FAILURE() << "bytes changed at " << changed_bytes(pln[0], as_read);
                    std::memcpy(&pln[0], as_read.data(), as_read.size());  // the next window sees it as read
                }
            }
        }
        set.edit_type = 0;
        const auto after = file_of("Aircraft/Looked/saved.acf");
        ASSERT_EQ(after.size(), loaded.size());
        const std::size_t header = after.size() - ACF_BODY_BYTES;  // the format letter and version
        int differ = 0;
        for (std::size_t i = 0; i < after.size(); ++i)
            if (after[i] != loaded[i] && !(i >= header + sizes_from && i < header + sizes_to)) ++differ;
        EXPECT_EQ(differ, 0);
    }
}

}  // namespace hullwright_window_round_trip_test
