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

// Built before the first input (see prepare_acf_fuzz below).
static void prepare_acf_fuzz();
#define FUZZ_TARGET_SETUP prepare_acf_fuzz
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
std::vector<std::vector<unsigned char>> base_files()
{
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
}


// The base files as the small form works on them, each followed by room for inputs that make
// it longer (zeros unless patched).
constexpr std::size_t room_after = 64;
struct base_file {
    std::vector<unsigned char> bytes;  // the file, then room_after more
    std::size_t size;                  // the file's own size
};

std::vector<base_file> &bases()
{
    static std::vector<base_file> held = [] {
        std::vector<base_file> out;
        for (auto &f : base_files()) {
            const std::size_t size = f.size();
            f.resize(size + room_after, 0);
            out.push_back({std::move(f), size});
        }
        return out;
    }();
    return held;
}

// The patches of the small form are laid over the base file in place and taken off again after
// the read, the bytes they covered kept in `saved` (last patch first): copying the whole base
// per input cost more than most reads.
struct covered {
    size_t off;
    size_t n;
    size_t at;  // where its old bytes start in `saved`
};
std::vector<covered> undo;
std::vector<unsigned char> saved;

// Lays the ops of the small form over base `b`; the size of the file they make.
size_t lay_patches(base_file &b, const uint8_t *data, size_t size)
{
    undo.clear();
    saved.clear();
    size_t file = b.size;
    size_t at = 1;
    while (at + 4 <= size) {
        const size_t raw = size_t(data[at]) | size_t(data[at + 1]) << 8 | size_t(data[at + 2]) << 16;
        size_t n = data[at + 3];
        at += 4;
        if (n == 0) {  // the file ends here: cut short, or longer by up to the room after it
            file = raw % (b.bytes.size() + 1);
            continue;
        }
        if (file == 0) continue;
        const size_t off = raw % file;
        n = std::min({n, size - at, file - off});
        if (n == 0) continue;
        undo.push_back({off, n, saved.size()});
        saved.insert(saved.end(), b.bytes.begin() + std::ptrdiff_t(off), b.bytes.begin() + std::ptrdiff_t(off + n));
        std::memcpy(b.bytes.data() + off, data + at, n);
        at += n;
    }
    return file;
}

void take_patches_off(base_file &b)
{
    for (auto u = undo.rbegin(); u != undo.rend(); ++u) std::memcpy(b.bytes.data() + u->off, saved.data() + u->at, u->n);
}

void read_as_aircraft(const uint8_t *file, size_t size)
{
    static const std::string held = std::string(install) + "Aircraft/fuzz.acf";
    IO_memory_file(held.c_str(), file, size);
    std::strcpy(app_path, install);
    std::snprintf(afl_path, sizeof afl_path, "%sAirfoils:", install);
    app_id = APP_HULLWRIGHT;  // missing airfoils leave zero tables instead of ending the program
    std::strcpy(pln[0].name, "fuzz.acf");
    std::snprintf(pln[0].path, sizeof pln[0].path, "%sAircraft:fuzz.acf", install);
    try {
        IO_acf(0, 0, 0);
    } catch (const fatal_alert &) {
    }
}

// The airfoils are the same for every input: each is parsed once in a while, not for every
// part of every input (the airfoil reader has its own target). The cache is begun afresh now
// and then, as names change from input to input.
int inputs = 0;
void airfoil_cache_turn()
{
    if (inputs++ % 1024 == 0) afl_cache_begin();
}

// Where two files first differ from `i` on, or `end`. Not guided by coverage (nor inlined,
// which would instrument it all the same): a scan of a whole body compared byte by byte
// through the coverage callbacks cost more than the read.
#if defined(__clang__)
__attribute__((noinline, no_sanitize("coverage")))
#endif
size_t first_difference(const uint8_t *a, const uint8_t *b, size_t i, size_t end)
{
    while (i + 8 <= end) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) break;
        i += 8;
    }
    while (i < end && a[i] == b[i]) ++i;
    return i;
}

