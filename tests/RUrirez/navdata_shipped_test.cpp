// The navigation data the build lays out reads without an alert through the readers
// and the planet switch of both planets.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "IO_FIX.H"
#include "nav_fixture.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_navdata_shipped_test {

namespace {

class ShippedNavDataBothPlanets : public NavDataTest {
protected:
    void SetUp() override
    {
        NavDataTest::SetUp();
        const std::filesystem::path res = std::filesystem::path(KESTOVAR_INSTALL_DIR) / "Resources";
        if (!std::filesystem::exists(res / "Earth nav data" / "apt.dat")) GTEST_SKIP() << "no navigation data built";
        std::snprintf(ear_path, sizeof ear_path, "%s/", (res / "Earth nav data").string().c_str());
        std::snprintf(mar_path, sizeof mar_path, "%s/", (res / "Mars nav data").string().c_str());
        set_folder(cus_path, "no packages/");
    }
};

TEST_F(ShippedNavDataBothPlanets, BothPlanetsLoadInTheSimulatorAndTheEditor)
{
    for (int app : {APP_VANTREL, APP_TERRASHAPER}) {
        app_id = app;
        go_to_planet(0, 1);
        EXPECT_TRUE(alerts.seen.empty()) << (alerts.seen.empty() ? "" : alerts.seen[0].lines[0] + " " + alerts.seen[0].lines[3]);
        EXPECT_GT(vec_apt.size(), 1000u);
        EXPECT_GT(vec_nav.size(), 100u);
        EXPECT_GE(apt_hash_find("KSBD"), 0);
        // The lists a user picks from are in name order: an accented first letter stands with
        // its plain letter (they stood after Z).
        const auto in_order = [](const char(&a)[40], const char(&b)[40]) {
            const std::string x(a, strnlen(a, sizeof a)), y(b, strnlen(b, sizeof b));
            return name_order(x.c_str(), y.c_str()) <= 0 ? ::testing::AssertionSuccess()
                                                          : ::testing::AssertionFailure() << x << " before " << y;
        };
        for (std::size_t i = 1; i < vec_apt.size(); ++i) ASSERT_TRUE(in_order(vec_apt[i - 1].name, vec_apt[i].name));
        for (std::size_t i = 1; i < vec_nav.size(); ++i) {
            if (vec_nav[i - 1].type != vec_nav[i].type) continue;
            ASSERT_TRUE(in_order(vec_nav[i - 1].name, vec_nav[i].name));
        }
        if (app == APP_VANTREL) {
            EXPECT_GT(vec_fix.size(), 100u);
            EXPECT_GT(vec_awy.size(), 100u);
            for (const vec_apt_struct &a : vec_apt) ASSERT_FALSE(a.sta.empty() && !a.rwy.empty()) << a.id;
        }
        alerts.seen.clear();
        go_to_planet(1, 1);
        EXPECT_TRUE(alerts.seen.empty());
        EXPECT_GE(apt_hash_find("MAR1"), 0);
    }
}

}  // namespace

}  // namespace rurirez_navdata_shipped_test
