// The packages keep their state with the running engine: what one engine set is gone when the next
// one starts, so no fixture has to put it back by hand.
#include "packages/fx/haptics.h"
#include "packages/fx/sound_effects.h"
#include "packages/vehicle/vehicle_settings.h"

#include "engine/runtime/engine.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pkg;

namespace {

struct StateCase {
    const char* what;
    std::function<void()> set;    // on the first engine
    std::function<bool()> clean;  // as every new engine has it
};

std::ostream& operator<<(std::ostream& os, const StateCase& c) { return os << c.what; }

engine::EngineConfig Config() {
    engine::EngineConfig cfg;
    cfg.offline = true;
    return cfg;
}

const StateCase kCases[] = {
    {"vibration switched off", [] { fx::Haptics::SetEnabled(false); }, [] { return fx::Haptics::Enabled(); }},
    {"vibration requests counted", [] { fx::Haptics::HeavyImpact(); },
     [] { return fx::Haptics::RequestCount() == 0 && fx::Haptics::BackendName() == "null"; }},
    {"sound effect volume", [] { fx::SoundEffects::SetVolume(0.2f); }, [] { return fx::SoundEffects::Volume() == 1.f; }},
    {"sound effect history", [] { fx::SoundEffects::Play("Stunt"); },
     [] { return fx::SoundEffects::History().empty() && fx::SoundEffects::PlayCount("Stunt") == 0; }},
    {"handling preset", [] { vehicle::VehicleSettings::SetBehaviourPreset(3); },
     [] { return vehicle::VehicleSettings::BehaviourPreset() == 0; }},
    {"phone controls", [] { vehicle::VehicleSettings::SetMobileControl(vehicle::MobileControlType::SteeringWheel); },
     [] { return vehicle::VehicleSettings::MobileControl() == vehicle::MobileControlType::TouchButtons; }},
};

class PackageState : public ::testing::TestWithParam<StateCase> {};

TEST_P(PackageState, ANewEngineStartsClean) {
    const StateCase& c = GetParam();
    {
        engine::Engine first(Config());
        ASSERT_TRUE(c.clean()) << "a fresh engine is not clean";
        c.set();
        ASSERT_FALSE(c.clean()) << "the case sets nothing";
    }
    engine::Engine second(Config());
    EXPECT_TRUE(c.clean()) << c.what << " leaked from the first engine";
}

INSTANTIATE_TEST_SUITE_P(Values, PackageState, ::testing::ValuesIn(kCases));

}  // namespace
