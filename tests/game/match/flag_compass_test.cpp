// The HUD's flag compass: the marker slides towards the flag as seen from the truck (pinned to an
// end while the flag is behind), the distance is shown in metres, and both go while the flag is away.
#include "flag_fixture.h"

#include "game/match/modes/flag_compass.h"

#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

namespace match_testing {
namespace {

using engine::GameObject;

TEST_F(FlagTest, TheCompassPointsAtTheFlagAndSaysHowFarItIs) {
    GameObject* strip = GameObject::Create("Compass");
    auto* compass = strip->AddComponent<FlagCompass>();
    compass->marker = GameObject::Create("Marker", strip)->AddComponent<engine::RectTransform>();
    compass->distanceText = GameObject::Create("Metres", strip)->AddComponent<engine::Text>();
    compass->halfWidth = 200.f;
    StartRace(2);
    GameObject* truck = reg->player.Get();
    truck->transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));  // facing +Z
    struct Case {
        glm::vec3 offset;  // flag from the truck
        float x;
        const char* metres;
    } cases[] = {
        {{0.f, 0.f, 30.f}, 0.f, "30 m"},      // straight ahead
        {{40.f, 0.f, 0.f}, 200.f, "40 m"},    // right, at the strip's end
        {{-20.f, 0.f, 20.f}, -100.f, "28 m"},  // half left
        {{0.f, 0.f, -50.f}, 200.f, "50 m"},   // behind: pinned to an end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metres);
        Flag()->transform().SetPosition(truck->transform().Position() + c.offset);
        RunFrames(1);
        ASSERT_TRUE(compass->marker->gameObject()->ActiveSelf());
        EXPECT_NEAR(compass->marker->AnchoredPosition().x, c.x, 0.5f);
        EXPECT_EQ(TextOf(compass->distanceText), c.metres);
    }
    Flag()->SetActive(false);  // taken: away for a few seconds
    RunFrames(1);
    EXPECT_FALSE(compass->marker->gameObject()->ActiveSelf());
    EXPECT_EQ(TextOf(compass->distanceText), "");
}

}  // namespace
}  // namespace match_testing
