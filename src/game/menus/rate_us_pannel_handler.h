#pragma once
// Asks for a star rating; four or five stars lead to the app's store page.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class GameObject;
}

class RateUsPannelHandler : public engine::Component {
public:
    static constexpr float kThanksSeconds = 2.f;  // game seconds the thanks window stays

    std::vector<engine::Ref<engine::GameObject>> stars;  // in order
    engine::Ref<engine::GameObject> rateUsButton;
    engine::Ref<engine::GameObject> notNowButton;
    engine::Ref<engine::GameObject> thanksToRateUsWindow;
    int givenStars = 0;

    void StarClicked(int starNo);
    void RateUsButtonClicked();
    void NotNowButtonClicked();
    void AfterRateUsContinued();
    void AfterRateUsNotContinued();

protected:
    void Awake() override;
    void OnEnable() override;
};
