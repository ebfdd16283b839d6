#pragma once
// What sets one mode's match apart, behind one small interface: how it starts (the HUD's mode bars
// and the level it builds), how the intro ends, what an enemy's death is worth and where the car
// goes, and which game-over panel a fail ends on. GameController asks the mode object for the
// stored mode; a new mode is a new file set here and one line in For().
#include <string>

class DamageManager;
class GameController;
class GameObjectsContainer;
struct UI;

class MatchMode {
public:
    virtual ~MatchMode() = default;

    // The mode of a stored `SelectedMode` value; null for a value no mode has.
    static const MatchMode* For(int storedMode);
    // The same, with the career's rules standing in for a value no mode has: such a match builds
    // no level, and plays as a career match from then on.
    static const MatchMode& RulesFor(int storedMode);

    // The start of the match: the mode's bars on the HUD, anything the mode sets up on the
    // controller, and the level template to build ("" for none). `level` is the stored level,
    // already within the career's range.
    virtual std::string Begin(GameController& gc, GameObjectsContainer& reg, int level) const = 0;
    // The end of the cinematic intro.
    virtual void EndIntro(GameController& gc, GameObjectsContainer& reg) const = 0;
    // An enemy car died.
    virtual void EnemyDead(GameController& gc, DamageManager& enemy) const = 0;
    // Dead vehicles are deactivated instead of destroyed.
    virtual bool KeepsDeadVehicles() const = 0;
    // The fail sequence's last step: the game-over panel, and the time scale behind it.
    virtual void ShowGameOver(GameController& gc, const UI& ui) const = 0;
};
