// The simulator's 109 sound channels: one WAV file each, started once or looping and then
// re-tuned every frame; the engine, propeller and ambient loops follow the user aircraft with
// our own distance gain, Doppler shift and wobble. A file that cannot be used leaves its
// channel silent with one log line; the simulator goes on.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "HL_CLOCK.H"

// Keeps two views of each channel: what callers asked for, noted in sound_asked before any check,
// and what was really loaded and started. init_sound clears the channels, so it must come before
// load_sound; loading parses a file and hands its samples to the device, or for chatter only keeps
// the path. play_sound marks a channel as playing, tunes it and then starts it.
// restart_loop_sounds starts the loops at volume 0, and update_engine_sounds then gives them their
// pitch and volume from the flight state. Tuning reaches the device only on a channel that is
// loaded, playing and switched on.
sound_request_record sound_asked;
void sound_asked_clear() { sound_asked = sound_request_record{}; }
// At 0, init_sound returns 0 without touching the device.
int sound_device_wanted = 1;
int sound_log_count;
char sound_log_last[500];

namespace {

// The rate that pitch 1.0 stands for in sound_tuning_for, whatever rate the file itself has.
constexpr float base_rate = 22050.0f;

// playing means that a start was asked on a loaded channel: it is set even when a switch or the
// outside view keeps the device quiet, and a one-shot that has run out keeps it until stop_sound
// or a reset.
struct channel_state {
    int loaded, playing;
    float length;
    // A chatter channel's file, handed to the device at the channel's first use: fifty of
    // them are some 9 MB of the device's fresh memory, most never heard in a flight.
    std::string waiting;
};
channel_state channels[SOUND_CHANNELS];
// The last tuning sent for each channel; stopping a channel leaves it as it was.
sound_tuning tunings[SOUND_CHANNELS];

struct engine_sound_state {
    float last_distance;
    float wobble[2] = {1.0f, 1.0f}, wobble_rate[2];
    float next_change;
};
engine_sound_state motion;

// count goes on past SOUND_CALLS_KEPT while the array stops filling, so a reader of calls must
// bound its index by both.
void note(char what, int channel, int loop, float pitch, float volume)
{
    if (sound_asked.count < SOUND_CALLS_KEPT) sound_asked.calls[sound_asked.count] = {what, channel, loop, pitch, volume};
    ++sound_asked.count;
}
sound_channel_state *asked_channel(int channel)
{
    return channel >= 0 && channel < SOUND_CHANNELS ? &sound_asked.channel[channel] : nullptr;
}

bool in_range(int channel)
{
    if (channel >= 0 && channel < SOUND_CHANNELS) return true;
    char n[32];
    std::snprintf(n, sizeof n, "%d", channel);
    sound_log(channel < 0 ? "checkrange sound out of range lo!" : "checkrange sound out of range hi!", n);
    return false;
}

// Effects need the effects switch, chatter the chatter switch.
bool switched_on(int channel) { return channel < SND_CHATTER_FIRST ? dvc.sound_on != 0 : set.radio_chatter_on != 0; }

// Cockpit voices, the horn, the variometer and the gear motor are not heard from outside.
bool heard_outside(int channel)
{
    return !(channel == SND_STALL_HORN || (channel >= SND_VARIO_SINK && channel <= SND_GEAR) ||
             channel >= SND_SINK_RATE);
}

// Only NaN is replaced; an infinite pitch passes through and is bounded by the frequency limits in
// sound_tuning_for.
float finite_or_zero(float x, const char *what, int channel)
{
    if (!std::isnan(x)) return x;
    char n[64];
    std::snprintf(n, sizeof n, "%s of channel %d", what, channel);
    sound_log("Sound asked with a value that is not a number, taken as 0:", n);
    return 0.0f;
}

// ---- WAV reading

unsigned get_le(const unsigned char *p, int n)
{
    // Builds the number from the highest byte down, so the host's byte order does not matter: 22
    // 56 00 00 in hex gives 0x5622, which is 22050.
    unsigned v = 0;
    for (int k = n - 1; k >= 0; --k) v = v << 8 | p[k];
    return v;
}

// pcm points into the mapped file and owns nothing, so it must be used before the mapping goes
// away.
struct wav_data {
    const unsigned char *pcm;
    int bytes, channels, bits, rate;
};

// Reads the file at path into w; false (with the line logged) when it cannot be played.
bool parse_wav(const unsigned char *begin, const unsigned char *end, const char *path, wav_data &w)
{
    wav_reader r{begin, end};
    if (!find_wav_chunk(r, 'R', 'I', 'F', 'F')) return sound_log("This is not a RIFF file.", path), false;
    if (end - r.at < 4) return sound_log("This is not a WAVE file.", path), false;
    r.at += 4;  // the RIFF size: the chunks themselves are bounded by the file
    if (!find_wav_chunk(r, 'W', 'A', 'V', 'E')) return sound_log("This is not a WAVE file.", path), false;
    bool have_fmt = false;
    int tag = 0;
    w = wav_data{};
    // A chunk header takes 8 bytes, four of name and four of size; fewer than that left ends the
    // walk.
    while (end - r.at >= 8) {
        const unsigned char *id = r.at;
        const unsigned size = get_le(r.at + 4, 4);
        r.at += 8;
        const std::size_t left = static_cast<std::size_t>(end - r.at);
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // The fields below reach up to byte 15, so a shorter chunk would be read past its end.
            if (size < 16 || size > left) return sound_log("Failed to read format chunk opening sound.", path), false;
            tag = static_cast<int>(get_le(r.at, 2));
            w.channels = static_cast<int>(get_le(r.at + 2, 2));
            w.rate = static_cast<int>(get_le(r.at + 4, 4));
            w.bits = static_cast<int>(get_le(r.at + 14, 2));
            have_fmt = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            // The samples can only be judged once their format is known, so a data chunk ahead of
            // the fmt chunk is refused.
            if (!have_fmt) return sound_log("WAVE file has no fmt chunk.", path), false;
            // Tag 1 is plain PCM. These limits also keep the frame size in fill_channel above
            // zero.
            if (tag != 1 || (w.channels != 1 && w.channels != 2) || (w.bits != 8 && w.bits != 16))
                return sound_log("The sound file is not a PCM file!", path), false;
            if (size == 0) return sound_log("The sound-file data chunk has no data.", path), false;
            std::size_t bytes = size;
            if (bytes > left) {
                // Never more than the file holds: the samples that are there are played.
                sound_log("Failed to read data chunk opening sound.", path);
                bytes = left;
            }
            w.pcm = r.at;
            w.bytes = static_cast<int>(bytes);
            return true;
        }
        // Chunks are padded to an even length.
        const std::size_t skip = static_cast<std::size_t>(size) + (size & 1u);
        // A chunk of 5 bytes is stepped over as 6. One that claims more than is left ends the
        // walk, so r.at never passes the end.
        if (skip > left) break;
        r.at += skip;
    }
    sound_log(have_fmt ? "WAVE file has no data chunk." : "WAVE file has no fmt chunk.", path);
    return false;
}

