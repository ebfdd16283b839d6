#pragma once
// On the player truck's root and on every opponent car: the name shown in the flag-mode results
// and the flags this car has taken. The counting itself comes with the flag mode.
#include "engine/core/component.h"

#include <string>

class FlagsCounter : public engine::Component {
public:
    std::string m_name;  // set in the template
    int counter = 0;
};
