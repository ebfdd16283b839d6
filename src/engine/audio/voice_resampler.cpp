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
            c = std::fmod(c, n);
        }
        const size_t i0 = static_cast<size_t>(c);
        const size_t i1 = i0 + 1 < dataFrames ? i0 + 1 : (loop ? 0 : i0);
        const float f = static_cast<float>(c - static_cast<double>(i0));
        const float l = d[2 * i0] + (d[2 * i1] - d[2 * i0]) * f;
        const float r = d[2 * i0 + 1] + (d[2 * i1 + 1] - d[2 * i0 + 1]) * f;
        out[2 * i] = static_cast<int16_t>(std::lround(std::clamp(l * gl, -32768.f, 32767.f)));
        out[2 * i + 1] = static_cast<int16_t>(std::lround(std::clamp(r * gr, -32768.f, 32767.f)));
        c += rate;
    }
    cursor.position = c;
}

}  // namespace engine
