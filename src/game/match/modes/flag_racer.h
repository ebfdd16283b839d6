#pragma once
// On each flag-mode opponent, beside its AI driver: while the flag is up the driver races for it
// and drives through whoever is in the way; in the seconds the flag is away between captures it
// goes after the nearest rival instead of waiting, and turns back for the flag the moment it is up.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace pkg::vehicle {
class AIDriver;
}

class FlagRacer : public engine::Component {
public:
    // m: a rival further away than this is left alone while the flag is away.
    float huntRange = 60.f;

protected:
    void Start() override;
    void Update() override;

private:
    engine::GameObject* NearestRival() const;

    engine::Ref<pkg::vehicle::AIDriver> m_driver;
};
