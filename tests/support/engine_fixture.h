#pragma once
// A headless engine with its store in a temporary folder, stepped by hand.
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace testing_support {

std::filesystem::path MakeTempDir(const std::string& prefix);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of `dt` unscaled seconds (real time moves by the same amount).
    void RunFrames(int n, float dt = 1.f / 60.f);
    // Frames until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float dt = 1.f / 60.f);
    // Drops the engine (as at process exit) and starts a new one on the same data folder.
    void Restart();

    engine::Engine& E() { return *m_engine; }
    engine::World& W() { return m_engine->GetWorld(); }
    const std::filesystem::path& DataDir() const { return m_dataDir; }

    engine::LogCapture m_log;
    std::unique_ptr<engine::Engine> m_engine;
    std::filesystem::path m_dataDir;
    bool m_persistentStore = true;  // false: the store lives in memory
};

}  // namespace testing_support
