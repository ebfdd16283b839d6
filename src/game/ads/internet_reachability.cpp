#include "game/ads/internet_reachability.h"

#include "engine/app/app_services.h"
#include "engine/runtime/engine.h"

namespace {
std::optional<bool> g_override;
}

bool InternetReachability::IsReachable() {
    if (g_override) return *g_override;
    if (!engine::Engine::TryGet()) return false;
    return engine::App::Get().InternetReachability() != engine::Reachability::NotReachable;
}

void InternetReachability::OverrideForTests(std::optional<bool> reachable) { g_override = reachable; }
