// Skyteller's preference block: it reads the opening rows of the simulator's general
// file and refuses to write them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "SKYT_MAIN.H"
#include "io_temp_dir.H"

namespace {

// The preference code works on program-wide globals, so each test runs between a copy taken in
// SetUp and a restore in TearDown. A test that changes a further global has to keep and put back
// that one too.
class SkytellerPrefs : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;
    int keep_app_ = 0;
    atmosphere_struct keep_atm_{};
    cons_struct keep_con_{};
    misc_struct keep_msc_{};
    void SetUp() override
    {
        keep_app_ = app_id;
        keep_atm_ = atm;
        keep_con_ = con;
        keep_msc_ = msc;
        app_id = APP_SKYTELLER;
    }
    void TearDown() override
    {
        app_id = keep_app_;
        atm = keep_atm_;
        con = keep_con_;
        msc = keep_msc_;
    }
};

int extra_a = 0;
float extra_b = 0.0f;
// The simulator's list: the shared rows, then fields Skyteller never reads.
void simulator_fields(int, int use)
{
    // The shared rows must come first: Skyteller reads from the top of the file and stops after
    // them, so a field placed ahead of them would shift every value it reads.
    PRF_general_rows(use);
    xint_io(1, &extra_a, use);
    xflt_io(1, &extra_b, use);
    char tail[64] = "further simulator settings";
    xstr_io(1, tail, use, sizeof tail);
}

TEST_F(SkytellerPrefs, ReadsTheSharedRowsOfALongerSimulatorFile)
{
    std::strcpy(pln[0].name, "Trainer.acf");
    std::strcpy(pln[0].path, "Aircraft:Trainer:Trainer.acf");
    std::strcpy(msc.apt_id_str, "KAAA");
    msc.zulu_time = 43200.0f;
    // Index 8 here, and index 1 for the cloud layer below, make the test fail if only the first
    // element of an array survived the round trip.
    msc.PFC_dat_max[8] = 7.5f;
    atm.vis_rep = 4000.0f;
    atm.cld_type[1] = 4;
    atm.base_h_MSL[1] = 900.0f;
    atm.set_wind_dir_true[0] = 250.0f;
    atm.set_wind_spd_kts[0] = 12.0f;
    atm.set_shear_spd_kts[0] = 6.0f;
    con.sl_T_cel = 8.0f;
    con.sl_P_pas = 100500.0f;
    con.metric_press = 1;
    extra_a = 99;
    auto path = tmp.path("Kestovar 7 Vantrel.prf");
    // Written with the simulator's longer list and read back below through handle_prefs, so the
    // two sides use different field lists on the same file.
    ASSERT_EQ(PRF_frame(0, PRF_WRITE, path.data(), simulator_fields), 1);

    // Everything compared later is wiped first, so a match can only have come from the file.
    std::memset(pln[0].name, 0, sizeof pln[0].name);
    std::memset(pln[0].path, 0, sizeof pln[0].path);
    msc = misc_struct{};
    atm = atmosphere_struct{};
    con.sl_T_cel = con.sl_P_pas = 0.0f;
    con.metric_press = 0;
    // The file holds 99 for this field. If the read ran on past the shared rows, the 0 set here
    // would turn back into 99.
    extra_a = 0;
    path = tmp.path("Kestovar 7 Vantrel.prf");
    ASSERT_EQ(handle_prefs(0, PRF_READ, path.data()), 1);
    EXPECT_STREQ(pln[0].name, "Trainer.acf");
    EXPECT_STREQ(pln[0].path, "Aircraft:Trainer:Trainer.acf");
    EXPECT_STREQ(msc.apt_id_str, "KAAA");
    // Exact comparison is sound for the floats here, since whole numbers of this size and 7.5 have
    // exact binary forms.
    EXPECT_EQ(msc.zulu_time, 43200.0f);
    EXPECT_EQ(msc.PFC_dat_max[8], 7.5f);
    EXPECT_EQ(atm.vis_rep, 4000.0f);
    EXPECT_EQ(atm.cld_type[1], 4);
    EXPECT_EQ(atm.base_h_MSL[1], 900.0f);
    EXPECT_EQ(atm.set_wind_dir_true[0], 250.0f);
    EXPECT_EQ(atm.set_wind_spd_kts[0], 12.0f);
    EXPECT_EQ(atm.set_shear_spd_kts[0], 6.0f);
    EXPECT_EQ(con.sl_T_cel, 8.0f);
    EXPECT_EQ(con.sl_P_pas, 100500.0f);
    EXPECT_EQ(con.metric_press, 1);
    EXPECT_EQ(extra_a, 0);  // nothing after the shared rows is read
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(SkytellerPrefs, WritingTheSimulatorsKindsIsFatalAndTouchesNoFile)
{
    const std::string before = "untouched";
    tmp.write("Kestovar 7 Vantrel.prf", before);
    for (int kind : {0, 4, 5, 6}) {
        SCOPED_TRACE(kind);
        // The recorder outlives each pass, so without this the second kind would find two alerts
        // instead of one.
        alerts.seen.clear();
        auto path = tmp.path("Kestovar 7 Vantrel.prf");
        EXPECT_THROW(handle_prefs(kind, PRF_WRITE, path.data()), fatal_alert);
        // Asserted rather than expected, because the lines below index the first alert.
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].type, ALERT_FATAL);
        EXPECT_EQ(alerts.seen[0].lines[0], "Skyteller reads prefs only... not writes!");
        EXPECT_EQ(alerts.seen[0].lines[1], "This is because Skyteller simply reads the first part of the Vantrel prefs!");
        EXPECT_EQ(alerts.seen[0].lines[2], "It should never try to save that fraction of the Vantrel prf file!");
        EXPECT_EQ(alerts.seen[0].lines[3], "");
        // Unchanged contents also rule out a file opened for writing, and so emptied, before the
        // refusal.
        EXPECT_EQ(tmp.read("Kestovar 7 Vantrel.prf"), before);
    }
}

TEST_F(SkytellerPrefs, MissingFileTouchesNothing)
{
    // An arbitrary marker that a failed read must leave standing, along with the 0 it returns.
    atm.vis_rep = 1234.0f;
    auto path = tmp.path("none.prf");
    EXPECT_EQ(handle_prefs(0, PRF_READ, path.data()), 0);
    EXPECT_EQ(atm.vis_rep, 1234.0f);
}

}  // namespace
