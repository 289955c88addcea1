// Vantrel started as the program starts on a fresh installation in the test's own folder, for
// tests that fly whole frames of it, and ended after the test (skipped without a display).
#pragma once

#include <gtest/gtest.h>

#include "draw_test.H"
#include "kv_install.H"
#include "sim_window.H"

namespace kvtest {

class StartedVantrel : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!draw_test::gl_current()) GTEST_SKIP() << "no display";
        start_vantrel_on(dir.path());
        started = true;
    }
    void TearDown() override
    {
        if (started) end_vantrel();
    }
    temp_dir dir;
    bool started = false;
};

}  // namespace kvtest
