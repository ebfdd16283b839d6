#pragma once
// A headless engine with a UI system fed by its own input state, so UI tests script pointers
// without touching the process-wide Input.
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"

#include <memory>

namespace testing_support {

class UiTest : public EngineTest {
protected:
    struct Roller : engine::System {
        engine::InputState* input = nullptr;
        void FrameStart() override { input->BeginFrame(engine::Time::UnscaledDeltaTime()); }
    };

    void SetUp() override {
        EngineTest::SetUp();
        m_input.SetScreenSize(m_screen);
        m_roller.input = &m_input;
        m_ui = std::make_unique<engine::UiSystem>(&m_input);
        m_ui->SetScreenSize(m_screen);
        E().AddSystem(&m_roller);
        E().AddSystem(m_ui.get());
    }
    void TearDown() override {
        E().RemoveSystem(&m_roller);
        m_ui.reset();
        EngineTest::TearDown();
    }

    // A canvas at the root of the scene (reference 1920x1080, match 0.5).
    engine::GameObject* MakeCanvas(const char* name = "Canvas", int sortOrder = 0) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->AddComponent<engine::RectTransform>();
        g->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
        return g;
    }
    void SetScreen(glm::ivec2 s) {
        m_screen = s;
        m_input.SetScreenSize(s);
        m_ui->SetScreenSize(s);
    }
    // Lays out now (as the next frame would).
    void Layout() { m_ui->Layout(); }
    static glm::vec2 CenterOf(const engine::RectTransform* rt) { return rt->ScreenRect().Center(); }

    void Touch(int id, glm::vec2 p, engine::TouchPhase phase) { m_input.InjectTouch(id, p, phase); }
    // A finger goes down, frame, comes up, frame.
    void Tap(glm::vec2 p, int id = 0) {
        Touch(id, p, engine::TouchPhase::Began);
        RunFrames(1);
        Touch(id, p, engine::TouchPhase::Ended);
        RunFrames(1);
    }

    glm::ivec2 m_screen{1920, 1080};
    engine::InputState m_input;
    Roller m_roller;
    std::unique_ptr<engine::UiSystem> m_ui;
};

}  // namespace testing_support
