#pragma once
// The registry that ties the two promotion lists (their parsers and house-ad managers) to the
// full promotion panel, and the list numbers the panels take.
#include "engine/core/object.h"
#include "engine/core/singleton.h"

#include <vector>

class JsonParsing;
class ChartboostManager;
class CustomNativeAdvanceAdAutoLoader;
class ShowNativeChartboost;

enum class CustomPrmotionalListNo : int { ListNo1 = 0, ListNo2 = 1 };

// `listNoToGo` takes the enum only when it is a real list; anything else keeps the last list.
inline void TakeListNo(CustomPrmotionalListNo from, int& listNoToGo) {
    const int v = static_cast<int>(from);
    if (v == 0 || v == 1) listNoToGo = v;
}

class CustomCrossPromotionalReferenceContainer : public engine::Singleton<CustomCrossPromotionalReferenceContainer> {
public:
    std::vector<engine::Ref<JsonParsing>> jsonParsersArray;
    std::vector<engine::Ref<ChartboostManager>> chartboostManagersArray;
    engine::Ref<CustomNativeAdvanceAdAutoLoader> customNativeAdvanceAdAutoLoader;
    // Looked up among the full panel's children on first use when empty.
    engine::Ref<ShowNativeChartboost> showNativeChartboostScript;

    // Opens the full panel and the house ad for `list`.
    void ShowCustomNativePanel(CustomPrmotionalListNo list);

    // The list's parser or manager; null for a list the scene did not fill.
    JsonParsing* Parser(int list) const;
    ChartboostManager* HouseAd(int list) const;
};
