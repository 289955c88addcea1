// A new aircraft as the editor makes it, the smoothing of body sections, the labels the
// windows' fields carry and the field table's loop.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "HL_BTN.H"
#include "HL_TYPES_INS.H"
#include "PLN_EDIT.H"
#include "hullwright_harness.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_shapes_test {

using hullwright_test::Editor;

namespace {

namespace fs = std::filesystem;

class Shapes : public Editor {};

// Every float32 member of the stored aircraft body, as the layout table lists them: byte
// offset and count.
std::vector<std::pair<long, long>> body_floats()
{
    std::ifstream in(std::string(KESTOVAR_SOURCE_DIR) + "/tools/makers/acf_layout/pln_body.tsv");
    std::vector<std::pair<long, long>> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream row(line);
        std::string offset, member, type, dims;
        std::getline(row, offset, '\t');
        std::getline(row, member, '\t');
        std::getline(row, type, '\t');
        std::getline(row, dims, '\t');
        if (type != "float32") continue;
        long count = 1;
        std::smatch m;
        std::string rest = dims;
        while (std::regex_search(rest, m, std::regex("\\[(\\d+)\\]"))) {
            count *= std::stol(m[1]);
            rest = m.suffix();
        }
        out.push_back({std::stol(offset), count});
    }
    return out;
}

}  // namespace

TEST_F(Shapes, ANewAircraftStaysFiniteAndCarriesATailNumber)
{
    const auto floats = body_floats();
    ASSERT_GT(floats.size(), 300u);
    const std::regex tail("N[0-9]{3}[A-Z]{2}");
    std::string first;
    for (int run = 0; run < 2; ++run) {
        menu(PLN_CMD_NEW);
        ASSERT_TRUE(std::regex_match(std::string(pln[0].tailnum), tail)) << pln[0].tailnum;
        if (run == 0) first = pln[0].tailnum;
        EXPECT_EQ(set.acf_mod, 0);
        EXPECT_EQ(set.wpn_mod, 0);
        EXPECT_EQ(pln[0].name[0], 0);
        for (int slot = 0; slot <= WPN_EDIT_SLOT; ++slot)
            EXPECT_STREQ(pln[0].wpn[slot].mis_afl[0], "NACA 0009 (symmetrical).afl") << slot;
    }
    EXPECT_NE(first, pln[0].tailnum);  // a fresh one each time (a clash is 1 in 676,000)

    frames(1000);
    const unsigned char *body = reinterpret_cast<const unsigned char *>(&pln[0]);
    int bad = 0;
    for (const auto &f : floats)
        for (long i = 0; i < f.second; ++i) {
            float v;
            std::memcpy(&v, body + f.first + 4 * i, 4);
            if (!std::isfinite(v) && ++bad < 5) ADD_FAILURE() << "offset " << f.first + 4 * i << " is " << v;
        }
    EXPECT_EQ(bad, 0);
    EXPECT_TRUE(alerts.empty());
}

namespace {

// Body 44 of pln[0] as ellipses of half width w and half height h centred at height c.
void elliptic_fuselage(float w, float h, float c)
{
    pln_struct &a = pln[0];
    a.body_r[PART_FUSELAGE] = 20.0f;
    for (int s = 0; s < 12; ++s)
        for (int j = 0; j < 18; ++j) {
            const float ang = acf_section_angle(j, 18);
            a.body_X[PART_FUSELAGE][s][j] = w * std::sin(ang);
            a.body_Y[PART_FUSELAGE][s][j] = c + h * std::cos(ang);
            a.body_Z[PART_FUSELAGE][s][j] = 2.0f * s;
        }
}

}  // namespace

TEST_F(Shapes, SmoothingKeepsAnEllipseAndModeOneKeepsTheMeanRadius)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        elliptic_fuselage(3.0f, 2.0f, 0.5f);
        static pln_struct before;
        before = pln[0];
        smoothit_main(PART_FUSELAGE, mode, 0);
        for (int s = 0; s < 12; ++s)
            for (int j = 0; j < 18; ++j) {
                EXPECT_NEAR(pln[0].body_X[44][s][j], before.body_X[44][s][j], 1e-4f);
                EXPECT_NEAR(pln[0].body_Y[44][s][j], before.body_Y[44][s][j], 1e-4f);
                EXPECT_NEAR(pln[0].body_Z[44][s][j], before.body_Z[44][s][j], 1e-4f);
            }
    }

    // A lumpy body: mode 1 evens it out and keeps its size.
    elliptic_fuselage(3.0f, 2.0f, 0.5f);
    for (int s = 1; s < 11; ++s) pln[0].body_X[44][s][3] *= (s % 2 ? 1.4f : 0.6f);
    const float r0 = smoothit_ret_ave_rad(44, 12, 18);
    const float lump = std::fabs(pln[0].body_X[44][5][3] - pln[0].body_X[44][6][3]);
    smoothit_main(44, 1, 0);
    EXPECT_NEAR(smoothit_ret_ave_rad(44, 12, 18), r0, 1e-3f * r0);
    EXPECT_LT(std::fabs(pln[0].body_X[44][5][3] - pln[0].body_X[44][6][3]), lump);
}

