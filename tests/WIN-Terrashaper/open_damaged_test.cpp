// Every kind of file Terrashaper opens (the map's overlay picture, a custom object, a custom
// terrain texture), empty, random bytes, cut short or of another kind: the program goes on,
// and the tile, its objects and textures and the overlay shown stay as they were, with a
// notice. Then the tile saves as it would have.
#include <functional>
#include <string>
#include <vector>

#include "IO_OBJ.H"
#include "damaged_files.H"
#include "image_bytes.H"
#include "terrashaper_harness.H"

namespace terrashaper_test {

namespace {

// One kind of file the editor opens: the file name, the command that opens it (the chooser
// is sent to the folder Bad), a good file of the kind and one of another kind.
struct file_kind {
    const char *kind, *file;
    std::function<void()> command;
    std::string good, other;
};

// What a failed open must leave alone: the tile and what the editor shows over it.
struct tile_state {
    std::vector<std::string> objects;  // each object's model and place
    std::string texture0;
    int env_dirty, has_overlay;
    float overlay_w, overlay_h;
};

class OpenDamaged : public Shaper {
protected:
    void prepare_install() override
    {
        // The object and the texture where the package keeps its own.
        kvtest::write_file(dir.path() / "Good/overlay.bmp", picture(128, 64));
        kvtest::write_file(dir.path() / package / "custom terrain textures/texture.bmp", picture(64, 64));
        kvtest::write_file(dir.path() / package / "custom objects/shop.obj",
                           kvtest::read_file(fs::path(KESTOVAR_INSTALL_DIR) / "Resources/AutoGen objects/shop.obj"));
    }
    void SetUp() override
    {
        Shaper::SetUp();
        if (HasFatalFailure()) return;
        // An overlay shown, a custom object placed and chosen from a file, a custom texture in
        // row 0 of the terrain tab's list, all saved.
        choose_from("Good/", [] { click(953.0f, 10.0f + 2.0f); });
        ASSERT_EQ(set.has_overlay, 1);
        tab(1);
        set.obj_mode = 8;
        click(500.0f, 300.0f);
        set.obj_mode = 0;
        frame();
        choose_from(package + "/custom objects/", [] { click(110.0f, 80.0f + 2.0f); });
        ASSERT_NE(std::string(vec_MOD[vec_INS[set.ins_index].mod].path).find("shop.obj"), std::string::npos);
        tab(0);
        set.tex_list_os = 0;
        frame();
        choose_from(package + "/custom terrain textures/", [] { click(100.0f, 416.0f + 2.0f); });
        ASSERT_STREQ(set.texpath[0], "texture");
        menu(WRL_CMD_SAVE_TERRAIN);
        ASSERT_EQ(set.env_dirty, 0);
        alerts.clear();
    }
    static std::string picture(int w, int h)
    {
        const auto b = image_bytes::bmp(w, h, [](int x, int y) { return (x + y) % 2 ? 0x40A040u : 0x2060C0u; });
        return std::string(b.begin(), b.end());
    }
    // The chooser, sent to the folder, takes its middle entry (the one file there).
    void choose_from(const std::string &folder, const std::function<void()> &command)
    {
        std::string rel = folder;
        for (char &c : rel)
            if (c == '/') c = ':';
        const std::string where = std::string(app_path) + rel;
        with_chooser({[where] { C_to_C(where.c_str(), wrk_path); }, [] { return_hit = 1; }}, command);
    }
    std::vector<file_kind> kinds()
    {
        const std::string object = kvtest::read_file(dir.path() / package / "custom objects/shop.obj");
        const std::string overlay = kvtest::read_file(dir.path() / "Good/overlay.bmp");
        const std::string texture = kvtest::read_file(dir.path() / package / "custom terrain textures/texture.bmp");
        return {
            {"overlay picture", "bad.bmp", [this] { choose_from("Bad/", [] { click(953.0f, 12.0f); }); }, overlay,
             object},
            {"custom object", "bad.obj",
             [this] {
                 tab(1);
                 choose_from("Bad/", [] { click(110.0f, 82.0f); });
             },
             object, overlay},
            {"custom terrain texture", "bad.bmp",
             [this] {
                 tab(0);
                 choose_from("Bad/", [] { click(100.0f, 418.0f); });
             },
             texture, object},
        };
    }
    static tile_state state_now()
    {
        tile_state s;
        for (const vec_ins_struct &i : vec_INS)
            s.objects.push_back(std::string(vec_MOD[i.mod].path) + " " + std::to_string(i.xyzpsi[0]) + " " +
                                std::to_string(i.xyzpsi[2]) + " " + std::to_string(i.xyzpsi[3]));
        s.texture0 = set.texpath[0];
        s.env_dirty = set.env_dirty;
        s.has_overlay = set.has_overlay;
        s.overlay_w = set.dx_use;
        s.overlay_h = set.dy_use;
        return s;
    }
    fs::path tile() const { return dir.path() / package / "Earth nav data" / "+30-120" / "+33-119.env"; }
};

}  // namespace

TEST_F(OpenDamaged, EachKindLeavesTheProgramAndTheTileAsTheyWere)
{
    for (const file_kind &k : kinds()) {
        for (const kvtest::damaged_file &d : kvtest::damaged_forms(k.good, k.other)) {
            SCOPED_TRACE(std::string(k.kind) + ", " + d.damage);
            fs::remove_all(dir.path() / "Bad");
            kvtest::write_file(dir.path() / "Bad" / k.file, d.bytes);
            const tile_state before = state_now();
            alerts.clear();
            k.command();
            const tile_state after = state_now();
            EXPECT_EQ(gdone, 0);
            EXPECT_EQ(after.objects, before.objects);
            EXPECT_EQ(after.texture0, before.texture0);
            EXPECT_EQ(after.env_dirty, 0);
            EXPECT_EQ(after.has_overlay, 1);
            EXPECT_EQ(after.overlay_w, before.overlay_w);
            EXPECT_EQ(after.overlay_h, before.overlay_h);
            EXPECT_FALSE(alerts.empty());
            for (const auto &a : alerts) EXPECT_EQ(a.type, ALERT_NOTICE) << a.lines[0];
            frames(3);  // drawn on without a fault
        }
    }
}

TEST_F(OpenDamaged, AfterEachTheTileSavesUnchanged)
{
    const std::string saved = kvtest::read_file(tile());
    for (const file_kind &k : kinds())
        for (const kvtest::damaged_file &d : kvtest::damaged_forms(k.good, k.other)) {
            fs::remove_all(dir.path() / "Bad");
            kvtest::write_file(dir.path() / "Bad" / k.file, d.bytes);
            k.command();
        }
    set.env_dirty = 1;  // saved whatever the editor thinks of it
    menu(WRL_CMD_SAVE_TERRAIN);
    EXPECT_TRUE(kvtest::read_file(tile()) == saved);
}

}  // namespace terrashaper_test