// The colon is the folder separator here and is kept: "a:b:c.wav" gives "a:b:", and a bare name
// gives an empty string.
std::string folder_of(const char *path)
{
    const char *cut = std::strrchr(path, ':');
    return cut ? std::string(path, static_cast<std::size_t>(cut - path + 1)) : std::string();
}

// The aircraft's own file for an aircraft channel, "" when it has none.
std::string aircraft_file(int channel, const char *name)
{
    const char *acf = pln[0].path;
    if (!acf[0]) return "";
    const char *file = std::strrchr(acf, ':');
    std::string stem = file ? file + 1 : acf;
    // The last four characters are cut as the extension; a shorter name would make the subtraction
    // below wrap round.
    if (stem.size() < 4) return "";
    stem.resize(stem.size() - 4);
    char own[32];
    if (channel < SND_PROP_FIRST)
        std::snprintf(own, sizeof own, "engn%d.wav", channel - SND_ENGINE_FIRST + 1);
    else if (channel < SND_ROAR)
        std::snprintf(own, sizeof own, "prop%d.wav", channel - SND_PROP_FIRST + 1);
    // For "planes:Kite.acf" and the second engine channel this gives "planes:sounds:Kite
    // engn2.wav". From SND_ROAR on, the caller's name takes the place of the numbered one, and own
    // is not read.
    std::string path = folder_of(acf) + "sounds:" + stem + " " + (channel < SND_ROAR ? own : name);
    return IO_can_read(path.c_str()) ? path : "";
}

