/*
 * Gives each test its own engine on a fresh temporary folder, steps it by whole frames and removes
 * both afterwards.
 */
#include "support/engine_fixture.h"

#include <random>

namespace testing_support {

std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / (prefix + "-" + std::to_string(rd()));
        // True only if the folder was newly made, so a name already taken draws another number.
        if (std::filesystem::create_directories(p)) return p;
    }
}

void EngineTest::SetUp() {
    m_dataDir = MakeTempDir("crashfire-test");
    engine::EngineConfig cfg;
    if (m_persistentStore) cfg.dataDir = m_dataDir;
    cfg.offline = true;
    m_engine = std::make_unique<engine::Engine>(cfg);
}

void EngineTest::TearDown() {
    // The engine goes before the folder it may store into.
    m_engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
}

void EngineTest::RunFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) m_engine->Step(dt, dt);
}

void EngineTest::RunFor(float seconds, float dt) {
    // Rounds to the nearest frame, at least one: 0.4 s at 1/60 is 24 frames.
    const int n = static_cast<int>(seconds / dt + 0.5f);
    RunFrames(n < 1 ? 1 : n, dt);
}

void EngineTest::Restart() {
    engine::EngineConfig cfg = m_engine->Config();
    m_engine.reset();
    m_engine = std::make_unique<engine::Engine>(cfg);
}

}  // namespace testing_support
