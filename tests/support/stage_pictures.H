// The scene picture tests' shots: a shot takes `phase` frames of a run (scene_run.H); near its
// end the whole frame is read back and written beside the build for a person to look at, and
// the next frames again, each with a stage the test leaves out, so what a stage drew is the
// difference. The scene's and the aircraft's drawing calls the test replaced are put back
// after every frame. The test keeps its own counters, read in the whole picture's frame.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "PLAT.H"
#include "SCENE.H"
#include "scene_run.H"

namespace scene_run {

class stage_pictures {
public:
    static constexpr int W = 1024, H = 768;

    // A shot of `phase` frames for each file named, with `left_out` pictures after the whole one.
    stage_pictures(long phase, std::vector<std::string> files, int left_out = 1)
        : phase_(phase), files_(std::move(files)), left_out_(left_out),
          px_(files_.size(), std::vector<std::vector<unsigned char>>(static_cast<size_t>(left_out) + 1))
    {
    }

    // A shot for each entry of a test's table of shots (file names, or records with a `file`).
    template <class Shot, size_t N>
    stage_pictures(long phase, const Shot (&shots)[N], int left_out = 1) : stage_pictures(phase, files_of(shots), left_out)
    {
    }

    int shot(long n) const { return static_cast<int>(n / phase_); }
    int frame(long n) const { return static_cast<int>(n % phase_); }

    // In the before-draw hook, before the test replaces a stage's call: keeps the calls, and
    // gives the picture frame n takes: 0 the whole, 1.. a stage left out (the test replaces
    // that stage's call now), -1 none.
    int keep_calls(long n)
    {
        kept_scene_ = scene_call;
        kept_aircraft_ = aircraft_call;
        return picture(n);
    }

    // The calls as they were before the test replaced any this frame.
    const scene_calls &kept_scene() const { return kept_scene_; }

    // In the after-draw hook: puts the calls back and reads the frame's picture, if it takes
    // one; the whole one is also written beside the build under the shot's file name. Gives the
    // picture taken (as keep_calls): in 0 the test reads its counters.
    int take(long n)
    {
        scene_call = kept_scene_;
        aircraft_call = kept_aircraft_;
        const int p = picture(n);
        if (p < 0) return p;
        std::vector<unsigned char> &px = px_[static_cast<size_t>(shot(n))][static_cast<size_t>(p)];
        px = read_screen(W, H);
        const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../" + files_[static_cast<size_t>(shot(n))];
        if (p == 0) PLAT_png_write_rgb(out.c_str(), px.data(), W, H);
        return p;
    }

    // Shot k's whole picture, and its picture with the `which`-th stage left out (RGB rows
    // from the bottom; empty when the run did not reach it).
    const std::vector<unsigned char> &whole(int k) const { return px_[static_cast<size_t>(k)][0]; }
    const std::vector<unsigned char> &without(int k, int which = 1) const
    {
        return px_[static_cast<size_t>(k)][static_cast<size_t>(which)];
    }
    // Whether shot k's pictures were all taken, at the full size.
    bool taken(int k) const
    {
        for (const auto &px : px_[static_cast<size_t>(k)])
            if (px.size() != static_cast<size_t>(W) * H * 3) return false;
        return true;
    }

private:
    static std::string file_of(const char *file) { return file; }
    template <class Shot>
    static std::string file_of(const Shot &shot)
    {
        return shot.file;
    }
    template <class Shot, size_t N>
    static std::vector<std::string> files_of(const Shot (&shots)[N])
    {
        std::vector<std::string> files;
        for (const Shot &s : shots) files.push_back(file_of(s));
        return files;
    }

    int picture(long n) const
    {
        if (n < 0 || shot(n) >= static_cast<int>(files_.size())) return -1;
        const int p = frame(n) - static_cast<int>(phase_ - 10);
        return p >= 0 && p <= left_out_ ? p : -1;
    }

    long phase_;
    std::vector<std::string> files_;
    int left_out_;
    std::vector<std::vector<std::vector<unsigned char>>> px_;  // [shot][picture]
    scene_calls kept_scene_;
    aircraft_scene_calls kept_aircraft_;
};

}  // namespace scene_run
