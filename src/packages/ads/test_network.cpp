/*
 * Simulates an ad network with a clock, a queue of delayed replies and repeatable choices of fill,
 * failure code and creative. After stores a reply with its due time, and the ticker object calls
 * Advance each frame to move the clock and run what is due. Configure restarts the choices but
 * leaves the clock, the queued replies and the overrides alone.
 */
#include "packages/ads/test_network.h"

#include "engine/core/component.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <algorithm>

namespace pkg::ads {

namespace {

// Runs the network's replies each frame, on real time.
class TestNetworkTicker : public engine::Component {
protected:
    void Update() override {
        if (TestNetwork* n = TestNetwork::Current()) n->Advance(engine::Time::UnscaledDeltaTime());
    }
};

}  // namespace

TestNetwork* TestNetwork::Current() {
    engine::Context* c = engine::Context::TryGet();
    return c ? &c->Slot<TestNetwork>() : nullptr;
}

void TestNetwork::Configure(NetworkSettings settings) {
    m_settings = std::move(settings);
    if (m_settings.creatives.empty()) m_settings.creatives.emplace_back();
    // NextFailure and NextCreative take a remainder by the list sizes, so neither list may be
    // empty.
    if (m_settings.failureCodes.empty()) m_settings.failureCodes.push_back(ErrorCode::NoFill);
    m_rng.seed(m_settings.seed);
    m_failure = 0;
    m_creative = 0;
}

float TestNetwork::Fill() const {
    // Offline wins over both the override and the settings.
    if (m_offline) return 0.f;
    return std::clamp(m_fill.value_or(m_settings.fill), 0.f, 1.f);
}

float TestNetwork::Latency() const { return std::max(0.f, m_latency.value_or(m_settings.latencySeconds)); }

void TestNetwork::After(float delay, std::function<void()> action) {
    EnsureTicker();
    m_pending.push_back({m_now + std::max(0.f, delay), m_order++, std::move(action)});
}

void TestNetwork::Advance(double seconds) {
    m_now += std::max(0.0, seconds);
    // Due replies in the order they were asked for; what they schedule waits for a later frame.
    std::vector<Pending> due;
    // Due replies leave the queue before any runs, because an action may call After and grow
    // m_pending. Even a reply with no delay therefore waits for the next Advance.
    auto split = std::stable_partition(m_pending.begin(), m_pending.end(), [&](const Pending& p) { return p.at > m_now; });
    std::move(split, m_pending.end(), std::back_inserter(due));
    m_pending.erase(split, m_pending.end());
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        // Equal due times fall back to the order of asking: (1.0, #2), (0.5, #3), (1.0, #1) run as
        // #3, #1, #2.
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    for (Pending& p : due) p.action();
}

bool TestNetwork::DrawFill() {
    const float fill = Fill();
    // Fill 0 and 1 draw nothing, so they never shift the sequence of the rates in between.
    if (fill <= 0.f) return false;
    if (fill >= 1.f) return true;
    return std::uniform_real_distribution<float>(0.f, 1.f)(m_rng) < fill;
}

ErrorCode TestNetwork::NextFailure() {
    // Returns before the counter moves, so going offline does not use up a configured code.
    if (m_offline) return ErrorCode::NoNetwork;
    const ErrorCode c = m_settings.failureCodes[m_failure % m_settings.failureCodes.size()];
    ++m_failure;
    return c;
}

int TestNetwork::NextCreative() {
    const int n = static_cast<int>(m_settings.creatives.size());
    const int i = m_creative % n;
    m_creative = (m_creative + 1) % n;
    return i;
}

const Creative& TestNetwork::CreativeAt(int index) const {
    const auto& c = m_settings.creatives;
    // The clamp keeps an index drawn before a Configure with fewer creatives in range: index 4 of
    // 3 gives the last one.
    return c[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(c.size()) - 1))];
}

void TestNetwork::EnsureTicker() {
    // Without an engine the reply stays queued until Advance is called; a later After tries again
    // to make the ticker.
    if (m_ticker.Get() || !engine::Context::TryGet()) return;
    engine::GameObject* go = engine::GameObject::Create("TestAdNetwork");
    go->AddComponent<TestNetworkTicker>();
    engine::DontDestroyOnLoad(go);
    m_ticker = go;
}

}  // namespace pkg::ads
