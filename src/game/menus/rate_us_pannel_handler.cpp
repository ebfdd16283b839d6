/*
 * Collects a star rating and acts on it once a thanks window has been shown. A star click stores
 * the rating and reveals the two buttons; the rate button queues one of the two messages
 * registered in Awake.
 */
#include "game/menus/rate_us_pannel_handler.h"

#include "engine/core/game_object.h"
#include "game/menus/menu_links.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}
}  // namespace

void RateUsPannelHandler::Awake() {
    OnMessage("AfterRateUsContinued", [this] { AfterRateUsContinued(); });
    OnMessage("AfterRateUsNotContinued", [this] { AfterRateUsNotContinued(); });
}

void RateUsPannelHandler::OnEnable() {
    Show(rateUsButton, false);
    Show(notNowButton, false);
    givenStars = 0;
    for (auto& s : stars) Show(s, false);
}

void RateUsPannelHandler::StarClicked(int starNo) {
    givenStars = starNo;
    // k counts from 0 and starNo from 1: starNo 3 shows stars 0, 1 and 2 and hides the rest.
    for (size_t k = 0; k < stars.size(); ++k) Show(stars[k], static_cast<int>(k) < starNo);
    Show(rateUsButton, true);
    Show(notNowButton, true);
}

void RateUsPannelHandler::RateUsButtonClicked() {
    Show(thanksToRateUsWindow, true);
    // The queued text must match a name registered in Awake. A rating of 4 passes the test, 3 does
    // not.
    Invoke(givenStars > 3 ? "AfterRateUsContinued" : "AfterRateUsNotContinued", kThanksSeconds);
}

void RateUsPannelHandler::AfterRateUsContinued() {
    Show(thanksToRateUsWindow, false);
    gameObject()->SetActive(false);
    menu_links::Open(menu_links::RateUsUrl());
}

void RateUsPannelHandler::AfterRateUsNotContinued() { Show(thanksToRateUsWindow, false); }

void RateUsPannelHandler::NotNowButtonClicked() { Show(thanksToRateUsWindow, false); }
