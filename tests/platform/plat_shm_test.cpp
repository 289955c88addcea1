// A shared block made under a umask that would hide it from other users is still readable by
// every reader on the machine, as docs/shared-block.md promises (mode 0644); the process that
// writes it, having made it or taken it over, removes it however it ends short of SIGKILL.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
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

namespace plat_shm_test {

namespace {

std::string unique_name(const char *what)
{
    return std::string("/kestovar_shm_") + what + "_" + std::to_string(getpid()) + "_" + std::to_string(std::random_device{}());
}

bool named(const std::string &name)
{
    struct stat st {};
    return stat(("/dev/shm" + name).c_str(), &st) == 0;
}

// A block a copy that was killed left behind, without its lock.
void left_behind(const std::string &name)
{
    const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 264), 0);
    close(fd);
}

}  // namespace

// A block taken over from a copy that was killed is this copy's: its close removes the name.
TEST(PlatSharedBlock, ABlockTakenOverIsRemovedWhenItsWriterCloses)
{
    const std::string name = unique_name("taken");
    left_behind(name);
    char why[200];
    int held = 1;
    const int block = PLAT_shm_open(name.c_str(), 264, &held, why, sizeof why);
    ASSERT_GE(block, 0) << why;
    EXPECT_EQ(held, 0);
    PLAT_shm_close(block);
    EXPECT_FALSE(named(name));
    shm_unlink(name.c_str());
}

// However the writing process ends short of SIGKILL, the block's name goes with it: a return
// from main's exit, the quick end of an end from outside, an abort, a crash. Made or taken over.
TEST(PlatSharedBlock, TheNameGoesWithTheProcessHoweverItEnds)
{
    struct way {
        const char *name;
        void (*end)();
        int signal;  // the signal that ends the process, 0 for a clean exit
    };
    const way ways[] = {
        {"exit", [] { std::exit(0); }, 0},
        {"exit_now", [] { PLAT_exit_now(0); }, 0},
        {"abort", [] { std::abort(); }, SIGABRT},
        {"fault",
         [] {
             volatile int *volatile nowhere = nullptr;
             *nowhere = 1;
         },
         SIGSEGV},
    };
    for (const way &w : ways)
        for (const bool taken : {false, true}) {
            const std::string name = unique_name(w.name);
            if (taken) left_behind(name);
            auto run = [&] {
                char why[200];
                int held = 0;
                if (PLAT_shm_open(name.c_str(), 264, &held, why, sizeof why) < 0) std::_Exit(3);
                w.end();
            };
            if (w.signal) EXPECT_EXIT(run(), ::testing::KilledBySignal(w.signal), "") << w.name;
            else EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "") << w.name;
            EXPECT_FALSE(named(name)) << w.name << (taken ? " (taken over)" : "");
            shm_unlink(name.c_str());
        }
}

}  // namespace plat_shm_test