TEST_F(Shapes, SmoothingKeepsEveryPointWithinTheBodysRadius)
{
    elliptic_fuselage(3.0f, 2.0f, 0.0f);
    pln[0].body_r[44] = 2.5f;  // the sides reach past it
    smoothit_main(44, 0, 0);
    for (int s = 0; s < 12; ++s)
        for (int j = 0; j < 18; ++j) {
            EXPECT_LE(std::fabs(pln[0].body_X[44][s][j]), 2.5f);
            EXPECT_LE(std::fabs(pln[0].body_Y[44][s][j]), 2.5f);
        }
    // The gear legs have no sections: nothing to do, nothing touched.
    static pln_struct before;
    before = pln[0];
    for (int leg = 67; leg <= 72; ++leg) smoothit_main(leg, 1, 0);
    EXPECT_EQ(std::memcmp(&before, &pln[0], sizeof before), 0);
}

TEST_F(Shapes, LabelsOfPositionsAndParts)
{
    char out[500];
    const char *sentence = " is. The reference point may be any point on the aircraft, but you have to use the SAME "
                           "reference point for ALL the data you enter on the aircraft. The nose of the aircraft is a "
                           "typical reference point.";
    const struct {
        char axis;
        const char *where;
    } axes[] = {{'x', "This is how far to the side of the reference point the "},
                {'y', "This is how far above the reference point the "},
                {'z', "This is how far behind the reference point the "},
                {'q', ""}};
    for (const auto &a : axes) {
        SCOPED_TRACE(a.axis);
        xyz_name("arm|ft{ wing", a.axis, out);
        EXPECT_EQ(std::string(out), std::string("arm|ft { ") + a.where + "wing" + sentence);
    }
    // Whatever the help, the text stops at 499 characters.
    xyz_name(("arm|ft{ " + std::string(600, 'h')).c_str(), 'x', out);
    EXPECT_EQ(std::strlen(out), 499u);

    label_part("flap|on{ The element has a flap.", out, 1, 0);
    EXPECT_STREQ(out, "flap| { The element has a flap.");
    label_part("flap|on{ The element has a flap.", out, 0, 1);
    EXPECT_STREQ(out, "|on { The element has a flap.");
}

TEST_F(Shapes, AFieldTableEditsItsMembersInTheirUnits)
{
    // A window of two fields bound to an engine's values, the second shown in inches.
    static const pln_field fields[] = {
        {PF_RANGE, 100, 600, 101, 0, [](int k) { return &pln[0].SFC[k]; }, nullptr, 3, 2, 0.0f, 2.0f, 1.0f, nullptr},
        {PF_NUMBER, 100, 500, 102, 0, [](int k) { return &pln[0].Croot[k]; }, nullptr, 4, 1, 0.0f, 0.0f, 12.0f,
         nullptr},
        {PF_CHECK, 100, 400, 103, 0, nullptr, [](int k) { return &pln[0].part_eq[k + 44]; }, 0, 0, 0, 0, 0, nullptr},
    };
    static int changes;
    changes = 0;
    program_hooks.APPLICATION_update = [] {
        BTN_fillwin(1, 18);
        changes += pln_fields(fields, 2);
    };
    VEZEZU_startwind(PLN_WIN_WEIGHT, "test");
    pln[0].SFC[2] = 1.95f;
    pln[0].Croot[2] = 0.3f;
    const unsigned bits_before = [] {
        unsigned u;
        std::memcpy(&u, &pln[0].Croot[2], 4);
        return u;
    }();
    frames(100);  // left alone, the shown value never goes back into the record
    unsigned bits;
    std::memcpy(&bits, &pln[0].Croot[2], 4);
    EXPECT_EQ(bits, bits_before);
    EXPECT_EQ(changes, 0);

    // The hundredths digit of the first field raised past its range: kept at 2.
    for (int i = 0; i < 8; ++i) click(100 + 10 * 2 + 5, 606);
    EXPECT_FLOAT_EQ(pln[0].SFC[2], 2.0f);
    // 3.6 inches shown; the tenths raised to 3.7 stores 3.7 / 12 feet.
    click(100 + 10 * 3 + 5, 506);
    EXPECT_FLOAT_EQ(pln[0].Croot[2], 3.7f / 12.0f);
    EXPECT_GT(changes, 0);
    // A value that is not a number shows as 0 and is not spread: typed over, it is a number.
    pln[0].Croot[2] = std::nanf("");
    frame();
    EXPECT_TRUE(std::isnan(pln[0].Croot[2]));
    click(100 + 10 * 3 + 5, 506);
    EXPECT_FLOAT_EQ(pln[0].Croot[2], 0.1f / 12.0f);
    // The check box.
    pln[0].part_eq[46] = 0;
    click(100, 404);
    EXPECT_EQ(pln[0].part_eq[46], 1);
    program_hooks.APPLICATION_update = APPLICATION_update;
}

}  // namespace hullwright_shapes_test
