// The puff store: what it refuses, the spread it gives, and slots reused in constant time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HL_MATH_FUN.H"
#include "HL_PUFFS.H"
#include "HL_TYPES_VEC.H"

namespace {

// The fixed seed makes the spread and the random slot picks repeat from run to run.
class PuffStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        puffs_clear();
        kv_srand(7);
    }
    void TearDown() override { puffs_clear(); }
    static void add(float life, float x = 0.0f) { add_puff(x, 2, 3, 10, 0, 0, -5, 4, 1, life, 7, 1, 0); }
    // Counts by in_play because a freed slot stays in vec_puf, so its size is not the number of
    // live puffs.
    static int live()
    {
        int n = 0;
        for (const vec_puf_struct &p : vec_puf) n += p.in_play;
        return n;
    }
};

TEST_F(PuffStore, RefusesShortLivesAndValuesThatAreNotNumbers)
{
    // NaN compares false with every number, so a plain "life < 1" check would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        float x, vx, size, life;
        int added;
    } cases[] = {
        {0, 10, 4, 0.5f, 0}, {0, 10, 4, 0.999f, 0}, {0, 10, 4, nan, 0}, {nan, 10, 4, 5, 0},
        {0, inf, 4, 5, 0},   {0, 10, -inf, 5, 0},   {0, 10, 4, 1.0f, 1},
    };
    for (const auto &c : cases) {
        puffs_clear();
        add_puff(c.x, 0, 0, c.vx, 0, 0, 0, c.size, 1, c.life, 0, 1, 0);
        EXPECT_EQ(live(), c.added) << c.x << " " << c.vx << " " << c.size << " " << c.life;
    }
}

TEST_F(PuffStore, ALifeOfOneSecondLastsWithinFifteenPerCent)
{
    for (int k = 0; k < 500; ++k) add(1.0f);
    ASSERT_EQ(live(), 500);
    // add() passes velocity 10 and size 4, so the bounds are 8.5 to 11.5 and 3.4 to 4.6. A drawn
    // life may end below one second: the minimum applies to the life passed in.
    for (const vec_puf_struct &p : vec_puf) {
        EXPECT_GE(p.s_agemax, 0.85f);
        EXPECT_LE(p.s_agemax, 1.15f);
        EXPECT_GE(p.s_vx, 8.5f);
        EXPECT_LE(p.s_vx, 11.5f);
        EXPECT_GE(p.s_size, 3.4f);
        EXPECT_LE(p.s_size, 4.6f);
        EXPECT_GE(p.s_dsize, 0.4f);  // 10-20 % of size x growth
        EXPECT_LE(p.s_dsize, 0.8f);
        EXPECT_EQ(p.s_age, 0.0f);
        EXPECT_EQ(p.s_color, 7);
    }
}

TEST_F(PuffStore, AFreedMiddleSlotIsReusedBeforeTheStoreGrows)
{
    for (int k = 0; k < 5; ++k) add(5.0f, static_cast<float>(k));
    puff_free(2);
    puff_free(2);  // twice: listed once
    add(5.0f, 99.0f);
    ASSERT_EQ(vec_puf.size(), 5u);
    EXPECT_EQ(vec_puf[2].s_x, 99.0f);
    // Had the double free listed slot 2 twice, this add would overwrite the puff at x = 99 and the
    // size would stay 5.
    add(5.0f, 100.0f);
    EXPECT_EQ(vec_puf.size(), 6u);
    // A store cut by hand since a slot was freed: the stale slot is skipped, nothing overruns.
    puff_free(4);
    vec_puf.resize(3);
    // Slots 0 to 2 are in play and slot 4 is past the end, so the puff is appended at index 3.
    add(5.0f, 101.0f);
    ASSERT_EQ(vec_puf.size(), 4u);
    EXPECT_EQ(vec_puf[3].s_x, 101.0f);
}

TEST_F(PuffStore, OneHundredThousandAddsLookAtOneSlotEach)
{
    // A full store that keeps churning: each add takes a slot another puff just left.
    for (int k = 0; k < 10000; ++k) add(5.0f);
    for (int k = 0; k < 100000; ++k) {
        puff_free(static_cast<std::size_t>(kv_rand()) % vec_puf.size());
        add(5.0f);
    }
    // 10000 adds that grow the store plus 100000 that reuse a slot, at one visit each.
    EXPECT_EQ(puff_slot_visits(), 110000);
    EXPECT_EQ(vec_puf.size(), 10000u);
}

TEST_F(PuffStore, BeyondTheCapAPuffIsDroppedAndCounted)
{
    for (std::size_t k = 0; k < PUFF_STORE_CAP + 3; ++k) add(5.0f);
    EXPECT_EQ(vec_puf.size(), PUFF_STORE_CAP);
    EXPECT_EQ(puffs_dropped(), 3);
    // The cap limits slots, not adds: a freed slot takes a new puff without another drop.
    puff_free(17);
    add(5.0f, 42.0f);
    EXPECT_EQ(vec_puf[17].s_x, 42.0f);
    EXPECT_EQ(puffs_dropped(), 3);
}

}  // namespace
