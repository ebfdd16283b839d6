/*
 * Shows the wallet's balance in two ways, by polling and by listening. Both skip the write while
 * the text or the wallet is missing.
 */
#include "game/menus/coin_displays.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/number_text.h"
#include "engine/ui/text.h"
#include "game/progress/data_container.h"

#include <exception>

void UpdateCoinBar::Update() {
    const double now = engine::Time::GameTime();
    // The very low starting stamp lets the first Update through at once.
    if (now <= lastTimeUpdate + 1.0) return;
    if (engine::Text* t = coinsText.Get())
        if (Data_Container* w = Data_Container::Instance()) t->SetText(engine::GroupedNumber(w->Coins()));
    lastTimeUpdate = now;
}

void CoinsUpdater::Refresh() {
    engine::Text* t = coinsText.Get();
    Data_Container* w = Data_Container::Instance();
    if (t && w) t->SetText(engine::GroupedNumber(w->Coins()));
}

void CoinsUpdater::OnEnable() {
    try {
        // Picks up any change made while this was disabled and not listening.
        Refresh();
        if (Data_Container* w = Data_Container::Instance()) {
            engine::Ref<CoinsUpdater> self(this);
            m_listener = w->onCoinsUpdate.AddListener([self] {
                // The listener holds a reference rather than a bare pointer, so it can check that
                // the display still exists.
                if (self) self.Get()->Refresh();
            });
        }
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        throw;
    }
}

void CoinsUpdater::OnDisable() {
    try {
        // Paired with OnEnable; otherwise each re-enable would add another listener.
        if (Data_Container* w = Data_Container::Instance()) w->onCoinsUpdate.RemoveListener(m_listener);
        m_listener = 0;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        throw;
    }
}
