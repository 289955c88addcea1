// One change made in each window reaches the saved file, and nothing else in it moves: the
// airliner saved before and after the change differ only in the member the field edits.
#include <cstddef>
#include <cstring>
#include <vector>

#include "window_fields.H"

using hullwright_test::WindowFields;

namespace {

class WindowRoundTrip : public WindowFields {
protected:
    // pln[0] written to rel and read back whole.
    std::vector<unsigned char> saved(const char *rel)
    {
        char keep[500];
        C_to_C(pln[0].path, keep);
        C_to_C(installed(rel).c_str(), pln[0].path);
        EXPECT_EQ(IO_acf(1, 0, 0), 1);
        C_to_C(keep, pln[0].path);
        C_to_C(installed(rel).c_str(), pln[1].path);
        EXPECT_EQ(IO_acf(0, 1, 0), 1);
        std::memset(pln[1].path, 0, sizeof pln[1].path);  // where it was read from
        const auto *b = reinterpret_cast<const unsigned char *>(&pln[1]);
        return std::vector<unsigned char>(b, b + sizeof(pln_struct));
    }
};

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
        {407, 0, 130, 365, 1, offsetof(pln_struct, incidence) + sizeof(float) * (8 * 10), sizeof(float) * 11},
        {412, 0, 127, 419, 1, offsetof(pln_struct, fuse_cd), sizeof(float)},
        {404, 2, 250, 215, 0, offsetof(pln_struct, snd_kias), sizeof(float)},
        {417, 0, 580, 65, 1, offsetof(pln_struct, slat_inc), sizeof(float)},
        {405, 0, 175, 315, 0, offsetof(pln_struct, battery_rat), sizeof(float)},
        {419, 0, 860, 65, 0, offsetof(pln_struct, brake_co), sizeof(float)},
        {400, 0, 88, 115, 1, offsetof(pln_struct, Gpos), sizeof(float)},
        {421, 0, 120, 65, 7, offsetof(pln_struct, m_displaced), sizeof(float)},
        {602, 0, 200, 465, 1, offsetof(pln_struct, cyclic_elev), sizeof(float)},
        {603, 0, 500, 665, 1, offsetof(pln_struct, stab_roll), sizeof(float)},
        {605, 0, 80, 565, 2, offsetof(pln_struct, ASmaxp_lo), sizeof(float)},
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
