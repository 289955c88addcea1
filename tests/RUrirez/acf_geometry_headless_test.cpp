// The aircraft's geometry builds without a display or a GL context, as the flight model
// builds it: in a process of its own that never opens a window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "HL_DRPLANE.H"
#include "test_aircraft.H"

namespace {

// 0 when the geometry of the test aircraft came out whole and as the full load builds it.
int build_headless()
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    app_id = APP_VANTREL;
    test_aircraft::build(0);
    acf_build_geometry(0);
    const pln_struct &a = pln[0];
    if (!(a.size_x > 4.0f && a.size_z > 3.0f)) return 1;  // the wing's span, the fuselage's length
    for (int s = 0; s < 8; ++s)
        for (int k = 0; k < 14; ++k) {
            const float *n = a.n_xyz[9][s][k];
            if (std::fabs(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) - 1.0f) > 1e-4f) return 2;
        }
    // The texture-less full load builds the very same geometry.
    auto built = std::make_unique<pln_struct>(a);
    load_plane_geo(0, 0, 0, 0);
    return std::memcmp(built.get(), &pln[0], sizeof(pln_struct)) == 0 ? 0 : 3;
}

TEST(AcfGeometryDeathTest, BuildsWithoutAnyGlContext)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(build_headless()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
