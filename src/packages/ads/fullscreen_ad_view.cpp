/*
 * Puts one full-screen ad on its own canvas and runs its countdown. Open stores the show's data,
 * pauses the sound, builds the widgets and calls Tick(0) so the label is right from the start.
 * Update and Finish both feed Tick, which calls Reach when the time is up. Reach swaps the
 * countdown for the close button and, for the rewarded kinds, reports the reward to
 * MediationState. The buttons only call MediationSdk, which tracks the show and removes the view;
 * OnDestroy then restores the sound.
 */
#include "packages/ads/fullscreen_ad_view.h"

#include "packages/ads/creative_art.h"
#include "packages/ads/mediation_state.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/ui_factory.h"

#include <cmath>

namespace pkg::ads {

namespace {

engine::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text, float size,
                    engine::TextAnchor align, glm::vec4 color = glm::vec4(1.f)) {
    engine::Text* t = engine::CreateText(name, parent, text, size, color, align);
    t->outlineWidth = 2.f;
    return t;
}

}  // namespace

// With seconds at zero or below, the Tick(0) at the end already reaches the end, so the reward is
// reported before this returns.
FullscreenAdView* FullscreenAdView::Open(const std::string& unit, AdFormat format, long long showId,
                                         const Creative& creative, float seconds) {
    engine::GameObject* canvas = engine::CreateCanvas("TestFullscreenAd", nullptr, kSortOrder);
    engine::DontDestroyOnLoad(canvas);
    FullscreenAdView* v = canvas->AddComponent<FullscreenAdView>();
    v->m_unit = unit;
    v->m_format = format;
    v->m_showId = showId;
    v->m_seconds = seconds;
    // Read before the pause below; the other way round, OnDestroy would leave the sound paused for
    // good.
    v->m_soundWasPaused = engine::AudioListener::Paused();
    engine::AudioListener::SetPause(true);
    // Needs m_format to be set, since the badge text and the countdown's width depend on it.
    v->Build(creative);
    v->Tick(0.f);
    return v;
}

void FullscreenAdView::Build(const Creative& c) {
    using namespace engine;
    GameObject* root = gameObject();
    // The backdrop takes every tap, so nothing underneath is pressed while the ad is up.
    Image* back = CreateImage("Backdrop", root, glm::vec4(0.02f, 0.02f, 0.03f, 1.f));
    back->rectTransform()->Stretch();

    RectTransform* art = CreateRect("Creative", root);
    art->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 90.f}, {1500.f, 760.f});
    RawImage* picture = art->gameObject()->AddComponent<RawImage>();
    // 640 x 324 has nearly the same shape as the 1500 x 760 rectangle (1.975 against 1.974), so
    // the picture is scaled without visible stretching.
    picture->SetTexture(CreativePicture(c, 640, 324));
    picture->raycastTarget = false;

    Image* band = CreatePanel("Band", root, glm::vec4(0.f, 0.f, 0.f, 0.72f), 0);
    band->rectTransform()->Place({0.5f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {1920.f, 250.f});
    band->raycastTarget = false;
    Text* title = Label("Title", band->gameObject(), c.title, 64.f, TextAnchor::UpperLeft);
    title->fontStyle = FontStyle::Bold;
    title->rectTransform()->Stretch({90.f, 120.f, 620.f, 30.f});
    Text* body = Label("Body", band->gameObject(), c.body, 38.f, TextAnchor::UpperLeft, glm::vec4(0.85f, 0.88f, 0.92f, 1.f));
    body->rectTransform()->Stretch({90.f, 20.f, 620.f, 140.f});
    Button* cta = CreateButton("CallToAction", band->gameObject(), c.callToAction, glm::vec4(c.accent, 1.f));
    cta->rectTransform()->Place({1.f, 0.5f}, {1.f, 0.5f}, {-90.f, 0.f}, {420.f, 130.f});
    // Captures nothing: the SDK looks up the showing unit when the button is pressed, so no
    // pointer to this view can go stale.
    cta->onClick.AddListener([] { MediationSdk::PressCallToAction(); });

    Image* badge = CreatePanel("TestAdBadge", root, glm::vec4(1.f, 0.85f, 0.15f, 1.f), 14);
    badge->rectTransform()->Place({0.f, 1.f}, {0.f, 1.f}, {40.f, -36.f}, {230.f, 66.f});
    Text* badgeText = CreateText("Label", badge->gameObject(), m_format == AdFormat::Interstitial ? "Test Ad" : "Test Video",
                                 34.f, glm::vec4(0.08f, 0.08f, 0.1f, 1.f));
    badgeText->fontStyle = FontStyle::Bold;

    Image* timer = CreatePanel("Countdown", root, glm::vec4(0.f, 0.f, 0.f, 0.6f), 40);
    // The wider panel makes room for the "Reward in 12 s" wording.
    timer->rectTransform()->Place({1.f, 1.f}, {1.f, 1.f}, {-40.f, -30.f}, {m_format == AdFormat::Interstitial ? 120.f : 400.f, 80.f});
    m_countdown = Label("Label", timer->gameObject(), "", 38.f, TextAnchor::MiddleCenter);

    Button* close = CreateButton("CloseAd", root, "X", glm::vec4(0.18f, 0.18f, 0.22f, 0.95f));
    // Shares the countdown's corner, so only one of the two is active at a time; Reach makes the
    // switch.
    close->rectTransform()->Place({1.f, 1.f}, {1.f, 1.f}, {-40.f, -30.f}, {96.f, 96.f});
    close->onClick.AddListener([] { MediationSdk::PressClose(); });
    close->gameObject()->SetActive(false);
    m_close = close->gameObject();
}

