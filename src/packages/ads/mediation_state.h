#pragma once
// Inside the mediation SDK: its per-engine state, shared by the SDK calls, the full-screen view,
// the debugger screen and the network's control calls. Not for the game.
#include "packages/ads/mediation_sdk.h"

#include "engine/core/object.h"

#include <map>

namespace engine {
class GameObject;
}

namespace pkg::ads {

class FullscreenAdView;

struct MediationUnit {
    AdFormat format = AdFormat::Interstitial;
    UnitState state = UnitState::Idle;
    ErrorCode lastError = ErrorCode::Unspecified;
    int creative = 0;
    long long loadToken = 0;
    int loads = 0;
    int shows = 0;
    long long lastShowId = 0;
};

struct MediationState {
    std::string sdkKey;
    bool starting = false;
    bool started = false;
    bool consent = false;
    bool consentSet = false;
    engine::Event<const SdkConfiguration&> onInitialized;
    FullscreenEvents events[kFullscreenFormats];
    std::map<std::string, MediationUnit> units;
    long long nextShowId = 0;
    // The ad on screen.
    std::string showingUnit;
    long long showingId = 0;
    engine::Ref<FullscreenAdView> view;
    engine::Ref<engine::GameObject> debugger;

    static MediationState* Current();
    MediationUnit* Find(const std::string& unit);
    AdInfo Info(const std::string& unit, const MediationUnit& u, long long showId) const;

    // Loads end: the unit fills with the next creative, or fails with `code`.
    void Fill(const std::string& unit);
    void Fail(const std::string& unit, ErrorCode code);
    // The reward of show `showId`, reported from a worker thread.
    void ReportReward(const std::string& unit, long long showId);
    // The ad on screen goes away: hidden event, the unit is empty again.
    void Close();
};

}  // namespace pkg::ads
