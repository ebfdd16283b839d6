#pragma once
// Fixed names shared by the gameplay code: the tags the world's objects are told apart by and the
// scene names. They sit with the world, the lowest folder that uses them, so the match, the menus
// and content all reach them from above.
#include <string>

struct Constants {
    inline static const std::string playerTag = "Player";
    inline static const std::string enemyTag = "Enemy";
    inline static const std::string flagTag = "Flag";
    inline static const std::string trainTag = "Train";
    inline static const std::string shatterTag = "Shatter";
    inline static const std::string gamePlayName = "GamePlay";
    inline static const std::string mainMenuName = "MainMenu";
    // The gameplay scene built for free drive (the menu's free mode).
    inline static const std::string freeDriveName = "FreeDrive";
    // The shared one-second wait of sequences that tick once a second.
    static constexpr float waitOneSecond = 1.f;
};
