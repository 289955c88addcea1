// The sound channels over OpenAL Soft's loopback device (nothing plays on by itself, so what
// a test starts is still playing when it looks): tuning arithmetic, which channels are
// heard when, the engine loops' distance gain and Doppler, the WAV reader's refusals, and
// the speech line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "wait_until.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"

namespace {

// Appends the low n bytes of v, least significant first, as RIFF fields are stored. 22050 is
// 0x5622, so put(b, 22050, 4) appends 22 56 00 00.
void put(std::string &b, uint32_t v, int n)
{
    for (int k = 0; k < n; ++k) b += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// Describes one test WAV, correct or deliberately broken. Untouched, it is 16-bit mono PCM at
// 22,050 Hz with 2205 frames, which is 0.1 s of sound, so a test changes just the field it is
// about.
struct wav_spec {
    uint32_t fmt_size = 16;
    int tag = 1, channels = 1, rate = 22050, bits = 16;
    int frames = 2205;
    int64_t data_size = -1;  // as written in the header; -1: the frames' bytes
    bool riff = true, fmt = true, data = true;
};

// Builds the file image in memory: the chunks are appended to body first, because the RIFF size in
// front counts everything after itself, "WAVE" included. The defaults give 4 + 8 + 16 + 8 + 4410 =
// 4446.
std::string wav_bytes(const wav_spec &s)
{
    // Bytes per frame over all channels: 2 for 16-bit mono and for 8-bit stereo, 3 for 24-bit
    // mono. The byte rate, the block size and the data length below all follow from it.
    const int frame = s.channels * s.bits / 8;
    std::string body = "WAVE";
    if (s.fmt) {
        body += "fmt ";
        put(body, s.fmt_size, 4);
        std::string f;
        put(f, static_cast<uint32_t>(s.tag), 2), put(f, static_cast<uint32_t>(s.channels), 2);
        put(f, static_cast<uint32_t>(s.rate), 4), put(f, static_cast<uint32_t>(s.rate * frame), 4);
        put(f, static_cast<uint32_t>(frame), 2), put(f, static_cast<uint32_t>(s.bits), 2);
        // The six standard fields take 16 bytes. A larger fmt_size pads the chunk with zeros, so
        // fmt_size 40 adds 24 bytes that the reader has to step over to find the data chunk.
        f.resize(s.fmt_size, '\0');
        body += f;
        // RIFF chunks start on even offsets, so an odd-sized chunk is followed by one pad byte
        // that its size field does not count.
        if (s.fmt_size & 1u) body += '\0';
    }
    if (s.data) {
        body += "data";
        const uint32_t bytes = static_cast<uint32_t>(s.frames * frame);
        // Only the size in the header can be overridden; the loop below still writes frames *
        // frame bytes. That is how a file can claim 1 GiB of data while holding 4410 bytes.
        put(body, s.data_size < 0 ? bytes : static_cast<uint32_t>(s.data_size), 4);
        for (int i = 0; i < s.frames * frame; ++i) body += static_cast<char>(i * 7);
    }
    std::string out = s.riff ? "RIFF" : "RIFX";
    put(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

// Opens a fresh loopback device for each test and points both sound paths at a temporary folder
// that lasts until the fixture is destroyed. The simulator's state is global, so values a test
// leaves behind reach the next one unless SetUp overwrites them.
class Sound : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Headset, chatter and JATO switches all start off through this. The aircraft and flight
        // structures are not cleared here, apart from the aircraft's path, so tests that use
        // engines fill in the engine state themselves.
        std::memset(&set, 0, sizeof set);
        ren.view_is_external = 0;
        ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0.0f;
        dvc.sound_on = 1;
        dvc.vol_rat = 1.0f;
        // The frame time turns a change of distance into a closing speed: 1.7 m nearer in one 0.05
        // s frame is 34 m/s.
        clk.prd = 0.05f;
        clk.elapsed_time = 0.0f;
        // Speed of sound in m/s, the divisor of the Doppler shift. At this value a closing speed
        // of 34 m/s comes to almost exactly a tenth.
        con.lcl_a = 340.29f;
        con.rpmtorsc = 0.10472f;
        con.msctokts = 1.94384f;
        pln[0].path[0] = 0;
        PLAT_sound_use_loopback(22050);
        dvc.sound_avail = init_sound();
        ASSERT_EQ(dvc.sound_avail, 1) << "the loopback sound device did not open";
        C_to_C((tmp.str("") + "/").c_str(), wav_path);
        C_to_C((tmp.str("") + "/").c_str(), rad_path);
    }
    void TearDown() override { restart_loop_sounds(0); }

    // Writes the described file and loads it on the channel. The name carries the channel number,
    // and later tests rely on that: they look for "ch30.wav" in the log, rewrite a file after its
    // load, or delete "ch61.wav".
    void load(int channel, const wav_spec &s = wav_spec{})
    {
        const std::string name = "ch" + std::to_string(channel) + ".wav";
        tmp.write(name, wav_bytes(s));
        load_sound(channel, name.c_str());
    }

    io_temp_dir tmp;
};

TEST_F(Sound, VolumeAndPitchBecomeAttenuationGainAndFrequency)
{
    // The expected attenuations, in hundredths of a decibel, follow -5000 * (1 - sqrt(0.67 *
    // volume * master * headset factor)), cut to a whole number and limited to -5000..0. Volume 1
    // at master 0.5 gives sqrt(0.335) = 0.5788 and so -2106; the headset factor 0.4 gives
    // sqrt(0.268) = 0.5177 and so -2411.
    struct row {
        float pitch, volume, master;
        int headset, outside, channel;
        int attenuation, frequency;
    };
    // clang-format off
    const row rows[] = {
        {1.0f,  1.0f, 1.0f, 0, 0, 0,  -907, 22050},   // 0.67 under the root
        {0.0f,  1.0f, 1.0f, 0, 0, 0,  -907, 100},     // lowest frequency
        {10.0f, 1.0f, 1.0f, 0, 0, 0,  -907, 100000},  // highest
        {1.0f,  0.0f, 1.0f, 0, 0, 0,  -5000, 22050},  // silent floor
        {1.0f,  4.0f, 1.0f, 0, 0, 0,  0, 22050},      // never louder than recorded
        {1.0f,  1.0f, 0.5f, 0, 0, 0,  -2106, 22050},  // master volume
        {1.0f,  1.0f, 1.0f, 1, 0, 5,  -2411, 22050},  // headset inside: own aircraft x 0.4
        {1.0f,  1.0f, 1.0f, 1, 0, SND_ENGINE_START, -2411, 22050},
        {1.0f,  1.0f, 1.0f, 1, 0, SND_FLAPS, -907, 22050},  // voices are not muffled
        {1.0f,  1.0f, 1.0f, 1, 1, 5,  -907, 22050},   // nor anything seen from outside
    };
    // clang-format on
    for (const row &r : rows) {
        dvc.vol_rat = r.master;
        set.has_headset_on = r.headset;
        ren.view_is_external = r.outside;
        const sound_tuning t = sound_tuning_for(r.pitch, r.volume, r.channel);
        SCOPED_TRACE(testing::Message() << "pitch " << r.pitch << " volume " << r.volume << " channel " << r.channel);
        EXPECT_EQ(t.attenuation, r.attenuation);
        // An attenuation of -907 is a gain of 10^-0.4535, about 0.35. The floor of -5000 still
        // leaves a gain of about 0.003, not zero.
        EXPECT_NEAR(t.gain, std::pow(10.0f, r.attenuation / 2000.0f), 1e-6f);
        EXPECT_EQ(t.frequency, r.frequency);
        // The pitch handed back comes from the limited frequency, not from the one asked for:
        // asking for 10 gives 100000 / 22050, about 4.54, and asking for 0 gives about 0.0045.
        EXPECT_NEAR(t.pitch, r.frequency / 22050.0f, 1e-6f);
    }
}

// Asking for a sound and hearing it are separate states. The channel counts as playing once asked
// for, while the device plays it only if the view and the switches let it be heard.
TEST_F(Sound, ChannelsPlayOnlyWhereTheyAreHeard)
{
    struct row {
        int channel, outside, chatter_on, effects_on, heard;
    };
    // clang-format off
    const row rows[] = {
        {SND_THUNDER, 0, 0, 1, 1}, {SND_THUNDER, 1, 0, 1, 1},              // thunder inside and out
        {SND_STALL_HORN, 1, 0, 1, 0}, {SND_VARIO_SINK, 1, 0, 1, 0},        // horn and variometer only inside
        {SND_GEAR, 1, 0, 1, 0}, {SND_ROLL_DRY, 1, 0, 1, 1},                // gear motor inside, touchdown everywhere
        {SND_SINK_RATE, 1, 0, 1, 0}, {SND_SINK_RATE, 0, 0, 1, 1},          // voices inside
        {SND_MORSE_DOT, 0, 0, 1, 1}, {SND_MORSE_DASH, 1, 0, 1, 0},         // the Morse ident only inside
        {SND_STALL_HORN, 0, 0, 0, 0},                                      // effects switched off
        {SND_CHATTER_FIRST, 0, 0, 1, 0}, {SND_CHATTER_FIRST, 0, 1, 1, 1},  // chatter needs its switch
        {SND_CHATTER_LAST, 0, 1, 0, 1},                                    // and not the effects switch
    };
    // clang-format on
    for (const row &r : rows) {
        load(r.channel);
        ASSERT_TRUE(sound_channel_loaded(r.channel)) << sound_log_last;
        ren.view_is_external = r.outside;
        set.radio_chatter_on = r.chatter_on;
        dvc.sound_on = r.effects_on;
        play_sound(r.channel, 1, 1.0f, 1.0f);
        SCOPED_TRACE(testing::Message() << "channel " << r.channel << " outside " << r.outside);
        EXPECT_TRUE(sound_channel_playing(r.channel));  // asked for, whether heard or not
        EXPECT_EQ(PLAT_sound_playing(r.channel), r.heard);
        // Channels come up in more than one row, and a loop that is already running ignores a new
        // start, so each row has to end with its channel stopped.
        stop_sound(r.channel);
        EXPECT_FALSE(PLAT_sound_playing(r.channel));
    }
}

TEST_F(Sound, ALoopStartedTwicePlaysOnceAndOutOfRangeChannelsAreIgnored)
{
    load(SND_WIND);
    play_sound(SND_WIND, 1, 1.0f, 1.0f);
    const sound_tuning first = sound_tuning_now(SND_WIND);
    // Had this second start been obeyed, the frequency would become 44,100 Hz and the attenuation
    // about -3700, so both checks below would notice.
    play_sound(SND_WIND, 1, 2.0f, 0.1f);  // already looping: untouched
    EXPECT_EQ(sound_tuning_now(SND_WIND).frequency, first.frequency);
    EXPECT_EQ(sound_tuning_now(SND_WIND).attenuation, first.attenuation);
    float gain = 0, pitch = 0;
    int looping = 0;
    ASSERT_TRUE(PLAT_sound_tuning(SND_WIND, &gain, &pitch, &looping));
    EXPECT_TRUE(looping);
    EXPECT_NEAR(gain, first.gain, 1e-5f);
    // Re-tuning reaches the device.
    set_sound_vol_pitch(2.0f, 0.5f, SND_WIND);
    // The first argument of set_sound_vol_pitch is the pitch and the second the volume, whatever
    // the order in its name. Pitch 2 with volume 0.5 gives an attenuation of -2106, a gain of
    // about 0.089.
    PLAT_sound_tuning(SND_WIND, &gain, &pitch, &looping);
    EXPECT_NEAR(pitch, 2.0f, 1e-5f);
    EXPECT_NEAR(gain, sound_tuning_for(2.0f, 0.5f, SND_WIND).gain, 1e-5f);
    // A value that is not a number is taken as 0, with a line.
    const int lines = sound_log_count;
    // Each bad argument logs its own line, hence two. As zeros they land on the lower limits: 100
    // Hz for the pitch and -5000 for the volume.
    set_sound_vol_pitch(NAN, NAN, SND_WIND);
    EXPECT_EQ(sound_log_count, lines + 2);
    EXPECT_EQ(sound_tuning_now(SND_WIND).frequency, 100);
    EXPECT_EQ(sound_tuning_now(SND_WIND).attenuation, -5000);
    for (int bad : {-1, 109, 100000}) {
        // Each of the four calls must log exactly one line and do nothing else. Since 109 is
        // refused, a channel added at the end of the range has to be matched here.
        const int before = sound_log_count;
        play_sound(bad, 0, 1.0f, 1.0f);
        stop_sound(bad);
        set_sound_vol_pitch(1.0f, 1.0f, bad);
        load_sound(bad, "x.wav");
        EXPECT_EQ(sound_log_count, before + 4) << bad;
        EXPECT_NE(std::string(sound_log_last).find("checkrange sound out of range"), std::string::npos);
    }
}

// A log line does not mean a refusal: a wrong sample rate and a data size beyond the end of the
// file are both reported, yet the sound still loads. The other reported rows leave the channel
// empty.
TEST_F(Sound, TheReaderRefusesWhatItCannotPlayAndLoadsTheRest)
{
    struct row {
        const char *what;
        wav_spec spec;
        int loaded;
        const char *logged;  // "" for none
    };
    wav_spec not_riff, no_fmt, tag3, fast, empty, beyond, long_fmt, stereo8, bits24, missing;
    not_riff.riff = false;
    no_fmt.fmt = false;
    tag3.tag = 3;
    fast.rate = 44100;
    empty.frames = 0;
    // The header claims 2^30 bytes while the file holds 4410; the reader must keep what is there
    // rather than trust the size.
    beyond.data_size = 1u << 30;
    long_fmt.fmt_size = 40;
    stereo8.channels = 2, stereo8.bits = 8;
    bits24.bits = 24;
    // clang-format off
    const row rows[] = {
        {"not RIFF",          not_riff, 0, "This is not a RIFF file."},
        {"no fmt",            no_fmt,   0, "WAVE file has no fmt chunk."},
        {"tag 3",             tag3,     0, "The sound file is not a PCM file!"},
        {"24 bits",           bits24,   0, "The sound file is not a PCM file!"},
        {"44,100 Hz",         fast,     1, "This sound is not saved at 22050 hz!"},
        {"data size 0",       empty,    0, "The sound-file data chunk has no data."},
        {"data past the end", beyond,   1, "Failed to read data chunk opening sound."},
        {"fmt of 40 bytes",   long_fmt, 1, ""},
        {"8-bit stereo",      stereo8,  1, ""},
    };
    // clang-format on
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const int lines = sound_log_count;
        // All rows share one channel, so the order matters: "data size 0" follows a row that
        // loaded, which shows that a refused file leaves the channel empty instead of keeping the
        // previous sound.
        load(SND_ROLL_OFF_RUNWAY, r.spec);
        EXPECT_EQ(sound_channel_loaded(SND_ROLL_OFF_RUNWAY), r.loaded);
        if (r.logged[0]) {
            EXPECT_EQ(sound_log_count, lines + 1);
            EXPECT_NE(std::string(sound_log_last).find(r.logged), std::string::npos) << sound_log_last;
            // This ties SND_ROLL_OFF_RUNWAY to channel 30, because load() builds the name from the
            // number. Renumbering the channels means changing this text too.
            EXPECT_NE(std::string(sound_log_last).find("ch30.wav"), std::string::npos);  // names the file
        } else {
            EXPECT_EQ(sound_log_count, lines) << sound_log_last;
        }
    }
    (void)missing;
    const int lines = sound_log_count;
    load_sound(SND_SPLASH, "not there.wav");
    EXPECT_FALSE(sound_channel_loaded(SND_SPLASH));
    EXPECT_EQ(sound_log_count, lines + 1);
    EXPECT_NE(std::string(sound_log_last).find("Cannot open a certain sound file!"), std::string::npos);
    // A 44,100 Hz file keeps its own rate: its length is its frames over its rate.
    load(SND_CRASH, fast);
    // 2205 frames at 44,100 Hz last 0.05 s. Taking the rate as 22,050 Hz would give 0.1 s.
    EXPECT_NEAR(sound_length(SND_CRASH), 2205.0f / 44100.0f, 1e-6f);
    load(SND_HAIL_STRIKE);
    EXPECT_NEAR(sound_length(SND_HAIL_STRIKE), 0.1f, 1e-6f);
}

// The radio chatter's files reach the device at their channel's first use (fifty of them at
// every start were most of the device's memory); the aircraft's sounds at their load.
TEST_F(Sound, ChatterReachesTheDeviceAtItsFirstUseTheAircraftsSoundsAtTheirLoad)
{
    wav_spec longer;
    longer.frames = 4410;  // 0.2 s
    load(SND_ROLL_OFF_RUNWAY);  // 0.1 s
    load(SND_CHATTER_FIRST);
    // Both files grow after their load.
    for (int channel : {SND_ROLL_OFF_RUNWAY, SND_CHATTER_FIRST})
        tmp.write("ch" + std::to_string(channel) + ".wav", wav_bytes(longer));
    // Still the old length, because this channel's samples were taken at the load. For the chatter
    // channel below, asking for the length is itself the first use, so it reads the longer file:
    // 4410 / 22050 = 0.2 s.
    EXPECT_NEAR(sound_length(SND_ROLL_OFF_RUNWAY), 0.1f, 1e-6f);
    EXPECT_NEAR(sound_length(SND_CHATTER_FIRST), 0.2f, 1e-6f);  // the file as it is at the first use
    EXPECT_TRUE(sound_channel_loaded(SND_CHATTER_FIRST));

    // A chatter channel's first play plays it.
    load(SND_CHATTER_FIRST + 1);
    // Without this switch the play would be asked for but not heard, since SetUp clears it.
    set.radio_chatter_on = 1;
    play_sound(SND_CHATTER_FIRST + 1, 0, 1.0f, 1.0f);
    EXPECT_TRUE(sound_channel_playing(SND_CHATTER_FIRST + 1));
    EXPECT_TRUE(PLAT_sound_playing(SND_CHATTER_FIRST + 1));
    stop_sound(SND_CHATTER_FIRST + 1);

    // A file gone by then is what a missing file at the load was: one line, and silence.
    load(SND_CHATTER_FIRST + 2);
    // The name is channel SND_CHATTER_FIRST + 2, which makes the first chatter channel 59. The
    // file has to go after the load and before the first use, and the line count is taken after
    // that, so the one new line belongs to the play.
    std::filesystem::remove(tmp.dir() / "ch61.wav");
    const int lines = sound_log_count;
    play_sound(SND_CHATTER_FIRST + 2, 0, 1.0f, 1.0f);
    EXPECT_FALSE(PLAT_sound_playing(SND_CHATTER_FIRST + 2));
    EXPECT_FALSE(sound_channel_loaded(SND_CHATTER_FIRST + 2));
    EXPECT_EQ(sound_log_count, lines + 1);
    EXPECT_NE(std::string(sound_log_last).find("Cannot open a certain sound file!"), std::string::npos);
}

// Follows one jet engine's loop from the cockpit to outside views at different distances, then
// checks the volume shares of each engine type. The calls to update_engine_sounds form a sequence,
// because the closing speed comes from the change in distance since the previous call.
TEST_F(Sound, EngineLoopsFollowDistanceClosingSpeedAndEngineType)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.num_engines = 1, a.num_thrustpoints = 1;
    a.engn_type[0] = ENGN_TYPE_JET_HIGH_BYPASS;  // no propeller channel
    // Equal to the N1 set below, so the engine runs at its full reference speed and the pitch is
    // exactly 1.
    a.snd_n1 = 100.0f;
    a.snd_kias = 150.0f;
    f.fail_stat[FAIL_SEIZURE_FIRST] = FAIL_MODE_RANDOM;
    f.ENGN_N1_[0] = 100.0f;
    f.ENGN_thro_use[0] = 1.0f;
    f.ENGN_mixt_pow_rat[0] = 1.0f;
    load(SND_ENGINE_FIRST);
    restart_loop_sounds(1);
    ASSERT_TRUE(PLAT_sound_playing(SND_ENGINE_FIRST));
    // Inside: full speed, full power: volume 0.8 + 0.1 + 0.1, pitch 1.
    update_engine_sounds(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(sound_tuning_now(SND_ENGINE_FIRST).frequency, 22050);
    EXPECT_EQ(sound_tuning_now(SND_ENGINE_FIRST).attenuation,
              sound_tuning_for(1.0f, 1.0f, SND_ENGINE_FIRST).attenuation);
    // Outside at 1 km: silent.
    ren.view_is_external = 1;
    // The first call jumps from 0 to 1000 m and so sees a huge opening speed. The second, at the
    // same distance, has none, which leaves distance alone to decide the volume.
    update_engine_sounds(1000.0f, 0.0f, 0.0f);
    update_engine_sounds(1000.0f, 0.0f, 0.0f);
    EXPECT_EQ(sound_tuning_now(SND_ENGINE_FIRST).attenuation, -5000);
    // Closing at 34 m/s at sea level: pitch 1.1.
    update_engine_sounds(500.0f, 0.0f, 0.0f);
    // 1.7 m nearer in 0.05 s: 1 + 34 / 340.29 = 1.0999, or 24,253 Hz. The tolerance of 3 Hz
    // accepts that against 24,255 but not the other Doppler form, 1 / (1 - v / c), which gives
    // about 24,500.
    update_engine_sounds(500.0f - 34.0f * clk.prd, 0.0f, 0.0f);
    EXPECT_NEAR(sound_tuning_now(SND_ENGINE_FIRST).frequency, 1.1f * 22050.0f, 3.0f);
    // Going away: below 1.
    update_engine_sounds(500.0f, 0.0f, 0.0f);
    // The distance goes from 498.3 m back to 500 m, the same speed in the other direction, so the
    // pitch drops to about 0.9.
    EXPECT_LT(sound_tuning_now(SND_ENGINE_FIRST).frequency, 22050);

    // The three shares add up to 1 in every row, so an engine at full speed and full power reaches
    // volume 1 whatever its type: 0.6 + 0.2 + 0.2, 0 + 1 + 0, or 0.8 + 0.1 + 0.1.
    struct voice_row {
        int type;
        engine_voice v;
    };
    // clang-format off
    const voice_row voices[] = {
        {ENGN_TYPE_PISTON_CARB, {0.6f, 0.2f, 0.2f}}, {ENGN_TYPE_PISTON_INJECTED, {0.6f, 0.2f, 0.2f}},
        {ENGN_TYPE_TURBOPROP_FREE, {0.6f, 0.2f, 0.2f}}, {ENGN_TYPE_TURBOPROP_FIXED, {0.6f, 0.2f, 0.2f}},
        {ENGN_TYPE_ELECTRIC, {0.0f, 1.0f, 0.0f}}, {ENGN_TYPE_ROCKET, {0.0f, 1.0f, 0.0f}},
        {ENGN_TYPE_TIP_ROCKETS, {0.0f, 1.0f, 0.0f}},
        {ENGN_TYPE_JET_LOW_BYPASS, {0.8f, 0.1f, 0.1f}}, {ENGN_TYPE_JET_HIGH_BYPASS, {0.8f, 0.1f, 0.1f}},
    };
    // clang-format on
    for (const voice_row &r : voices) {
        const engine_voice v = engine_voice_of(r.type);
        EXPECT_FLOAT_EQ(v.base, r.v.base) << r.type;
        EXPECT_FLOAT_EQ(v.kp, r.v.kp) << r.type;
        EXPECT_FLOAT_EQ(v.kr, r.v.kr) << r.type;
    }
}

// The roar is one channel shared by all engines and the JATO bottles. Its level is a fraction of
// the engines with burners lit, and the channel starts or stops as that level passes 0.01.
TEST_F(Sound, TheRoarStartsAboveAHundredthAndStopsBelow)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.num_engines = 2, a.num_thrustpoints = 2;
    a.engn_type[0] = a.engn_type[1] = ENGN_TYPE_JET_LOW_BYPASS;
    a.snd_n1 = 100.0f;
    a.snd_kias = 150.0f;
    f.fail_stat[FAIL_SEIZURE_FIRST] = f.fail_stat[FAIL_SEIZURE_FIRST + 1] = FAIL_MODE_RANDOM;
    f.rocket_timeout = 0.0f;
    load(SND_ROAR);
    f.ENGN_burning_fuel[0] = 1;
    f.ENGN_burner_on[0] = 1;
    update_engine_sounds(0, 0, 0);
    EXPECT_TRUE(PLAT_sound_playing(SND_ROAR));
    // One of two burners makes the level 0.5, and the pitch follows it: 0.5 * 22050 = 11025.
    EXPECT_EQ(sound_tuning_now(SND_ROAR).frequency, 11025);  // one burner of two: D / 2
    f.ENGN_burner_on[0] = 0;
    update_engine_sounds(0, 0, 0);
    EXPECT_FALSE(PLAT_sound_playing(SND_ROAR));
    EXPECT_FALSE(sound_channel_playing(SND_ROAR));
    // No burner is lit at this point, so JATO alone must be enough to start the roar again.
    set.jato_on = 1;
    update_engine_sounds(0, 0, 0);
    EXPECT_TRUE(PLAT_sound_playing(SND_ROAR));
    // The settings are global and the tests outside this fixture do not clear them.
    set.jato_on = 0;
}

