// The weather report reader on a large file: 10,000 reports of about 500 characters (5 MB)
// against 35,000 airports, as the briefing asks for a point and the simulator does in flight.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "IO_MSC.H"
#include "unattended_alerts.H"
#include "IO_UTILS.H"

namespace {

const int airports = 35000, reports = 10000;

// Airport k stands on a grid of 0.1 degrees over North America with the id "K" + 3 letters
// of k and a fourth of its row; every 3.5th airport has a report.
std::string id_of(int k)
{
    std::string id = "K";
    for (int n = k, i = 0; i < 3; i++, n /= 26) id += char('A' + n % 26);
    id += char('A' + (k / 17576) % 26);
    return id;
}

struct metar_world {
    std::filesystem::path dir;
    metar_world()
    {
        VEZEZU_set_constants();
        dir = std::filesystem::temp_directory_path() / "kv_metar_bench";
        std::filesystem::create_directories(dir);
        std::snprintf(app_path, sizeof app_path, "%s/", dir.string().c_str());
        vec_apt.clear();
        for (int k = 0; k < airports; k++) {
            vec_apt_struct a = zero_apt;
            copy_field(a.id, id_of(k).c_str());
            copy_field(a.name, ("Field " + id_of(k)).c_str());
            vec_rwy_struct r = zero_rwy;
            r.lat = 25.0f + 0.1f * static_cast<float>(k / 250);
            r.lon = -125.0f + 0.25f * static_cast<float>(k % 250);
            a.rwy.push_back(r);
            vec_apt.push_back(a);
        }
        apt_hash_rebuild();
        std::ofstream out(dir / "metar.rwx", std::ios::binary | std::ios::trunc);
        for (int i = 0; i < reports; i++) {
            std::string line = "METAR " + id_of(i * 7 / 2) + " 121651Z 31016G24KT 10SM -RA FEW030 BKN080 18/09 A3001 RMK";
            while (line.size() < 490) line += " AO2 SLP165 T01830094";
            out << line.substr(0, 498) << "\n";
        }
    }
    ~metar_world()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void query(benchmark::State &state, int program)
{
    static metar_world world;
    app_id = program;
    kv_srand(3);
    for (auto _ : state) {
        const float lat = 25.0f + kv_rand_unit(14.0f);
        const float lon = -125.0f + kv_rand_unit(62.0f);
        float ztime = 0, base[2], tops[2], vis = 0, temp = 0, dewp = 0, dir = 0, spd = 0, gust = 0, baro = 0;
        int cld[2], obsvis = 0, obsden = 0;
        benchmark::DoNotOptimize(get_METAR(lat, lon, &ztime, cld, base, tops, &vis, &obsvis, &obsden, &temp, &dewp,
                                           &dir, &spd, &gust, &baro));
    }
    state.SetLabel("5 MB, 10,000 reports, 35,000 airports");
}

// One section of a briefing.
void BM_get_METAR_briefing(benchmark::State &state) { query(state, APP_SKYTELLER); }
// The same look-up in flight.
void BM_get_METAR_in_flight(benchmark::State &state) { query(state, APP_VANTREL); }

}  // namespace

BENCHMARK(BM_get_METAR_briefing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_get_METAR_in_flight)->Unit(benchmark::kMillisecond);
KESTOVAR_BENCHMARK_MAIN()
