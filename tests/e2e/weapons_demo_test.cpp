// The weapons demo played by the real binary on the offscreen driver: the shot must show the fire
// (tracers, flashes, fireballs) and the smoke of the missile trails over the arena.
#include "engine/render/ui_draw_list.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

int RunGame(const std::string& args) {
    const auto dir = testing_support::MakeTempDir("crashfire-weapons-demo");
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(CF_GAME_EXE) +
                            " --data-dir " + dir.string() + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Counts {
    int fire = 0, smoke = 0, paint = 0;
};

// Renders the demo for `frames` frames and counts the pixels of each kind in the last one.
Counts Shoot(int frames) {
    Counts c;
    const auto png = testing_support::MakeTempDir("crashfire-shot") / "weapons.png";
    EXPECT_EQ(RunGame("--scene WeaponsDemo --frames " + std::to_string(frames) + " --window 640x360 --screenshot " +
                      png.string()),
              0);
    std::ifstream f(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto tex = engine::Texture::FromEncodedBytes(bytes);
    EXPECT_TRUE(tex);
    if (!tex) return c;
    EXPECT_EQ(tex->width, 640);
    for (int y = 0; y < tex->height; ++y)
        for (int x = 0; x < tex->width; ++x) {
            const uint8_t* p = &tex->rgba[(static_cast<size_t>(y) * tex->width + x) * 4];
            const int r = p[0], g = p[1], b = p[2];
            if (r > 235 && g > 150 && b < 140) ++c.fire;  // flames, flashes, tracers, sparks
            if (r > 185 && std::abs(r - g) < 14 && std::abs(g - b) < 14 && y > tex->height / 3) ++c.smoke;
            if (r > 150 && g < 60 && b < 60) ++c.paint;  // the red truck
        }
    return c;
}

TEST(WeaponsDemo, TheShotShowsFireAndSmoke) {
    const Counts calm = Shoot(2);     // nothing fired yet
    const Counts battle = Shoot(80);  // over a second of fire
    std::printf("fire %d -> %d, smoke %d -> %d, paint %d -> %d\n", calm.fire, battle.fire, calm.smoke, battle.smoke,
                calm.paint, battle.paint);
    EXPECT_GT(battle.fire, calm.fire + 150) << "no fire on screen";
    EXPECT_GT(battle.smoke, calm.smoke + 150) << "no smoke on screen";
    EXPECT_GT(calm.paint, 1000) << "the red truck should be in view";
}

}  // namespace
