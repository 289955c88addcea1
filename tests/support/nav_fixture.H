// Navigation-data tests: a temp folder, the alert recorder, and the lists, paths,
// planet and program restored after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HL_TYPES.H"
#include "io_temp_dir.H"
#include "IO_UTILS.H"
#include "frame_records.H"

class NavDataTest : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;

    void SetUp() override
    {
        keep_app_ = app_id;
        keep_frame_.take();
        keep_con_ = con;
        std::memcpy(keep_ear_, ear_path, sizeof keep_ear_);
        std::memcpy(keep_mar_, mar_path, sizeof keep_mar_);
        std::memcpy(keep_cus_, cus_path, sizeof keep_cus_);
        con.fttomtrs = 0.3048f;
        app_id = APP_TERRASHAPER;  // the editor's readers unless a test says otherwise
        prg.planet = 0;
        pth.custom_scene_path[0] = 0;
        set_folder(cus_path, "Custom Scenery/");
        set_folder(ear_path, "Earth nav data/");
        set_folder(mar_path, "Mars nav data/");
        clear_lists();
    }
    void TearDown() override
    {
        app_id = keep_app_;
        keep_frame_.put_back();
        con = keep_con_;
        std::memcpy(ear_path, keep_ear_, sizeof keep_ear_);
        std::memcpy(mar_path, keep_mar_, sizeof keep_mar_);
        std::memcpy(cus_path, keep_cus_, sizeof keep_cus_);
        clear_lists();
    }
    static void clear_lists()
    {
        vec_apt.clear();
        vec_nav.clear();
        vec_fix.clear();
        vec_awy.clear();
        apt_hash.clear();
        nav_hash.clear();
        vec_INS.clear();
        vec_MOD.clear();
        for (auto *v : {&vec_roads, &vec_trail, &vec_rails, &vec_power, &vec_taxis, &vec_river}) v->clear();
    }
    void set_folder(char (&field)[500], const std::string &rel)
    {
        const std::string s = tmp.str(rel);
        std::memset(field, 0, sizeof field);
        s.copy(field, 499);
    }
    void set_path(char (&field)[500], const std::string &rel) { set_folder(field, rel); }
    int fatal_count() const
    {
        int n = 0;
        for (const auto &e : alerts.seen) n += e.type == ALERT_FATAL;
        return n;
    }

private:
    int keep_app_ = 0;
    frame_records_copy keep_frame_;
    cons_struct keep_con_{};
    char keep_ear_[500], keep_mar_[500], keep_cus_[500];
};
