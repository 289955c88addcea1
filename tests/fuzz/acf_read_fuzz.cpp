// Arbitrary bytes as an aircraft file, read from memory with the common airfoils beside it:
// the reader must answer without reading or writing outside its records, whether the bytes
// are a whole file or patches over a well-formed one.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "IO_ACF.H"
#include "IO_ACF_LAYOUT.H"
#include "IO_AFL.H"
#include "IO_UTILS.H"
#include "test_aircraft.H"
#include "test_legacy_aircraft.H"

#include "FUZZ_SUPPORT.H"

namespace {

const char *const install = "/kv_memory/";

// The airfoils the aircraft builders name, as version-700 files held in memory.
const std::vector<std::pair<std::string, std::string>> &common_airfoils()
{
    static const std::vector<std::pair<std::string, std::string>> files = [] {
        const char *const names[] = {"NACA 0009 (symmetrical).afl",   "NACA 0012 (rotors and tails).afl",
                                     "NACA 2412 (popular).afl",       "NACA 23012 (fast wing).afl",
                                     "NACA 23015 (wing root).afl",    "NACA 65-415 (laminar high lift).afl",
                                     "NACA 64A010 (high speed tail).afl", "Clark-Y (good propeller).afl"};
        std::vector<std::pair<std::string, std::string>> out;
        float lift = 0.0f;
        for (const char *name : names) {
            static airfoil_struct afl;
            std::memset(&afl, 0, sizeof afl);
            afl_default_shape(afl);
            afl_default_section(afl, 0, 0, lift);
            afl_fill_tables(afl, 0, 0);
            out.emplace_back(std::string(install) + "Airfoils/" + name, "I\n700 version\n" + afl_body_700(afl, 0, 0));
            lift += 0.05f;
        }
        return out;
    }();
    return files;
}

// Whole files the patch form starts from, built here as the seeds are: the tests' trainer
// (version 700) and legacy aircraft (626 and 600), and the installation's aircraft when the
// build names their folder, each in both byte orders.
const std::vector<std::vector<unsigned char>> &base_files()
{
    static const std::vector<std::vector<unsigned char>> files = [] {
        std::vector<std::vector<unsigned char>> out;
        auto add = [&](int version, const unsigned char *body, std::size_t bytes, const acf_text_range *texts,
                       std::size_t n_texts) {
            for (const char letter : {'i', 'a'}) {
                std::vector<unsigned char> f(5 + bytes);
                f[0] = static_cast<unsigned char>(letter);
                for (int i = 0; i < 4; ++i)
                    f[letter == 'a' ? 4 - i : 1 + i] = static_cast<unsigned char>(version >> (8 * i));
                std::memcpy(f.data() + 5, body, bytes);
                if (letter == 'a') {  // as a writer of the other byte order stores it
                    const int one = 1;
                    std::memcpy(f.data() + 5, &one, 4);
                    rev_byte_order4_words(f.data() + 5, bytes);
                    for (std::size_t t = 0; t < n_texts; ++t)
                        if (std::size_t(texts[t].offset) + std::size_t(texts[t].bytes) <= bytes)
                            rev_byte_order4_words(f.data() + 5 + texts[t].offset, std::size_t(texts[t].bytes));
                }
                out.push_back(std::move(f));
            }
        };
        test_aircraft::build(0);
        add(ACF_VERSION, reinterpret_cast<const unsigned char *>(&pln[0]), ACF_BODY_BYTES, pln_body_texts,
            std::size(pln_body_texts));
        static OLD_planestruct o;
        std::memset(&o, 0, sizeof o);
        test_legacy_aircraft::build(o);
        for (auto *names : {o.Rafl0, o.Rafl1, o.Tafl0, o.Tafl1})
            for (int part = 0; part < 57; ++part) std::snprintf(names[part], 40, "%s", "NACA 2412 (popular).afl");
        const auto *legacy = reinterpret_cast<const unsigned char *>(&o);
        add(ACF_VERSION_626, legacy, OLD_BODY_BYTES, old_body_texts, std::size(old_body_texts));
        add(ACF_VERSION_600, legacy, OLD_BODY_BYTES_600, old_body_texts, std::size(old_body_texts));
        std::memset(&pln[0], 0, sizeof pln[0]);
#ifdef KESTOVAR_FUZZ_AIRCRAFT
        // The installation's aircraft too, in a fixed order, as the build wrote them.
        std::vector<std::filesystem::path> shipped;
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(KESTOVAR_FUZZ_AIRCRAFT, ec), end; !ec && it != end;
             it.increment(ec))
            if (it->path().extension() == ".acf") shipped.push_back(it->path());
        std::sort(shipped.begin(), shipped.end());
        for (const auto &path : shipped) {
            std::vector<unsigned char> f(5 + std::size_t(ACF_BODY_BYTES) + 1);
            std::ifstream in(path, std::ios::binary);
            in.read(reinterpret_cast<char *>(f.data()), std::streamsize(f.size()));
            if (std::size_t(in.gcount()) != f.size() - 1 || f[0] != 'i') continue;
            add(ACF_VERSION, f.data() + 5, ACF_BODY_BYTES, pln_body_texts, std::size(pln_body_texts));
        }
#endif
        return out;
    }();
    return files;
}

}  // namespace

