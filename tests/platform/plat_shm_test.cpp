// A shared block made under a umask that would hide it from other users is still readable by
// every reader on the machine, as docs/shared-block.md promises (mode 0644).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>
#include <string>

#include "PLAT.H"

TEST(PlatSharedBlock, ItsModeIs0644WhateverTheUmask)
{
    const std::string name = "/kestovar_shm_mode_test_" + std::to_string(std::random_device{}());
    const mode_t was = umask(077);
    char why[200];
    int held = 0;
    const int block = PLAT_shm_open(name.c_str(), 264, &held, why, sizeof why);
    umask(was);
    ASSERT_GE(block, 0) << why;
    struct stat st {};
    ASSERT_EQ(stat(("/dev/shm" + name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    PLAT_shm_close(block);
}
