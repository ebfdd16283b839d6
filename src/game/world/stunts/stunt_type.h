#pragma once
// The stunts a ramp can perform (GameObjectsContainer::StuntType in the match): the first six name
// their direction, the last three pick one at random each time.
#include <cstdint>

enum class StuntType : int32_t {
    RightFlatSpin = 0,
    LeftFlatSpin = 1,
    RightBarrelRoll = 2,
    LeftBarrelRoll = 3,
    BackFlip = 4,
    FrontFlip = 5,
    FlatSpin = 6,
    BarrelRoll = 7,
    Flip = 8,
};

// The centre-of-mass marker's local position while a truck spins flat: lifted, so the spin does
// not tip it over.
inline constexpr float kSpinComHeight = 1.2f;
