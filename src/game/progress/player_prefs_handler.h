#pragma once
// The stored progress values: each property reads the store with a fixed default and writes through
// at once. Key texts are the persistent format of the player's progress; never rename them.
#include "engine/core/component.h"

#include <string>

class PlayerPrefsHandler : public engine::Component {
public:
    inline static const std::string nosCountString = "NosCount";
    inline static const std::string bulletCount = "bulletCount";
    inline static const std::string missileCount = "missileCount";
    inline static const std::string healthCount = "healthCount";
    inline static const std::string PP_playerSelected = "playerSelected";
    inline static const std::string PP_flagModeTime = "FlagModeTime";
    inline static const std::string PP_flagModeOpponents = "FlagModeOpponents";
    inline static const std::string PP_selectedLevel = "SelectedLevel";
    inline static const std::string PP_unlockedLevel = "UnlockLevel";
    inline static const std::string PP_LevelsCompleted = "LevelsCompleted";
    inline static const std::string PP_selectedMode = "SelectedMode";

    static int NosCount();
    static void SetNosCount(int v);
    static int BulletCount();
    static void SetBulletCount(int v);
    static int MissileCount();
    static void SetMissileCount(int v);
    static int HealthCount();
    static void SetHealthCount(int v);
    static int PlayerSelected();
    static void SetPlayerSelected(int v);
    // Flag matches: seconds (1..kMaxFlagModeTime) and cars, the player included (1..kMaxFlagModeCars).
    static constexpr int kMaxFlagModeTime = 3600, kMaxFlagModeCars = 64;
    static int FlagModeTime();
    static void SetFlagModeTime(int v);
    static int FlagModeOpponents();
    static void SetFlagModeOpponents(int v);
    static int SelectedLevel();
    static void SetSelectedLevel(int v);
    static int SelectedUnlockedLevelWRTEnv();
    static void SetSelectedUnlockedLevelWRTEnv(int v);
    static int LevelsCompleted();
    static void SetLevelsCompleted(int v);
    static bool IstTutorialCompleted();
    static void SetIstTutorialCompleted(bool v);
    static int SelectedMode();
    static void SetSelectedMode(int v);

    // Per-environment unlock counter under "UnlockLevel" + env (env written in decimal).
    static int SelectedUnlockedLevelWRTEnvFunc(int env);
    static void SetSelectedUnlockedLevelWRTEnvFunc(int env, int no);
};
