/*
 * Plays named effects, each made of one or more clips started together. Both Play overloads go
 * through PlayAt, which looks the name up in a fixed table and sends each clip to one flat source,
 * or to a pool of 3D voices when a position is given. Volume, history, counts and players live in
 * the running engine's context slot, while the table is shared by all engines.
 */
#include "packages/fx/sound_effects.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sounds.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace pkg::fx {

using namespace engine;

namespace {
struct Layer {
    const char* clip;
    float volume;
};

const std::map<std::string, std::vector<Layer>>& Table() {
    static const std::map<std::string, std::vector<Layer>> table = {
        {"EnemyKilled", {{"explosion", 1.f}, {"metal_hit", 0.6f}}},
        {"Explosion", {{"explosion", 1.f}}},
        {"GlassBreak", {{"glass_break", 1.f}}},
        {"PropBreak", {{"prop_burst", 1.f}, {"metal_hit", 0.25f}}},
        {"RocketLaunch", {{"missile", 1.f}}},
        {"WheelOff", {{"metal_hit", 0.8f}, {"vehicle_hit", 0.6f}}},
        {"Perfect", {{"coin", 1.f}, {"pickup", 0.55f}}},
        {"Stunt", {{"pickup", 0.9f}}},
        {"Success", {{"purchase", 1.f}}},
        {"Tally", {{"click", 0.45f}}},
        {"TallyDone", {{"coin", 0.9f}}},
    };
    return table;
}

// Per engine: a new engine starts at full volume with an empty history.
struct SoundEffectsState {
    float volume = 1.f;
    std::deque<std::string> history;
    // Plays per name since the last ClearHistory; unlike the history, not limited to the latest
    // 64.
    std::map<std::string, int> counts;
    // Unknown names already logged, so each is reported once per engine; ClearHistory leaves them.
    std::set<std::string> warned;
    // Empty until the first flat effect, and again if its object is destroyed; FlatSource then
    // makes a new one.
    Ref<AudioSource> flat;
    std::vector<Ref<AudioSource>> voices;  // 3D one-shot players, reused once their sound ends
};

SoundEffectsState& S() { return Context::Get().Slot<SoundEffectsState>(); }

constexpr size_t kHistory = 64;

AudioSource* FlatSource() {
    SoundEffectsState& s = S();
    if (AudioSource* src = s.flat.Get()) return src;
    GameObject* g = GameObject::Create("SoundEffects");
    // Keeps the player across scene loads, since the state that refers to it outlives a scene.
    DontDestroyOnLoad(g);
    auto* src = g->AddComponent<AudioSource>();
    src->SetPlayOnAwake(false);
    src->SetSpatialBlend(0.f);
    s.flat = Ref<AudioSource>(src);
    return src;
}
// An idle 3D player, made when all are busy (up to kVoices): a positional effect then costs no new
// object, so a fight's impacts allocate nothing. Null when all are busy.
constexpr size_t kVoices = 16;
AudioSource* Voice3D() {
    SoundEffectsState& s = S();
    for (const Ref<AudioSource>& v : s.voices)
        if (AudioSource* src = v.Get(); src && !src->IsPlaying()) return src;
    // Players whose object is gone are dropped before the limit is checked, or they would hold
    // places in the pool for good.
    std::erase_if(s.voices, [](const Ref<AudioSource>& v) { return !v.Get(); });
    if (s.voices.size() >= kVoices) return nullptr;
    s.voices.reserve(kVoices);
    GameObject* g = GameObject::Create("One shot audio");
    DontDestroyOnLoad(g);
    auto* src = g->AddComponent<AudioSource>();
    src->SetPlayOnAwake(false);
    src->SetSpatialBlend(1.f);
    s.voices.push_back(Ref<AudioSource>(src));
    return src;
}
}  // namespace

bool SoundEffects::Play(const std::string& name) { return PlayAt(name, nullptr); }

bool SoundEffects::Play(const std::string& name, const glm::vec3& position) { return PlayAt(name, &position); }

bool SoundEffects::PlayAt(const std::string& name, const glm::vec3* position) {
    // Comes before S(), which needs a running engine's context.
    if (!Context::TryGet()) return false;  // nothing to play on
    SoundEffectsState& s = S();
    auto it = Table().find(name);
    if (it == Table().end()) {
        // insert().second is true only the first time a name is seen.
        if (s.warned.insert(name).second) Log::Warning("SoundEffects: no effect named \"{}\"", name);
        return false;
    }
    for (const Layer& layer : it->second) {
        AudioClip* clip = Sounds::Get(layer.clip);
        // A missing clip skips only its own layer; the effect is still counted and true is
        // returned, so true means the name is known, not that something was heard.
        if (!clip) continue;
        const float v = layer.volume * s.volume;
        if (!position) {
            FlatSource()->PlayOneShot(clip, v);
        } else if (AudioSource* voice = Voice3D()) {
            // A reused voice still holds its last sound's place, volume and clip, so all three are
            // set before Play. A two-layer effect asks for a voice twice.
            voice->transform().SetPosition(*position);
            voice->SetVolume(v);
            voice->SetClip(clip);
            voice->Play();
        } else {
            // Reached when all 16 voices are busy: the sound is still played, outside the pool.
            AudioSource::PlayClipAtPoint(clip, *position, v);
        }
    }
    s.history.push_back(name);
    // The 65th play drops the oldest name, but its count stays.
    if (s.history.size() > kHistory) s.history.pop_front();
    ++s.counts[name];
    return true;
}

bool SoundEffects::Has(const std::string& name) { return Table().count(name) > 0; }

// An unknown name gives an empty list and no warning.
std::vector<std::string> SoundEffects::Clips(const std::string& name) {
    std::vector<std::string> out;
    if (auto it = Table().find(name); it != Table().end())
        for (const Layer& l : it->second) out.emplace_back(l.clip);
    return out;
}

void SoundEffects::SetVolume(float volume) { S().volume = std::clamp(volume, 0.f, 1.f); }
float SoundEffects::Volume() { return S().volume; }
const std::deque<std::string>& SoundEffects::History() { return S().history; }

int SoundEffects::PlayCount(const std::string& name) {
    // Uses find, not [], so asking about a name that was not played adds no entry.
    auto it = S().counts.find(name);
    return it == S().counts.end() ? 0 : it->second;
}

void SoundEffects::ClearHistory() {
    S().history.clear();
    S().counts.clear();
}

}  // namespace pkg::fx
