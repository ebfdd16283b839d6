/*
 * Builds the promotion objects by hand, without a scene, so a test controls each link, text and
 * picture. The parser, house-ad, icon and full-panel builders add their component to an inactive
 * object, fill its fields and only then activate it or leave that to the test, since activation is
 * what starts the work. Engine, ad gate and recorded links are set up anew by `SetUp`, and
 * `Finished` steps frames until a component's downloads are done.
 */
#pragma once
// Cross-promotion in miniature: an engine online (reachability pinned), the ad gate with the
// cross-promotion switch on, a record of the links handed to the system, and builders for the
// parsers, house-ad managers, panels and registry, each with its picture slots.
#include "support/engine_fixture.h"

#include "game/ads/internet_reachability.h"
#include "game/ads/show_ads_controller.h"
#include "game/promo/chartboost_manager.h"
#include "game/promo/cross_promotion.h"
#include "game/promo/custom_native_loaders.h"
#include "game/promo/json_parsing.h"

#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace promo_testing {

class PromoTest : public testing_support::EngineTest {
protected:
    // The base `SetUp` comes first because everything after it, from `E()` to creating objects,
    // needs the running engine.
    void SetUp() override {
        EngineTest::SetUp();
        E().App().SetOffline(false);
        InternetReachability::OverrideForTests(true);
        // Nothing is really launched: the last argument, which holds the link, is recorded, and
        // returning true reports success to the caller.
        E().App().SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        gate = engine::GameObject::Create("Ads")->AddComponent<ShowAdsController>();
        // On by default so panels can open; a test of the closed gate turns it off itself.
        gate->showCustomNativeAdsFlag = true;
    }

    // Each slot is a child object with its own Image, hidden unless `active` is set, so a slot
    // later found active was switched on by the code under test.
    static std::vector<engine::Ref<engine::Image>> Slots(engine::GameObject* parent, int n, bool active = false) {
        std::vector<engine::Ref<engine::Image>> v;
        for (int i = 0; i < n; ++i) {
            engine::GameObject* g = engine::GameObject::Create("Slot" + std::to_string(i), parent);
            g->SetActive(active);
            v.push_back(g->AddComponent<engine::Image>());
        }
        return v;
    }
    static std::shared_ptr<engine::Sprite> Picture(int w = 8, int h = 8) {
        auto t = std::make_shared<engine::Texture>();
        t->width = w;
        t->height = h;
        // Four bytes of 255 per pixel give opaque white; the default 8 by 8 picture takes 256
        // bytes. Widening to size_t before multiplying keeps the product out of int arithmetic.
        t->rgba.assign(size_t(w) * size_t(h) * 4, 255);
        return engine::Sprite::Create(t, glm::vec4(0.f), 32.f);
    }

    // Limits small enough for a test to reach: 4096 bytes for a file, 262144 bytes and 512 pixels
    // a side for a picture, five seconds for a request.
    static PromoNetSettings Net() {
        PromoNetSettings n;
        n.requestTimeoutSeconds = 5.f;
        n.maxFileBytes = 4096;
        n.maxPictureBytes = 256 * 1024;
        n.maxPictureSide = 512;
        return n;
    }

    // A parser that starts (and downloads) on the next frame; scene links "https://scene.example/<k>".
    JsonParsing* Parser(const std::string& links = "", const std::string& names = "",
                        std::vector<std::string> pictures = {}, bool start = true) {
        engine::GameObject* g = engine::GameObject::Create("JsonParsing");
        // Inactive before the component is added, so it cannot start with its links still unset.
        g->SetActive(false);
        auto* p = g->AddComponent<JsonParsing>();
        p->ServerUrlForLinks = links;
        p->ServerUrlForNameAndDescription = names;
        p->GameImagesURLs = std::move(pictures);
        p->Game1UrlWithoutInternet = "https://scene.example/1";
        p->Game2UrlWithoutInternet = "https://scene.example/2";
        p->Game3UrlWithoutInternet = "https://scene.example/3";
        p->Game4UrlWithoutInternet = "https://scene.example/4";
        p->Game5UrlWithoutInternet = "https://scene.example/5";
        p->gameNames = {"Scene 1", "Scene 2", "Scene 3", "Scene 4"};
        p->gameDescriptions = {"About 1", "About 2", "About 3", "About 4"};
        // Five slots match the five links, while names and descriptions exist for the first four
        // games only.
        p->GameImageArray = Slots(g, 5);
        p->net = Net();
        // With `start` false the object stays inactive and the caller activates it when ready.
        if (start) g->SetActive(true);
        return p;
    }

