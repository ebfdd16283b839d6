#pragma once
// On the player truck: the truck that became active last is the one instance (an older one stays
// with its scene, unregistered).
#include "engine/core/singleton.h"

class PlayerDead : public engine::Singleton<PlayerDead, engine::Registration::NewestWins> {};
