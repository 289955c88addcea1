// Writes the seeds of the aircraft reader's fuzz target, in two folders: one small input per
// base file of the target's patch form (the tests' trainer and legacy aircraft, then the
// installation's aircraft, each in both byte orders); and the same files whole, every version
// and both byte orders, from the tests' trainer (built through the shared aircraft builder),
// the tests' legacy aircraft and the installation's own aircraft.
// usage: make_acf_seeds <patch seed folder> <whole-file seed folder> <installation folder>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "IO_ACF.H"
#include "IO_ACF_LAYOUT.H"
#include "IO_UTILS.H"
#include "test_aircraft.H"
#include "test_legacy_aircraft.H"

namespace fs = std::filesystem;

namespace {

using bytes = std::vector<unsigned char>;

void write_seed(const fs::path &file, char letter, int version, const bytes &body)
{
    unsigned char v[4];
    std::memcpy(v, &version, 4);
    if (letter == 'a') std::swap(v[0], v[3]), std::swap(v[1], v[2]);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.put(letter);
    out.write(reinterpret_cast<const char *>(v), 4);
    out.write(reinterpret_cast<const char *>(body.data()), std::streamsize(body.size()));
    if (!out) {
        std::fprintf(stderr, "make_acf_seeds: cannot write %s\n", file.string().c_str());
        std::exit(1);
    }
}

// The body as the build wrote it, and as a writer of the other byte order stores it: every
// word reversed but the texts, and the first word (is_APL) saying so.
void both_orders(const fs::path &dir, const std::string &stem, int version, const bytes &body,
                 const acf_text_range *texts, std::size_t n_texts)
{
    write_seed(dir / (stem + "_i.acf"), 'i', version, body);
    bytes other = body;
    const int one = 1;
    std::memcpy(other.data(), &one, 4);
    rev_byte_order4_words(other.data(), other.size());
    for (std::size_t i = 0; i < n_texts; ++i)
        if (std::size_t(texts[i].offset) < other.size())
            rev_byte_order4_words(other.data() + texts[i].offset,
                                  std::min(std::size_t(texts[i].bytes), other.size() - std::size_t(texts[i].offset)));
    write_seed(dir / (stem + "_a.acf"), 'a', version, other);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_acf_seeds <patch seed folder> <whole-file seed folder> <installation folder>\n");
        return 2;
    }
    const fs::path patches = argv[1], dir = argv[2];
    fs::create_directories(patches);
    fs::create_directories(dir);
    const std::size_t n_pln = std::size(pln_body_texts), n_old = std::size(old_body_texts);

    test_aircraft::build(0);
    const unsigned char *trainer = reinterpret_cast<const unsigned char *>(&pln[0]);
    both_orders(dir, "trainer_700", ACF_VERSION, bytes(trainer, trainer + ACF_BODY_BYTES), pln_body_texts, n_pln);

    // The legacy aircraft on the common airfoils, so its conversion goes on to load them.
    auto o = std::make_unique<OLD_planestruct>();
    std::memset(o.get(), 0, sizeof *o);
    test_legacy_aircraft::build(*o);
    for (auto *names : {o->Rafl0, o->Rafl1, o->Tafl0, o->Tafl1})
        for (int part = 0; part < 57; ++part) std::snprintf(names[part], 40, "%s", "NACA 2412 (popular).afl");
    const unsigned char *legacy = reinterpret_cast<const unsigned char *>(o.get());
    both_orders(dir, "legacy_626", ACF_VERSION_626, bytes(legacy, legacy + OLD_BODY_BYTES), old_body_texts, n_old);
    both_orders(dir, "legacy_600", ACF_VERSION_600, bytes(legacy, legacy + OLD_BODY_BYTES_600), old_body_texts,
                n_old);

    // The installation's aircraft, as the build wrote them and in the other order.
    int n = 0;
    for (const auto &e : fs::recursive_directory_iterator(fs::path(argv[3]) / "Aircraft")) {
        if (!e.is_regular_file() || e.path().extension() != ".acf") continue;
        std::ifstream in(e.path(), std::ios::binary);
        const bytes file((std::istreambuf_iterator<char>(in)), {});
        if (file.size() != 5 + std::size_t(ACF_BODY_BYTES) || file[0] != 'i') continue;
        both_orders(dir, "shipped_" + std::to_string(n++), ACF_VERSION, bytes(file.begin() + 5, file.end()),
                    pln_body_texts, n_pln);
    }
    if (n == 0) {
        std::fprintf(stderr, "make_acf_seeds: no aircraft under %s/Aircraft\n", argv[3]);
        return 1;
    }

    // The small form: one byte naming a base file the target builds itself, no patches yet.
    for (int base = 0; base < 6 + 2 * n; ++base)
        std::ofstream(patches / ("patches_on_base_" + std::to_string(base) + ".bin"), std::ios::binary).put(char(base));
    return 0;
}
