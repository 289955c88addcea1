// One read of each airfoil file per aircraft load.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "IO_AFL.H"
#include "io_temp_dir.H"

namespace {

TEST(AirfoilCache, EachFileIsReadOncePerLoadAndGivesTheSameTables)
{
    io_temp_dir tmp;
    alert_recorder alerts;
    const std::string src = std::string(KESTOVAR_INSTALL_DIR) + "/Airfoils/NACA 2412 (popular).afl";
    const std::string path = tmp.dir().string() + "/wing.afl";
    std::filesystem::copy_file(src, path);
    auto plain = std::make_unique<airfoil_struct>();
    auto cached = std::make_unique<airfoil_struct>();
    ASSERT_EQ(afl_read_file(*plain, 1, 1, path.c_str()), 1);

    afl_cache_begin();
    ASSERT_EQ(afl_read_file(*cached, 0, 0, path.c_str()), 1);
    std::filesystem::remove(path);  // later reads of the load do not go back to the file
    ASSERT_EQ(afl_read_file(*cached, 1, 1, path.c_str()), 1);
    const std::string gone = tmp.dir().string() + "/gone.afl";
    EXPECT_EQ(afl_read_file(*cached, 1, 0, gone.c_str()), 0);
    std::filesystem::copy_file(src, gone);
    EXPECT_EQ(afl_read_file(*cached, 1, 0, gone.c_str()), 0);  // found missing once in this load
    afl_cache_end();

    EXPECT_EQ(std::memcmp(plain->cl[1][1], cached->cl[1][1], sizeof plain->cl[1][1]), 0);
    EXPECT_EQ(std::memcmp(plain->cd[1][1], cached->cd[1][1], sizeof plain->cd[1][1]), 0);
    EXPECT_EQ(std::memcmp(plain->cm[1][1], cached->cm[1][1], sizeof plain->cm[1][1]), 0);
    EXPECT_EQ(plain->almax[1][1], cached->almax[1][1]);
    EXPECT_EQ(plain->clM[1][1], cached->clM[1][1]);
    EXPECT_EQ(plain->re_num[1][1], cached->re_num[1][1]);
    EXPECT_EQ(plain->t_rat[1], cached->t_rat[1]);
    EXPECT_EQ(plain->Lstall, cached->Lstall);
    EXPECT_EQ(cached->re_num[1][0], 0.0f);  // the missing file left its set alone

    // After the load the files are read again.
    EXPECT_EQ(afl_read_file(*cached, 1, 1, path.c_str()), 0);
    EXPECT_EQ(afl_read_file(*cached, 1, 0, gone.c_str()), 1);
    EXPECT_TRUE(alerts.seen.empty());
}

}  // namespace
