#pragma once
// The full-screen test ad: the creative's picture, its title, body and button, a "Test Ad" badge, a
// countdown and then a close button. Runs on real time. For the rewarded kinds the countdown is
// the video: at its end the reward is reported, then the close button appears.
#include "packages/ads/ad_types.h"
#include "packages/ads/network_settings.h"

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace pkg::ads {

class FullscreenAdView : public engine::Component {
public:
    static constexpr int kSortOrder = 32000;

    // A view for show `showId` of `unit`, on its own canvas over everything.
    static FullscreenAdView* Open(const std::string& unit, AdFormat format, long long showId, const Creative& creative,
                                  float seconds);

    float SecondsLeft() const;
    bool CloseShown() const { return m_closeShown; }
    // Jumps to the end of the countdown.
    void Finish();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Build(const Creative& creative);
    void Tick(float dt);
    void Reach();

    std::string m_unit;
    AdFormat m_format = AdFormat::Interstitial;
    long long m_showId = 0;
    float m_seconds = 5.f;
    float m_elapsed = 0.f;
    bool m_closeShown = false;
    // The game's sound is held while the ad plays, as the phone holds the app under it.
    bool m_soundWasPaused = false;
    engine::Ref<engine::Text> m_countdown;
    engine::Ref<engine::GameObject> m_close;
};

}  // namespace pkg::ads
