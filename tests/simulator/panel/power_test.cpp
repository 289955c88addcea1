// The electrical bus as the flight model and the keys see it: batteries or running engines,
// the bus failure, the avionics switch and the generators.
#include <gtest/gtest.h>

#include <cstring>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL.H"

namespace {

TEST(PanelPower, BatteriesOrEnginesFeedTheBus)
{
    struct row {
        const char *what;
        int battery, avionics, bus_failed;
        float volts[2], n1[2];
        float ratio;
        int powered, avionics_powered;
    } rows[] = {
        {"dark", 0, 1, 0, {0, 0}, {0, 0}, 0.0f, 0, 0},
        {"two batteries", 1, 1, 0, {0.3f, 0.4f}, {0, 0}, 0.7f, 1, 1},
        {"full batteries", 1, 0, 0, {1, 1}, {0, 0}, 1.0f, 1, 0},
        {"battery off, engines turn", 0, 1, 0, {1, 1}, {5, 2}, 0.7f, 1, 1},
        {"battery on, engines ignored", 1, 1, 0, {0, 0}, {50, 50}, 0.0f, 0, 0},
        {"barely", 0, 1, 0, {0, 0}, {0.1f, 0}, 0.01f, 0, 0},
        {"bus failed", 1, 1, 1, {1, 1}, {50, 50}, 0.0f, 0, 0},
    };
    for (const row &r : rows) {
        std::memset(&flt[0], 0, sizeof flt[0]);
        std::memset(&set, 0, sizeof set);
        set.battery_on = r.battery, set.avionics_on = r.avionics;
        if (r.bus_failed) flt[0].fail_stat[44] = 6;
        for (int e = 0; e < 2; ++e) flt[0].ENGN_bat_volt[e] = r.volts[e], flt[0].ENGN_N1_[e] = r.n1[e];
        EXPECT_NEAR(bus_power_ratio(), r.ratio, 1e-6f) << r.what;
        EXPECT_EQ(bus_has_power(), r.powered) << r.what;
        EXPECT_EQ(avionics_have_power(), r.avionics_powered) << r.what;
    }
}

TEST(PanelPower, AnyWorkingGeneratorSwitchedOn)
{
    std::memset(&flt[0], 0, sizeof flt[0]);
    std::memset(&set, 0, sizeof set);
    EXPECT_EQ(generator_on(), 0);
    set.generators_on[2] = 1;
    flt[0].fail_stat[116] = 6;
    EXPECT_EQ(generator_on(), 0);
    set.generators_on[7] = 1;
    EXPECT_EQ(generator_on(), 1);
}

}  // namespace
