// Each stored mode plays by its own mode object; a value no mode has builds no level and plays by
// the career's rules.
#include "match_fixture.h"

#include "game/match/modes/career_mode.h"
#include "game/match/modes/flag_mode.h"
#include "game/match/modes/match_mode.h"
#include "game/match/modes/survival_mode.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

namespace match_testing {
namespace {

struct ModeCase {
    int stored;
    // A type_index can be stored and compared by value, which a type_info can't, so a row can name
    // the class it expects.
    std::type_index mode;  // typeid(void): no mode
    bool keepsDeadVehicles;
};

const ModeCase kModes[] = {
    {LevelController::ArcadeMode, typeid(CareerMode), false},
    {LevelController::SurvivalMode, typeid(SurvivalMode), false},
    {LevelController::FlagsMode, typeid(FlagMode), true},
    {-1, typeid(void), false},
    {3, typeid(void), false},
};

TEST(MatchModes, EachStoredModeHasItsOwnModeObject) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(testing::Message() << "stored mode " << c.stored);
        const MatchMode* mode = MatchMode::For(c.stored);
        // typeid on the dereferenced pointer gives the object's dynamic type. The null test comes
        // first because dereferencing null there would throw std::bad_typeid.
        EXPECT_EQ(mode ? std::type_index(typeid(*mode)) : std::type_index(typeid(void)), c.mode);
        const MatchMode& rules = MatchMode::RulesFor(c.stored);
        // Compares addresses, not just types: a stored 3 has no mode object, so its rules must be
        // the very object career uses.
        EXPECT_EQ(&rules, mode ? mode : MatchMode::For(LevelController::ArcadeMode));
        EXPECT_EQ(rules.KeepsDeadVehicles(), c.keepsDeadVehicles);
    }
}

using MatchModesTest = MatchTest;

TEST_F(MatchModesTest, TheControllerFollowsTheStoredModesRules) {
    // The match starts once, in arcade. The loop then changes the stored mode under the running
    // controller, so an answer remembered from the start would fail on the flags row.
    StartMatch(LevelController::ArcadeMode);
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(testing::Message() << "stored mode " << c.stored);
        PlayerPrefsHandler::SetSelectedMode(c.stored);
        EXPECT_EQ(&GameController::StoredModeRules(), &MatchMode::RulesFor(c.stored));
        EXPECT_EQ(gc->KeepsDeadVehicles(), c.keepsDeadVehicles);
    }
}

}  // namespace
}  // namespace match_testing