// A whole file in the small form over the base of its header that it differs least from,
// when that form is under `limit` bytes: empty otherwise.
std::vector<uint8_t> as_patches(const uint8_t *data, size_t size, size_t limit)
{
    std::vector<uint8_t> best;
    for (size_t k = 0; k < bases().size() && k != 'a' && k != 'i'; ++k) {
        const base_file &b = bases()[k];
        if (size < 5 || size > b.bytes.size() || std::memcmp(b.bytes.data(), data, 5) != 0) continue;
        std::vector<uint8_t> out{uint8_t(k)};
        if (size != b.size)
            out.insert(out.end(), {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), 0});
        for (size_t i = first_difference(data, b.bytes.data(), 5, size); i < size && out.size() < limit;) {
            // A run of differing bytes, up to the next eight that agree or 255 bytes.
            size_t j = i + 1;
            while (j < size && j - i < 255) {
                const size_t same = first_difference(data, b.bytes.data(), j, std::min(size, j + 8));
                if (same >= std::min(size, j + 8)) break;
                j = same + 1;
            }
            j = std::min(j, i + 255);
            out.insert(out.end(), {uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16), uint8_t(j - i)});
            out.insert(out.end(), data + i, data + j);
            i = first_difference(data, b.bytes.data(), j, size);
        }
        if (out.size() < limit && (best.empty() || out.size() < best.size())) best = std::move(out);
        if (best.size() == 1) break;  // the base itself
    }
    return best;
}

}  // namespace

// Two forms of input. One that starts with a header letter ('a' or 'i', as the whole-file
// seeds do) is the whole file as it stands. Any other is small and reaches whole bodies all
// the same: its first byte picks one of the base files, and the rest are ops laid over it in
// order, each three bytes of a number and a length byte. A length above 0 is a patch: the
// number is an offset into the file (wrapped to its size) and that many bytes follow; a patch
// running past the end of the input or the file is cut there. A length of 0 sets the file's
// size to the number (wrapped to the base's size and the room after it).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    airfoil_cache_turn();
    if (size && (data[0] == 'a' || data[0] == 'i')) {
        read_as_aircraft(data, size);
        return 0;
    }
    base_file &b = bases()[size ? data[0] % bases().size() : 0];
    const size_t file = lay_patches(b, data, size);
    read_as_aircraft(b.bytes.data(), file);
    take_patches_off(b);
    return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t max_size);

// A whole file that is mostly one of the base files is mutated in the small form: it reads
// as the same file, and libFuzzer's copying and hashing of each input no longer costs as
// much as a body-sized input's does. An input in the small form stays small (as long as the
// default length of a run's inputs, or its own), or a cross-over with a whole file would
// make it body-sized again.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t max_size, unsigned int)
{
    const bool whole = size && (data[0] == 'a' || data[0] == 'i');
    if (whole) {
        const std::vector<uint8_t> small = as_patches(data, size, std::min(max_size, size / 2));
        if (small.empty()) return LLVMFuzzerMutate(data, size, max_size);
        std::memcpy(data, small.data(), small.size());
        size = small.size();
    }
    return LLVMFuzzerMutate(data, size, std::min(max_size, std::max<size_t>(size, 4096)));
}

// Everything kept from input to input is built here, and each base file read once, so no
// input's allocations outlast it: the airfoils in memory, the base files, the airfoil sets and
// paths of the cache, the patch buffers.
static void prepare_acf_fuzz()
{
    fuzz_fresh_memory();
    for (const auto &f : common_airfoils()) IO_memory_file(f.first.c_str(), f.second.data(), f.second.size());
    undo.reserve(1024);
    saved.reserve(size_t(1) << 16);
    airfoil_cache_turn();
    // Under the paths a load asks for: the common folder, then the name.
    static airfoil_struct scratch;
    for (const auto &f : common_airfoils())
        afl_read_file(scratch, 0, 0, (std::string(install) + "Airfoils:" + f.first.substr(f.first.rfind('/') + 1)).c_str());
    for (base_file &b : bases()) read_as_aircraft(b.bytes.data(), b.size);
}
