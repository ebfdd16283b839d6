/*
 * Gives typed access to the player's saved counts, selections and progress. Each getter reads the
 * store on every call and names the default for a key not yet written, so nothing has to be set up
 * on first run. Setters write the value as given; the two flag-match getters check the range when
 * reading.
 */
#include "game/progress/player_prefs_handler.h"

#include "engine/core/log.h"
#include "engine/store/store.h"

using engine::Prefs::GetInt;
using engine::Prefs::SetInt;

// A new player starts with 3 here, while the bullet, missile and health counts start at 0.
int PlayerPrefsHandler::NosCount() { return GetInt(nosCountString, 3); }
void PlayerPrefsHandler::SetNosCount(int v) { SetInt(nosCountString, v); }
int PlayerPrefsHandler::BulletCount() { return GetInt(bulletCount, 0); }
void PlayerPrefsHandler::SetBulletCount(int v) { SetInt(bulletCount, v); }
int PlayerPrefsHandler::MissileCount() { return GetInt(missileCount, 0); }
void PlayerPrefsHandler::SetMissileCount(int v) { SetInt(missileCount, v); }
int PlayerPrefsHandler::HealthCount() { return GetInt(healthCount, 0); }
void PlayerPrefsHandler::SetHealthCount(int v) { SetInt(healthCount, v); }
// The default 0 is the truck that the showroom treats as owned without a stored key.
int PlayerPrefsHandler::PlayerSelected() { return GetInt(PP_playerSelected, 0); }
void PlayerPrefsHandler::SetPlayerSelected(int v) { SetInt(PP_playerSelected, v); }
// A stored flag-match length or car count no screen writes (a damaged or edited save) falls back
// to the default: the countdown and the opponents' spawn count from it.
int PlayerPrefsHandler::FlagModeTime() {
    const int v = GetInt(PP_flagModeTime, 120);
    // Both ends are allowed. A stored 0 or -5 gives 120, but the stored value is left alone, so
    // the warning repeats on each read until a valid length is set.
    if (v >= 1 && v <= kMaxFlagModeTime) return v;
    engine::Log::Warning("stored flag match length {} s is out of range; playing 120 s", v);
    return 120;
}
void PlayerPrefsHandler::SetFlagModeTime(int v) { SetInt(PP_flagModeTime, v); }
int PlayerPrefsHandler::FlagModeOpponents() {
    const int v = GetInt(PP_flagModeOpponents, 2);
    // The same check as for the match length: a stored 0 would mean no cars, so it reads as 2.
    if (v >= 1 && v <= kMaxFlagModeCars) return v;
    engine::Log::Warning("stored flag match car count {} is out of range; racing 2", v);
    return 2;
}
void PlayerPrefsHandler::SetFlagModeOpponents(int v) { SetInt(PP_flagModeOpponents, v); }
int PlayerPrefsHandler::SelectedLevel() { return GetInt(PP_selectedLevel, 0); }
void PlayerPrefsHandler::SetSelectedLevel(int v) { SetInt(PP_selectedLevel, v); }
// This key has no number after it, so its value is separate from those of the per-environment
// functions below.
int PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv() { return GetInt(PP_unlockedLevel, 1); }
void PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(int v) { SetInt(PP_unlockedLevel, v); }
int PlayerPrefsHandler::LevelsCompleted() { return GetInt(PP_LevelsCompleted, 0); }
void PlayerPrefsHandler::SetLevelsCompleted(int v) { SetInt(PP_LevelsCompleted, v); }
// Stored as an integer: 0 or a missing key means not completed, and other values mean completed.
bool PlayerPrefsHandler::IstTutorialCompleted() { return GetInt("IsTutorialCompleted", 0) != 0; }
void PlayerPrefsHandler::SetIstTutorialCompleted(bool v) { SetInt("IsTutorialCompleted", v ? 1 : 0); }
int PlayerPrefsHandler::SelectedMode() { return GetInt(PP_selectedMode, 0); }
void PlayerPrefsHandler::SetSelectedMode(int v) { SetInt(PP_selectedMode, v); }

// The environment number is appended to the key, so env 2 has its own entry apart from env 1. An
// environment never written reads as 1.
int PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(int env) {
    return GetInt(PP_unlockedLevel + std::to_string(env), 1);
}

// Must build the key exactly as the getter above does, or saved progress would read back as the
// default. A lower number overwrites a higher one, as no comparison is made.
void PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnvFunc(int env, int no) {
    SetInt(PP_unlockedLevel + std::to_string(env), no);
}
