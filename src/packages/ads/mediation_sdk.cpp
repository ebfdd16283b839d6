/*
 * Runs a small state machine for each ad unit and answers calls with events. The state sits in one
 * MediationState slot of the engine context, which the static MediationSdk functions read and
 * change. LoadAd takes a unit to Loading and schedules a reply that ends in Fill or Fail; ShowAd
 * takes a Ready unit to Showing and opens the view; Close takes it back to Idle. One ad shows at a
 * time, whatever its format. Load replies, display events and refusals are scheduled on the
 * network, hidden and click events fire inside the call, and rewards arrive on a worker thread.
 */
#include "packages/ads/mediation_sdk.h"

#include "packages/ads/debugger_view.h"
#include "packages/ads/fullscreen_ad_view.h"
#include "packages/ads/mediation_state.h"
#include "packages/ads/test_network.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <thread>

namespace pkg::ads {

namespace {

MediationState& State() { return engine::Context::Get().Slot<MediationState>(); }
// Needs an existing network: the pointer is not tested here, while Info tests it for itself.
TestNetwork& Network() { return *TestNetwork::Current(); }

bool Rewarding(AdFormat f) { return f != AdFormat::Interstitial; }

// Every reply of the network but the reward comes on the main thread, after the call that asked.
void Reply(std::function<void()> action) { Network().After(0.f, std::move(action)); }

}  // namespace

// Null when there is no engine context. Scheduled replies look the state up again through this
// instead of holding a reference, since the context may have gone by the time they run.
MediationState* MediationState::Current() {
    engine::Context* c = engine::Context::TryGet();
    return c ? &c->Slot<MediationState>() : nullptr;
}

// Does not create an entry, unlike the lookup in LoadAd.
MediationUnit* MediationState::Find(const std::string& unit) {
    auto it = units.find(unit);
    return it == units.end() ? nullptr : &it->second;
}

// Load events and refused shows pass 0 as showId; show ids start from a pre-incremented counter.
// Without a network the creative's id is left at its default.
AdInfo MediationState::Info(const std::string& unit, const MediationUnit& u, long long showId) const {
    AdInfo info;
    info.adUnitIdentifier = unit;
    info.format = u.format;
    info.showId = showId;
    if (TestNetwork* n = TestNetwork::Current()) info.creativeIdentifier = n->CreativeAt(u.creative).id;
    info.revenue = u.format == AdFormat::Interstitial ? 0.004 : 0.012;
    return info;
}

// Makes the unit ready from any state but Showing, where a new creative would replace the one on
// screen.
void MediationState::Fill(const std::string& unit) {
    MediationUnit* u = Find(unit);
    if (!u || u->state == UnitState::Showing) return;
    u->state = UnitState::Ready;
    u->lastError = ErrorCode::Unspecified;
    u->creative = Network().NextCreative();
    ++u->loadToken;  // a reply still on its way is now stale
    // Taken after the creative is chosen, so the event names the new one.
    const AdInfo info = Info(unit, *u, 0);
    events[static_cast<int>(u->format)].OnAdLoadedEvent.Invoke(unit, info);
}

void MediationState::Fail(const std::string& unit, ErrorCode code) {
    MediationUnit* u = Find(unit);
    if (!u || u->state == UnitState::Showing) return;
    u->state = UnitState::Failed;
    u->lastError = code;
    // As in Fill, this makes a reply still on its way stale, so one load cannot both fail and
    // fill.
    ++u->loadToken;
    events[static_cast<int>(u->format)].OnAdLoadFailedEvent.Invoke(unit, ErrorInfo{code, ErrorCodeName(code)});
}

// The calling thread is blocked until the listeners return, so a listener must not wait for work
// on that thread, or both would hang. Units of the interstitial kind are ignored.
void MediationState::ReportReward(const std::string& unit, long long showId) {
    MediationUnit* u = Find(unit);
    if (!u || !Rewarding(u->format)) return;
    const AdInfo info = Info(unit, *u, showId);
    FullscreenEvents& ev = events[static_cast<int>(u->format)];
    // Networks report rewards from their own threads; waiting for it here keeps runs repeatable.
    std::thread worker([&ev, unit, info] { ev.OnAdReceivedRewardEvent.Invoke(unit, Reward{}, info); });
    worker.join();
}

void MediationState::Close() {
    if (showingUnit.empty()) return;
    // Copied because the fields are cleared before the hidden event, which still needs both
    // values. Clearing first lets a listener load or show another ad from inside the event, and
    // makes a second Close return at the top.
    const std::string unit = showingUnit;
    const long long id = showingId;
    showingUnit.clear();
    showingId = 0;
    if (FullscreenAdView* v = view.Get()) engine::Destroy(v->gameObject());
    view.Reset();
    MediationUnit* u = Find(unit);
    if (!u) return;
    u->state = UnitState::Idle;
    const AdInfo info = Info(unit, *u, id);
    events[static_cast<int>(u->format)].OnAdHiddenEvent.Invoke(unit, info);
}

void MediationSdk::SetSdkKey(const std::string& key) { State().sdkKey = key; }
bool MediationSdk::HasSdkKey() { return WellFormedSdkKey(State().sdkKey); }

void MediationSdk::InitializeSdk() {
    MediationState& s = State();
    // A repeated call does nothing, both while the start is pending and after it.
    if (s.started || s.starting) return;
    if (!WellFormedSdkKey(s.sdkKey)) {
        engine::Log::Error("mediation SDK: the SDK key is missing or malformed; the SDK does not start");
        return;
    }
    s.starting = true;
    Network().After(Network().Settings().startSeconds, [] {
        MediationState* st = MediationState::Current();
        if (!st) return;
        st->starting = false;
        // Set before the event, so a listener can load ads straight away.
        st->started = true;
        engine::Log::Info("mediation SDK: started");
        // Consent is read now and not when the start was asked for, so a choice made during the
        // wait is included.
        st->onInitialized.Invoke(SdkConfiguration{st->consent, "ZZ"});
    });
}

bool MediationSdk::IsInitialized() { return State().started; }
engine::Event<const SdkConfiguration&>& MediationSdk::OnSdkInitializedEvent() { return State().onInitialized; }

// consentSet tells a refusal from a question never asked, as consent alone is false in both cases
// if it starts out false.
void MediationSdk::SetHasUserConsent(bool consent) {
    State().consent = consent;
    State().consentSet = true;
}
bool MediationSdk::HasUserConsent() { return State().consent; }
bool MediationSdk::ConsentSet() { return State().consentSet; }

// Units of one format share one set of events; listeners tell them apart by the unit name they are
// given.
FullscreenEvents& MediationSdk::Events(AdFormat format) { return State().events[static_cast<int>(format)]; }

void MediationSdk::LoadAd(AdFormat format, const std::string& unit) {
    MediationState& s = State();
    // Creates the entry on first use, so a unit appears in Units() even when its load is refused.
    MediationUnit& u = s.units[unit];
    u.format = format;
    if (!s.started) {
        // Fails through a scheduled reply, so the listener does not run inside LoadAd. This
        // attempt is not added to loads.
        Reply([unit] {
            if (MediationState* st = MediationState::Current()) st->Fail(unit, ErrorCode::SdkNotStarted);
        });
        return;
    }
    // A second request while loading is dropped without being counted; the reply already on its
    // way answers both.
    if (u.state == UnitState::Loading || u.state == UnitState::Showing) return;
    if (u.state == UnitState::Ready) {
        // Already filled: say so again.
        Reply([unit] {
            MediationState* st = MediationState::Current();
            MediationUnit* mu = st ? st->Find(unit) : nullptr;
            // Tested again because the ad may have been shown between the call and this reply;
            // then no event is sent.
            if (mu && mu->state == UnitState::Ready)
                st->events[static_cast<int>(mu->format)].OnAdLoadedEvent.Invoke(unit, st->Info(unit, *mu, 0));
        });
        return;
    }
    u.state = UnitState::Loading;
    ++u.loads;
    // Marks this load. If the token is 1 here and Fill or Fail ends the load early, it becomes 2,
    // and the scheduled reply holding 1 returns without an event.
    const long long token = ++u.loadToken;
    Network().After(Network().Latency(), [unit, token] {
        MediationState* st = MediationState::Current();
        MediationUnit* mu = st ? st->Find(unit) : nullptr;
        if (!mu || mu->loadToken != token || mu->state != UnitState::Loading) return;
        TestNetwork& n = Network();
        if (n.DrawFill())
            st->Fill(unit);
        else
            st->Fail(unit, n.NextFailure());
    });
}

// The format must match the one last passed to LoadAd for this unit.
bool MediationSdk::IsAdReady(AdFormat format, const std::string& unit) {
    const MediationUnit* u = State().Find(unit);
    return u && u->format == format && u->state == UnitState::Ready;
}

void MediationSdk::ShowAd(AdFormat format, const std::string& unit) {
    MediationState& s = State();
    MediationUnit* u = s.Find(unit);
    ErrorCode refused = ErrorCode::Unspecified;
    // An ad already on screen is the reason given first, even if the requested unit is not ready
    // either.
    if (!s.showingUnit.empty())
        refused = ErrorCode::FullscreenAdAlreadyShowing;
    else if (!u || u->format != format || u->state != UnitState::Ready)
        refused = ErrorCode::FullscreenAdNotReady;
    if (refused != ErrorCode::Unspecified) {
        MediationUnit info;
        info.format = format;
        // An unknown unit is described by a default entry with only the format set. A known unit
        // of another format is described by its own format, while the event goes to listeners of
        // the format asked for.
        const AdInfo ai = s.Info(unit, u ? *u : info, 0);
        Reply([format, unit, refused, ai] {
            MediationSdk::Events(format).OnAdDisplayFailedEvent.Invoke(unit, ErrorInfo{refused, ErrorCodeName(refused)},
                                                                      ai);
        });
        return;
    }
    // State and ids are set before the view opens, because a view with no time to run reports its
    // reward inside Open.
    u->state = UnitState::Showing;
    ++u->shows;
    const long long id = ++s.nextShowId;
    u->lastShowId = id;
    s.showingUnit = unit;
    s.showingId = id;
    const NetworkSettings& set = Network().Settings();
    s.view = FullscreenAdView::Open(unit, format, id, Network().CreativeAt(u->creative),
                                    Rewarding(format) ? set.rewardedSeconds : set.interstitialSeconds);
    // Copied into the reply, so the displayed and revenue events describe this show even if the
    // unit changes before they are sent.
    const AdInfo info = s.Info(unit, *u, id);
    Reply([format, unit, info] {
        FullscreenEvents& ev = MediationSdk::Events(format);
        ev.OnAdDisplayedEvent.Invoke(unit, info);
        ev.OnAdRevenuePaidEvent.Invoke(unit, info);
    });
}

void MediationSdk::ShowMediationDebugger() {
    MediationState& s = State();
    // An open screen is kept, so repeated calls do not stack canvases.
    if (!s.debugger.Get()) s.debugger = DebuggerView::Open();
}

void MediationSdk::HideMediationDebugger() {
    MediationState& s = State();
    if (engine::GameObject* g = s.debugger.Get()) engine::Destroy(g);
    s.debugger.Reset();
}

bool MediationSdk::MediationDebuggerShown() {
    engine::GameObject* g = State().debugger.Get();
    return g && !g->IsDestroyed();
}

// Returns copies, so the list does not follow later changes.
std::vector<UnitStatus> MediationSdk::Units() {
    std::vector<UnitStatus> out;
    for (const auto& [unit, u] : State().units) out.push_back({unit, u.format, u.state, u.lastError, u.loads, u.shows});
    return out;
}

bool MediationSdk::AdShowing() { return !State().showingUnit.empty(); }
std::string MediationSdk::ShowingUnit() { return State().showingUnit; }

float MediationSdk::ShowingSecondsLeft() {
    const FullscreenAdView* v = State().view.Get();
    return v ? v->SecondsLeft() : 0.f;
}

bool MediationSdk::CloseButtonShown() {
    const FullscreenAdView* v = State().view.Get();
    return v && v->CloseShown();
}

void MediationSdk::PressClose() {
    // Close itself does not check the countdown; this test is what keeps an ad up until its time
    // has run.
    if (CloseButtonShown()) State().Close();
}

// Only reports the click: the ad stays up, and each further press reports another.
void MediationSdk::PressCallToAction() {
    MediationState& s = State();
    MediationUnit* u = s.Find(s.showingUnit);
    if (!u) return;
    s.events[static_cast<int>(u->format)].OnAdClickedEvent.Invoke(s.showingUnit, s.Info(s.showingUnit, *u, s.showingId));
}

}  // namespace pkg::ads
