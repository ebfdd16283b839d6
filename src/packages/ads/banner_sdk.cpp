/*
 * Plays the part of a banner and native ad SDK on top of the local TestNetwork. A load waits for
 * the network's latency, draws whether it fills, then either builds the ad and reports it loaded
 * or reports an error code. Banners and loaders enter themselves in a list kept in the engine
 * context and leave it when destroyed. Because answers arrive later, each load carries a token and
 * a weak alive flag, and an answer that is out of date is dropped.
 */
#include "packages/ads/banner_sdk.h"

#include "packages/ads/creative_art.h"
#include "packages/ads/test_network.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/ui_factory.h"

#include <algorithm>

namespace pkg::ads {

namespace {

// Shared by all banners and loaders of one engine context. The lists hold plain pointers and own
// nothing; the destructors take the entries out.
struct BannerState {
    RequestConfiguration config;
    bool starting = false;
    bool initialized = false;
    std::vector<const BannerView*> banners;
    std::vector<NativeAdLoader*> loaders;
};

BannerState& State() { return engine::Context::Get().Slot<BannerState>(); }
// For code that may run once the context is gone, such as destructors and delayed callbacks: it
// gives null where State() relies on a context being there.
BannerState* TryState() {
    engine::Context* c = engine::Context::TryGet();
    return c ? &c->Slot<BannerState>() : nullptr;
}

// Used as anchor and pivot alike, with y = 1 at the top. BottomRight gives {1, 0}, so the banner's
// own bottom right corner sits in that corner of the screen.
glm::vec2 Anchor(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return {0.5f, 1.f};
        case AdPosition::Bottom: return {0.5f, 0.f};
        case AdPosition::TopLeft: return {0.f, 1.f};
        case AdPosition::TopRight: return {1.f, 1.f};
        case AdPosition::BottomLeft: return {0.f, 0.f};
        case AdPosition::BottomRight: return {1.f, 0.f};
        case AdPosition::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 1.f};
}

// The banner as drawn: the creative's sky, its emblem and title, a "Test Ad" tag and its button.
engine::GameObject* BuildBanner(const std::string& unit, AdSize size, AdPosition pos, const Creative& c) {
    using namespace engine;
    GameObject* canvas = CreateCanvas("TestBanner " + unit, nullptr, BannerSdk::kSortOrder);
    // The canvas stays through scene loads, so the owning BannerView has to destroy it.
    DontDestroyOnLoad(canvas);
    Canvas* cv = canvas->GetComponent<Canvas>();
    cv->referenceResolution = {640.f, 360.f};
    cv->matchWidthOrHeight = 1.f;
    RectTransform* frame = CreateRect("Banner", canvas);
    const glm::vec2 a = Anchor(pos);
    // Full width stretches between the left and right edges, so the width delta is 0 and only the
    // height counts. The pivot shares the anchor's y, which makes a top banner grow downwards and
    // a bottom one upwards.
    if (size.fullWidth) {
        frame->SetAnchors({0.f, a.y}, {1.f, a.y});
        frame->SetPivot({0.5f, a.y});
        frame->SetSizeDelta({0.f, static_cast<float>(size.height)});
        frame->SetAnchoredPosition({0.f, 0.f});
    } else {
        frame->Place(a, a, {0.f, 0.f}, {static_cast<float>(size.width), static_cast<float>(size.height)});
    }
    RawImage* sky = frame->gameObject()->AddComponent<RawImage>();
    sky->SetTexture(CreativePicture(c, 256, 40));
    const float h = static_cast<float>(size.height);
    // A tag row, the title, then a line of body text; the button on the right.
    Image* tag = CreatePanel("TestAdTag", frame->gameObject(), glm::vec4(1.f, 0.85f, 0.15f, 1.f), 4);
    tag->rectTransform()->Place({0.f, 1.f}, {0.f, 1.f}, {6.f, -2.f}, {40.f, 11.f});
    CreateText("Label", tag->gameObject(), "Test Ad", 8.f, glm::vec4(0.1f, 0.1f, 0.1f, 1.f));
    // Text shrinks with low banners and is capped on tall ones: at height 32 the title is 8.96 and
    // the body 5.76, at height 100 they are 14 and 9.
    Text* title = CreateText("Title", frame->gameObject(), c.title, std::min(14.f, h * 0.28f), glm::vec4(1.f),
                             TextAnchor::MiddleLeft);
    title->fontStyle = FontStyle::Bold;
    title->outlineWidth = 0.8f;
    title->wrap = false;
    title->rectTransform()->Stretch({8.f, h * 0.38f, 100.f, 13.f});
    Text* body = CreateText("Body", frame->gameObject(), c.body, std::min(9.f, h * 0.18f), glm::vec4(1.f, 1.f, 1.f, 0.92f),
                            TextAnchor::UpperLeft);
    body->outlineWidth = 0.6f;
    body->rectTransform()->Stretch({8.f, 2.f, 100.f, h * 0.64f});
    Button* cta = CreateButton("CallToAction", frame->gameObject(), c.callToAction, glm::vec4(c.accent, 1.f));
    // Keeps 12 units of height free around the button on low banners: height 32 gives a button of
    // 20, and from 42 up it stays at 30.
    cta->rectTransform()->Place({1.f, 0.5f}, {1.f, 0.5f}, {-6.f, 0.f}, {86.f, std::min(30.f, h - 12.f)});
    if (Transform* l = cta->transform().Find("Label"))
        if (Text* t = l->gameObject()->GetComponent<Text>()) {
            t->fontSize = 11.f;
            t->outlineWidth = 0.8f;
            t->wrap = false;
            t->bestFit = false;
        }
    return canvas;
}

}  // namespace

