#pragma once
// One promotion list's material: the store links, names and descriptions, and pictures of the
// publisher's other games, each downloaded once when the parser starts. The panels copy from here
// whenever they open; what never arrives leaves the scene's values (links, names) or an empty slot.
#include "game/promo/promo_net.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class HttpRequest;
class Image;
}  // namespace engine

class JsonParsing : public engine::Component {
public:
    std::string ServerUrlForLinks;
    std::string ServerUrlForNameAndDescription;
    // Store links of games 1 to 5; the links file replaces 1 to 4.
    std::string Game1UrlWithoutInternet, Game2UrlWithoutInternet, Game3UrlWithoutInternet, Game4UrlWithoutInternet,
        Game5UrlWithoutInternet;
    // Picture addresses in game order; picture i goes into GameImageArray[i].
    std::vector<std::string> GameImagesURLs;
    std::vector<engine::Ref<engine::Image>> GameImageArray;
    engine::Ref<engine::GameObject> IconObject;
    // Names and descriptions of games 1 to 4 (at least 4 entries each).
    std::vector<std::string> gameNames = std::vector<std::string>(4);
    std::vector<std::string> gameDescriptions = std::vector<std::string>(4);
    PromoNetSettings net;

    // Link of game `i + 1` (i from 0 to 4); empty for any other i.
    const std::string& GameUrl(int i) const;
    // True when picture slot `i` exists and holds a picture.
    bool HasPicture(int i) const;

    // Starts the picture download again.
    void DownloadImagesHandler();

    // The parser's own icon display (no caller in the game's scenes).
    void showIcons();
    void HideIcons();
    void ShowGame();
    void EnableDisableImages(int EnableIndex);
    void ChangeGame1();
    void ChangeGame2();
    void ChangeGame3();
    void ChangeGame4();
    void ChangeGame5();
    const std::string& GenaricURLForTests() const { return GenaricURL; }

    // Fetches not finished yet (links, names, pictures), for tests and the bot.
    int PendingDownloads() const { return m_pending; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LinksFile();
    engine::Routine NamesFile();
    engine::Routine Pictures();
    void ChangeGame(int k, const char* next);
    std::shared_ptr<engine::HttpRequest> Track(std::shared_ptr<engine::HttpRequest> r);

    std::string GenaricURL;
    std::vector<std::shared_ptr<engine::HttpRequest>> m_requests;
    int m_pending = 0;
};

// The parser and the loaders both keep five links and picture slots: link i of the five, or "".
const std::string& PromoGameLink(const std::array<const std::string*, 5>& links, int i);
bool PromoSlotHasPicture(const std::vector<engine::Ref<engine::Image>>& images, int i);