TEST_F(Sound, EveryFileTheAircraftLoadsIsShippedAndPlayable)
{
    // Replaces the temporary folder set in SetUp, so the files come from the install itself.
    C_to_C(KESTOVAR_INSTALL_DIR "/Resources/sounds/", wav_path);
    const char *const files[] = {
        "ENGINE_RECIP.wav", "ENGINE_TURBO.wav", "ENGINE_ELEC.wav", "ENGINE_LO_JET.wav", "ENGINE_HI_JET.wav",
        "ENGINE_ROC.wav", "PROP_PLANE.wav", "ROTOR_GYRO.wav", "ROTOR_LIFTFAN.wav", "ROTOR_HELO.wav",
        "rev_thrust.wav", "rumble.wav", "wind.wav", "rain.wav", "hail.wav", "thunder.wav", "stal.wav",
        "eng_start.wav", "flap.wav", "desc.wav", "clim.wav", "gear.wav", "lrun.wav", "lwet.wav", "loff.wav",
        "lwat.wav", "boom.wav", "hail_impact.wav", "sink.wav", "pull.wav", "gwrn.wav", "glid.wav", "mini.wav",
        "wshr.wav", "caut.wav", "1000ft.wav", "500ft.wav", "400ft.wav", "300ft.wav", "200ft.wav", "100ft.wav",
        "50ft.wav", "40ft.wav", "30ft.wav", "20ft.wav", "10ft.wav", "mdot.wav", "mdas.wav", "dash_OUTER.WAV",
        "dot_MIDDLE.WAV", "dash_MIDDLE.WAV", "dot_INNER.WAV", "tcas.wav"};
    const int lines = sound_log_count;
    for (const char *file : files) {
        // One channel serves for all files. A refused file empties the channel, so a failure
        // cannot hide behind the file before it, and this is not a chatter channel, so the file is
        // read here and not at a later first use.
        load_sound(SND_CAUTION, file);
        EXPECT_TRUE(sound_channel_loaded(SND_CAUTION)) << file << ": " << sound_log_last;
        EXPECT_GT(sound_length(SND_CAUTION), 0.05f) << file;
    }
    // Stricter than loading: a file at another sample rate loads but logs a line, so this also
    // requires 22,050 Hz throughout.
    EXPECT_EQ(sound_log_count, lines) << sound_log_last;
}

