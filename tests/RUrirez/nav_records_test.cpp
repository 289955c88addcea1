// The airport and navaid indexes and the record rules: keys, keep-first and keep-all,
// field copies, deletion and insertion keeping the order, and the texture slot plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"

namespace {

TEST(NavRecords, IndexesKeysAndFieldRules)
{
    vec_apt.assign(3, zero_apt);
    copy_field(vec_apt[0].id, "ABC");
    copy_field(vec_apt[1].id, "KSBDX");  // too long: four characters kept
    copy_field(vec_apt[2].id, "ABC");
    apt_hash_rebuild();
    EXPECT_EQ(apt_hash.size(), 2u);
    EXPECT_EQ(apt_hash_find("ABC"), 0);
    EXPECT_EQ(apt_hash_find("KSBD"), 1);
    EXPECT_EQ(apt_hash_find("ABC "), -1);
    EXPECT_EQ(apt_hash_find("AB"), -1);
    EXPECT_STREQ(vec_apt[1].id, "KSBD");

    vec_delete_at(vec_apt, 0);
    EXPECT_STREQ(vec_apt[0].id, "KSBD");
    EXPECT_EQ(apt_hash_find("KSBD"), 1);  // the index keeps the old place until rebuilt
    vec_insert_at(vec_apt, 1, zero_apt);
    copy_field(vec_apt[1].id, "NEW");
    vec_delete_at(vec_apt, 9);  // outside: nothing
    ASSERT_EQ(vec_apt.size(), 3u);
    EXPECT_STREQ(vec_apt[2].id, "ABC");
    apt_hash_rebuild();
    EXPECT_EQ(apt_hash_find("ABC"), 2);

    vec_nav.assign(3, zero_nav);
    vec_nav[0].frq = vec_nav[2].frq = 11090;
    vec_nav[1].frq = 350;
    nav_hash_rebuild();
    std::vector<int> found;
    for (auto r = nav_hash.equal_range(11090); r.first != r.second; ++r.first) found.push_back(r.first->second);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<int>{0, 2}));

    // Refilled through the nodes a clear kept, equal frequencies come in the order a table
    // filled by emplace gives them.
    vec_nav.assign(40, zero_nav);
    std::unordered_multimap<int, int> fresh;
    for (int i = 0; i < 40; i++) {
        vec_nav[i].frq = 100 + i % 3;
        fresh.emplace(vec_nav[i].frq, i);
    }
    for (int round = 0; round < 2; round++) {
        nav_hash_rebuild();
        ASSERT_EQ(nav_hash.size(), 40u);
        for (int frq = 100; frq < 103; frq++) {
            std::vector<int> got, want;
            for (auto r = nav_hash.equal_range(frq); r.first != r.second; ++r.first) got.push_back(r.first->second);
            for (auto r = fresh.equal_range(frq); r.first != r.second; ++r.first) want.push_back(r.first->second);
            EXPECT_EQ(got, want) << frq;
        }
    }
    nav_hash_clear();
    EXPECT_TRUE(nav_hash.empty());
    nav_hash_add(7, 3);
    EXPECT_EQ(nav_hash.find(7)->second, 3);

    char name[5] = {'x', 'x', 'x', 'x', 'x'};
    copy_field(name, "");
    EXPECT_EQ(std::string(name, 5), std::string(5, '\0'));
    vec_apt.clear();
    vec_nav.clear();
    apt_hash.clear();
    nav_hash.clear();
}

TEST(TextureSlots, CustomTerrainHasItsOwnRange)
{
    static_assert(custom_terrain_slot(0) == 5000 && custom_terrain_slot(14999) == 19999, "custom terrain slots");
    static_assert(TEX_SLOTS == 20000 && TEX_FIRST_PLUGIN == 20000, "slot count");
    EXPECT_FALSE(in_slot_range(custom_terrain_slot(0), TEX_BORDER_MASKS));
    EXPECT_FALSE(in_slot_range(custom_terrain_slot(0), TEX_WEAPONS));
    EXPECT_TRUE(is_border_mask_slot(4685));
    EXPECT_FALSE(is_custom_terrain_slot(4000));
    // Object textures and instrument images share slots but never a program.
    EXPECT_EQ(TEX_OBJECTS.programs & TEX_INSTRUMENTS.programs, 0u);
}

}  // namespace
