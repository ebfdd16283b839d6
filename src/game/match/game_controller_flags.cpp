// GameController's flag mode: the countdown, the info panel's start, the HUD's flag count and the
// results.
#include "game/match/game_controller.h"

#include "game/audio/sound_manger_gp.h"
#include "game/engagement/game_analytics_controller.h"
#include "game/progress/player_prefs_handler.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/match/modes/flag_mode_handler.h"
#include "game/world/constants.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace {

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

void Show(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.Get()) text->SetText(s);
}

bool FailStarted() {
    const GameStateHandler* state = GameStateHandler::Instance();
    return state && state->isLevelFailedCalledFlag;
}

}  // namespace

// Minutes are not padded and seconds take two digits, so 125 gives "2", then colonText, then "05",
// and 45 gives minute "0". There is no hour field, so long matches just show larger minute
// numbers.
std::string GameController::FlagTimeText(int seconds) const {
    return fmt::format("{}{}{:02}", seconds / 60, colonText, seconds % 60);
}

void GameController::ShowFlagTime() {
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) Show(reg->ui.timerText, FlagTimeText(timeLeft));
}

void GameController::StartFlagTimer() {
    // A countdown still running is stopped first, because two routines would both lower timeLeft
    // and the match would run out at double speed.
    if (m_flagTimer) StopRoutine(m_flagTimer);
    m_flagTimer = StartRoutine(FlagTimer());
}

engine::Routine GameController::FlagTimer() {
    // The first value stays up two seconds, so a match of T seconds lasts T + 1 of game time.
    ShowFlagTime();
    // With timeLeft at 3, the 3 stays up through both waits, 2 appears after two seconds, 1 after
    // three, and 0 after four together with the results.
    co_await engine::Wait(Constants::waitOneSecond);
    ShowFlagTime();
    co_await engine::Wait(Constants::waitOneSecond);
    for (;;) {
        // A dead truck ends the match on the game-over panel; no results come over it.
        if (FailStarted()) co_return;
        --timeLeft;
        ShowFlagTime();
        // The zero is drawn before the results open. Testing for zero or less also ends a
        // countdown that started with nothing left at its first step.
        if (timeLeft <= 0) {
            AnnounceResults();
            co_return;
        }
        co_await engine::Wait(Constants::waitOneSecond);
    }
}

// Releases the clock and swaps the info panel for the HUD. It does not start the countdown; that
// is StartFlagTimer's job.
void GameController::StartFlagMode() {
    SetTimeScale(1.f);
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) {
        SetActive(reg->ui.infoPanel, false);
        SetActive(reg->ui.gamePlayHud, true);
    }
}

// Only displays c; the count itself lives in the FlagsCounter. The pick-up sound plays on each
// call, so this is not a silent refresh.
void GameController::UpdateFlagCounter(int c) {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    Show(reg->ui.flagsCountText, std::to_string(c));
    if (SoundMangerGP* sound = reg->soundManagerGp.Get()) sound->PlayGenericSound(reg->prefabsContainer.flagPickClip);
}

// A missing registry, truck or counter counts as no flags, so callers need no check of their own.
int GameController::PlayerFlags() const {
    const GameObjectsContainer* reg = GameObjectsContainer::Instance();
    const engine::GameObject* truck = reg ? reg->player.Get() : nullptr;
    const FlagsCounter* mine = truck ? truck->GetComponent<FlagsCounter>() : nullptr;
    return mine ? mine->counter : 0;
}

// The rank is one plus the number of opponents with strictly more flags. With 4 flags against 6, 4
// and 2 the player is second: the tie does not push the player down, which matches the order
// AnnounceResults sorts into.
int GameController::PlayerFlagRank() const {
    const int mine = PlayerFlags();
    int rank = 1;
    if (const FlagModeHandler* handler = FlagModeHandler::Instance())
        for (const auto& ref : handler->enemyVehicles)
            if (const engine::GameObject* car = ref.Get())
                if (const FlagsCounter* c = car->GetComponent<FlagsCounter>(); c && c->counter > mine) ++rank;
    return rank;
}

void GameController::AnnounceResults() {
    // The coins must be paid once, so a second call stops here. The latch is set before the
    // registry is checked, so a call that finds no registry uses it up as well.
    if (m_resultsAnnounced) return;
    m_resultsAnnounced = true;
    // Flag mode has no career level, so -1 goes where LevelWin passes the selected one.
    if (GameAnalyticsController* ga = GameAnalyticsController::Instance()) ga->LevelCompleteEvent(PlayerPrefsHandler::SelectedMode(), 0, -1);
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    FlagModeHandler* handler = FlagModeHandler::Instance();
    if (handler) SetActive(handler->flagTransform, false);

    listOfCars.clear();
    FlagsCounter* mine = nullptr;
    // The player has to be added before the opponents, because the stable sort below keeps
    // insertion order on ties. The same pointer later marks the player's row and sets the coins.
    if (engine::GameObject* truck = reg->player.Get())
        if ((mine = truck->GetComponent<FlagsCounter>())) listOfCars.emplace_back(mine);
    if (handler)
        for (const auto& ref : handler->enemyVehicles) {
            engine::GameObject* car = ref.Get();
            if (!car) continue;
            // A car without a counter gets no row but is still hidden. Cars are deactivated, not
            // destroyed, since their counters are read again for the sort and the rows.
            if (FlagsCounter* c = car->GetComponent<FlagsCounter>()) listOfCars.emplace_back(c);
            car->SetActive(false);
        }
    // Stable: on a tie the player stays above every opponent, and opponents keep spawn order.
    std::stable_sort(listOfCars.begin(), listOfCars.end(),
                     [](const engine::Ref<FlagsCounter>& a, const engine::Ref<FlagsCounter>& b) {
                         return a->counter > b->counter;
                     });

    const UI& ui = reg->ui;
    if (ui.flagModeUI.size() < listOfCars.size())
        engine::Log::Warning("Flag results: {} cars, {} rows", listOfCars.size(), ui.flagModeUI.size());
    for (size_t r = 0; r < listOfCars.size(); ++r) {
        const FlagsCounter* car = listOfCars[r].Get();
        // Cars beyond the last row are left out of the panel only. The player is paid from the
        // counter, so a low place off the panel still earns coins.
        if (r >= ui.flagModeUI.size()) continue;
        const FlagModeUI& row = ui.flagModeUI[r];
        SetActive(row.playerInfoParent, true);
        Show(row.nameText, car->m_name);
        Show(row.flagsCountText, std::to_string(car->counter));
        SetActive(row.youMarker, car == mine);
    }

    std::string standings;
    for (const auto& car : listOfCars) standings += fmt::format("{}{} {}", standings.empty() ? "" : ", ", car->m_name, car->counter);
    engine::Log::Info("flag results: {}", standings);

    const int flags = mine ? mine->counter : 0;
    // The largest flag count whose product still fits an int. At 100 coins a flag it would be
    // 21474836; one more flag would overflow, so the payout is held at the int maximum instead.
    constexpr int kMostFlags = std::numeric_limits<int>::max() / kCoinsPerFlag;
    const int coins = flags > kMostFlags ? std::numeric_limits<int>::max() : flags * kCoinsPerFlag;
    // With no flags the wallet is left alone, though the panel still reads "+0".
    if (coins > 0) UpdateCoins(coins);
    Show(ui.flagsRewardText, fmt::format("+{}", coins));
    SetActive(ui.gamePlayHud, false);
    SetActive(ui.flagsModeEndPanel, true);
}
