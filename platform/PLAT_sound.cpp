// Sound over OpenAL Soft and speech over eSpeak NG. Sources sit on the listener with no
// distance model, so the gain and pitch the callers set are what is heard. Speech is
// synthesised on eSpeak NG's own thread and streamed through one extra source. Tests open
// the same sources on a loopback device, which mixes only the samples they ask for.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <espeak-ng/speak_lib.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "PLAT.H"

namespace {

ALCdevice *device;
ALCcontext *context;
std::vector<ALuint> sources, buffers;
int loopback_rate;                   // asked for by PLAT_sound_use_loopback; 0: the default device
LPALCRENDERSAMPLESSOFT render_into;  // set while a loopback device is open

// The device and its context as PLAT_sound_use_loopback chose; null context when either failed.
ALCcontext *open_device_and_context()
{
    render_into = nullptr;
    if (!loopback_rate) {
        device = alcOpenDevice(nullptr);
        return device ? alcCreateContext(device, nullptr) : nullptr;
    }
    const auto open_loopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    const auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !open_loopback || !render) return nullptr;
    device = open_loopback(nullptr);
    if (!device) return nullptr;
    const ALCint mono_float[] = {ALC_FREQUENCY,       loopback_rate,  ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, 0};
    ALCcontext *made = alcCreateContext(device, mono_float);
    if (made) render_into = render;
    return made;
}

bool valid(int source) { return context && source >= 0 && source < static_cast<int>(sources.size()); }

// ---- speech state, shared with eSpeak NG's thread
std::mutex speech_mutex;
bool speech_started;
int speech_rate = 22050;
ALuint speech_source;
std::vector<ALuint> speech_free;  // buffers not queued
std::intptr_t speech_generation;
PLAT_speech_counts speech_counts;

// Takes back the buffers the stream has played. Called with speech_mutex held.
void speech_reclaim()
{
    if (!context || !speech_source) return;
    ALint done = 0;
    alGetSourcei(speech_source, AL_BUFFERS_PROCESSED, &done);
    while (done-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(speech_source, 1, &b);
        speech_free.push_back(b);
    }
}

int speech_samples(short *wav, int n, espeak_EVENT *events)
{
    if (!wav || n <= 0) return 0;
    const std::intptr_t generation = events ? reinterpret_cast<std::intptr_t>(events->user_data) : -1;
    std::lock_guard<std::mutex> lock(speech_mutex);
    if (generation != speech_generation) {
        speech_counts.stale_samples += n;
        return 1;  // an earlier text: stop synthesising it
    }
    speech_counts.samples += n;
    if (!context || !speech_source) return 0;
    speech_reclaim();
    ALuint b = 0;
    if (!speech_free.empty()) {
        b = speech_free.back();
        speech_free.pop_back();
    } else {
        alGetError();
        alGenBuffers(1, &b);
        if (alGetError() != AL_NO_ERROR) return 0;
    }
    alBufferData(b, AL_FORMAT_MONO16, wav, n * static_cast<ALsizei>(sizeof(short)), speech_rate);
    alSourceQueueBuffers(speech_source, 1, &b);
    ALint state = 0;
    alGetSourcei(speech_source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(speech_source);
    return 0;
}

// Stops the stream and takes back every buffer. Called with speech_mutex held.
void speech_flush()
{
    if (!context || !speech_source) return;
    alSourceStop(speech_source);
    speech_reclaim();
    alSourcei(speech_source, AL_BUFFER, 0);
}

// ALSA's library and OpenAL Soft print their own errors while OpenAL Soft looks for a device;
// a machine without one would get a screenful at every start. The program says itself, once,
// that it runs silent. ALSA's handler is process-wide: installed in the library OpenAL Soft loads.
void alsa_quiet(const char *, int, const char *, int, const char *, ...) {}

void quiet_device_search()
{
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // the user's own setting stays
    using handler = void (*)(const char *, int, const char *, int, const char *, ...);
    static void *const asound = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!asound) return;
    auto set_handler = reinterpret_cast<int (*)(handler)>(dlsym(asound, "snd_lib_error_set_handler"));
    if (set_handler) set_handler(alsa_quiet);
}

}  // namespace

int PLAT_sound_open(int count)
{
    if (context) return 1;
    quiet_device_search();
    context = open_device_and_context();
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        context = nullptr, device = nullptr, render_into = nullptr;
        return 0;
    }
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    alGetError();
    sources.assign(static_cast<std::size_t>(count), 0);
    buffers.assign(static_cast<std::size_t>(count), 0);
    alGenSources(count, sources.data());
    alGenBuffers(count, buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        sources.clear(), buffers.clear();
        PLAT_sound_close();
        return 0;
    }
    for (ALuint s : sources) alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    std::lock_guard<std::mutex> lock(speech_mutex);
    alGenSources(1, &speech_source);
    if (alGetError() != AL_NO_ERROR) speech_source = 0;
    if (speech_source) alSourcei(speech_source, AL_SOURCE_RELATIVE, AL_TRUE);
    return 1;
}