TEST_F(Sound, TheFlightModelsHornAndCalloutsReachTheDevice)
{
    SIM_install_services();
    fm_services.avionics_have_power = nullptr;  // powered
    user_plane_sounds_reset();
    load(SND_STALL_HORN);
    load(SND_CALLOUT_1000);
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    // With no engines the engine loops stay out of the way, leaving the horn and the callouts.
    a.num_engines = a.num_thrustpoints = 0;
    a.has_stallwarn = 1;
    a.warn1EQ = 1;
    set.warn_bb = 1;
    f.stallwarning = 1;
    f.onground_all = 0;
    con.fttomtrs = 0.3048f, con.mtrstoft = 1.0f / 0.3048f;
    f.vy = 0.0f;
    // The first call must see the aircraft above 1000 ft. The callout belongs to the descent
    // through that height, so the later step to 900 ft needs this one before it.
    f.y_agl = 1200.0f * con.fttomtrs;
    clk.puff1 = 1;
    user_plane_sounds();
    EXPECT_TRUE(PLAT_sound_playing(SND_STALL_HORN));  // the horn loops
    f.y_agl = 900.0f * con.fttomtrs;       // through a thousand feet: the callout
    user_plane_sounds();
    EXPECT_TRUE(PLAT_sound_playing(SND_CALLOUT_1000));
    f.stallwarning = 0;
    user_plane_sounds();
    EXPECT_FALSE(PLAT_sound_playing(SND_STALL_HORN));
    // These globals outlive the fixture, so the warning equipment is switched off again for the
    // tests that follow.
    clk.puff1 = 0;
    a.has_stallwarn = a.warn1EQ = 0;
    set.warn_bb = 0;
}

