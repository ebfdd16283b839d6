/*
 * Looks up a list's parser and house-ad manager by number, and opens the full panel for a list.
 * ShowCustomNativePanel hands the same list number to the panel and to the house-ad opener before
 * it activates either.
 */
#include "game/promo/cross_promotion.h"

#include "game/promo/chartboost_manager.h"
#include "game/promo/custom_native_loaders.h"
#include "game/promo/json_parsing.h"

#include "engine/core/game_object.h"

namespace {
template <class T>
T* At(const std::vector<engine::Ref<T>>& v, int i) {
    // The signed test comes first: -1 cast to size_t would be a huge index.
    return i >= 0 && i < static_cast<int>(v.size()) ? v[size_t(i)].Get() : nullptr;
}

// Searches depth first; the components of t itself are not looked at.
template <class T>
T* FindInChildren(engine::Transform& t) {
    for (engine::Transform* c : t.Children()) {
        if (T* found = c->gameObject()->GetComponent<T>()) return found;
        if (T* found = FindInChildren<T>(*c)) return found;
    }
    return nullptr;
}
}  // namespace

JsonParsing* CustomCrossPromotionalReferenceContainer::Parser(int list) const { return At(jsonParsersArray, list); }
ChartboostManager* CustomCrossPromotionalReferenceContainer::HouseAd(int list) const {
    return At(chartboostManagersArray, list);
}

void CustomCrossPromotionalReferenceContainer::ShowCustomNativePanel(CustomPrmotionalListNo list) {
    CustomNativeAdvanceAdAutoLoader* panel = customNativeAdvanceAdAutoLoader.Get();
    if (!panel) return;
    // Set before SetActive, because the panel's OnEnable reads this number to choose its parser.
    panel->customPrmotionalListNo = list;
    if (!showNativeChartboostScript) showNativeChartboostScript = FindInChildren<ShowNativeChartboost>(panel->transform());
    ShowNativeChartboost* opener = showNativeChartboostScript.Get();
    if (opener) {
        opener->customPrmotionalListNo = list;
        opener->gameObject()->SetActive(true);
    }
    panel->gameObject()->SetActive(true);
}
