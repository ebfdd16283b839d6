#pragma once
// The promotion panels: a small rotating icon that cycles through one list's games, and the full
// panel listing them with pictures, names and descriptions. Both copy what their list's parser has
// at the moment they open (and again while they wait for pictures); clicks open store links.
#include "game/promo/cross_promotion.h"

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// What both panels share: the list number, picture slots, link copies and the five cycle steps.
class CustomNativeLoaderBase : public engine::Component {
public:
    CustomPrmotionalListNo customPrmotionalListNo = CustomPrmotionalListNo::ListNo1;
    std::vector<engine::Ref<engine::Image>> GameImageArray;
    engine::Ref<engine::GameObject> IconObject;

    // Logs "GenaricURL" and the link, then opens the link of the game on show.
    void ShowGame();
    // Opens game id + 1 for id 0 to 3; any other id does nothing.
    void ShowGameWithId(int id);
    void EnableDisableImages(int EnableIndex);
    // Copies the links and pictures (the full panel: names and descriptions too) from the parser.
    virtual void RecheckForData();
    void ChangeGame1();
    void ChangeGame2();
    void ChangeGame3();
    void ChangeGame4();
    void ChangeGame5();

    int ListInUse() const { return listNoToGo; }
    const std::string& LinkOnShow() const { return GenaricURL; }
    // Copy of game i + 1's link (i from 0 to 4).
    const std::string& Link(int i) const;
    bool HasPicture(int i) const;

protected:
    void Awake() override;
    void TakeListNo() { ::TakeListNo(customPrmotionalListNo, listNoToGo); }
    JsonParsing* ListParser() const;

    int listNoToGo = 0;
    std::string GenaricURL;
    std::string Game1UrlWithoutInternet, Game2UrlWithoutInternet, Game3UrlWithoutInternet, Game4UrlWithoutInternet,
        Game5UrlWithoutInternet;

private:
    void ChangeGame(int k, const char* next);
};

// The rotating icon.
class CustomNativeAdAutoLoader : public CustomNativeLoaderBase {
public:
    engine::Ref<engine::GameObject> crossButton;
    engine::Ref<engine::GameObject> label;

    void showIcons();
    // Opens the full panel for this icon's list.
    void CustomNativeIconClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The full panel.
class CustomNativeAdvanceAdAutoLoader : public CustomNativeLoaderBase {
public:
    std::vector<engine::Ref<engine::Text>> GameNamesArray;
    std::vector<engine::Ref<engine::Text>> GameDescriptionArray;

    void RecheckForData() override;
    void showIcons();
    // Polls every second until the list's first four pictures are in.
    void CheckForAllImagesToDownload();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
