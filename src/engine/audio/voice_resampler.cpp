/*
 * Reads 16-bit source frames at a fractional rate and blends neighbouring frames. One routine
 * overwrites a 16-bit stereo block with fixed gains; the others add to a float mix with gains that
 * glide. The cursor carries the fractional position and the end flag between calls, so the next
 * block continues where the last one stopped.
 */
#include "engine/audio/voice_resampler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ResampleVoice(const int16_t* d, size_t dataFrames, VoiceCursor& cursor, double rate, float gl, float gr,
                   bool loop, int16_t* out, int frames) {
    const double n = static_cast<double>(dataFrames);
    double c = cursor.position;
    for (int i = 0; i < frames; ++i) {
        if (c >= n || dataFrames == 0) {
            if (!loop || dataFrames == 0) {
                std::fill(out + 2 * i, out + 2 * frames, int16_t{0});
                cursor.ended = true;
                break;
            }
            // The remainder keeps the fraction, so the pitch stays even across the seam: with 100
            // frames, position 100.4 continues at 0.4.
            c = std::fmod(c, n);
        }
        const size_t i0 = static_cast<size_t>(c);
        // The last frame blends towards frame 0 in a loop and towards itself otherwise, so no read
        // goes past the data.
        const size_t i1 = i0 + 1 < dataFrames ? i0 + 1 : (loop ? 0 : i0);
        const float f = static_cast<float>(c - static_cast<double>(i0));
        const float l = d[2 * i0] + (d[2 * i1] - d[2 * i0]) * f;
        const float r = d[2 * i0 + 1] + (d[2 * i1 + 1] - d[2 * i0 + 1]) * f;
        // Clamping comes before the cast, since a gain above 1 could push the value out of the
        // 16-bit range.
        out[2 * i] = static_cast<int16_t>(std::lround(std::clamp(l * gl, -32768.f, 32767.f)));
        out[2 * i + 1] = static_cast<int16_t>(std::lround(std::clamp(r * gr, -32768.f, 32767.f)));
        c += rate;
    }
    cursor.position = c;
}

}  // namespace engine

namespace engine {

namespace {
template <int Channels>
void MixFrames(const int16_t* d, size_t dataFrames, VoiceCursor& cursor, double rate, float gl0, float gr0, float gl1,
               float gr1, bool loop, float* mix, int frames) {
    constexpr float kScale = 1.f / 32768.f;
    // For mono the offset is 0, so left and right read the same sample.
    constexpr size_t R = Channels - 1;  // the right channel's offset in a frame
    const double n = static_cast<double>(dataFrames);
    const float step = frames > 0 ? 1.f / static_cast<float>(frames) : 0.f;
    double c = cursor.position;
    for (int i = 0; i < frames; ++i) {
        if (c >= n || dataFrames == 0) {
            if (!loop || dataFrames == 0) {
                // Nothing is written here, unlike in ResampleVoice, because the bus may already
                // hold other voices.
                cursor.ended = true;
                break;
            }
            c = std::fmod(c, n);
        }
        const size_t i0 = static_cast<size_t>(c);
        const size_t i1 = i0 + 1 < dataFrames ? i0 + 1 : (loop ? 0 : i0);
        const float f = static_cast<float>(c - static_cast<double>(i0));
        const size_t a = Channels * i0, b = Channels * i1;
        const float l = d[a] + (d[b] - d[a]) * f;
        const float r = d[a + R] + (d[b + R] - d[a + R]) * f;
        // Runs from 1 / frames to exactly 1, for 4 frames 0.25, 0.5, 0.75, 1, so the last frame
        // has the end gains and the next block can start its glide from them.
        const float t = static_cast<float>(i + 1) * step;
        mix[2 * i] += l * kScale * (gl0 + (gl1 - gl0) * t);
        mix[2 * i + 1] += r * kScale * (gr0 + (gr1 - gr0) * t);
        c += rate;
    }
    cursor.position = c;
}
}  // namespace

void MixVoice(const int16_t* d, size_t dataFrames, VoiceCursor& cursor, double rate, float gl0, float gr0, float gl1,
              float gr1, bool loop, float* mix, int frames) {
    MixFrames<2>(d, dataFrames, cursor, rate, gl0, gr0, gl1, gr1, loop, mix, frames);
}

void MixVoice(const int16_t* d, size_t dataFrames, int channels, VoiceCursor& cursor, double rate, float gl0,
              float gr0, float gl1, float gr1, bool loop, float* mix, int frames) {
    if (channels == 1) MixFrames<1>(d, dataFrames, cursor, rate, gl0, gr0, gl1, gr1, loop, mix, frames);
    else MixFrames<2>(d, dataFrames, cursor, rate, gl0, gr0, gl1, gr1, loop, mix, frames);
}

}  // namespace engine
