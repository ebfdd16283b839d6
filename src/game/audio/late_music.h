#pragma once
// Starts a music loop once the sound library has made it, so a scene never waits for music to be
// synthesised before its first frame.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>

namespace engine {
class AudioSource;
}

class LateMusic : public engine::Component {
public:
    std::string clipName;
    engine::Ref<engine::AudioSource> source;

protected:
    void Update() override;
};