    ChartboostManager* HouseAd(const std::string& file = "", const std::string& first = "", const std::string& second = "") {
        engine::GameObject* g = engine::GameObject::Create("ChartboostManager");
        g->SetActive(false);
        auto* m = g->AddComponent<ChartboostManager>();
        m->serverlink = file;
        m->ChartboostImageLink = first;
        m->ChartboostSecondImageLink = second;
        m->net = Net();
        // The background has no parent, so its visibility does not depend on the manager's object;
        // the image sits under it and is hidden along with it.
        engine::GameObject* bg = engine::GameObject::Create("HouseAdBg");
        bg->SetActive(false);
        m->ChartboostBg = bg;
        m->ChartboostImage = engine::GameObject::Create("HouseAdImage", bg)->AddComponent<engine::RawImage>();
        g->SetActive(true);
        return m;
    }

    // Position in the vectors is the list number: the first parser and the first manager serve
    // ListNo1, the second ones ListNo2.
    CustomCrossPromotionalReferenceContainer* Registry(std::vector<JsonParsing*> parsers,
                                                       std::vector<ChartboostManager*> managers = {}) {
        auto* r = engine::GameObject::Create("Registry")->AddComponent<CustomCrossPromotionalReferenceContainer>();
        for (auto* p : parsers) r->jsonParsersArray.push_back(p);
        for (auto* m : managers) r->chartboostManagersArray.push_back(m);
        return r;
    }

    // The rotating icon, closed; `Open` activates it.
    CustomNativeAdAutoLoader* Icon(CustomPrmotionalListNo list = CustomPrmotionalListNo::ListNo1) {
        engine::GameObject* g = engine::GameObject::Create("Icon");
        g->SetActive(false);
        auto* l = g->AddComponent<CustomNativeAdAutoLoader>();
        l->customPrmotionalListNo = list;
        engine::GameObject* icon = engine::GameObject::Create("IconObject", g);
        icon->SetActive(false);
        l->IconObject = icon;
        l->GameImageArray = Slots(icon, 5);
        // Iterates over the addresses of the two fields, so the assignment through `ref` fills the
        // loader's own members.
        for (auto* ref : {&l->crossButton, &l->label}) {
            engine::GameObject* o = engine::GameObject::Create("Part", g);
            o->SetActive(false);
            *ref = o;
        }
        return l;
    }

    // The full panel with four cards and the house-ad opener among its children, closed.
    CustomNativeAdvanceAdAutoLoader* FullPanel() {
        engine::GameObject* g = engine::GameObject::Create("FullPanel");
        g->SetActive(false);
        auto* l = g->AddComponent<CustomNativeAdvanceAdAutoLoader>();
        engine::GameObject* icons = engine::GameObject::Create("Icons", g);
        icons->SetActive(false);
        l->IconObject = icons;
        l->GameImageArray = Slots(icons, 4);
        for (int i = 0; i < 4; ++i) {
            l->GameNamesArray.push_back(engine::GameObject::Create("Name", icons)->AddComponent<engine::Text>());
            l->GameDescriptionArray.push_back(engine::GameObject::Create("Desc", icons)->AddComponent<engine::Text>());
        }
        engine::GameObject* cards = engine::GameObject::Create("Cards", g);
        // Two levels below the panel, so a search limited to direct children would miss it.
        engine::GameObject::Create("Opener", cards)->AddComponent<ShowNativeChartboost>();
        return l;
    }

    // Frames run while the workers work; bounded, so a hang fails instead of sticking.
    bool RunUntil(const std::function<bool()>& done) {
        // At most 3000 rounds of 3 ms, about nine seconds of sleep, which outlasts the five-second
        // request timeout in `Net`. The second check skips the sleep once the work is done.
        for (int i = 0; i < 3000 && !done(); ++i) {
            RunFrames(1);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        // Asked once more so that success on the very last round still counts; `done` is called
        // repeatedly and must not have side effects.
        return done();
    }
    // From the next frame on (a component starts there).
    bool Finished(const JsonParsing* p) {
        // Before its first frame a component has no downloads pending, and the check below would
        // pass at once without this step.
        RunFrames(1);
        return RunUntil([p] { return p->PendingDownloads() == 0; });
    }
    bool Finished(const ChartboostManager* m) {
        RunFrames(1);
        return RunUntil([m] { return m->PendingDownloads() == 0; });
    }

    ShowAdsController* gate = nullptr;
    // Links in the order they were opened; a test running several cases clears it between them.
    std::vector<std::string> opened;
};

}  // namespace promo_testing
