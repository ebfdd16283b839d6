// The cross-promotion's panels: the full "MORE GAMES" panel with four game cards, each list's
// full-screen house ad, and the rotating icon.
#include "content/menu/promo_panels.h"
#include "content/menu/menu_style.h"

#include "content/deployment_settings.h"
#include "game/ads/ad_panel_components.h"
#include "game/menus/menu_click.h"
#include "game/menus/menu_links.h"
#include "game/promo/chartboost_manager.h"
#include "game/promo/custom_native_loaders.h"
#include "game/promo/json_parsing.h"

#include "engine/core/game_object.h"
#include "engine/ui/sprite_factory.h"

using namespace engine;
using namespace content::menu_style;

namespace content::menu_panels {

namespace {

// Builds the cross-promotion's objects and hands them to the components that run them.
// EnsureCrossPromotion assembles one tree under an inactive root: a registry, a canvas with the
// full panel, then a parser and a house ad for each list, and turns the root on last.
// BuildPromoIcon makes a separate icon for a screen, tied to its list by number alone. Pictures,
// names and descriptions are pushed in game order, so the same index in each array means the same
// game. Button handlers hold a Ref and test it, so a press after its target is gone does no harm.
constexpr int kCards = 4;

// The parsers and the house ads both take their limits from here, so all downloads of a list obey
// the same timeout and size caps. Files use the deployment's general response cap, while pictures
// have caps of their own under the promotion settings.
PromoNetSettings NetSettings(const DeploymentSettings& d) {
    PromoNetSettings n;
    n.requestTimeoutSeconds = d.requestTimeoutSeconds;
    n.maxFileBytes = d.maxResponseBytes;
    n.maxPictureBytes = d.promotion.maxPictureBytes;
    n.maxPictureSide = d.promotion.maxPictureSide;
    return n;
}

// A picture slot over a placeholder: hidden until a picture is in it.
Image* PictureSlot(GameObject* parent, const std::string& name, glm::vec2 size, glm::vec2 pos, glm::vec2 anchor) {
    Image* back = CreatePanel(name + "Frame", parent, kSlate, 24);
    back->rectTransform()->Place(anchor, anchor, pos, size);
    // The frame, the glyph and the slot all let presses through, so a press on the picture reaches
    // the card button that carries it.
    back->raycastTarget = false;
    Image* glyph = CreateImage("Placeholder", back->gameObject(), glm::vec4(1.f, 1.f, 1.f, 0.18f), GridIcon());
    // The glyph takes 40 percent of the slot, so 112 units in a 280 unit frame.
    glyph->rectTransform()->Place(kCenter, kCenter, {0.f, 0.f}, size * 0.4f);
    glyph->raycastTarget = false;
    Image* slot = CreateImage(name, back->gameObject(), glm::vec4(1.f));
    slot->rectTransform()->Stretch(glm::vec4(6.f));
    slot->preserveAspect = true;
    slot->raycastTarget = false;
    // Only the slot is hidden and returned. The frame and glyph stay visible, so a card without a
    // picture still shows its placeholder.
    slot->gameObject()->SetActive(false);
    return slot;
}

// `list` counts from zero while the object names count from one. A list without settings still
// gets a parser with fallback links, limits and empty slots, so the registry keeps one entry per
// list.
JsonParsing* BuildParser(GameObject* root, int list, const DeploymentSettings& d) {
    auto* p = GameObject::Create("JsonParsing" + std::to_string(list + 1), root)->AddComponent<JsonParsing>();
    // The settings may hold fewer lists than are built. A null here stands for a missing list and
    // avoids indexing past the end.
    const PromotionListSettings* s = size_t(list) < d.promotion.lists.size() ? &d.promotion.lists[size_t(list)] : nullptr;
    // Until the links file says otherwise, every game leads to the maker's page in the store.
    p->Game1UrlWithoutInternet = p->Game2UrlWithoutInternet = p->Game3UrlWithoutInternet = p->Game4UrlWithoutInternet =
        p->Game5UrlWithoutInternet = menu_links::kMoreGamesUrl;
    p->net = NetSettings(d);
    // The parser's own slots hold the pictures; the panels copy them.
    for (size_t i = 0; i < PromotionSettings::kMaxPromotedGames; ++i) {
        Image* slot = CreateImage("Game" + std::to_string(i + 1), p->gameObject(), glm::vec4(1.f));
        slot->gameObject()->SetActive(false);
        p->GameImageArray.push_back(slot);
    }
    // Without settings there are no addresses to set, and the address fields keep their defaults.
    if (!s) return p;
    p->ServerUrlForLinks = PromotionUrl(d.servicesUrl, s->linksPath);
    p->ServerUrlForNameAndDescription = PromotionUrl(d.servicesUrl, s->namesPath);
    for (const std::string& path : s->picturePaths) p->GameImagesURLs.push_back(PromotionUrl(d.servicesUrl, path));
    return p;
}

// A full-screen house ad: the picture in a frame, a close button and the call to action.
ChartboostManager* BuildHouseAd(GameObject* root, GameObject* canvas, int list, const DeploymentSettings& d) {
    auto* m = GameObject::Create("ChartboostManager" + std::to_string(list + 1), root)->AddComponent<ChartboostManager>();
    m->net = NetSettings(d);
    // The same rule as for the parsers: a list missing from the settings still gets its manager
    // and screen, just without addresses.
    if (size_t(list) < d.promotion.lists.size()) {
        const PromotionListSettings& s = d.promotion.lists[size_t(list)];
        m->serverlink = PromotionUrl(d.servicesUrl, s.houseAdPath);
        m->ChartboostImageLink = PromotionUrl(d.servicesUrl, s.houseAdPicturePath);
        m->ChartboostSecondImageLink = PromotionUrl(d.servicesUrl, s.houseAdSecondPicturePath);
    }
    m->GameURL = menu_links::kMoreGamesUrl;
    // The handlers below capture this instead of the raw pointer, because a handler must not call
    // a manager that has been destroyed.
    Ref<ChartboostManager> ref(m);

    GameObject* bg = Screen(canvas, "HouseAd" + std::to_string(list + 1), false);
    Image* scrim = CreateImage("Scrim", bg, HexColor(0x05070C, 0.9f));
    scrim->rectTransform()->Stretch();
    // Clear of the banner ads at the top at any screen shape; the button straddles its bottom edge.
    const glm::vec2 frameSize{1040.f, 585.f};
    Image* frame = CreatePanel("Frame", bg, kPanelLight, 30);
    // The frame is 16:9. On a canvas 1080 units high its top edge lies 237.5 units below the
    // canvas top and its bottom edge 257.5 above the canvas bottom.
    frame->rectTransform()->Place(kCenter, kCenter, {0.f, 10.f}, frameSize);
    RectTransform* pic = CreateRect("ChartboostImage", frame->gameObject());
    pic->Stretch(glm::vec4(14.f));
    m->ChartboostImage = pic->gameObject()->AddComponent<RawImage>();
    // The whole picture is the call to action, as the button under it.
    auto* picButton = pic->gameObject()->AddComponent<Button>();
    picButton->onClick.AddListener([ref] {
        if (ref) ref->GoToPlayStore();
    });
    Image* tag = CreatePanel("AdTag", frame->gameObject(), kGold, 10);
    tag->rectTransform()->Place(kTopLeft, kTopLeft, {34.f, -34.f}, {90.f, 48.f});
    // The tag lies on the picture, so it must let presses through to the picture's button.
    tag->raycastTarget = false;
    Text* tagText = CreateText("Label", tag->gameObject(), "AD", 32.f, HexColor(0x101623));
    tagText->fontStyle = FontStyle::Bold;
    IconButton(frame->gameObject(), "btnCloseHouseAd", "", CloseIcon(), kSlate, kTopRight, {-24.f, -24.f}, 100.f, [ref] {
        menu_click::Play();
        if (ref) ref->CloseChartBoost();
    });
    Button* play = BigButton(frame->gameObject(), "btnHouseAdPlay", "PLAY FREE", kGreen, kBottom, {0.f, 0.f}, {520.f, 140.f},
                             [ref] {
                                 menu_click::Play();
                                 if (ref) ref->GoToPlayStore();
                             },
                             60.f);
    // With the pivot in its middle, the 140 unit button hangs 70 units below the frame's edge and
    // covers 70 above it.
    play->rectTransform()->SetPivot({0.5f, 0.5f});
    m->ChartboostBg = bg;
    return m;
}

// The "MORE GAMES" panel: four cards with picture, name, description and a get button.
CustomNativeAdvanceAdAutoLoader* BuildFullPanel(GameObject* canvas) {
    GameObject* screen = Screen(canvas, "MoreGamesPanel", false);
    screen->SetActive(false);
    // The loader sits on the panel's own screen, so it is active only while the panel is open.
    auto* loader = screen->AddComponent<CustomNativeAdvanceAdAutoLoader>();
    // Low enough to clear the banner ads at the top.
    GameObject* box = Dialog(screen, "MORE GAMES", {1600.f, 800.f}, kFire);
    box->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, -50.f});
    Ref<GameObject> screenRef(screen);
    IconButton(box, "btnCloseMoreGames", "", CloseIcon(), kSlate, kTopRight, {-12.f, -12.f}, 96.f, [screenRef] {
        menu_click::Play();
        if (screenRef) screenRef->SetActive(false);
    });
    Label(box, "Free games from the Crashfire crew", 34.f, kTop, {0.f, -150.f}, {1400.f, 50.f},
          TextAnchor::MiddleCenter, kMuted)
        ->outlineWidth = 0.f;

