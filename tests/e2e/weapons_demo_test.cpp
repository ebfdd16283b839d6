// The weapons demo played by the real binary on the offscreen driver: the shot must show the fire
// (tracers, flashes, fireballs) and the smoke of the missile trails over the arena.
#include "engine/render/ui_draw_list.h"
#include "support/engine_fixture.h"
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

int RunGame(const std::string& args) { return testing_support::RunGame(args + " >/dev/null", true).code; }

std::shared_ptr<engine::Texture> Shoot(const std::string& howLong) {
    const auto png = testing_support::MakeTempDir("crashfire-shot") / "weapons.png";
    EXPECT_EQ(RunGame("--scene WeaponsDemo " + howLong + " --window 640x360 --screenshot " + png.string()), 0);
    std::ifstream f(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return engine::Texture::FromEncodedBytes(bytes);
}

bool Fire(const uint8_t* p) { return p[0] > 235 && p[1] > 150 && p[2] < 140; }  // flames, flashes, tracers, sparks
bool Smoke(const uint8_t* p) {
    return p[0] > 150 && std::abs(p[0] - p[1]) < 16 && std::abs(p[1] - p[2]) < 16;  // light grey
}
bool Paint(const uint8_t* p) { return p[0] > 150 && p[1] < 60 && p[2] < 60; }  // the red truck

TEST(WeaponsDemo, TheShotShowsFireAndSmoke) {
    const auto calm = Shoot("--frames 2");      // nothing fired yet
    const auto battle = Shoot("--seconds 1.5");  // a second and a half of fire
    ASSERT_TRUE(calm && battle);
    ASSERT_EQ(calm->width, 640);
    ASSERT_EQ(battle->width, 640);
    // The camera and the trucks stand still: what is fire or smoke now and was not before is the fight.
    int fire = 0, smoke = 0, paint = 0;
    for (size_t i = 0; i + 3 < calm->rgba.size() && i + 3 < battle->rgba.size(); i += 4) {
        const uint8_t* a = &calm->rgba[i];
        const uint8_t* b = &battle->rgba[i];
        fire += Fire(b) && !Fire(a);
        smoke += Smoke(b) && !Smoke(a);
        paint += Paint(a);
    }
    std::printf("new fire %d, new smoke %d, truck paint %d\n", fire, smoke, paint);
    EXPECT_GT(fire, 60) << "no fire on screen";
    EXPECT_GT(smoke, 300) << "no smoke on screen";
    EXPECT_GT(paint, 1000) << "the red truck should be in view";
}

}  // namespace
