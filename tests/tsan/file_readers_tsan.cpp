// Two files of the two byte orders read at once on two threads, each through its own
// reader, stream and mapped: built with ThreadSanitizer, a race fails the run.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "IO_UTILS.H"

namespace {

const int VERSION = 1;
const int COUNT = 4000;

// A preferences file (binary type 19) of COUNT ints i * 7 - 3 and floats i / 4, in the
// byte order of its letter ('i' as this machine, 'a' turned round).
void write_file(const std::string &path, char letter)
{
    std::string bytes(1, letter);
    auto put = [&](const void *v) {
        unsigned char b[4];
        std::memcpy(b, v, 4);
        if (letter == 'a') rev_byte_order4(b);
        bytes.append(reinterpret_cast<const char *>(b), 4);
    };
    const std::int32_t version = VERSION;
    put(&version);
    for (int i = 0; i < COUNT; ++i) {
        const std::int32_t n = i * 7 - 3;
        const float f = static_cast<float>(i) / 4.0f;
        put(&n);
        put(&f);
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads the file through r, streamed then mapped, 20 times; the number of wrong values.
int read_file(file_reader &r, std::string path)
{
    int wrong = 0;
    for (int round = 0; round < 20; ++round) {
        std::string p = path;
        if (!inf_open(r, &p[0], 19, VERSION, 0)) return 1;
        for (int i = 0; i < COUNT; ++i) {
            if (int_scan(r, "prefs") != i * 7 - 3) ++wrong;
            if (flt_scan(r, "prefs") != static_cast<float>(i) / 4.0f) ++wrong;
        }
        r.inf[r.inf_use].close();

        unsigned char *buf = nullptr;
        XMappedFile mf(path.c_str(), buf);
        int pos = 0, len = 0;
        if (!MAP_check_file(r, 19, &mf, buf, &pos, &len, "1")) return 1;
        for (int i = 0; i < COUNT; ++i) {
            if (BIN_MAP_int_scan(r, buf, pos, len) != i * 7 - 3) ++wrong;
            BIN_MAP_int_scan(r, buf, pos, len);  // the float's bytes
        }
    }
    return wrong;
}

}  // namespace

int main()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kv_file_readers_tsan";
    std::filesystem::create_directories(dir);
    const std::string same = (dir / "same.prf").string(), turned = (dir / "turned.prf").string();
    write_file(same, 'i');
    write_file(turned, 'a');

    // The worker reads with its own reader while the main thread reads with the default one.
    file_reader worker_reader;
    int worker_wrong = -1;
    std::thread worker([&] { worker_wrong = read_file(worker_reader, turned); });
    const int main_wrong = read_file(default_reader, same);
    worker.join();
    std::filesystem::remove_all(dir);

    std::printf("wrong values: main thread %d, worker %d\n", main_wrong, worker_wrong);
    return main_wrong == 0 && worker_wrong == 0 ? 0 : 1;
}