    // One parent for all the cards lets a single SetActive show or hide them together. It starts
    // hidden because the cards have no names or pictures yet.
    RectTransform* icons = CreateRect("Icons", box);
    icons->Stretch();
    loader->IconObject = icons->gameObject();
    icons->gameObject()->SetActive(false);
    Ref<CustomNativeAdvanceAdAutoLoader> ref(loader);
    const glm::vec2 card{370.f, 560.f};
    for (int i = 0; i < kCards; ++i) {
        // Spreads the cards evenly about the middle with a pitch of 392: -588, -196, 196 and 588.
        // Together they take 1546 of the dialog's 1600 units, so a wider card or gap soon runs out
        // of room.
        const float x = (float(i) - 1.5f) * (card.x + 22.f);
        Button* b = CreateButton("btnGame" + std::to_string(i + 1), icons->gameObject(), "", kPanelLight);
        b->rectTransform()->Place(kBottom, kBottom, {x, 40.f}, card);
        // The pivot at the bottom centre makes the 40 above the gap under the card.
        b->rectTransform()->SetPivot({0.5f, 0.f});
        b->onClick.AddListener([ref, i] {
            menu_click::Play();
            if (ref) ref->ShowGameWithId(i);
        });
        // Inside the 560 unit card, measured from its top, the picture ends at 298, the name runs
        // from 308 to 364, the description from 368 to 464, and the green plate starts at 474.
        // Changing one height means moving the rest.
        loader->GameImageArray.push_back(
            PictureSlot(b->gameObject(), "Picture", {280.f, 280.f}, {0.f, -18.f}, kTop));
        Text* name = Label(b->gameObject(), "", 38.f, kTop, {0.f, -308.f}, {card.x - 30.f, 56.f});
        // Long names shrink, down to a size still easy to read on a phone, then end in an ellipsis.
        name->wrap = false;
        name->bestFit = true;
        name->minSize = 28.f;
        name->maxSize = 38.f;
        name->truncate = true;
        loader->GameNamesArray.push_back(name);
        Text* desc = Label(b->gameObject(), "", 27.f, kTop, {0.f, -368.f}, {card.x - 40.f, 96.f},
                           TextAnchor::UpperCenter, kMuted);
        desc->outlineWidth = 0.f;
        desc->wrap = true;
        desc->bestFit = true;
        desc->minSize = 24.f;
        desc->maxSize = 27.f;
        desc->truncate = true;
        loader->GameDescriptionArray.push_back(desc);
        Image* get = CreatePanel("Get", b->gameObject(), kGreen, 22);
        get->rectTransform()->Place(kBottom, kBottom, {0.f, 16.f}, {card.x - 60.f, 70.f});
        // This is only a plate that looks like a button. The press goes through it to the card,
        // which is the real button.
        get->raycastTarget = false;
        Label(get->gameObject(), "GET", 40.f, kCenter, {0.f, 0.f}, {200.f, 60.f});
    }
    // Opens the list's house ad over the panel each time the panel opens.
    GameObject::Create("ShowNativeChartboost", screen)->AddComponent<ShowNativeChartboost>();
    return loader;
}

}  // namespace

