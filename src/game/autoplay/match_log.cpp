/*
 * Turns each match into a record. Update notices a new GameController and has Track open a fresh
 * record, then watches the panels until Decide completes it and appends it to the list. After
 * that, the frames only refresh the closing balance and, once the quota is met, retry the quit.
 * RecordsJson covers decided matches only, so one still being played is absent.
 */
#include "game/autoplay/match_log.h"

#include "game/autoplay/autoplay_bot.h"
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/match/modes/level_fail_controller_survival_mode.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/player_dead.h"
#include "game/world/utilities/self_righting.h"

#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"

#include <nlohmann/json.hpp>

namespace {

bool Shown(const engine::Ref<engine::GameObject>& g) {
    const engine::GameObject* o = g.Get();
    return o && o->ActiveInHierarchy();
}

// The survival panel has counted the run up and shows its buttons again (a panel without the
// counter is done as soon as it shows).
bool SurvivalPanelDone(const UI& ui) {
    // Has to come first: it also establishes that the reference is set before GetComponent goes
    // through it.
    if (!Shown(ui.gameOverPanelSurvivalMode)) return false;
    const auto* count = ui.gameOverPanelSurvivalMode->GetComponent<LevelFailControllerSurvivalMode>();
    return !count || count->Finished();
}

// Reads the live wallet when there is one, else the stored preference, so a balance is available
// even with no Data_Container around.
int Balance() {
    if (Data_Container* w = Data_Container::Instance()) return w->Coins();
    return engine::Prefs::GetInt(Data_Container::coinsKey, 0);
}

}  // namespace

// Calling it again keeps the existing log and its records and only changes the number, and matches
// already recorded count towards it.
MatchLog* MatchLog::Begin(int matchesToPlay) {
    MatchLog* l = Instance();
    if (!l) l = engine::GameObject::Create("MatchLog")->AddComponent<MatchLog>();
    l->matchesToPlay = matchesToPlay;
    return l;
}

// Mode, level, truck and balance are read at the start, so a selection that moves on before the
// outcome does not end up in this record.
void MatchLog::Track(GameController* gc) {
    m_match = gc;
    m_decided = false;
    m_startTime = engine::Time::GameTime();
    m_current = MatchRecord{};
    m_current.mode = PlayerPrefsHandler::SelectedMode();
    m_current.level = PlayerPrefsHandler::SelectedLevel();
    m_current.truck = PlayerPrefsHandler::PlayerSelected();
    m_current.coins_before = Balance();
}

void MatchLog::Update() {
    GameController* gc = GameController::Instance();
    // A negative mode means play has not begun; tracking waits, so the clock and the opening
    // balance are taken from a started match.
    if (!gc || gc->StartedMode() < 0) return;
    if (gc != m_match.Get()) Track(gc);
    if (m_decided) {
        // What the outcome panel still pays (the win's video) belongs to this match.
        if (!m_records.empty()) m_records.back().coins_after = Balance();
        if (m_quitPending) QuitWhenSettled();
        return;
    }
    // Read as it goes: a truck that has died may be gone by the time the loss is decided.
    if (const PlayerDead* truck = PlayerDead::Instance())
        if (const auto* righting = truck->GetComponent<SelfRighting>()) m_current.seconds_on_side = righting->secondsOnSide;
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    GameStateHandler* state = GameStateHandler::Instance();
    if (!reg || !state) return;
    // A flag match is won by first place on its results panel.
    if (gc->StartedMode() == 2 && gc->FlagResultsAnnounced() && Shown(reg->ui.flagsModeEndPanel)) {
        // Any place but first counts as a fail, even with flags collected.
        Decide(gc->PlayerFlagRank() == 1 ? "win" : "fail");
    } else if (state->isLevelWinCalledFlag && Shown(reg->ui.gameWinPanel)) {
        // The win panel opens only after the win sequence has paid and unlocked.
        Decide("win");
    } else if (state->isLevelFailedCalledFlag && (Shown(reg->ui.gameOverPanel) || SurvivalPanelDone(reg->ui))) {
        Decide("fail");
    }
}

// Setting m_decided first moves Update onto its other path, so a panel that stays up for many
// frames still yields one record. Without a GameStateHandler the counts are stored as 0.
void MatchLog::Decide(const char* outcome) {
    m_decided = true;
    GameStateHandler* state = GameStateHandler::Instance();
    m_current.outcome = outcome;
    m_current.kills = state ? state->enemiesKilled : 0;
    m_current.target = state ? state->totalEnimiesToKill : 0;
    m_current.coins_after = Balance();
    m_current.stunts = state ? state->stuntsCompleted : 0;
    m_current.stunt_coins = state ? state->stuntCoins : 0;
    m_current.game_seconds = engine::Time::GameTime() - m_startTime;  // seconds_on_side: read each frame
    if (const GameController* gc = m_match.Get(); gc && gc->StartedMode() == 2) {
        m_current.flags = gc->PlayerFlags();
        m_current.rank = gc->PlayerFlagRank();
        engine::Log::Info("flag match: {} flags, place {}", m_current.flags, m_current.rank);
    }
    m_records.push_back(m_current);
    engine::Log::Info("match {}: mode {} level {} truck {}: {} ({} of {} kills, coins {} -> {}, {} stunts for {}, {:.1f} s, {:.1f} s on its side)",
                      m_records.size(), m_current.mode, m_current.level, m_current.truck, outcome, m_current.kills,
                      m_current.target, m_current.coins_before, m_current.coins_after, m_current.stunts,
                      m_current.stunt_coins, m_current.game_seconds, m_current.seconds_on_side);
    // The quota is compared only here, after the push: with matchesToPlay at 3, the third record
    // makes the size 3 and starts the quit. Zero never passes the first test.
    if (matchesToPlay > 0 && static_cast<int>(m_records.size()) >= matchesToPlay) {
        m_quitPending = true;
        QuitWhenSettled();
    }
}

// An early return leaves m_quitPending set, and Update calls this again on later frames until the
// bot lets go.
void MatchLog::QuitWhenSettled() {
    // A bot that is still watching the outcome's video gets to finish it.
    if (const AutoplayBot* bot = AutoplayBot::Current(); bot && bot->HoldsTheRun()) return;
    // Cleared before the request, so Quit is asked for once even if more frames run before the app
    // closes.
    m_quitPending = false;
    if (engine::Engine* e = engine::Engine::TryGet()) e->App().Quit();
}

std::string MatchLog::RecordsJson() const {
    nlohmann::json a = nlohmann::json::array();
    for (const MatchRecord& r : m_records) {
        nlohmann::json j = {{"mode", r.mode},
                     {"level", r.level},
                     {"truck", r.truck},
                     {"outcome", r.outcome},
                     {"kills", r.kills},
                     {"target", r.target},
                     {"coins_before", r.coins_before},
                     {"coins_after", r.coins_after},
                     {"stunts", r.stunts},
                     {"stunt_coins", r.stunt_coins},
                     {"game_seconds", r.game_seconds},
                     {"seconds_on_side", r.seconds_on_side}};
        // The default of -1 marks a match without flags; flags and rank are then both left out, so
        // a reader must not expect these keys in every entry.
        if (r.flags >= 0) {
            j["flags"] = r.flags;
            j["rank"] = r.rank;
        }
        a.push_back(std::move(j));
    }
    return a.dump();
}
