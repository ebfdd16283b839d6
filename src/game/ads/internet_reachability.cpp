#include "game/ads/internet_reachability.h"

#include "engine/app/app_services.h"
#include "engine/runtime/engine.h"

namespace {
// Per engine: a pinned answer ends with the engine it was pinned on.
struct ReachabilityOverride {
    std::optional<bool> reachable;
};
}  // namespace

bool InternetReachability::IsReachable() {
    engine::Engine* e = engine::Engine::TryGet();
    if (!e) return false;
    if (const auto& pinned = e->Slot<ReachabilityOverride>().reachable) return *pinned;
    return e->App().InternetReachability() != engine::Reachability::NotReachable;
}

void InternetReachability::OverrideForTests(std::optional<bool> reachable) {
    engine::Engine::Get().Slot<ReachabilityOverride>().reachable = reachable;
}
