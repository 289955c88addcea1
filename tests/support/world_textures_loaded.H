// The world's shared pictures from the build's installation, all loaded for one drawing test
// and forgotten again: what the scenery remembers having loaded (the texture resolution
// among it) would otherwise make a later test's frame restart the flight.
#pragma once

#include <cstdio>
#include <cstring>

#include "HL_TYPES.H"
#include "SCENERY.H"
#include "WORLD_TEXTURES.H"
#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_TEX_SLOTS.H"
#include "IO_UTILS.H"

namespace kvtest {

class world_textures_loaded {
public:
    world_textures_loaded()
    {
        std::memcpy(keep_app_, app_path, sizeof keep_app_);
        std::memcpy(keep_bmp_, bmp_path, sizeof keep_bmp_);
        std::snprintf(app_path, sizeof app_path, "%s/", KESTOVAR_INSTALL_DIR);
        std::snprintf(bmp_path, sizeof bmp_path, "%s/Resources:bitmaps:", KESTOVAR_INSTALL_DIR);
        wnd.tex_res = 5;
        const int keep_ready = ogl_ready;
        ogl_ready = 1;
        world_textures_forget();
        load_world_textures();
        // Every picture now, as a start loads them at their first bind: a test may bind them
        // with GL itself or read what they hold.
        for (int slot = 0; slot < TEX_SLOT_COUNT; ++slot) OGL_load_deferred(slot);
        ogl_ready = keep_ready;
    }
    ~world_textures_loaded()
    {
        world_textures_forget();
        wnd.tex_res = keep_res_;
        std::memcpy(app_path, keep_app_, sizeof keep_app_);
        std::memcpy(bmp_path, keep_bmp_, sizeof keep_bmp_);
    }
    world_textures_loaded(const world_textures_loaded &) = delete;
    world_textures_loaded &operator=(const world_textures_loaded &) = delete;

private:
    int keep_res_ = wnd.tex_res;
    char keep_app_[sizeof app_path];
    char keep_bmp_[sizeof bmp_path];
};

}  // namespace kvtest
