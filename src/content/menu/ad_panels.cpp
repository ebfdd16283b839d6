// The ad-facing parts of the menu scene: the consent question, the native ad card on the main
// panel and the ad debugger button.
#include "content/menu/ad_panels.h"
#include "content/menu/menu_style.h"

#include "engine/core/game_object.h"
#include "game/ads/consent.h"
#include "game/ads/native_ads_controller.h"

using namespace engine;
using namespace content::menu_style;

namespace content::menu_panels {

namespace {
// Wakes the consent object after the menu's own start step, which sets the time scale to 1: the
// question must find the game frozen and keep it so.
class WakeAfterMenuStart : public Component {
public:
    // Set by BuildConsentQuestion after the component is added. It may be empty by the time Start
    // runs, so it is checked there.
    Ref<GameObject> target;

protected:
    void Start() override {
        if (GameObject* t = target.Get()) t->SetActive(true);
    }
};
}  // namespace

// Builds the question hidden and returns its panel, not the canvas. The consent component sits on
// a separate sleeping object, and a second, active object wakes it, since a sleeping one can't run
// its own Start.
GameObject* BuildConsentQuestion() {
    GameObject* canvas = CreateCanvas("ConsentCanvas", nullptr, kConsentSortOrder);
    GameObject* holder = GameObject::Create("Consent", canvas);
    // Fields first: the consent object decides in Awake whether to ask.
    holder->SetActive(false);
    auto* consent = holder->AddComponent<SetUserAccessValueForAdNetworkds>();
    GameObject* p = Screen(canvas, "ConsentPanel", false);
    GameObject* box = Dialog(p, "ADS THAT FIT YOU?", {1200.f, 700.f}, kGold);
    Text* body = Label(box, "Crashfire is free thanks to ads. May our ad partners use data from this device "
                            "to show ads that suit you? Either way you get the same game, and you can play "
                            "right away.",
                       38.f, kCenter, {0.f, 70.f}, {1000.f, 260.f}, TextAnchor::MiddleCenter, kMuted);
    body->outlineWidth = 0.f;
    body->wrap = true;
    // The buttons capture this handle by value and test it, so a press after the component has
    // gone does nothing.
    Ref<SetUserAccessValueForAdNetworkds> ref(consent);
    Button* no = BigButton(box, "btnConsentNo", "NO, THANKS", kSlate, kBottom, {-250.f, 50.f}, {440.f, 120.f}, [ref] {
        if (ref) ref->SetConsentToNo();
    }, 46.f);
    // With the pivot on the bottom edge, the offset of 50 is the gap beneath the button. Both
    // buttons are 440 wide and centred 250 either side of the middle, which leaves 60 between
    // them.
    no->rectTransform()->SetPivot({0.5f, 0.f});
    Button* yes = BigButton(box, "btnConsentYes", "YES, SURE", kGreen, kBottom, {250.f, 50.f}, {440.f, 120.f}, [ref] {
        if (ref) ref->SetConsentToYes();
    }, 46.f);
    yes->rectTransform()->SetPivot({0.5f, 0.f});
    // Must be set while the holder is still inactive, because Awake may already need the panel.
    consent->consentPanelToEnable = p;
    GameObject* waker = GameObject::Create("ConsentWaker");
    waker->AddComponent<WakeAfterMenuStart>()->target = holder;
    return p;
}

// Everything is wired while the holder sleeps, so the controller first wakes with all its fields
// filled in.
GameObject* BuildNativeAdCard(GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    GameObject* holder = CreateRect("NativeAd", parent)->gameObject();
    holder->GetComponent<RectTransform>()->Place(anchor, anchor, pos, size);
    holder->SetActive(false);
    auto* native = holder->AddComponent<Native_AdsController>();

    Image* card = CreatePanel("NativePanel", holder, kPanel, 24);
    card->rectTransform()->Stretch();
    RectTransform* pic = CreateRect("MainImage", card->gameObject());
    // Leaves a 16 margin at the top and sides: a 600 by 500 card gets a picture 568 wide and 260
    // high.
    pic->Place(kTopLeft, kTopLeft, {16.f, -16.f}, {size.x - 32.f, size.y * 0.52f});
    native->mainImage = pic->gameObject()->AddComponent<RawImage>();
    RectTransform* choice = CreateRect("AdChoices", card->gameObject());
    choice->Place(kTopRight, kTopRight, {-24.f, -24.f}, {40.f, 40.f});
    native->adChoice = choice->gameObject()->AddComponent<RawImage>();
    Image* tag = CreatePanel("AdTag", card->gameObject(), kGold, 8);
    tag->rectTransform()->Place(kTopLeft, kTopLeft, {28.f, -28.f}, {70.f, 36.f});
    Text* tagText = CreateText("Label", tag->gameObject(), "Ad", 26.f, HexColor(0x101623));
    tagText->fontStyle = FontStyle::Bold;

    // Headline and body start empty and are handed to the controller to fill. Their width stops
    // 300 short of the card's to leave room for the 240 wide install button and its margin.
    native->headline = Label(card->gameObject(), "", 40.f, kBottomLeft, {24.f, size.y * 0.27f},
                             {size.x - 300.f, 60.f}, TextAnchor::MiddleLeft);
    Text* body = Label(card->gameObject(), "", 28.f, kBottomLeft, {24.f, 20.f}, {size.x - 300.f, size.y * 0.25f},
                       TextAnchor::UpperLeft, kMuted);
    body->outlineWidth = 0.f;
    body->wrap = true;
    native->mainBodyText = body;
    // The press handler is empty; the controller receives the button's object and its label
    // instead.
    Button* install = BigButton(card->gameObject(), "btnNativeInstall", "", kGreen, kBottomRight, {-24.f, 30.f},
                                {240.f, 96.f}, [] {}, 38.f);
    native->installButton = install->gameObject();
    // Looks the label up by name, so it depends on BigButton calling its text child "Label".
    // Without such a child, text_btn is left untouched.
    if (Transform* l = install->transform().Find("Label")) native->text_btn = l->gameObject()->GetComponent<Text>();
    native->nativePanel = card->gameObject();
    // Order matters: the card is hidden before the holder wakes, so the controller can run without
    // an empty card flashing up.
    card->gameObject()->SetActive(false);
    holder->SetActive(true);
    return holder;
}

Button* BuildAdsDebuggerButton(GameObject* parent) {
    // Under the settings card's bottom-right corner, clear of the card.
    Button* b = BigButton(parent, "btnAdsDebugger", "AD DEBUGGER", kSlate, kBottomRight, {-30.f, 10.f}, {280.f, 60.f},
                          [] {}, 26.f);
    // Pivoting on the bottom-right corner makes the offsets true margins, so the button covers 30
    // to 310 in from the parent's right edge and 10 to 70 up from its bottom.
    b->rectTransform()->SetPivot({1.f, 0.f});
    // The press handler above is empty, so opening the debugger is left to this component on the
    // button's own object.
    b->gameObject()->AddComponent<ShowMediationDebugger>();
    return b;
}

}  // namespace content::menu_panels