void BannerSdk::SetiOSAppPauseOnBackground(bool) {}
void BannerSdk::SetRequestConfiguration(RequestConfiguration config) { State().config = std::move(config); }
const RequestConfiguration& BannerSdk::GetRequestConfiguration() { return State().config; }
bool BannerSdk::Initialized() { return State().initialized; }

// `starting` is set before the delay, so a second call returns at once even while the first is
// still waiting. `initialized` turns true only after the delay, just before `done` is told.
void BannerSdk::Initialize(std::function<void(const InitializationStatus&)> done) {
    BannerState& s = State();
    if (s.starting) return;
    s.starting = true;
    TestNetwork* n = TestNetwork::Current();
    n->After(n->Settings().startSeconds, [done = std::move(done)] {
        if (BannerState* st = TryState()) st->initialized = true;
        InitializationStatus status;
        status["TestNetworkAdapter"] = {AdapterStatus::State::Ready, "Local test network"};
        // A mediation partner this build carries no adapter for.
        status["PartnerNetworkAdapter"] = {AdapterStatus::State::NotReady, "Adapter not linked"};
        if (done) done(status);
    });
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : m_unit(std::move(adUnitId)), m_size(size), m_position(position) {
    State().banners.push_back(this);
}

// Clearing the flag first makes a load still in flight drop its answer instead of touching a dead
// object. With no context left, both the list and the view are left alone.
BannerView::~BannerView() {
    *m_alive = false;
    if (BannerState* s = TryState()) std::erase(s->banners, this);
    if (engine::Context::TryGet())
        if (engine::GameObject* g = m_view.Get()) engine::Destroy(g);
}

void BannerView::LoadAd(const AdRequest&) {
    if (m_destroyed) return;
    TestNetwork* n = TestNetwork::Current();
    // Only the newest load may answer: after two quick calls with tokens 1 and 2, the first
    // callback finds m_token at 2 and returns.
    const long long token = ++m_token;
    std::weak_ptr<bool> alive = m_alive;
    n->After(n->Latency(), [this, alive, token] {
        if (alive.expired() || !*alive.lock() || token != m_token || m_destroyed) return;
        TestNetwork* net = TestNetwork::Current();
        if (net->DrawFill()) {
            // The view is built before the event fires, so listeners can already query or hide it.
            Fill(net->NextCreative());
            OnBannerAdLoaded.Invoke();
        } else {
            const ErrorCode code = net->NextFailure();
            OnBannerAdLoadFailed.Invoke(ErrorInfo{code, ErrorCodeName(code)});
        }
    });
}

// Replaces the previous view, so a reload never leaves two canvases for one banner.
void BannerView::Fill(int creative) {
    if (engine::GameObject* g = m_view.Get()) engine::Destroy(g);
    m_filled = true;
    engine::GameObject* view = BuildBanner(m_unit, m_size, m_position, TestNetwork::Current()->CreativeAt(creative));
    // Hide may have been called before the ad arrived; the new view starts out in that state.
    view->SetActive(!m_hidden);
    m_view = view;
}

void BannerView::Show() {
    m_hidden = false;
    if (engine::GameObject* g = m_view.Get()) g->SetActive(true);
}

void BannerView::Hide() {
    m_hidden = true;
    if (engine::GameObject* g = m_view.Get()) g->SetActive(false);
}

// Final for this banner: later LoadAd calls return early, and the raised token cancels a load
// under way. The object stays in the live list until its destructor runs.
void BannerView::Destroy() {
    m_destroyed = true;
    ++m_token;
    if (engine::GameObject* g = m_view.Get()) engine::Destroy(g);
    m_view.Reset();
}

// A banner counts as visible only once filled, and also needs its canvas active in the hierarchy,
// not just the absence of Hide.
bool BannerView::Visible() const {
    const engine::GameObject* g = m_view.Get();
    return m_filled && !m_hidden && !m_destroyed && g && !g->IsDestroyed() && g->ActiveInHierarchy();
}

// Left, lower y, right, upper y of the frame, not of the whole canvas. Empty while there is no
// view or the layout has not yet run, so check the size before indexing.
std::vector<float> BannerView::ScreenRect() const {
    const engine::GameObject* g = m_view.Get();
    if (!g) return {};
    const engine::Transform* frame = g->transform().Find("Banner");
    const auto* rt = frame ? frame->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt || !rt->LaidOut()) return {};
    const engine::Rect r = rt->ScreenRect();
    return {r.min.x, r.min.y, r.max.x, r.max.y};
}