// Runs the speech synthesiser on the loopback device. The clock is set to 100 s because the
// timeout of the shown text is an absolute time, which the tests can then work out.
class Speech : public ::testing::Test {
protected:
    void SetUp() override
    {
        PLAT_sound_use_loopback(22050);
        dvc.sound_avail = init_sound();
        dvc.voice_avail = init_speech();
        dvc.voice_on = 1;
        clk.elapsed_time = 100.0f;
        dvc.verbal_string[0] = 0;
        dvc.verbal_timeout = 0.0f;
        ASSERT_EQ(dvc.voice_avail, 1) << "eSpeak NG did not start";
    }
    void TearDown() override
    {
        // Lets the current text finish before the synthesiser is closed, so no speech runs on into
        // the next test.
        PLAT_speech_wait();
        // eSpeak's thread may still be in its sample callback; stopped here, it is not
        // reading the speech buffers while the process ends and frees them.
        close_speech();
    }
};

TEST_F(Speech, ShownForItsLengthSpokenWhenTheVoiceIsOn)
{
    struct row {
        int show, voice_on;
        int shown, spoken;
    };
    const row rows[] = {{1, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 0}};
    const std::string forty = "Cleared to land runway two seven, wind c";
    // The expected timeout depends on the length: 6 s plus 0.125 s a character is 6 + 5 = 11 s for
    // 40 characters. Editing the sentence without keeping its length stops here.
    ASSERT_EQ(forty.size(), 40u);
    for (const row &r : rows) {
        // The shown text stays in place between rows. Without clearing it, the row that must not
        // show anything would still find the text of the row before.
        dvc.verbal_string[0] = 0;
        dvc.verbal_timeout = 0.0f;
        dvc.voice_on = r.voice_on;
        // The counter runs on over the rows, so each row compares with its own starting value.
        const int texts = PLAT_speech_state().texts;
        speak_text(forty.c_str(), r.show);
        SCOPED_TRACE(testing::Message() << "show " << r.show << " voice " << r.voice_on);
        EXPECT_EQ(std::string(dvc.verbal_string) == forty, r.shown == 1);
        if (r.shown) {
            EXPECT_FLOAT_EQ(dvc.verbal_timeout, 100.0f + 11.0f);
        }
        EXPECT_EQ(PLAT_speech_state().texts, texts + r.spoken);
        // The request is recorded in every row, whether the text was shown, spoken or both.
        EXPECT_EQ(speak_asked_text, forty);
    }
}

