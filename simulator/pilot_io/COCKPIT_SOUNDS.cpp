// The user aircraft's sounds, chosen when it loads: its engines' and propellers' loops by
// their types, then the named effects (HL_SOUND_CHANNELS.H names each channel).
#include "HL_PARTS.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "PILOT_IO.H"

namespace {

// In channel order from SND_ROAR.
const char *const fixed_sounds[SND_AIRCRAFT_LAST - SND_ROAR + 1] = {
    "rev_thrust.wav", "rumble.wav", "wind.wav", "rain.wav", "hail.wav", "thunder.wav", "stal.wav", "eng_start.wav",
    "flap.wav", "desc.wav", "clim.wav", "gear.wav", "lrun.wav", "lwet.wav", "loff.wav", "lwat.wav", "boom.wav",
    "hail_impact.wav", "sink.wav", "pull.wav", "gwrn.wav", "glid.wav", "mini.wav", "wshr.wav", "caut.wav",
    "1000ft.wav", "500ft.wav", "400ft.wav", "300ft.wav", "200ft.wav", "100ft.wav", "50ft.wav", "40ft.wav", "30ft.wav",
    "20ft.wav", "10ft.wav", "mdot.wav", "mdas.wav", "dash_OUTER.WAV", "dot_MIDDLE.WAV", "dash_MIDDLE.WAV",
    "dot_INNER.WAV", "tcas.wav"};

// A type without a sound returns null, which cockpit_sounds takes as nothing to load.
const char *engine_sound(int type)
{
    switch (type) {
    case ENGN_TYPE_PISTON_CARB: case ENGN_TYPE_PISTON_INJECTED: return "ENGINE_RECIP.wav";
    case ENGN_TYPE_TURBOPROP_FREE: case ENGN_TYPE_TURBOPROP_FIXED: return "ENGINE_TURBO.wav";
    case ENGN_TYPE_ELECTRIC: return "ENGINE_ELEC.wav";
    case ENGN_TYPE_JET_LOW_BYPASS: return "ENGINE_LO_JET.wav";
    case ENGN_TYPE_JET_HIGH_BYPASS: return "ENGINE_HI_JET.wav";
    case ENGN_TYPE_ROCKET: case ENGN_TYPE_TIP_ROCKETS: return "ENGINE_ROC.wav";
    default: return nullptr;
    }
}

// Several propeller types share one recording; 3, 6 and 7 have their own.
const char *prop_sound(int type)
{
    switch (type) {
    case 0: case 1: case 2: case 4: case 5: return "PROP_PLANE.wav";
    case 3: return "ROTOR_GYRO.wav";
    case 6: return "ROTOR_LIFTFAN.wav";
    case 7: return "ROTOR_HELO.wav";
    default: return nullptr;
    }
}

}  // namespace

// Returns null for a slot out of range, a channel outside the aircraft's block, or an engine or
// propeller the aircraft lacks. The tests rely on the engine, propeller and fixed channels
// following one another in that order.
const char *cockpit_sound_name(int p, int channel)
{
    if (p < 0 || p >= PLANE_SLOTS) return nullptr;
    const pln_struct &a = pln[p];
    if (channel >= SND_ENGINE_FIRST && channel < SND_PROP_FIRST) {
        const int e = channel - SND_ENGINE_FIRST;
        // The part is checked before its type, so a type left in an unused slot gives no sound.
        return have_this_part(p, e, 0) ? engine_sound(a.engn_type[e]) : nullptr;
    }
    if (channel >= SND_PROP_FIRST && channel < SND_ROAR) {
        const int e = channel - SND_PROP_FIRST;
        return have_this_part(p, e, 6) ? prop_sound(a.prop_type[e]) : nullptr;
    }
    // The channel's distance from SND_ROAR picks the name, so a new fixed sound needs its channel
    // and its table entry at the same position.
    if (channel >= SND_ROAR && channel <= SND_AIRCRAFT_LAST) return fixed_sounds[channel - SND_ROAR];
    return nullptr;
}

void cockpit_sounds(int p)
{
    // Channels with no name are skipped and load_sound is not called for them.
    auto load = [p](int channel) {
        if (const char *name = cockpit_sound_name(p, channel)) load_sound(channel, name);
    };
    // All loading stays between this call and the matching one with 1 at the end.
    restart_loop_sounds(0);
    // Tries all eight engine and propeller slots; the part check drops those not fitted.
    for (int e = 0; e < 8; ++e) load(SND_ENGINE_FIRST + e), load(SND_PROP_FIRST + e);
    for (int c = SND_ROAR; c <= SND_AIRCRAFT_LAST; ++c) load(c);
    restart_loop_sounds(1);
}
