#pragma once
// The inner loop of a device voice: reads 16-bit stereo frames at a fractional rate (the pitch)
// with linear interpolation, applies the pan gains, wraps when looping and writes silence past the
// end. Runs on the audio thread; kept apart from SDL so it can be tested.
#include <cstddef>
#include <cstdint>

namespace engine {

struct VoiceCursor {
    double position = 0.0;  // in source frames
    bool ended = false;
};

// Fills `frames` stereo frames of `out` from `data` (`dataFrames` stereo frames).
void ResampleVoice(const int16_t* data, size_t dataFrames, VoiceCursor& cursor, double rate, float gainL,
                   float gainR, bool loop, int16_t* out, int frames);

}  // namespace engine

namespace engine {

// The float mix bus's reader: adds `frames` stereo frames of `data` read at `rate` to `mix`, the
// gains gliding linearly from (gainL0, gainR0) to (gainL1, gainR1) across the block (no zipper noise
// when a voice's gain or pan moves). Past the end of a non-looping clip it adds nothing and sets
// `cursor.ended`.
void MixVoice(const int16_t* data, size_t dataFrames, VoiceCursor& cursor, double rate, float gainL0, float gainR0,
              float gainL1, float gainR1, bool loop, float* mix, int frames);
// The same for `channels` 1 (mono data, heard the same on both sides, as if copied to stereo) or 2.
void MixVoice(const int16_t* data, size_t dataFrames, int channels, VoiceCursor& cursor, double rate, float gainL0,
              float gainR0, float gainL1, float gainR1, bool loop, float* mix, int frames);

}  // namespace engine