TEST_F(Speech, ASecondTextCutsTheFirstOffAndLongTextIsCut)
{
    const char *second = "Go around.";
    speak_text(second, 1);
    PLAT_speech_wait();
    // The sample count belongs to the latest text, not to the whole session. Spoken alone, the
    // short text gives the length that the interrupted case is measured against.
    const long alone = PLAT_speech_state().samples;
    ASSERT_GT(alone, 0);
    speak_text("Traffic at twelve o'clock, five miles, opposite direction, altitude unknown, "
               "report it in sight or say intentions, and expect a long delay at the field.",
               1);
    // Cut while it is being spoken: the synthesiser's thread has streamed some of it.
    ASSERT_TRUE(kvtest::wait_until([] { return PLAT_speech_state().samples > 0; }));
    // Read only once samples have arrived, so the long text is known to be under way and the next
    // call has something to cut off.
    const int cuts = PLAT_speech_state().cuts;
    speak_text(second, 1);
    PLAT_speech_wait();
    EXPECT_EQ(PLAT_speech_state().cuts, cuts + 1);
    // What is streamed now is the second text alone (give or take the synthesiser's lead-in):
    // nothing of the first stayed queued.
    EXPECT_NEAR(static_cast<double>(PLAT_speech_state().samples), static_cast<double>(alone), 0.2 * alone);
    EXPECT_STREQ(dvc.verbal_string, second);

    const std::string long_text(600, 'a');
    speak_text(long_text.c_str(), 1);
    // 499 characters and the terminator make 500 bytes. The shown text and the recorded request
    // are cut at the same place.
    EXPECT_EQ(std::strlen(dvc.verbal_string), 499u);
    EXPECT_EQ(std::strlen(speak_asked_text), 499u);
    // The time follows the cut length: 100 + 6 + 62.375 = 168.375. The full 600 characters would
    // have given 181.
    EXPECT_FLOAT_EQ(dvc.verbal_timeout, 100.0f + 6.0f + 0.125f * 499.0f);
}

