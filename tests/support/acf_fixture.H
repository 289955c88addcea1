// A fixture for the aircraft-file tests: an installation folder of its own in a fresh
// temporary folder, alerts recorded, and helpers that write raw .acf files.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "HL_WINDOWS.H"
#include "IO_ACF.H"
#include "io_temp_dir.H"
#include "IO_UTILS.H"

struct AcfFixture : ::testing::Test {
    io_temp_dir tmp;
    alert_recorder alerts;
    std::filesystem::path root = tmp.dir();  // the installation folder

    void SetUp() override
    {
        std::filesystem::create_directories(root / "Aircraft");
        std::filesystem::create_directories(root / "Airfoils");
        const std::string base = root.string() + "/";
        std::strcpy(app_path, base.c_str());
        std::strcpy(afl_path, (base + "Airfoils:").c_str());
        app_id = APP_HULLWRIGHT;  // airfoils found nowhere leave zero tables
        acf_ins_size_hook = nullptr;
        std::memset(&pln[0], 0, sizeof pln[0]);
    }

    void TearDown() override
    {
        acf_ins_size_hook = nullptr;
        app_id = APP_VANTREL;
    }

    // The system's form of a path inside the installation: "Aircraft:" + name.
    std::string acf_path(const std::string &name) const { return root.string() + "/Aircraft:" + name; }
    std::filesystem::path disk_path(const std::string &name) const { return root / "Aircraft" / name; }

    // Names slot p after a file, as the callers of IO_acf do.
    void name_plane(int p, const std::string &name, const std::string &path)
    {
        std::strcpy(pln[p].name, name.c_str());
        std::strcpy(pln[p].path, path.c_str());
    }

    // A file made of the header letter, the version in the letter's byte order, and a body.
    static void write_raw(const std::filesystem::path &file, char letter, int version, const void *body, size_t bytes)
    {
        unsigned char v[4];
        std::memcpy(v, &version, 4);
        if (letter == 'a') std::swap(v[0], v[3]), std::swap(v[1], v[2]);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.put(letter);
        out.write(reinterpret_cast<const char *>(v), 4);
        out.write(static_cast<const char *>(body), static_cast<std::streamsize>(bytes));
    }

    static std::vector<unsigned char> read_all(const std::filesystem::path &file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }

    // Reverses every 4-byte word of bytes [0, size) except those inside the given texts:
    // the body as a writer of the other byte order would have stored it.
    static void to_other_order(unsigned char *b, size_t size, std::initializer_list<std::pair<size_t, size_t>> texts)
    {
        for (size_t i = 0; i + 3 < size; i += 4) {
            bool text = false;
            for (const auto &t : texts) text = text || (i >= t.first && i < t.first + t.second);
            if (!text) std::swap(b[i], b[i + 3]), std::swap(b[i + 1], b[i + 2]);
        }
    }

    // Alerts other than the aircraft check's report, whose fourth line says where to fix it.
    size_t file_alerts() const
    {
        size_t n = 0;
        for (const auto &a : alerts.seen)
            if (a.lines[3].rfind("Fix this problem in Hullwright.", 0) != 0 &&
                a.lines[3].rfind("I CAN READ AND WRITE THE FILE", 0) != 0)
                ++n;
        return n;
    }

    bool alerted_about(const std::string &path_part) const
    {
        for (const auto &a : alerts.seen)
            for (const auto &l : a.lines)
                if (l.find(path_part) != std::string::npos) return true;
        return false;
    }
};

// The text members of the stored body, listed here apart from the reader's own table.
#define ACF_TEXT(m) std::make_pair(offsetof(pln_struct, m), sizeof(pln_struct::m))
#define PLN_TEXTS                                                                                           \
    {ACF_TEXT(name), ACF_TEXT(path), ACF_TEXT(tailnum), ACF_TEXT(author), ACF_TEXT(descrip), ACF_TEXT(Rafl0), \
     ACF_TEXT(Rafl1), ACF_TEXT(Tafl0), ACF_TEXT(Tafl1), ACF_TEXT(wpn_name), ACF_TEXT(is_hm), ACF_TEXT(is_ga),   \
     ACF_TEXT(ICAO), ACF_TEXT(xchr_overflow)}
#define OLD_TEXT(m) std::make_pair(offsetof(OLD_planestruct, m), sizeof(OLD_planestruct::m))
#define OLD_TEXTS                                                                                           \
    {OLD_TEXT(tailnum), OLD_TEXT(author), OLD_TEXT(descrip), OLD_TEXT(Rafl0), OLD_TEXT(Rafl1), OLD_TEXT(Tafl0), \
     OLD_TEXT(Tafl1), OLD_TEXT(gear_steers), OLD_TEXT(is_hybrid_gear), OLD_TEXT(chr_overflow),                 \
     OLD_TEXT(wpn_name), OLD_TEXT(xchr_overflow)}