bool is_path(const char *name) { return name[0] == '/' || std::strchr(name, ':') != nullptr; }

// Where the loops stand: the propeller or engine slot i exists, works and is shown.
bool prop_present(int i)
{
    const pln_struct &a = pln[0];
    if (!have_this_part(0, i, 6)) return false;
    // Slots below num_engines need an engine type with a disc; those from there up to
    // num_thrustpoints count without a look at the type.
    return (i < a.num_engines && engn_type_has_disc(a.engn_type[i])) ||
           (i >= a.num_engines && i < a.num_thrustpoints);
}
bool engine_present(int i) { return have_this_part(0, i, 0) != 0; }

// The loop has to be playing before set_sound_vol_pitch can reach it, so it starts at volume 0 and
// the next update brings it up.
void start_silent(int channel) { play_sound(channel, 1, 1.0f, 0.0f); }

}  // namespace

// Writes to xer when it is open, else to stderr, and flushes at once so the line is not lost if
// the program dies. The copy in sound_log_last is cut at 499 characters.
void sound_log(const char *line, const char *what)
{
    std::FILE *to = xer ? xer : stderr;
    std::fprintf(to, "%s %s\n", line, what ? what : "");
    std::fflush(to);
    ++sound_log_count;
    std::snprintf(sound_log_last, sizeof sound_log_last, "%s %s", line, what ? what : "");
}

bool find_wav_chunk(wav_reader &r, char a, char b, char c, char d)
{
    const unsigned char want[4] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                                   static_cast<unsigned char>(c), static_cast<unsigned char>(d)};
    unsigned char last[4] = {0, 0, 0, 0};
    int seen = 0;
    while (r.at < r.end) {
        last[0] = last[1], last[1] = last[2], last[2] = last[3], last[3] = *r.at++;
        // Without the count, the zeros that last starts with could take part in a match before
        // four real bytes are in.
        if (++seen >= 4 && std::memcmp(last, want, 4) == 0) return true;
    }
    return false;
}

// The state is cleared before the device is tried, so a failed start leaves no channel marked
// loaded. Returns 1 when the device is open, else 0.
int init_sound()
{
    for (channel_state &c : channels) c = channel_state{};
    for (sound_tuning &t : tunings) t = sound_tuning{};
    motion = engine_sound_state{};
    VEZEZU_showinit("Will init sound.");
    VEZEZU_showinit("Will open the sound device.");
    if (!sound_device_wanted || !PLAT_sound_open(SOUND_CHANNELS)) return 0;
    // A device already open from an earlier start keeps nothing playing.
    for (int c = 0; c < SOUND_CHANNELS; ++c) PLAT_sound_stop(c);
    return 1;
}