// Hands out the list itself, so creating or destroying a banner while looping over it disturbs the
// loop.
const std::vector<const BannerView*>& BannerView::Live() {
    static const std::vector<const BannerView*> none;
    BannerState* s = TryState();
    return s ? s->banners : none;
}

// Copies the texts out of the creative, so the ad does not depend on it afterwards.
NativeAd::NativeAd(std::string unit, int creative) : m_unit(std::move(unit)) {
    const Creative& c = TestNetwork::Current()->CreativeAt(creative);
    m_headline = c.title;
    m_body = c.body;
    m_cta = c.callToAction;
    m_images.push_back(CreativePicture(c, 480, 250));
    m_adChoices = AdChoicesIcon();
}

NativeAd::NativeAd(std::string unit, std::string headline, std::string body, std::string cta,
                   std::vector<std::shared_ptr<engine::Texture>> images)
    : m_unit(std::move(unit)), m_headline(std::move(headline)), m_body(std::move(body)), m_cta(std::move(cta)),
      m_images(std::move(images)), m_adChoices(AdChoicesIcon()) {}

bool NativeAd::RegisterCallToActionGameObject(engine::GameObject* go) {
    engine::Button* b = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!b) return false;
    // The button may outlive the ad. The listener holds the counter weakly, so clicks after the ad
    // is gone do nothing.
    std::weak_ptr<int> clicks = m_clicks;
    b->onClick.AddListener([clicks] {
        if (auto c = clicks.lock()) ++*c;
    });
    return true;
}

NativeAdLoader::NativeAdLoader(std::string adUnitId) : m_unit(std::move(adUnitId)) { State().loaders.push_back(this); }

NativeAdLoader::~NativeAdLoader() {
    *m_alive = false;
    if (BannerState* s = TryState()) std::erase(s->loaders, this);
}

void NativeAdLoader::LoadAd(const AdRequest&) {
    TestNetwork* n = TestNetwork::Current();
    m_loading = true;
    const long long token = ++m_token;
    std::weak_ptr<bool> alive = m_alive;
    n->After(n->Latency(), [this, alive, token] {
        if (alive.expired() || !*alive.lock() || token != m_token || !m_loading) return;
        TestNetwork* net = TestNetwork::Current();
        const bool filled = net->DrawFill();
        Deliver(filled, filled ? ErrorCode::Unspecified : net->NextFailure());
    });
}

// Ends the current load with either result and does nothing when none is under way, so one load
// reports at most once.
void NativeAdLoader::Deliver(bool filled, ErrorCode code) {
    if (!m_loading) return;
    m_loading = false;
    // Raised before the event, not after: a listener may call LoadAd again at once, and a later
    // increment would cancel that new load.
    ++m_token;
    if (filled)
        OnNativeAdLoaded.Invoke(std::make_shared<NativeAd>(m_unit, TestNetwork::Current()->NextCreative()));
    else
        OnAdFailedToLoad.Invoke(ErrorInfo{code, ErrorCodeName(code)});
}

// Returns a copy, unlike the banner list, so the caller's loop is not disturbed when loaders
// register or leave.
std::vector<NativeAdLoader*> NativeAdLoader::Live() {
    BannerState* s = TryState();
    return s ? s->loaders : std::vector<NativeAdLoader*>{};
}

}  // namespace pkg::ads
