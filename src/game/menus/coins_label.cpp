/*
 * Rewrites the label only when the stored balance differs from the number last shown, or when
 * enabling forces it.
 */
#include "game/menus/coins_label.h"

#include "engine/store/store.h"
#include "engine/ui/number_text.h"
#include "engine/ui/text.h"
#include "game/progress/data_container.h"

std::string CoinsLabel::Format(int coins) { return engine::GroupedNumber(coins); }

void CoinsLabel::Refresh(bool force) {
    const int coins = engine::Prefs::GetInt(Data_Container::coinsKey, 0);
    if (!force && m_valid && coins == m_shown) return;
    engine::Text* t = text.Get();
    if (!t) t = GetComponent<engine::Text>();
    // Leaving before m_shown is recorded makes the next poll try again.
    if (!t) return;
    t->SetText(Format(coins));
    m_shown = coins;
    m_valid = true;
}