namespace {

// The file at path into channel c (cleared before), or one log line saying why not.
void fill_channel(channel_state &c, int channel, const std::string &path)
{
    unsigned char *begin = nullptr;
    XMappedFile file(path.c_str(), begin);
    if (!file.ok()) {
        sound_log("Cannot open a certain sound file!", IO_shown_path(path.c_str()).c_str());
        return;
    }
    wav_data w;
    if (!parse_wav(file.begin(), file.end(), IO_shown_path(path.c_str()).c_str(), w)) return;
    if (w.rate != static_cast<int>(base_rate))
        sound_log("This sound is not saved at 22050 hz! It plays at its own rate:", IO_shown_path(path.c_str()).c_str());
    if (w.rate <= 0 || !PLAT_sound_fill(channel, w.pcm, w.bytes, w.channels, w.bits, w.rate)) {
        sound_log("The sound could not be handed to the sound device:", IO_shown_path(path.c_str()).c_str());
        return;
    }
    // Set only once the device has taken the samples; play, stop and tune calls skip the device
    // while it is 0.
    c.loaded = 1;
    // 16-bit stereo has 4 bytes a frame, so 88200 bytes are 22050 frames, or 1 second at 22050 Hz.
    const int frame = w.channels * w.bits / 8;
    c.length = static_cast<float>(w.bytes / frame) / static_cast<float>(w.rate);
}

// A chatter channel waiting for its first use is filled now.
void fill_if_waiting(int channel)
{
    if (channel < 0 || channel >= SOUND_CHANNELS || channels[channel].waiting.empty()) return;
    channel_state &c = channels[channel];
    // The path is taken out and the channel reset before the file is tried, so a bad file is tried
    // and logged once, not at each use.
    const std::string path = std::move(c.waiting);
    c = channel_state{};
    if (dvc.sound_avail) fill_channel(c, channel, path);
}

}  // namespace

// Tries the aircraft's own file first on aircraft channels, then the given name, as it stands if
// it is a path or else under the shared folder. A null name or a bad channel leaves the channels
// unchanged.
void load_sound(int channel, const char *name)
{
    sound_asked.load_channel = channel;
    C_to_C(name ? name : "", sound_asked.load_name);
    if (!in_range(channel) || !name) return;
    channel_state &c = channels[channel];
    c = channel_state{};
    if (channel % 50 == 0) {
        const std::string says = std::string("Loading sound ") + name + ".";
        VEZEZU_showinit(says.c_str());
    }
    if (!dvc.sound_avail) return;
    std::string path = channel <= SND_AIRCRAFT_LAST ? aircraft_file(channel, name) : "";
    if (path.empty())
        path = is_path(name) ? name : std::string(channel <= SND_AIRCRAFT_LAST ? wav_path : rad_path) + name;
    // A chatter file is not opened here, so trouble with it is logged only at first use.
    if (channel >= SND_CHATTER_FIRST) c.waiting = path;
    else fill_channel(c, channel, path);
}

// Asking for the length can itself load a waiting chatter file. An unloaded or out-of-range
// channel gives 0.
float sound_length(int channel)
{
    fill_if_waiting(channel);
    return channel >= 0 && channel < SOUND_CHANNELS ? channels[channel].length : 0.0f;
}

void play_sound(int channel, int loop, float pitch, float volume)
{
    note('p', channel, loop, pitch, volume);
    // A loop already noted as playing keeps its pitch and volume in the record; asking for it
    // again does not change them.
    if (sound_channel_state *s = asked_channel(channel); s && !(s->playing && s->loop))
        *s = {1, loop ? 1 : 0, pitch, volume};
    if (!in_range(channel)) return;
    fill_if_waiting(channel);
    channel_state &c = channels[channel];
    if (!dvc.sound_avail || !c.loaded) return;
    if (c.playing && loop) return;  // a running loop is never restarted
    // Must come before the tuning below, which leaves the device alone unless the channel is
    // marked as playing.
    c.playing = 1;
    if (!switched_on(channel)) return;
    if (ren.view_is_external && !heard_outside(channel)) return;
    // Tuned before the start, so the first samples do not sound with the channel's previous gain.
    // This also adds a 'v' entry after the 'p' in the record.
    set_sound_vol_pitch(pitch, volume, channel);
    PLAT_sound_play(channel, loop);
}

