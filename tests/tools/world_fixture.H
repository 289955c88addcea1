// A small airport database built by the test: the tables and columns the world
// data maker reads, filled with a handful of airports.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "world_airports.H"

class world_fixture {
public:
    world_fixture()
    {
        path_ = std::filesystem::temp_directory_path() /
                ("kestovar-world-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                 ".sqlite");
        EXPECT_EQ(sqlite3_open(path_.c_str(), &db_), SQLITE_OK);
        exec("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;");
        exec("CREATE TABLE airports (id INTEGER PRIMARY KEY, icao TEXT NOT NULL UNIQUE, faa TEXT, local TEXT, "
             "name TEXT NOT NULL, type TEXT NOT NULL, latitude REAL NOT NULL, longitude REAL NOT NULL, "
             "elevation_ft INTEGER NOT NULL, city TEXT);"
             "CREATE TABLE runways (id INTEGER PRIMARY KEY, airport_id INTEGER NOT NULL, length_ft INTEGER NOT NULL, "
             "width_ft INTEGER NOT NULL, surface TEXT NOT NULL, lighted BOOLEAN NOT NULL);"
             "CREATE TABLE runway_ends (id INTEGER PRIMARY KEY, runway_id INTEGER NOT NULL, ident TEXT NOT NULL, "
             "heading_degT REAL NOT NULL, latitude_deg REAL NOT NULL, longitude_deg REAL NOT NULL, "
             "displaced_threshold_ft INTEGER, elevation_ft INTEGER);"
             "CREATE TABLE frequencies (airport_id INTEGER PRIMARY KEY, atis TEXT, tower TEXT, ground TEXT, "
             "clearance TEXT, unicom TEXT, approach TEXT, departure TEXT);");
    }
    ~world_fixture()
    {
        sqlite3_close(db_);
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    world_fixture(const world_fixture &) = delete;
    world_fixture &operator=(const world_fixture &) = delete;

    // Returns the airport's row id.
    long long airport(const std::string &icao, const std::string &type, double lat, double lon, int elev = 100,
                      const std::string &name = "", const std::string &local = "", const std::string &faa = "")
    {
        const long long id = ++apt_;
        exec("INSERT INTO airports VALUES (" + std::to_string(id) + ", " + q(icao) + ", " + nq(faa) + ", " + nq(local) +
             ", " + q(name.empty() ? icao + " Field" : name) + ", " + q(type) + ", " + num(lat) + ", " + num(lon) +
             ", " + std::to_string(elev) + ", 'Town')");
        return id;
    }
    // A runway; returns its row id. Ends are added with end().
    long long runway(long long apt, int len, int width, const std::string &surface, bool lighted)
    {
        const long long id = ++rwy_;
        exec("INSERT INTO runways VALUES (" + std::to_string(id) + ", " + std::to_string(apt) + ", " +
             std::to_string(len) + ", " + std::to_string(width) + ", " + q(surface) + ", " + (lighted ? "1" : "0") + ")");
        return id;
    }
    void end(long long rwy, const std::string &ident, double hdg, double lat, double lon, int disp = 0)
    {
        exec("INSERT INTO runway_ends VALUES (" + std::to_string(++end_) + ", " + std::to_string(rwy) + ", " +
             q(ident) + ", " + num(hdg) + ", " + num(lat) + ", " + num(lon) + ", " +
             (disp ? std::to_string(disp) : "NULL") + ", NULL)");
    }
    // A located runway along a heading from its first end.
    long long located(long long apt, const std::string &n0, const std::string &n1, double lat, double lon,
                      double hdg, int len, const std::string &surface = "asphalt", bool lighted = true, int width = 150,
                      int disp = 0)
    {
        const long long r = runway(apt, len, width, surface, lighted);
        double lat1, lon1;
        world_move(lat, lon, hdg, len / FT_PER_NM, lat1, lon1);
        end(r, n0, hdg, lat, lon, disp);
        end(r, n1, world_wrap360(hdg + 180), lat1, lon1);
        return r;
    }
    void frequencies(long long apt, const std::string &atis, const std::string &tower)
    {
        exec("INSERT INTO frequencies VALUES (" + std::to_string(apt) + ", " + nq(atis) + ", " + nq(tower) +
             ", NULL, NULL, NULL, NULL, NULL)");
    }

    std::vector<world_apt> convert(world_airport_counts *counts = nullptr)
    {
        std::vector<world_apt> out;
        world_airport_counts c;
        std::string error;
        EXPECT_TRUE(world_read_airports(path_.string(), out, c, error)) << error;
        if (counts) *counts = c;
        return out;
    }

    void exec(const std::string &sql)
    {
        char *err = nullptr;
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << "\n" << sql;
    }

private:
    static std::string q(const std::string &s)
    {
        std::string o = "'";
        for (char c : s) o += c == '\'' ? std::string("''") : std::string(1, c);
        return o + "'";
    }
    static std::string nq(const std::string &s) { return s.empty() ? "NULL" : q(s); }
    static std::string num(double v)
    {
        char b[64];
        std::snprintf(b, sizeof b, "%.10f", v);
        return b;
    }
    std::filesystem::path path_;
    sqlite3 *db_ = nullptr;
    long long apt_ = 0, rwy_ = 0, end_ = 0;
};

inline const world_apt *find_apt(const std::vector<world_apt> &v, const std::string &id)
{
    for (const world_apt &a : v)
        if (a.id == id) return &a;
    return nullptr;
}