void PLAT_sound_close()
{
    if (!context) return;
    {
        std::lock_guard<std::mutex> lock(speech_mutex);
        speech_flush();
        if (speech_source) alDeleteSources(1, &speech_source);
        if (!speech_free.empty()) alDeleteBuffers(static_cast<ALsizei>(speech_free.size()), speech_free.data());
        speech_free.clear();
        speech_source = 0;
    }
    for (ALuint s : sources) alSourceStop(s);
    for (ALuint s : sources) alSourcei(s, AL_BUFFER, 0);
    if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    if (!buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    sources.clear(), buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr, device = nullptr, render_into = nullptr;
}

void PLAT_sound_use_loopback(int rate) { loopback_rate = rate > 0 ? rate : 0; }

int PLAT_sound_render(float *out, int frames)
{
    if (!render_into || !out || frames < 0) return 0;
    render_into(device, out, frames);
    return 1;
}

int PLAT_sound_fill(int source, const void *pcm, int bytes, int channels, int bits, int rate)
{
    if (!valid(source) || !pcm || bytes <= 0 || rate <= 0) return 0;
    ALenum format = 0;
    if (channels == 1) format = bits == 8 ? AL_FORMAT_MONO8 : bits == 16 ? AL_FORMAT_MONO16 : 0;
    if (channels == 2) format = bits == 8 ? AL_FORMAT_STEREO8 : bits == 16 ? AL_FORMAT_STEREO16 : 0;
    if (!format) return 0;
    const int frame = channels * bits / 8;
    bytes -= bytes % frame;  // whole frames only
    if (bytes <= 0) return 0;
    const ALuint s = sources[static_cast<std::size_t>(source)];
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    alGetError();
    alBufferData(buffers[static_cast<std::size_t>(source)], format, pcm, bytes, rate);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers[static_cast<std::size_t>(source)]));
    return alGetError() == AL_NO_ERROR;
}

void PLAT_sound_play(int source, int loop)
{
    if (!valid(source)) return;
    const ALuint s = sources[static_cast<std::size_t>(source)];
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Playing a playing source would rewind it.
    if (!PLAT_sound_playing(source)) alSourcePlay(s);
}

void PLAT_sound_stop(int source)
{
    if (!valid(source)) return;
    alSourceRewind(sources[static_cast<std::size_t>(source)]);
}

int PLAT_sound_playing(int source)
{
    if (!valid(source)) return 0;
    ALint state = 0;
    alGetSourcei(sources[static_cast<std::size_t>(source)], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void PLAT_sound_tune(int source, float gain, float pitch)
{
    if (!valid(source)) return;
    const ALuint s = sources[static_cast<std::size_t>(source)];
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, pitch);
}

float PLAT_sound_position(int source)
{
    if (!valid(source)) return 0.0f;
    ALfloat at = 0.0f;
    alGetSourcef(sources[static_cast<std::size_t>(source)], AL_SEC_OFFSET, &at);
    return at;
}

int PLAT_sound_tuning(int source, float *gain, float *pitch, int *looping)
{
    if (!valid(source)) return 0;
    const ALuint s = sources[static_cast<std::size_t>(source)];
    ALint loop = 0;
    alGetSourcef(s, AL_GAIN, gain);
    alGetSourcef(s, AL_PITCH, pitch);
    alGetSourcei(s, AL_LOOPING, &loop);
    *looping = loop != 0;
    return 1;
}

int PLAT_speech_open()
{
    if (speech_started) return 1;
    const int rate = espeak_Initialize(AUDIO_OUTPUT_RETRIEVAL, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) return 0;
    espeak_SetSynthCallback(speech_samples);
    if (espeak_SetVoiceByName("en") != EE_OK || espeak_SetParameter(espeakRATE, espeakRATE_NORMAL, 0) != EE_OK ||
        espeak_SetParameter(espeakVOLUME, 100, 0) != EE_OK) {
        espeak_Terminate();
        return 0;
    }
    speech_rate = rate;
    speech_started = true;
    return 1;
}

void PLAT_speech_say(const char *utf8)
{
    if (!speech_started || !utf8) return;
    // Not under the lock: cancelling waits for the synthesiser's thread, which takes it.
    espeak_Cancel();
    std::intptr_t generation;
    {
        std::lock_guard<std::mutex> lock(speech_mutex);
        generation = ++speech_generation;
        ++speech_counts.cuts;
        ++speech_counts.texts;
        speech_counts.samples = 0;
        speech_flush();
    }
    std::size_t size = 0;
    while (utf8[size]) ++size;
    espeak_Synth(utf8, size + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 reinterpret_cast<void *>(generation));
}

PLAT_speech_counts PLAT_speech_state()
{
    std::lock_guard<std::mutex> lock(speech_mutex);
    return speech_counts;
}

void PLAT_speech_wait()
{
    if (speech_started) espeak_Synchronize();
}

void PLAT_speech_close()
{
    if (!speech_started) return;
    espeak_Cancel();
    espeak_Terminate();
    speech_started = false;
    std::lock_guard<std::mutex> lock(speech_mutex);
    ++speech_generation;
    speech_flush();
}
