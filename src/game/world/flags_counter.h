#pragma once
// On the player truck's root and on every opponent car: the name shown in the flag-mode results
// and the flags this car has taken. A car counts one flag each time it touches a trigger tagged
// "Flag"; the player truck's count also goes to the HUD.
#include "engine/core/component.h"

#include <string>

class FlagsCounter : public engine::Component {
public:
    std::string m_name;  // set in the template
    int counter = 0;

protected:
    void OnTriggerEnter(engine::Collider* other) override;
};