void EnsureCrossPromotion() {
    // Later calls leave before settings are read or anything is made, so callers may ask for it on
    // every screen.
    if (CustomCrossPromotionalReferenceContainer::Instance()) return;
    const DeploymentSettings d = CurrentDeploymentSettings();
    GameObject* root = GameObject::Create("CrossPromotion");
    // The root stays off during assembly, so no component under it goes live with empty fields or
    // half-filled arrays.
    root->SetActive(false);
    auto* registry = root->AddComponent<CustomCrossPromotionalReferenceContainer>();
    registry->dontDestroyOnLoad = true;
    GameObject* canvas = CreateCanvas("PromotionCanvas", root, kPromotionSortOrder);
    // Built before the house ads on the same canvas, so that they come after it and lie over it.
    registry->customNativeAdvanceAdAutoLoader = BuildFullPanel(canvas);
    // Both arrays grow by one in each pass, so index n in either of them belongs to list n.
    for (int list = 0; list < int(PromotionSettings::kLists); ++list) {
        registry->jsonParsersArray.push_back(BuildParser(root, list, d));
        registry->chartboostManagersArray.push_back(BuildHouseAd(root, canvas, list, d));
    }
    root->SetActive(true);
}

GameObject* BuildPromoIcon(GameObject* parent, glm::vec2 anchor, glm::vec2 pos, float size, CustomPrmotionalListNo list,
                           PromoIconReveal reveal) {
    // The switch's revealer of its first child, the icon.
    GameObject* holder = CreateRect("CustomNativeAds", parent)->gameObject();
    holder->GetComponent<RectTransform>()->Place(anchor, anchor, pos, {size, size});
    // Off until the children exist and the match's revealer knows its panel; it is turned on at
    // the very end.
    holder->SetActive(false);
    ShouldGamePlayNativeBeShown* matchReveal = nullptr;
    if (reveal == PromoIconReveal::Menu)
        holder->AddComponent<ShowCustomNativeAds>();
    else
        matchReveal = holder->AddComponent<ShouldGamePlayNativeBeShown>();

    // This must be the holder's first child, since that is the one the menu's revealer shows.
    GameObject* iconRoot = CreateRect("CustomNativeIcon", holder)->gameObject();
    iconRoot->GetComponent<RectTransform>()->Stretch();
    iconRoot->SetActive(false);
    auto* loader = iconRoot->AddComponent<CustomNativeAdAutoLoader>();
    loader->customPrmotionalListNo = list;
    Ref<CustomNativeAdAutoLoader> ref(loader);

    Button* icon = CreateButton("btnPromoIcon", iconRoot, "", kPanelLight);
    icon->rectTransform()->Stretch();
    icon->onClick.AddListener([ref] {
        menu_click::Play();
        if (ref) ref->CustomNativeIconClicked();
    });
    // As many slots as a parser makes, so a picture's index fits both.
    for (size_t i = 0; i < PromotionSettings::kMaxPromotedGames; ++i) {
        Image* slot = CreateImage("Game" + std::to_string(i + 1), icon->gameObject(), glm::vec4(1.f));
        slot->rectTransform()->Stretch(glm::vec4(8.f));
        slot->preserveAspect = true;
        slot->raycastTarget = false;
        slot->gameObject()->SetActive(false);
        loader->GameImageArray.push_back(slot);
    }
    loader->IconObject = icon->gameObject();
    icon->gameObject()->SetActive(false);

    Image* label = CreatePanel("PromoLabel", iconRoot, kFire, 16);
    // Anchored by its bottom edge at -62 and 48 high, the label ends 14 units below the icon.
    label->rectTransform()->Place(kBottom, kBottom, {0.f, -62.f}, {size + 60.f, 48.f});
    label->raycastTarget = false;
    Label(label->gameObject(), "NEW GAMES", 28.f, kCenter, {0.f, 0.f}, {size + 50.f, 44.f})->wrap = false;
    loader->label = label->gameObject();
    label->gameObject()->SetActive(false);

    Ref<GameObject> rootRef(iconRoot);
    // The cross hides the icon's root and leaves the holder, with its revealer, active.
    Button* cross = IconButton(iconRoot, "btnClosePromoIcon", "", CloseIcon(), kSlate, kTopRight, {14.f, 14.f}, 58.f,
                               [rootRef] {
                                   if (rootRef) rootRef->SetActive(false);
                               });
    loader->crossButton = cross->gameObject();
    cross->gameObject()->SetActive(false);
    if (matchReveal) matchReveal->customGamePlayNativePanel = iconRoot;
    holder->SetActive(true);
    return holder;
}

}  // namespace content::menu_panels