// Stays at zero when the last frame overshoots the end.
float FullscreenAdView::SecondsLeft() const { return m_seconds > m_elapsed ? m_seconds - m_elapsed : 0.f; }

// Takes the same path as a countdown that runs out. Once the close button is up it does nothing,
// because Tick returns first.
void FullscreenAdView::Finish() { Tick(m_seconds - m_elapsed); }

void FullscreenAdView::Update() { Tick(engine::Time::UnscaledDeltaTime()); }

// Puts back the earlier state instead of switching the sound on, so a game that had already paused
// its sound stays silent.
void FullscreenAdView::OnDestroy() { engine::AudioListener::SetPause(m_soundWasPaused); }

// The first test lets Reach run once per view, and so the reward be reported once. A negative dt
// counts as zero.
void FullscreenAdView::Tick(float dt) {
    if (m_closeShown) return;
    m_elapsed += dt > 0.f ? dt : 0.f;
    if (m_elapsed >= m_seconds) {
        Reach();
        return;
    }
    // Rounds up, so with 5 seconds to run the label reads 5 at 0.2 elapsed and 1 at 4.5. It does
    // not reach 0, because the end returns above.
    const int left = static_cast<int>(std::ceil(m_seconds - m_elapsed));
    if (engine::Text* t = m_countdown.Get())
        t->SetText(m_format == AdFormat::Interstitial ? std::to_string(left) : "Reward in " + std::to_string(left) + " s");
}

void FullscreenAdView::Reach() {
    // Set before anything else, so a reward listener that looks at the view already finds the
    // countdown over.
    m_closeShown = true;
    // The label's parent is the panel behind it; hiding that removes both.
    if (engine::Text* t = m_countdown.Get()) t->gameObject()->transform().Parent()->gameObject()->SetActive(false);
    if (engine::GameObject* c = m_close.Get()) c->SetActive(true);
    // Watched to the end: the rewarded kinds pay now.
    if (m_format != AdFormat::Interstitial)
        if (MediationState* s = MediationState::Current()) s->ReportReward(m_unit, m_showId);
}

}  // namespace pkg::ads
