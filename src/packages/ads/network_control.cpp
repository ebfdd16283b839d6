/*
 * Turns a request about one ad unit into a direct call on the native loader, the mediation state
 * or the ad view. Load results go first to a native loader with that unit id and a load in flight,
 * otherwise to the unit's record in the mediation state. Reward, close and watched requests
 * concern full-screen ads alone. A refused request returns false without making the call.
 */
#include "packages/ads/network_control.h"

#include "packages/ads/banner_sdk.h"
#include "packages/ads/fullscreen_ad_view.h"
#include "packages/ads/mediation_state.h"

namespace pkg::ads {

namespace {
NativeAdLoader* LoadingNative(const std::string& unit) {
    for (NativeAdLoader* l : NativeAdLoader::Live())
        if (l->AdUnitId() == unit && l->Loading()) return l;
    return nullptr;
}
}  // namespace

bool NetworkControl::ForceLoaded(const std::string& unit) {
    if (NativeAdLoader* l = LoadingNative(unit)) {
        l->Deliver(true, ErrorCode::Unspecified);
        return true;
    }
    MediationState* s = MediationState::Current();
    MediationUnit* u = s ? s->Find(unit) : nullptr;
    // A full-screen unit needs no load in flight, unlike a native one: idle or already filled, it
    // is accepted, and only a showing one is refused.
    if (!u || u->state == UnitState::Showing) return false;
    s->Fill(unit);
    return true;
}

bool NetworkControl::ForceLoadFailed(const std::string& unit, ErrorCode code) {
    if (NativeAdLoader* l = LoadingNative(unit)) {
        l->Deliver(false, code);
        return true;
    }
    MediationState* s = MediationState::Current();
    MediationUnit* u = s ? s->Find(unit) : nullptr;
    if (!u || u->state == UnitState::Showing) return false;
    s->Fail(unit, code);
    return true;
}

bool NetworkControl::ForceReward(const std::string& unit) {
    MediationState* s = MediationState::Current();
    MediationUnit* u = s ? s->Find(unit) : nullptr;
    // A last show id of 0 means the unit has had no show to report a reward for.
    if (!u || u->format == AdFormat::Interstitial || u->lastShowId == 0) return false;
    s->ReportReward(unit, u->lastShowId);
    return true;
}

bool NetworkControl::ForceClosed(const std::string& unit) {
    MediationState* s = MediationState::Current();
    if (!s || s->showingUnit != unit) return false;
    s->Close();
    return true;
}

bool NetworkControl::ForceWatched(const std::string& unit) {
    MediationState* s = MediationState::Current();
    if (!s || s->showingUnit != unit) return false;
    FullscreenAdView* v = s->view.Get();
    if (!v || v->CloseShown()) return false;
    v->Finish();
    return true;
}

}  // namespace pkg::ads