// Makes the same calls as a normal flight with no device open: they must return quietly, and
// nothing may count as loaded or playing.
TEST(SoundDevice, WithoutADeviceNothingPlaysAndNothingBreaks)
{
    sound_device_wanted = 0;
    EXPECT_EQ(init_sound(), 0);
    // Restored at once, since this global would otherwise keep later tests from opening a device.
    sound_device_wanted = 1;
    dvc.sound_avail = 0;
    load_sound(SND_STALL_HORN, "stal.wav");
    play_sound(SND_STALL_HORN, 1, 1.0f, 1.0f);
    set_sound_vol_pitch(1.0f, 1.0f, SND_STALL_HORN);
    update_engine_sounds(0, 0, 0);
    restart_loop_sounds(1);
    EXPECT_FALSE(sound_channel_loaded(SND_STALL_HORN));
    EXPECT_FALSE(sound_channel_playing(SND_STALL_HORN));
    EXPECT_TRUE(sound_asked.channel[SND_STALL_HORN].playing);  // the request is still seen by its callers
    restart_loop_sounds(0);
}

// A load asked for is kept with its channel and name for whoever looks (the tests, the network).
TEST(SoundRequests, LoadSoundRecordsChannelAndName)
{
    load_sound(SND_STALL_HORN, "stal.wav");
    EXPECT_EQ(sound_asked.load_channel, SND_STALL_HORN);
    EXPECT_STREQ(sound_asked.load_name, "stal.wav");
    // A null name is recorded as an empty string, so whoever reads the request does not need a
    // null check.
    load_sound(SND_ENGINE_FIRST + 3, nullptr);
    EXPECT_EQ(sound_asked.load_channel, SND_ENGINE_FIRST + 3);
    EXPECT_STREQ(sound_asked.load_name, "");
}

}  // namespace
