#pragma once
// What tells an enemy car from the player's trucks at a glance: a hostile paint scheme (the
// data's colours pulled toward dark red and black) and marks that read at a distance, a red
// light bar on the roof and a glowing red stripe down each flank. Bosses get their own: a black
// and gold scheme, a wide amber bar with a beacon at each end and gold stripes.
#include "content/data/shape_def.h"

namespace content {

struct EnemyMarks {
    BodyDef body;     // the data's body with the marks added
    Palette palette;  // the scheme's colours, with the marks' keys
};

EnemyMarks MarkAsEnemy(const BodyDef& body, const Palette& palette, bool boss);

// The palette keys the marks are drawn in.
inline constexpr const char* kEnemyMarkKey = "enemy_mark";
inline constexpr const char* kEnemyStripeKey = "enemy_stripe";

}  // namespace content
