#pragma once
// The house ad of one promotion list: a full-screen picture of one of the publisher's games and its
// store link. At its start the manager downloads the house-ad file, which says which game to
// promote (the second one when this app is the first), then that game's picture.
#include "game/promo/cross_promotion.h"
#include "game/promo/promo_net.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class HttpRequest;
class RawImage;
}  // namespace engine

class ChartboostManager : public engine::Component {
public:
    std::string serverlink;
    std::string ChartboostImageLink;
    std::string ChartboostSecondImageLink;
    engine::Ref<engine::RawImage> ChartboostImage;
    std::string GameURL;
    engine::Ref<engine::GameObject> ChartboostBg;
    bool isImageDownloaded = false;
    bool firstChartboostImageFlag = true;
    PromoNetSettings net;

    // Shows the house ad when its picture is in place, else starts the picture download.
    void showchartBoost();
    void GoToPlayStore();
    void CloseChartBoost();
    // Starts a picture download (the first or second picture, by firstChartboostImageFlag).
    void DownloadImage();

    // Fetches not finished yet, for tests and the bot.
    int PendingDownloads() const { return m_pending; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine HouseAdFile();
    engine::Routine Picture();
    std::shared_ptr<engine::HttpRequest> Track(std::shared_ptr<engine::HttpRequest> r);

    std::vector<std::shared_ptr<engine::HttpRequest>> m_requests;
    int m_pending = 0;
};

// On the full panel: each time it becomes active, shows the house ad of its list.
class ShowNativeChartboost : public engine::Component {
public:
    CustomPrmotionalListNo customPrmotionalListNo = CustomPrmotionalListNo::ListNo1;
    int ListInUse() const { return listNoToGo; }

protected:
    void OnEnable() override;

private:
    int listNoToGo = 0;
};
