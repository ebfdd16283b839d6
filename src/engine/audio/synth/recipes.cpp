/*
 * Maps recipe names to render functions; each function is declared here by hand, so a new sound
 * needs its declaration, a table entry and a definition in this namespace with the same signature.
 */
#include "engine/audio/synth/params.h"

#include <map>

namespace engine::synth {

Rendered RenderEngine(Params& p);
Rendered RenderMachineGun(Params& p);
Rendered RenderMissile(Params& p);
Rendered RenderExplosion(Params& p);
Rendered RenderMetalHit(Params& p);
Rendered RenderPickup(Params& p);
Rendered RenderCoin(Params& p);
Rendered RenderClick(Params& p);
Rendered RenderPurchase(Params& p);
Rendered RenderMusic(Params& p);

namespace {
// Never destroyed: a process may exit while the sound worker still looks recipes up.
const std::map<std::string, Recipe>& Table() {
    static const auto* t = new std::map<std::string, Recipe>{
        {"engine", RenderEngine},     {"machine_gun", RenderMachineGun}, {"missile", RenderMissile},
        {"explosion", RenderExplosion}, {"metal_hit", RenderMetalHit},  {"pickup", RenderPickup},
        {"coin", RenderCoin},         {"click", RenderClick},            {"purchase", RenderPurchase},
        {"music", RenderMusic},
    };
    return *t;
}
}  // namespace

Recipe FindRecipe(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

// Names come out in ascending order, because std::map iterates by key and not in the order of the
// initializer. The result is a copy that the caller may change freely.
std::vector<std::string> RecipeNames() {
    std::vector<std::string> out;
    for (auto& [n, r] : Table()) out.push_back(n);
    return out;
}

}  // namespace engine::synth
