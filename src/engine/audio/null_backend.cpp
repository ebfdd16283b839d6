/*
 * Keeps voice records in a map in place of making sound, and counts voices started, stopped and
 * released.
 */
#include "engine/audio/audio_backend.h"

namespace engine {

uint64_t NullAudioBackend::StartVoice(const AudioClip& clip, double offset, bool loop, const VoiceParams& p) {
    const uint64_t id = m_next++;
    m_voices[id] = VoiceRecord{&clip, offset, loop, p};
    ++m_started;
    return id;
}

void NullAudioBackend::UpdateVoice(uint64_t voice, const VoiceParams& p) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.params = p;
}

// The erase yields 0 for an unknown id, so a repeated stop is not counted twice.
void NullAudioBackend::StopVoice(uint64_t voice) { m_stopped += static_cast<int>(m_voices.erase(voice)); }

void NullAudioBackend::ReleaseVoice(uint64_t voice) { m_released += static_cast<int>(m_voices.erase(voice)); }

}  // namespace engine