void stop_sound(int channel)
{
    note('s', channel, 0, 0.0f, 0.0f);
    if (sound_channel_state *s = asked_channel(channel)) s->playing = 0;
    if (!in_range(channel)) return;
    channel_state &c = channels[channel];
    if (!dvc.sound_avail || !c.loaded || !c.playing) return;
    c.playing = 0;
    PLAT_sound_stop(channel);
}

// The channel comes last here, unlike in play_sound.
void set_sound_vol_pitch(float pitch, float volume, int channel)
{
    note('v', channel, 0, pitch, volume);
    if (sound_channel_state *s = asked_channel(channel)) s->pitch = pitch, s->volume = volume;
    if (!in_range(channel)) return;
    const channel_state &c = channels[channel];
    if (!dvc.sound_avail || !c.loaded || !c.playing || !switched_on(channel)) return;
    pitch = finite_or_zero(pitch, "pitch", channel);
    volume = finite_or_zero(volume, "volume", channel);
    sound_tuning &t = tunings[channel];
    t = sound_tuning_for(pitch, volume, channel);
    PLAT_sound_tune(channel, t.gain, t.pitch);
}

sound_tuning sound_tuning_for(float pitch, float volume, int channel)
{
    sound_tuning t;
    // A headset muffles the aircraft's own noise inside the cockpit.
    if (set.has_headset_on && !ren.view_is_external && channel >= 0 && channel <= SND_ENGINE_START) volume *= 0.4f;
    const float v = fltmax2(volume * 0.67f * dvc.vol_rat, 0.0f);
    // In hundredths of a decibel. Volume 1 with vol_rat 1 gives v = 0.67, about -907 and a gain
    // near 0.35; volume 0 stops at -5000, a gain near 0.003 rather than 0.
    t.attenuation = static_cast<int>(fltlim(std::sqrt(v) * 5000.0f - 5000.0f, -5000.0f, 0.0f));
    t.gain = std::pow(10.0f, static_cast<float>(t.attenuation) / 2000.0f);
    const double hz = static_cast<double>(pitch) * base_rate;
    // Held between 100 and 100000 Hz: pitch 2 gives 44100, while pitch 0 gives 100 and so a device
    // pitch near 0.0045.
    t.frequency = static_cast<int>(hz < 100.0 ? 100.0 : hz > 100000.0 ? 100000.0 : hz);
    t.pitch = static_cast<float>(t.frequency) / base_rate;
    return t;
}

sound_tuning sound_tuning_now(int channel)
{
    return channel >= 0 && channel < SOUND_CHANNELS ? tunings[channel] : sound_tuning{};
}
int sound_channel_loaded(int channel)
{
    fill_if_waiting(channel);
    return channel >= 0 && channel < SOUND_CHANNELS && channels[channel].loaded;
}
int sound_channel_playing(int channel)
{
    return channel >= 0 && channel < SOUND_CHANNELS && channels[channel].playing;
}

