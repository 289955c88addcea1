// The sound channels' WAV reader on arbitrary bytes: a file it cannot use is one log line
// and a silent channel, never a crash or a read past the file. No sound device is opened,
// so what the reader accepts stops at handing the samples over.
#include <cstdint>
#include <cstdio>

#include "FUZZ_SUPPORT.H"
#include "HL_TYPES.H"
#include "PILOT_IO.H"
#include "HL_TYPES_SET.H"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::FILE *quiet = std::fopen("/dev/null", "w");
    if (quiet) xer = quiet;
    fuzz_fresh_memory();
    dvc.sound_avail = 1;
    static const char path[] = "/kv_memory/wav_fuzz/input.wav";
    IO_memory_file(path, data, size);
    load_sound(SND_CHATTER_FIRST + 1, path);
    if (sound_channel_loaded(SND_CHATTER_FIRST + 1)) __builtin_trap();  // nothing is loaded without a device
    return 0;
}
