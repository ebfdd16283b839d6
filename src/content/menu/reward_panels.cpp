// The meta-game's screens: the coin store, the watch-video store, the daily rewards (the calendar
// with today's claim and the seven-day prizes), the timed rewards and the achievements.
#include "content/content.h"
#include "content/data/content_db.h"
#include "content/menu/menu_panels.h"
#include "content/menu/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/ui/number_text.h"
#include "engine/ui/sprite_factory.h"
#include "game/ads/rewarded_video.h"
#include "game/menus/achievements_manager.h"
#include "game/menus/advance_features_manager.h"
#include "game/menus/coin_displays.h"
#include "game/menus/coin_store.h"
#include "game/menus/daily_prizes.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_click.h"
#include "game/menus/supply_drops.h"
#include "game/menus/watch_video_store.h"
#include "game/progress/data_container.h"
#include "packages/rewards/daily_rewards.h"
#include "packages/rewards/timed_rewards.h"

#include <string>

using namespace engine;
using namespace content::menu_style;

using CoinStore = ::Store;

namespace content::menu_panels {

namespace {

// Builds the reward screens and fills the fields of the components that run them; counting and
// paying happen in those components and in the calls they make. Rows come from the content
// database or from fixed tables, and each row's widgets are pushed in order, so a row's place in
// the vector matches the number its button passes on. Handlers capture a Ref and test it, since a
// button may outlive its target. Toggle's handler sets one fixed state, it does not flip it.
// BuildAchievementsPanel reads the menu's main panel, so that must be set before it is called.
std::function<void()> Toggle(GameObject* g, bool on) {
    Ref<GameObject> ref(g);
    return [ref, on] {
        menu_click::Play();
        if (ref) ref->SetActive(on);
    };
}

// Adds no click sound of its own. Toggle's handler plays one, so a handler written by hand has to
// see to the sound itself or leave it to the component it calls.
Button* CloseButton(GameObject* box, std::function<void()> onClick) {
    return IconButton(box, "btnClose", "", CloseIcon(), kRed, kTopRight, {-20.f, -10.f}, 100.f, std::move(onClick));
}

// The position is measured from the parent's centre to the card's centre, so a negative y lies
// below the middle.
Image* Card(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size, glm::vec4 color = kPanelLight) {
    Image* c = CreatePanel(name, parent, color, 28);
    c->rectTransform()->Place(kCenter, kCenter, pos, size);
    return c;
}

// A calendar day's picture or a supply drop's prize.
std::shared_ptr<Sprite> Picture(const std::string& name) {
    // Names are matched exactly, and one that is not listed, "coins" included, gets the coin. A
    // new kind of prize needs a line here and, if it is to have its own tint, one in PrizeColor.
    if (name == "truck") return TruckIcon();
    if (name == "star") return StarIcon();
    if (name == "health") return HealthIcon();
    if (name == "bullets") return BulletsIcon();
    if (name == "missiles") return MissileIcon();
    if (name == "nitro") return NitroIcon();
    return CoinIcon();
}

// Prizes without a tint of their own, such as "star" or "nitro", use the plain text colour, while
// Picture falls back to the coin. An unknown name therefore shows a coin that is not gold.
glm::vec4 PrizeColor(const std::string& name) {
    if (name == "health") return kRed;
    if (name == "coins") return kGold;
    if (name == "truck") return kFire;
    return kText;
}

// A small dialog telling the player there is no internet connection.
GameObject* NoInternetPanel(GameObject* parent) {
    GameObject* p = Screen(parent, "NoInternetPanel", false);
    GameObject* box = Dialog(p, "NO INTERNET", {900.f, 480.f}, kRed);
    Label(box, "Connect to the internet to watch videos for coins.", 44.f, kCenter, {0.f, 20.f}, {800.f, 160.f},
          TextAnchor::MiddleCenter, kMuted)->wrap = true;
    // The bottom-centre pivot makes 40 the gap between the button's lower edge and the dialog's.
    // The same pattern is used for the other buttons along the bottom of a card or dialog.
    BigButton(box, "btnOk", "OK", kSlate, kBottom, {0.f, 40.f}, {320.f, 110.f}, Toggle(p, false), 48.f)
        ->rectTransform()->SetPivot({0.5f, 0.f});
    return p;
}

}  // namespace

GameObject* BuildWatchVideoStore(GameObject* canvas) {
    const ContentDb& db = Db();
    // The store itself stays active so it registers with the wallet at start and keeps counting
    // while only its panel is closed.
    GameObject* root = CreateRect("WatchVideoStore", canvas)->gameObject();
    root->GetComponent<RectTransform>()->Stretch();
    auto* store = root->AddComponent<WatchVideoStore>();
    // A child of the root, so closing it leaves the store component above it running.
    GameObject* screen = Screen(root, "WatchVideoStorePanel", false);
    GameObject* box = Dialog(screen, "FREE COINS", {1500.f, 820.f}, kGreen);
    Ref<WatchVideoStore> ref(store);
    CloseButton(box, [ref] {
        if (ref) ref->BackButtonClick();
    });
    Label(box, "Every video counts. Fill an offer, get paid.", 40.f, kTop, {0.f, -140.f}, {1300.f, 60.f},
          TextAnchor::MiddleCenter, kMuted);

    const size_t offers = db.videoOffers.size();
    const float cardW = 560.f, gap = 60.f;
    // The row has one card more than there are offers, for the free-coins video at its end. One
    // offer gives 2 * 560 + 60 = 1180 units, with the offer at x = -310 and the free-coins card at
    // 310.
    const float total = float(offers + 1) * cardW + float(offers) * gap;
    for (size_t i = 0; i < offers; ++i) {
        const auto& o = db.videoOffers[i];
        // These two vectors and the three text vectors filled below are parallel: entry i of each
        // belongs to offer i. They must all grow in the same pass, as the button hands the store
        // only the index.
        store->numberOfvideo.push_back(o.videos);
        store->watchVideoReward.push_back(o.coins);
        const float x = -total / 2.f + cardW / 2.f + float(i) * (cardW + gap);
        GameObject* c = Card(box, "Offer" + std::to_string(i), {x, -60.f}, {cardW, 520.f})->gameObject();
        CreateImage("Coin", c, kGold, CoinIcon())->rectTransform()->Place(kTop, kTop, {0.f, -30.f}, {130.f, 130.f});
        store->rewardTextWatchVideo.push_back(Label(c, "", 64.f, kTop, {0.f, -170.f}, {520.f, 80.f}, TextAnchor::MiddleCenter, kGold));
        Label(c, "VIDEOS WATCHED", 32.f, kTop, {0.f, -260.f}, {520.f, 44.f}, TextAnchor::MiddleCenter, kMuted);
        // The count, the slash and the total are three labels, so each number can change alone.
        // The count is aligned right and ends 25 units left of the middle, the total is aligned
        // left and starts 25 units right of it, so longer numbers grow away from the slash.
        store->watchedVideosCountText.push_back(Label(c, "0", 60.f, kTop, {-75.f, -300.f}, {100.f, 70.f}, TextAnchor::MiddleRight));
        Label(c, "/", 60.f, kTop, {0.f, -300.f}, {40.f, 70.f});
        store->TotalWatchVideoText.push_back(Label(c, "", 60.f, kTop, {75.f, -300.f}, {100.f, 70.f}, TextAnchor::MiddleLeft));
        const int index = static_cast<int>(i);
        BigButton(c, "btnWatchVideo" + std::to_string(i), "WATCH", kGreen, kBottom, {0.f, 30.f}, {420.f, 110.f},
                  [ref, index] {
                      if (ref) ref->WatchVideoBtnClicked(index);
                  }, 52.f)->rectTransform()->SetPivot({0.5f, 0.f});
    }
    // The free-coins video: one video, 1000 coins at once.
    {
        // The last place in the row. Without offers the total is a single card width, so x becomes
        // 0 and the card stands in the middle.
        const float x = total / 2.f - cardW / 2.f;
        GameObject* c = Card(box, "FreeCoinsOffer", {x, -60.f}, {cardW, 520.f})->gameObject();
        CreateImage("Coin", c, kGold, CoinIcon())->rectTransform()->Place(kTop, kTop, {0.f, -30.f}, {130.f, 130.f});
        // This amount is fixed text, not read from the database, so it has to be kept in step with
        // what the video pays.
        Label(c, "1,000 Coins", 64.f, kTop, {0.f, -170.f}, {520.f, 80.f}, TextAnchor::MiddleCenter, kGold);
        Label(c, "ONE VIDEO, PAID AT ONCE", 32.f, kTop, {0.f, -275.f}, {520.f, 44.f}, TextAnchor::MiddleCenter, kMuted);
        // This offer is in none of the store's vectors and its press does not go through the
        // store, so no index or Ref is needed.
        BigButton(c, "btnFreeCoinsVideo", "WATCH", kBlue, kBottom, {0.f, 30.f}, {420.f, 110.f}, [] {
            menu_click::Play();
            rewarded_video::FreeCoins();
        }, 52.f)->rectTransform()->SetPivot({0.5f, 0.f});
    }
    store->storeInnerPanel = screen;
    // Hung on the root beside the store's panel, not inside it, so it can show whether or not that
    // panel is open.
    store->erroPanel = NoInternetPanel(root);
    return root;
}

GameObject* BuildCoinStore(GameObject* canvas) {
    GameObject* screen = Screen(canvas, "StorePanel", false);
    // Here the component sits on the very panel it opens and closes, unlike the watch-video store,
    // whose component stays on an active parent.
    auto* store = screen->AddComponent<::Store>();
    store->storePanel = screen;
    GameObject* box = Dialog(screen, "COIN STORE", {1760.f, 960.f}, kPurple);
    Ref<::Store> ref(store);
    CloseButton(box, [ref] {
        if (ref) ref->CloseStore();
    });

    Image* pill = CreatePanel("Balance", box, kPanelLight, 40);
    pill->rectTransform()->Place(kTopLeft, kTopLeft, {40.f, -150.f}, {440.f, 90.f});
    CreateImage("CoinIcon", pill->gameObject(), kGold, CoinIcon())->rectTransform()->Place(kMidLeft, kMidLeft, {12.f, 0.f}, {70.f, 70.f});
    store->coinsText = Label(pill->gameObject(), "0", 52.f, kMidRight, {-24.f, 0.f}, {330.f, 80.f}, TextAnchor::MiddleRight, kGold);

    Image* offer = CreatePanel("SpecialOffer", box, kFire, 40);
    offer->rectTransform()->Place(kTopRight, kTopRight, {-40.f, -150.f}, {760.f, 90.f});
    Label(offer->gameObject(), "SPECIAL OFFER ENDS IN", 32.f, kMidLeft, {24.f, 0.f}, {500.f, 70.f}, TextAnchor::MiddleLeft)->wrap = false;
    store->specialOfferTime = Label(offer->gameObject(), "5 : 0", 50.f, kMidRight, {-24.f, 0.f}, {220.f, 80.f}, TextAnchor::MiddleRight);

    struct Tier {
        const char* coins;
        const char* needs;
        glm::vec4 color;
        // The alias is needed here. After `Ref<Text>`, a leading `::Store` would be read as a
        // member of Ref<Text> and not as the global class.
        Ref<Text> CoinStore::*text;
    };
    // The store keeps its progress texts in four separate fields, so each row names its field
    // through a member pointer and one loop can fill them all. The coins and the number of videos
    // are only words on the card; a change to the store's own tiers must be repeated here.
    const Tier tiers[4] = {{"500", "1 VIDEO", kBlue, &::Store::reward1Text},
                           {"4,000", "5 VIDEOS", kGreen, &::Store::reward2Text},
                           {"10,000", "8 VIDEOS", kFire, &::Store::reward3Text},
                           {"15,000", "12 VIDEOS", kPurple, &::Store::reward4Text}};
    for (int k = 0; k < 4; ++k) {
        const Tier& t = tiers[k];
        // A pitch of 410 puts the cards at -615, -205, 205 and 615, with 30 units between them.
        GameObject* c = Card(box, "Tier" + std::to_string(k + 1), {(float(k) - 1.5f) * 410.f, -80.f}, {380.f, 540.f})->gameObject();
        Image* band = CreatePanel("Band", c, t.color, 28);
        band->rectTransform()->Place(kTop, kTop, {0.f, 0.f}, {380.f, 90.f});
        Label(band->gameObject(), t.needs, 40.f, kCenter, {0.f, 0.f}, {360.f, 70.f});
        CreateImage("Coin", c, kGold, CoinIcon())->rectTransform()->Place(kTop, kTop, {0.f, -104.f}, {110.f, 110.f});
        Label(c, t.coins, 70.f, kTop, {0.f, -222.f}, {360.f, 84.f}, TextAnchor::MiddleCenter, kGold);
        Label(c, "COINS", 32.f, kTop, {0.f, -296.f}, {360.f, 40.f}, TextAnchor::MiddleCenter, kMuted);
        // Clear of the watch button under it.
        store->*t.text = Label(c, "0 / 0", 46.f, kTop, {0.f, -342.f}, {360.f, 56.f});
        // The store counts tiers from one, so the handler captures this copy and not k.
        const int tier = k + 1;
        BigButton(c, "btnTier" + std::to_string(tier), "WATCH", t.color, kBottom, {0.f, 24.f}, {320.f, 100.f},
                  [ref, tier] {
                      if (ref) ref->WatchVideoForTier(tier);
                  }, 48.f)->rectTransform()->SetPivot({0.5f, 0.f});
    }
    // No handler is passed. What the press does is left to the component added to the button
    // below.
    Button* more = BigButton(box, "btnMoreFreeCoins", "MORE FREE COINS", kGreen, kBottom, {0.f, 36.f}, {620.f, 100.f},
                             nullptr, 46.f);
    more->rectTransform()->SetPivot({0.5f, 0.f});
    more->gameObject()->AddComponent<WatchVideoStoreButtonClick>();
    return screen;
}

// `menu` must not be null, since its dailyRewardPanel is set at the end. The calendar, the
// seven-day prizes and the reward dialog are built in that order because the later parts refer to
// the calendar.
GameObject* BuildDailyRewardPanel(GameObject* canvas, MainMenu* menu) {
    const ContentDb& db = Db();
    GameObject* screen = Screen(canvas, "DailyRewardPanel", false);
    GameObject* box = Dialog(screen, "DAILY REWARDS", {1780.f, 1000.f}, kFire);
    CloseButton(box, Toggle(screen, false));

    // The calendar itself stays active, so a claim is paid (and a payout left over from a run that
    // ended early is paid at start) whether or not its screen is open.
    auto* calendar = GameObject::Create("DailyRewards")->AddComponent<pkg::rewards::DailyRewards>();
    // Set before the cards are made, because the loop below builds one view for each entry.
    calendar->days = db.rewards.days;
    calendar->formatAmount = [](int v) { return engine::GroupedNumber(v); };
    // The wallet is looked up at the time of the claim, so it need not exist while the screen is
    // being built. Without a wallet this listener does nothing. A second listener, added further
    // down, sets the picture in the reward dialog.
    calendar->onClaimPrize.AddListener([](int day, int reward) {
        if (Data_Container* w = Data_Container::Instance()) w->DailyRewardCallBack(day, reward);
    });

    Label(box, "COME BACK EVERY DAY", 40.f, kTop, {0.f, -130.f}, {1200.f, 56.f}, TextAnchor::MiddleCenter, kMuted);
    const size_t n = calendar->days.size();
    const float cardW = 240.f, step = 262.f;
    for (size_t k = 0; k < n; ++k) {
        const auto& d = calendar->days[k];
        // Centres the row for odd and even counts: three days stand at -262, 0 and 262, four at
        // -393, -131, 131 and 393. n is at least 1 inside the loop, so the unsigned n - 1 cannot
        // wrap.
        const float x = (float(k) - float(n - 1) / 2.f) * step;
        pkg::rewards::DailyRewards::DayView v;
        // Made before the day's card and 16 units larger both ways on the same centre, so the card
        // covers all but a gold rim 8 units wide.
        Image* glow = Card(box, "Today" + std::to_string(k + 1), {x, 160.f}, {cardW + 16.f, 336.f}, kGold);
        v.todayMark = glow->gameObject();
        GameObject* c = Card(box, "Day" + std::to_string(k + 1), {x, 160.f}, {cardW, 320.f})->gameObject();
        Label(c, "DAY " + std::to_string(k + 1), 38.f, kTop, {0.f, -14.f}, {cardW, 50.f}, TextAnchor::MiddleCenter, kGold);
        CreateImage("Picture", c, PrizeColor(d.picture), Picture(d.picture))
            ->rectTransform()->Place(kCenter, kCenter, {0.f, 42.f}, {92.f, 92.f});
        v.amount = Label(c, engine::GroupedNumber(d.amount), 50.f, kBottom, {0.f, 100.f}, {cardW, 60.f});
        // Two lines of room, so "COINS + 2 TRUCKS" stays legible at phone size.
        Label(c, d.unit, 28.f, kBottom, {0.f, 38.f}, {cardW - 16.f, 66.f}, TextAnchor::MiddleCenter, kMuted)->wrap = true;
        // Made after the day's other contents so that it covers them, and slightly transparent so
        // they still show through.
        Image* done = CreatePanel("Claimed", c, HexColor(0x0D3A1C, 0.86f), 28);
        done->rectTransform()->Stretch();
        Label(done->gameObject(), "CLAIMED", 40.f, kCenter, {0.f, 0.f}, {cardW, 60.f}, TextAnchor::MiddleCenter, kGreen);
        v.claimedMark = done->gameObject();
        // Entry k is day k + 1, the same order as the calendar's days.
        calendar->dayViews.push_back(v);
    }
    Ref<pkg::rewards::DailyRewards> cref(calendar);
    Button* claim = BigButton(box, "btnClaimDaily", "CLAIM", kGreen, kCenter, {-260.f, -80.f}, {420.f, 110.f}, [cref] {
        menu_click::Play();
        if (cref) cref->Claim();
    }, 56.f);
    calendar->claimButton = claim;
    calendar->statusText = Label(box, "", 40.f, kCenter, {260.f, -80.f}, {560.f, 80.f}, TextAnchor::MiddleCenter, kGold);

    // The seven-day prizes, opened by days of play.
    Label(box, "7-DAY PRIZES", 40.f, kCenter, {0.f, -180.f}, {800.f, 56.f}, TextAnchor::MiddleCenter, kMuted);
    // This component sits on the screen, while the calendar has an object of its own, so it is
    // active only while the screen is open.
    auto* prizes = screen->AddComponent<DailyPrizes>();
    prizes->calendar = calendar;
    prizes->menu = menu;
    // Only the words on the buttons, in day order. What each day really gives is up to
    // DailyPrizes, so the two have to be changed together.
    const char* prizeText[DailyPrizes::kDays] = {"1,000\nCOINS", "NEW\nTRUCK", "5,000\nCOINS", "COINS\nMODE",
                                                 "20,000\nCOINS", "10\nTRUCKS", "50,000 +\nALL LEVELS"};
    Ref<DailyPrizes> pref(prizes);
    for (int d = 1; d <= DailyPrizes::kDays; ++d) {
        // Day 4 stands in the middle, day 1 at -696 and day 7 at 696. The buttons are 214 wide, so
        // the gaps are 18.
        const float x = (float(d) - 4.f) * 232.f;
        Button* b = BigButton(box, "btnPrize" + std::to_string(d), "", d == 7 ? kFire : kSlate, kCenter,
                              {x, -330.f}, {214.f, 230.f}, [pref, d] {
                                  // Days are passed on counted from one, while their texts and
                                  // slots are indexed from zero.
                                  if (pref) pref->Claim(d);
                              }, 30.f);
        GameObject* bo = b->gameObject();
        // The button's own label sits in its middle, so it is switched off and replaced by two
        // labels, the prize at the top and the state at the bottom.
        if (GameObject* l = bo->FindChild("Label")) l->SetActive(false);
        Label(bo, prizeText[d - 1], 34.f, kTop, {0.f, -20.f}, {200.f, 110.f})->wrap = true;
        DailyPrizes::Slot s;
        s.button = b;
        s.stateText = Label(bo, "", 30.f, kBottom, {0.f, 18.f}, {200.f, 44.f}, TextAnchor::MiddleCenter, kGold);
        Image* done = CreatePanel("Claimed", bo, HexColor(0x0D3A1C, 0.80f), 28);
        done->rectTransform()->Stretch();
        // The overlay covers the whole button, and without this it would take the presses meant
        // for it.
        done->raycastTarget = false;
        s.claimedMark = done->gameObject();
        prizes->slots.push_back(s);
    }

    // The calendar's own reward panel, shown once a claim has paid.
    GameObject* reward = Screen(screen, "DailyRewardClaimed", false);
    GameObject* rbox = Dialog(reward, "REWARD!", {820.f, 560.f}, kGold);
    Image* dayPicture = CreateImage("Picture", rbox, kGold, CoinIcon());
    dayPicture->rectTransform()->Place(kCenter, kCenter, {0.f, 90.f}, {120.f, 120.f});
    // The panel shows the claimed day's own picture (a truck on the truck days).
    Ref<Image> pictureRef(dayPicture);
    // Runs on the same claim as the wallet's listener and only changes how the dialog looks, so
    // leaving early here does not affect the payment.
    calendar->onClaimPrize.AddListener([pictureRef, cref](int day, int) {
        // Days count from one. Day 0, or one past the end of the list, keeps the previous picture
        // instead of reading outside the vector.
        if (!pictureRef || !cref || day < 1 || day > static_cast<int>(cref->days.size())) return;
        const std::string& name = cref->days[static_cast<size_t>(day - 1)].picture;
        pictureRef->SetSprite(Picture(name));
        pictureRef->SetColor(PrizeColor(name));
    });
    calendar->rewardText = Label(rbox, "", 52.f, kCenter, {0.f, -40.f}, {760.f, 140.f}, TextAnchor::MiddleCenter, kText);
    calendar->rewardText->wrap = true;
    BigButton(rbox, "btnCollect", "COLLECT", kGreen, kBottom, {0.f, 40.f}, {380.f, 110.f}, [cref] {
        menu_click::Play();
        if (cref) cref->CloseRewardPanel();
    }, 50.f)->rectTransform()->SetPivot({0.5f, 0.f});
    calendar->rewardPanel = reward;

    menu->dailyRewardPanel = screen;
    return screen;
}

// Takes two parents because the strip belongs to the main panel, while the dialog that shows the
// prize goes on `dialogs` and does not depend on the strip being visible.
GameObject* BuildTimedRewardsPanel(GameObject* mainPanel, GameObject* dialogs) {
    const ContentDb& db = Db();
    // A strip on the main panel: shown and hidden with it.
    Image* panel = CreatePanel("TimedRewardsPanel", mainPanel, kPanel, 32);
    const float rowH = 118.f;
    // 90 units for the title and the lower margin, and 118 for each row. Four drops give 562;
    // their last row ends at 540, which leaves 22 below it.
    const float height = 90.f + rowH * float(db.rewards.timed.size());
    // Low enough to clear the logo when the logo steps down under the banner ads.
    panel->rectTransform()->Place(kMidLeft, kMidLeft, {70.f, -66.f}, {700.f, height});
    GameObject* box = panel->gameObject();
    Label(box, "SUPPLY DROPS", 40.f, kTop, {0.f, -16.f}, {660.f, 56.f}, TextAnchor::MiddleCenter, kGold);
    auto* timed = box->AddComponent<pkg::rewards::TimedRewards>();
    timed->rewards = db.rewards.timed;
    timed->formatAmount = [](int v) { return engine::GroupedNumber(v); };
    // Passes the index of the drop on to the features manager, if there is one. The prize itself
    // is handed over in `grant`, set at the end.
    timed->onClaim.AddListener([](int index) {
        if (AdvanceFeaturesManager* a = AdvanceFeaturesManager::Instance()) a->OnClaimTimeReward(index);
    });
    Ref<pkg::rewards::TimedRewards> tref(timed);
    for (size_t k = 0; k < timed->rewards.size(); ++k) {
        const auto& r = timed->rewards[k];
        Image* rowImg = CreatePanel("Timed" + std::to_string(k), box, kPanelLight, 24);
        // Each row is 12 units shorter than its pitch, which makes the gap to the next one.
        rowImg->rectTransform()->Place(kTop, kTop, {0.f, -80.f - float(k) * rowH}, {668.f, rowH - 12.f});
        GameObject* row = rowImg->gameObject();
        CreateImage("Icon", row, PrizeColor(r.prize), Picture(r.prize))->rectTransform()->Place(kMidLeft, kMidLeft, {16.f, 0.f}, {70.f, 70.f});
        Label(row, r.name, 30.f, kMidLeft, {96.f, 20.f}, {250.f, 44.f}, TextAnchor::MiddleLeft)->wrap = false;
        // Whole hours only: 3600 seconds reads EVERY HOUR, 14400 EVERY 4 HOURS and 86400 EVERY
        // DAY. The division drops the rest, so 5400 would also read EVERY HOUR; intervals should
        // be full hours for the text to be true.
        const int hours = r.intervalSeconds / 3600;
        const std::string every = hours == 24 ? "EVERY DAY" : hours == 1 ? "EVERY HOUR" : "EVERY " + std::to_string(hours) + " HOURS";
        Label(row, every, 27.f, kMidLeft, {100.f, -22.f}, {250.f, 34.f}, TextAnchor::MiddleLeft, kMuted)->wrap = false;
        pkg::rewards::TimedRewards::View v;
        v.timerText = Label(row, "", 28.f, kMidRight, {-180.f, 0.f}, {140.f, 50.f}, TextAnchor::MiddleCenter, kGold);
        const int index = static_cast<int>(k);
        v.claimButton = BigButton(row, "btnClaimTimed" + std::to_string(k), "OPEN", kGreen, kMidRight, {-14.f, 0.f},
                                  {160.f, 86.f}, [tref, index] {
                                      menu_click::Play();
                                      if (tref) tref->Claim(index);
                                  }, 38.f);
        // The view's place matches the reward's, and the button passes on that same index.
        timed->views.push_back(v);
    }

    // What the opened drop paid.
    GameObject* reward = Screen(dialogs, "SupplyDropOpened", false);
    GameObject* rbox = Dialog(reward, "DROP OPENED!", {820.f, 560.f}, kGold);
    Image* prize = CreateImage("Prize", rbox, kGold, CoinIcon());
    prize->rectTransform()->Place(kCenter, kCenter, {0.f, 90.f}, {120.f, 120.f});
    timed->rewardText = Label(rbox, "", 52.f, kCenter, {0.f, -40.f}, {760.f, 140.f}, TextAnchor::MiddleCenter, kText);
    timed->rewardText->wrap = true;
    BigButton(rbox, "btnCollectDrop", "COLLECT", kGreen, kBottom, {0.f, 40.f}, {380.f, 110.f}, [tref] {
        menu_click::Play();
        if (tref) tref->CloseRewardPanel();
    }, 50.f)->rectTransform()->SetPivot({0.5f, 0.f});
    timed->rewardPanel = reward;
    Ref<Image> prizeRef(prize);
    // Pays first and then dresses the dialog, so the prize is given even if the picture no longer
    // exists. The picture and tint are set on each grant because all drops share this one dialog.
    timed->grant = [prizeRef](int, const pkg::rewards::TimedRewardDef& r) {
        supply_drops::Grant(r.prize, r.amount);
        if (prizeRef) {
            prizeRef->SetSprite(Picture(r.prize));
            prizeRef->SetColor(PrizeColor(r.prize));
        }
    };
    return box;
}

AchievementsManager* BuildAchievementsPanel(GameObject* canvas, MainMenu* menu, GameObject* timedPanel) {
    // The manager gets an object of its own outside the screen, so it stays active while the panel
    // is closed.
    GameObject* root = GameObject::Create("AchievementsManager");
    auto* manager = root->AddComponent<AchievementsManager>();
    GameObject* screen = Screen(canvas, "AchievementsPanel", false);
    GameObject* box = Dialog(screen, "ACHIEVEMENTS", {1600.f, 940.f}, kGold);
    Ref<AchievementsManager> ref(manager);
    CloseButton(box, [ref] {
        if (ref) ref->CloseAchievementsPanel();
    });
    struct Entry {
        const char* name;
        const char* how;
    };
    // The texts only describe the goals; the conditions are not tested here. Entries left out
    // would have null texts, so this table has to grow along with kCount.
    const Entry entries[AchievementsManager::kCount] = {
        // 1, 3 and 5 have no challenge in the game yet: the panel says so rather than promise one.
        {"ROOKIE", "Coming in a later update."},
        {"BIG SPENDER", "Buy the fifth truck in the showroom with coins."},
        {"DAREDEVIL", "Coming in a later update."},
        {"ROAD WARRIOR", "Unlock 4 career levels."},
        {"SCRAPYARD KING", "Coming in a later update."},
        {"ARENA LEGEND", "Unlock 14 career levels."},
    };
    for (int k = 0; k < AchievementsManager::kCount; ++k) {
        // Fills two columns from left to right: k = 0 lands at (-380, 130), k = 1 at (380, 130)
        // and k = 5 at (380, -330), counting the 40 taken off below. Rows are 230 apart and the
        // cards 200 high, so the gaps are 30.
        const float x = (k % 2 == 0) ? -380.f : 380.f;
        const float y = 170.f - float(k / 2) * 230.f;
        GameObject* row = Card(box, "Achievement" + std::to_string(k + 1), {x, y - 40.f}, {720.f, 200.f})->gameObject();
        Image* medal = CreateImage("Medal", row, kSlate, CircleSprite(128));
        medal->rectTransform()->Place(kMidLeft, kMidLeft, {24.f, 0.f}, {140.f, 140.f});
        CreateImage("Star", medal->gameObject(), kMuted, StarIcon())->rectTransform()->Place(kCenter, kCenter, {0.f, 0.f}, {90.f, 90.f});
        // Made after the grey star and a little larger, 96 against 90, so that it hides the grey
        // one completely when shown.
        Image* lit = CreateImage("Earned", medal->gameObject(), kGold, StarIcon());
        lit->rectTransform()->Place(kCenter, kCenter, {0.f, 0.f}, {96.f, 96.f});
        Label(row, entries[k].name, 44.f, kTopLeft, {190.f, -24.f}, {500.f, 56.f}, TextAnchor::MiddleLeft);
        Label(row, entries[k].how, 28.f, kTopLeft, {190.f, -86.f}, {500.f, 76.f}, TextAnchor::UpperLeft, kMuted)->wrap = true;
        AchievementsManager::Row r;
        r.earnedMark = lit->gameObject();
        r.stateText = Label(row, "LOCKED", 28.f, kBottomRight, {-24.f, 14.f}, {200.f, 40.f}, TextAnchor::MiddleRight, kGold);
        // Row k is achievement k + 1, in the order of the table above.
        manager->rows.push_back(r);
    }
    manager->achievementPanel = screen;
    manager->timeManagerPanel = timedPanel;
    // Copies the pointer as it is now, so a main panel given to the menu later would not reach the
    // manager.
    manager->mainMenuPanel = menu->mainPanel;
    return manager;
}

}  // namespace content::menu_panels
