// The in-region airport list of a busy region: it holds the airports nearest the region's
// middle and the selected one, never merely the first ones by id.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "HL_TYPES.H"
#include "SCENERY.H"

namespace {

vec_apt_struct airport(const char *id, float lat, float lon)
{
    vec_apt_struct a{};
    std::snprintf(a.id, sizeof a.id, "%s", id);
    vec_rwy_struct r{};
    r.lat = lat, r.lon = lon;
    r.len = 300.0f, r.width = 20.0f;  // a runway of a size: it gets pavement without a notice
    a.rwy.push_back(r);
    return a;
}

bool listed(int apt)
{
    for (int k = 0; k <= apt_lcl_max; ++k)
        if (apt_lcl_to_wrl[k] == apt) return true;
    return false;
}

class RegionLists : public ::testing::Test {
protected:
    std::vector<vec_apt_struct> keep = vec_apt;
    int keep_sel = msc.loc_apt_wrl;
    void SetUp() override
    {
        prg.planet = 0;
        env.lat_sou = 33;
        env.lon_wes = -119;
        vec_apt.clear();
        // 300 heliports with numbers for names along the region's south-west edge, sorted
        // before the field in the middle, then the field and one outside the region.
        for (int i = 0; i < 300; ++i) {
            char id[5];
            std::snprintf(id, sizeof id, "%02d%c%c", i % 100, 'A' + i / 100, 'H');
            vec_apt.push_back(airport(id, 33.01f + 0.001f * static_cast<float>(i), -118.99f));
        }
        vec_apt.push_back(airport("KSBD", 34.0f, -117.5f));
        vec_apt.push_back(airport("KZZZ", 40.0f, -100.0f));
        msc.loc_apt_wrl = 0;
    }
    void TearDown() override
    {
        vec_apt = keep;
        msc.loc_apt_wrl = keep_sel;
        build_region_lists();
    }
};

TEST_F(RegionLists, BusyRegionKeepsTheNearestAndTheSelected)
{
    build_region_lists();
    EXPECT_EQ(apt_lcl_max, APT_LCL_SLOTS - 1);
    EXPECT_TRUE(listed(300)) << "the field in the region's middle";
    EXPECT_TRUE(listed(0)) << "the selected airport";
    EXPECT_FALSE(listed(301)) << "outside the region";
    EXPECT_TRUE(vec_apt[301].inreg == 0 && vec_apt[300].inreg == 1);
    // The list keeps the airports' own order.
    for (int k = 1; k <= apt_lcl_max; ++k) EXPECT_LT(apt_lcl_to_wrl[k - 1], apt_lcl_to_wrl[k]);
}

TEST_F(RegionLists, QuietRegionListsEveryAirportInIt)
{
    vec_apt.erase(vec_apt.begin() + 10, vec_apt.begin() + 300);
    build_region_lists();
    EXPECT_EQ(apt_lcl_max, 10);
    for (int a = 0; a <= 10; ++a) EXPECT_TRUE(listed(a)) << a;
}

}  // namespace
