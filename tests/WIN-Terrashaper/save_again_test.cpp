// The scenery tile saved is the same file saved again, byte for byte: unchanged it is the
// file it was, and with an object placed it stays as first saved after frames in every tab
// and after the editor has ended and started again.
#include "terrashaper_harness.H"

namespace terrashaper_test {

namespace {

class SaveAgain : public Shaper {
protected:
    fs::path tile() const { return dir.path() / package / "Earth nav data" / "+30-120" / "+33-119.env"; }
    // Frames in each tab, then the tile saved; its bytes.
    std::string frames_and_save()
    {
        for (int mode : {0, 1, 2}) {
            tab(mode);
            frames(3);
        }
        menu(WRL_CMD_SAVE_TERRAIN);
        EXPECT_EQ(set.env_dirty, 0);
        return kvtest::read_file(tile());
    }
};

}  // namespace

TEST_F(SaveAgain, TheTileWithItsObjectsIsTheSameFileSavedAgainBeforeAndAfterARestart)
{
    const std::string shipped = kvtest::read_file(tile());
    ASSERT_FALSE(shipped.empty());
    EXPECT_TRUE(frames_and_save() == shipped);

    // A built-in object of type 2, placed in the object tab.
    tab(1);
    click(26.0f, 420.0f + 4.0f);
    ASSERT_EQ(set.obj_mode, 2);
    const std::size_t objects = vec_INS.size();
    click(map_x(33.42f, -118.61f), map_y(33.42f));
    ASSERT_EQ(vec_INS.size(), objects + 1);
    menu(WRL_CMD_SAVE_TERRAIN);
    const std::string first = kvtest::read_file(tile());
    ASSERT_TRUE(first != shipped);

    EXPECT_TRUE(frames_and_save() == first);
    restart();
    ASSERT_EQ(vec_INS.size(), objects + 1);
    EXPECT_TRUE(frames_and_save() == first);
    EXPECT_TRUE(alerts.empty());
}

}  // namespace terrashaper_test
