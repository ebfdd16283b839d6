/*
 * Turns a stored mode number into one of three shared const mode objects, built on the first call
 * of For() and alive until the program ends, so callers keep the pointer without owning it.
 */
#include "game/match/modes/match_mode.h"

#include "game/match/level_controller.h"
#include "game/match/modes/career_mode.h"
#include "game/match/modes/flag_mode.h"
#include "game/match/modes/survival_mode.h"

const MatchMode* MatchMode::For(int storedMode) {
    static const CareerMode career;
    static const SurvivalMode survival;
    static const FlagMode flag;
    switch (storedMode) {
        case LevelController::ArcadeMode: return &career;
        case LevelController::SurvivalMode: return &survival;
        case LevelController::FlagsMode: return &flag;
        default: return nullptr;
    }
}

const MatchMode& MatchMode::RulesFor(int storedMode) {
    // Asking for ArcadeMode in the fallback cannot give null, because For() has a case for it.
    if (const MatchMode* mode = For(storedMode)) return *mode;
    return *For(LevelController::ArcadeMode);
}