void update_engine_sounds(float x, float y, float z)
{
    const float dt = clk.prd;
    const float dx = x - ren.view_xyz[0], dy = y - ren.view_xyz[1], dz = z - ren.view_xyz[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Positive when the distance grows. A frame with no elapsed time counts as no motion, which
    // also avoids dividing by zero.
    const float closing = dt > 0.0f ? (d - motion.last_distance) / dt : 0.0f;
    motion.last_distance = d;
    if (clk.elapsed_time > motion.next_change) {
        motion.next_change = clk.elapsed_time + 0.1f + kv_rand_unit(0.1f);
        for (float &r : motion.wobble_rate) r = kv_rand_unit() - 0.5f;
    }
    // The random rate pushes each factor about while the rest draws it back to 1: with rate 0 and
    // dt 0.1, 1.2 becomes 1.18.
    for (int k = 0; k < 2; ++k) motion.wobble[k] = (motion.wobble[k] + motion.wobble_rate[k] * dt) * (1.0f - dt) + dt;
    // g scales volumes and D pitches; inside the cockpit both stay 1, so distance and motion have
    // no effect.
    float g = 1.0f, D = 1.0f;
    if (ren.view_is_external) {
        // At distance 500 near is 0.5 and the gain 0.25; from 1000 on it is 0.
        const float near = fltlim(1.0f - 0.001f * d, 0.0f, 1.0f);
        g = near * near;
        // Receding at a tenth of con.lcl_a gives 0.9, approaching at that speed 1.1. The limit
        // keeps the pitch factor above zero when a view change makes the distance jump.
        D = con.lcl_a > 0.0f ? 1.0f - fltlim(closing / con.lcl_a, -0.999f, 0.999f) : 1.0f;
    }
    const flt_struct &f = flt[0];
    const pln_struct &a = pln[0];
    const float rpm_to_rsc = con.rpmtorsc;
    for (int i = 0; i < 8; ++i) {
        if (prop_present(i)) {
            // The speed relative to snd_rpm_prp, with the gear ratio taken relative to slot 0; at
            // half that speed and equal ratios both pitch and volume are halved.
            const float s = std::fabs(f.POINT_tacrad[i] * a.prop_gear_rat[i] / a.prop_gear_rat[0] /
                                      (a.snd_rpm_prp * rpm_to_rsc));
            set_sound_vol_pitch(s * D, s * g, SND_PROP_FIRST + i);
        }
        if (engine_present(i)) {
            const int type = a.engn_type[i];
            const bool by_rpm = engn_type_is_recip(type) || type == ENGN_TYPE_ELECTRIC;
            // Piston and electric engines are measured by shaft speed, the others by N1, each
            // against the aircraft's own reference value.
            const float r = by_rpm ? std::fabs(f.ENGN_tacrad[i] / (a.snd_rpm_eng * rpm_to_rsc))
                                   : std::fabs(f.ENGN_N1_[i] / a.snd_n1);
            const float p = std::fabs(f.ENGN_thro_use[i] * f.ENGN_mixt_pow_rat[i]);
            const engine_voice v = engine_voice_of(type);
            set_sound_vol_pitch(r * D, (v.base + v.kp * p + v.kr * r) * g, SND_ENGINE_FIRST + i);
        }
    }
    // The roar of afterburners, reversers, take-off rockets and manoeuvring rockets.
    float roar_pitch = 0.0f, roar_volume = 0.0f;
    // Each engine adds its share: inside the cockpit, two burners lit out of four give pitch 0.5
    // and volume 0.5. At least 1, as it is a divisor.
    const float engines = static_cast<float>(a.num_engines > 0 ? a.num_engines : 1);
    for (int i = 0; i < 8; ++i) {
        if (!engine_present(i) || !en_is_jet(0, i) || !f.ENGN_burning_fuel[i]) continue;
        const float n = f.ENGN_N1_[i] * 0.01f;
        const float p = std::fabs(f.ENGN_thro_use[i] * f.ENGN_mixt_pow_rat[i]);
        if (f.ENGN_burner_on[i]) roar_pitch += D / engines, roar_volume += g / engines;
        if (f.ENGN_prop_mode[i] == 3) {
            roar_pitch += D * std::sqrt(fltmax2(n, 0.0f)) * motion.wobble[0] / engines;
            // With p and n both 1 the bracket gives 1, with both 0 it gives 0.1, so a reverser is
            // still faintly heard at idle.
            roar_volume += ((0.5f * p + 0.5f * n) * 0.9f + 0.1f) * g * motion.wobble[1] / engines;
        }
    }
    // Rockets replace the sum of the engines instead of adding to it.
    if (set.jato_on || clk.elapsed_time < f.rocket_timeout) roar_pitch = D, roar_volume = g;
    if (roar_pitch <= 0.01f || roar_volume <= 0.01f) {
        if (channels[SND_ROAR].playing) stop_sound(SND_ROAR);
    } else {
        // Unlike the other loops, the roar is started and stopped here on demand, and must be
        // playing before it can be tuned.
        if (!channels[SND_ROAR].playing) start_silent(SND_ROAR);
        set_sound_vol_pitch(roar_pitch, roar_volume, SND_ROAR);
    }
    if (f.onground_any && a.gear_deploy[67] > 0.1f) {
        // 90 knots gives 1 and 22.5 knots 0.5.
        const float s = std::sqrt(fltmax2(f.V_msc * con.msctokts, 0.0f) / 90.0f);
        set_sound_vol_pitch(s, s, SND_RUMBLE);
    } else {
        // Off the ground the rumble is only turned down; its loop runs on, ready for the next
        // touchdown.
        set_sound_vol_pitch(1.0f, 0.0f, SND_RUMBLE);
    }
    const float wind = std::fabs(f.V_ind_kts / a.snd_kias) * (a.gear_deploy[67] > 0.01f ? 1.2f : 1.0f);
    // Volume goes with the square: at half of snd_kias with the gear up, pitch is 0.5 and volume
    // 0.25 before D and g.
    set_sound_vol_pitch(wind * D, wind * wind * g, SND_WIND);
    const float kts = f.V_msc * con.msctokts;
    // Runs from 0.5 at rest to 2 at Vne. With no Vne given, the fixed 1.25 is the value at half of
    // it and avoids a division by zero.
    const float speed_factor = a.Vne_kts == 0.0f ? 1.25f : kts * 1.5f / a.Vne_kts + 0.5f;
    const float amounts[2] = {atm.rain_rat_amb, atm.hail_rat_amb}, ks[2] = {0.005f, 0.01f};
    for (int k = 0; k < 2; ++k)
        if (amounts[k] > 0.01f)
            set_sound_vol_pitch((0.5f + ks[k] * f.V_msc) * amounts[k] * D, amounts[k] * speed_factor * g, SND_RAIN + k);
}

// The three weights of each row add up to 1, so an engine at full power and reference speed has
// volume 1 before the distance gain.
engine_voice engine_voice_of(int type)
{
    switch (type) {
    case ENGN_TYPE_PISTON_CARB: case ENGN_TYPE_PISTON_INJECTED:
    case ENGN_TYPE_TURBOPROP_FREE: case ENGN_TYPE_TURBOPROP_FIXED: return {0.6f, 0.2f, 0.2f};
    case ENGN_TYPE_JET_LOW_BYPASS: case ENGN_TYPE_JET_HIGH_BYPASS: return {0.8f, 0.1f, 0.1f};
    default: return {0.0f, 1.0f, 0.0f};
    }
}

// 0 stops every channel, not just the loops. Otherwise the loops of the parts present are started,
// and those already running go on undisturbed.
void restart_loop_sounds(int restart)
{
    if (!restart) {
        for (int c = 0; c < SOUND_CHANNELS; ++c) stop_sound(c);
        return;
    }
    for (int i = 0; i < 8; ++i) {
        if (engine_present(i)) start_silent(SND_ENGINE_FIRST + i);
        if (prop_present(i)) start_silent(SND_PROP_FIRST + i);
    }
    start_silent(SND_RUMBLE);
    start_silent(SND_WIND);
    if (atm.rain_rat_amb > 0.01f) start_silent(SND_RAIN);
    if (atm.hail_rat_amb > 0.01f) start_silent(SND_HAIL);
}

// Clearing the channels after the device is closed makes later play and tune calls stop at the
// loaded test. Waiting chatter paths are dropped too, so load_sound is needed again.
void close_sound_and_speech()
{
    close_speech();
    PLAT_sound_close();
    for (channel_state &c : channels) c = channel_state{};
}