// Two forms of input. One that starts with a header letter ('a' or 'i', as the whole-file
// seeds do) is the whole file as it stands. Any other is small and reaches whole bodies all
// the same: its first byte picks one of the base files, and the rest are patches laid over
// it, each three bytes of offset into the file (wrapped to its size), a length byte and that
// many bytes; a patch running past the end of the input or the file is cut there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The airfoils are put in memory once; each input only points the aircraft file at its
    // bytes (a path's key is made afresh for every registration, and nine a read cost more than
    // the read's own allocations).
    static const bool airfoils_held = [] {
        fuzz_fresh_memory();
        for (const auto &f : common_airfoils()) IO_memory_file(f.first.c_str(), f.second.data(), f.second.size());
        return true;
    }();
    (void)airfoils_held;
    // The patches are laid over the base file in place and taken off again after the read, the
    // bytes they covered kept in `undo` (last patch first): copying the whole base per input
    // cost more than most reads.
    struct covered {
        size_t off;
        size_t n;
        size_t at;  // where its old bytes start in `saved`
    };
    static std::vector<covered> undo;
    static std::vector<unsigned char> saved;
    std::vector<unsigned char> *file = nullptr;
    const uint8_t *whole = data;
    size_t whole_size = size;
    if (!(size && (data[0] == 'a' || data[0] == 'i'))) {
        static std::vector<std::vector<unsigned char>> bases = base_files();
        file = &bases[size ? data[0] % bases.size() : 0];
        undo.clear();
        saved.clear();
        size_t at = 1;
        while (at + 4 <= size) {
            const size_t off = (size_t(data[at]) | size_t(data[at + 1]) << 8 | size_t(data[at + 2]) << 16) % file->size();
            size_t n = data[at + 3];
            at += 4;
            n = std::min({n, size - at, file->size() - off});
            if (n == 0) continue;
            undo.push_back({off, n, saved.size()});
            saved.insert(saved.end(), file->begin() + off, file->begin() + off + n);
            std::memcpy(file->data() + off, data + at, n);
            at += n;
        }
        whole = file->data();
        whole_size = file->size();
    }
    IO_memory_file((std::string(install) + "Aircraft/fuzz.acf").c_str(), whole, whole_size);

    std::strcpy(app_path, install);
    std::snprintf(afl_path, sizeof afl_path, "%sAirfoils:", install);
    app_id = APP_HULLWRIGHT;  // missing airfoils leave zero tables instead of ending the program
    // The airfoils are the same for every input: each is parsed once in a while, not for
    // every part of every input (the airfoil reader has its own target).
    static int inputs = 0;
    if (inputs++ % 256 == 0) afl_cache_begin();  // a bounded cache: names change from input to input
    std::strcpy(pln[0].name, "fuzz.acf");
    std::snprintf(pln[0].path, sizeof pln[0].path, "%sAircraft:fuzz.acf", install);
    try {
        IO_acf(0, 0, 0);
    } catch (const fatal_alert &) {
    }
    if (file)
        for (auto u = undo.rbegin(); u != undo.rend(); ++u)
            std::memcpy(file->data() + u->off, saved.data() + u->at, u->n);
    return 0;
}
