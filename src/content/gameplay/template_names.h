#pragma once
// Names of the world templates the gameplay content registers, shared by the builders that
// instantiate one another's templates.
#include <string>

namespace content::templates {

// Player trucks by stored index, enemies by their data id.
inline std::string PlayerTruck(int index) { return "PlayerTruck_" + std::to_string(index); }
inline std::string Enemy(const std::string& id) { return "Enemy_" + id; }
// Levels by stored index; the survival, flag and free-drive arenas.
inline std::string CareerLevel(int index) { return "Level_Career_" + std::to_string(index); }
inline const std::string kSurvivalLevel = "Level_Survival";
inline const std::string kFlagsLevel = "Level_Flags";
inline const std::string kFreeDriveLevel = "Level_FreeDrive";
// The flag mode's flag, and its opponents by their place in the flag level's racer list.
inline const std::string kFlag = "FlagModeFlag";
inline std::string FlagRacer(int index) { return "FlagRacer_" + std::to_string(index); }

// Collectibles: each template's root is the placement root (the pickup component sits on a
// grandchild, so "the grandparent" is the root).
inline const std::string kPickUpHealth = "PickUp_Health";
inline const std::string kPickUpBullets = "PickUp_Bullets";
inline const std::string kPickUpMissile = "PickUp_Missile";
inline const std::string kPickUpNOS = "PickUp_NOS";
inline const std::string kItemHealth = "Item_Health";
inline const std::string kItemMoneyBriefcase = "Item_MoneyBriefcase";
inline const std::string kItemMoneyPack = "Item_MoneyPack";
inline const std::string kItemShowRewardedVideo = "Item_ShowRewardedVideo";
inline const std::string kCoin = "Coin";
// Kill rewards: a consumable or money laid flat on the ground at a wreck (the root's forward axis is
// the ground's normal); and the bursts shown at a kill.
inline const std::string kRewardHealth = "Reward_Health";
inline const std::string kRewardBullets = "Reward_Bullets";
inline const std::string kRewardMissile = "Reward_Missile";
inline const std::string kRewardNOS = "Reward_NOS";
inline const std::string kRewardMoneyPack = "Reward_MoneyPack";
inline const std::string kDeathEffectExplosion = "DeathEffect_Explosion";
inline const std::string kDeathEffectFireBurst = "DeathEffect_FireBurst";
inline const std::string kDeathEffectBigBlast = "DeathEffect_BigBlast";

}  // namespace content::templates
