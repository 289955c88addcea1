// Arbitrary bytes as an aircraft file: the reader must answer without reading or writing
// outside its records.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "IO_ACF.H"

#include "FUZZ_SUPPORT.H"

namespace {

std::string install_dir()
{
    static scratch_folder scratch("acf_fuzz");
    static const bool made = std::filesystem::create_directories(scratch.dir / "Aircraft");
    (void)made;
    return scratch.dir.string() + "/";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string dir = install_dir();
    std::strcpy(app_path, dir.c_str());
    app_id = APP_HULLWRIGHT;  // missing airfoils leave zero tables instead of ending the program

    // The first byte chooses a header (version and byte order) and whether the rest is cut or
    // padded with zeros to that version's body size; the bodies are where the reader has work.
    const std::string file = dir + "Aircraft/fuzz.acf";
    std::FILE *f = std::fopen(file.c_str(), "wb");
    if (!f) return 0;
    const int choice = size ? data[0] % 12 : 11;
    if (choice < 11) {
        static const int versions[3] = {600, 626, 700};
        static const size_t bodies[3] = {OLD_BODY_BYTES_600, OLD_BODY_BYTES, ACF_BODY_BYTES};
        const int which = choice % 3;
        const int other_order = (choice / 3) % 2;
        const int v = versions[which];
        unsigned char header[5] = {static_cast<unsigned char>(other_order ? 'a' : 'i'), 0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) header[other_order ? 4 - i : 1 + i] = static_cast<unsigned char>(v >> (8 * i));
        std::fwrite(header, 1, 5, f);
        ++data;
        --size;
        if (choice < 6) {  // exactly the body size
            static std::vector<unsigned char> body;
            body.assign(bodies[which], 0);
            std::memcpy(body.data(), data, size < body.size() ? size : body.size());
            data = body.data();
            size = body.size();
        }
    }
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    std::strcpy(pln[0].name, "fuzz.acf");
    std::snprintf(pln[0].path, sizeof pln[0].path, "%sAircraft:fuzz.acf", dir.c_str());
    IO_acf(0, 0, 0);
    return 0;
}
