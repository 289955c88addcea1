// Arbitrary bytes through the typed-file reader and its scanners, the mapped-file
// header check and the mapped scanners, and the scenery code helpers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "HL_TYPES.H"
#include "IO_ENV.H"
#include "IO_UTILS.H"

#include "FUZZ_SUPPORT.H"

namespace {

// The path the input is read under: held in memory, never on disk.
const char *const input_path = "/kv_memory/io_fuzz.dat";

// Runs the stream scanners in an order taken from the data, with a label that
// either closes quietly ("prefs") or raises the fatal alert.
void scan_stream(const uint8_t *data, size_t size, const char *label)
{
    char out[64];
    try {
        for (int i = 0; i < 64; i++) {
            const int op = size ? data[i % size] % 8 : i % 8;
            const int len = 1 + (size ? data[(i * 7 + 3) % size] % 40 : 5);
            switch (op) {
            case 0: int_scan(label); break;
            case 1: flt_scan(label); break;
            case 2: chr_scan(label); break;
            case 3: lin_scan(label); break;
            case 4: wrd_scan(out, len, 0); break;
            case 5: wrd_scan(out, len, 1); break;
            case 6: str_scan(out, len); break;
            case 7: check_scan(label); break;
            }
        }
    } catch (const fatal_alert &) {
    }
}

// One opening per input: its last byte picks the file type, the version asked for and the
// label (one closes quietly, the other raises the fatal alert), so the inputs cover the
// choices between them instead of each input repeating all of them.
void through_streams(const uint8_t *data, size_t size)
{
    static const int types[] = {0, 4, 19, 2};
    static const int versions[] = {0, 700, 1, -1};
    const int pick = size ? data[size - 1] : 0;
    const int t = types[pick & 3], v = versions[(pick >> 2) & 3];
    const char *label = (pick & 16) ? "reader" : "prefs";
    char path[500] = {};
    std::strcpy(path, input_path);
    inf_use = size ? data[0] & 1 : 0;
    try {
        if (inf_open(path, t, v, 0)) scan_stream(data, size, label);
        inf_open(path, t, v, 1);
    } catch (const fatal_alert &) {
    }
    inf[inf_use].close();
    inf[inf_use].clear();
    inf_use = 0;
}

void scan_mapped(const unsigned char *buf, int pos, int len, bool binary)
{
    char word[16], line[40];
    for (int guard = 0; guard < 100000 && pos < len; guard++) {
        const int before = pos;
        if (binary) {
            switch (guard % 4) {
            case 0: BIN_MAP_chr_scan(buf, pos, len); break;
            case 1: BIN_MAP_shr_scan(buf, pos, len); break;
            case 2: BIN_MAP_int_scan(buf, pos, len); break;
            case 3: BIN_MAP_lon_scan(buf, pos, len); break;
            }
        } else {
            if (!TXT_MAP_continue(buf, pos, len)) break;
            switch (guard % 6) {
            case 0: TXT_MAP_int_scan(buf, pos, len); break;
            case 1:
                if (std::isnan(TXT_MAP_flt_scan(buf, pos, len))) __builtin_trap();
                break;
            case 2: TXT_MAP_str_scan_space(buf, pos, len, word, 15); break;
            case 3: TXT_MAP_str_scan_eoln(buf, pos, len, line, 39); break;
            case 4: TXT_MAP_str_scan_space(buf, pos, len, nullptr, 0); break;
            case 5: TXT_MAP_eoln(buf, pos, len); TXT_MAP_finish_line(buf, pos, len); break;
            }
        }
        if (pos < before || pos > len) __builtin_trap();  // scans only move forward, inside the buffer
    }
}

void through_mapping(const uint8_t *data, size_t size)
{
    // Straight over the fuzzer's own buffer, so any read past its end is caught.
    const int len = static_cast<int>(size);
    scan_mapped(data, 0, len, false);
    scan_mapped(data, 0, len, true);

    unsigned char *buf = nullptr;
    XMappedFile mf(input_path, buf);
    const struct {
        int ftype;
        const char *vers;
    } checks[] = {{20, "715"}, {21, "600"}, {0, "1"}, {17, "650"}, {17, "6"}, {4, "700"}, {0, "NOT KESTOVAR"}};
    for (const auto &c : checks) {
        int pos = 0, n = 0;
        if (MAP_check_file(c.ftype, &mf, buf, &pos, &n, c.vers)) {
            if (pos < 0 || pos > n || n != len) __builtin_trap();
            scan_mapped(data, pos, len, ftype_is_bin(c.ftype));
        }
    }
}

void through_scenery_codes(const uint8_t *data, size_t size)
{
    for (size_t i = 0; i + 4 <= size && i < 64; i += 4) {
        int code;
        std::memcpy(&code, data + i, 4);
        int use, sz, x, y, custom, a[2], b[2], c[2];
        float st[4][2], lat, lon;
        code_to_state(&use, st, &sz, &x, &y, &custom, code, (data[i] & 1) ? 6 : 650);
        code_to_lat_lon(code, &lat, &lon, 0.0f, 0.0f);
        code_to_lgts(a, b, c, code);
        if (lgts_to_code(a, b, c) < 0) __builtin_trap();
        char tile[20];
        return_latlon_str_ENV(code, code ^ 0x5a5a5a5a, tile);
        char numstr[4] = {static_cast<char>(data[i]), static_cast<char>(data[i + 1]), static_cast<char>(data[i + 2]), 0};
        char e1[12], e2[12];
        rway_end_names(numstr, e1, e2);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_fresh_memory();
    IO_memory_file(input_path, data, size);
    through_streams(data, size);
    through_mapping(data, size);
    through_scenery_codes(data, size);
    return 0;
}
