// The placed truck matching the stored choice is shown each time the component is enabled.
#include "support/engine_fixture.h"

#include "game/match/enable_selected_player.h"
#include "game/progress/player_prefs_handler.h"

#include "engine/core/game_object.h"

using namespace engine;
using testing_support::EngineTest;

TEST_F(EngineTest, EnableSelectedPlayerShowsOnlyAStoredChoiceItHas) {
    struct Case {
        int stored;
        // Three cars give the indexes 0 to 2, so a stored 3 or -1 matches none and all of them
        // stay hidden.
        int shown;  // -1: none
    } cases[] = {{0, 0}, {2, 2}, {3, -1}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefsHandler::SetPlayerSelected(c.stored);
        GameObject* holder = GameObject::Create("Showcase");
        // The choice is applied when the component is enabled, so the holder stays inactive until
        // the car list is filled.
        holder->SetActive(false);
        auto* e = holder->AddComponent<EnableSelectedPlayer>();
        std::vector<GameObject*> cars;
        for (int i = 0; i < 3; ++i) {
            cars.push_back(GameObject::Create("Car"));
            // Hidden at first, so a car seen active below was shown by the component.
            cars.back()->SetActive(false);
            e->playerCars.push_back(cars.back());
        }
        holder->SetActive(true);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cars[static_cast<size_t>(i)]->ActiveSelf(), i == c.shown) << i;
    }
}
