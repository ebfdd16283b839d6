#pragma once
// The voices music and jingles are played with: a subtractive synth voice (detuned oscillators,
// a swept resonant filter, amp envelope, vibrato) and a synthesized drum kit.
#include "engine/audio/synth/dsp.h"

#include <string>

namespace engine::synth {

class Params;

enum class Wave { Saw, Square, Triangle, Sine, Fm };

struct Instrument {
    Wave wave = Wave::Saw;
    int voices = 2;            // oscillators per note, spread by `detune`
    float detune = 8.f;        // cents between the outer oscillators
    float width = 0.5f;        // square duty
    float sub = 0.f;           // sine an octave below
    float cutoff = 1200.f;     // filter at rest, Hz
    float envCutoff = 2500.f;  // added at the filter envelope's peak
    float filterDecay = 0.25f;
    float resonance = 0.9f;
    float keyTrack = 0.5f;     // how far the cutoff follows the note
    float fmRatio = 1.4f;      // Fm: modulator / carrier
    float fmIndex = 3.f;       // Fm: depth at the attack, decaying with the filter envelope
    Adsr amp{0.005f, 0.2f, 0.6f, 0.15f};
    float vibratoHz = 5.5f;
    float vibratoCents = 0.f;
    float vibratoDelay = 0.3f;
    float drive = 1.f;
};

// Reads an instrument's fields from `p` (defaults are those above).
Instrument ReadInstrument(Params& p);

// Seconds a note held for `hold` seconds lasts, release included.
inline float NoteLength(const Instrument& ins, float hold) { return ins.amp.Length(hold); }
// Adds one note (MIDI number, may be fractional) into out[0..count).
void RenderNote(const Instrument& ins, float midi, float hold, float velocity, float* out, size_t count,
                uint32_t seed);

enum class Drum { Kick, Snare, Clap, Hat, OpenHat, Crash, Tom };
bool ParseDrum(const std::string& name, Drum& out);
// Seconds one hit lasts.
float DrumLength(Drum d, float decay);
// Adds one hit into out[0..count); `tune` scales its pitch, `decay` its length.
void RenderDrum(Drum d, float velocity, float tune, float decay, float* out, size_t count, uint32_t seed);

}  // namespace engine::synth
