/*
 * Loads a scene behind a bar that shows elapsed screen time, not the real load progress. LoadScene
 * starts the Loading routine once, Update adds up the time, and Loading reads it each frame to
 * draw the bar and to decide when the new scene may take over.
 */
#include "game/loading/scene_loader.h"

#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

void SceneLoader::Start() {
    if (executeInStart) LoadScene();
}

void SceneLoader::Update() { sceneLoaderEnabledTime += engine::Time::DeltaTime(); }

void SceneLoader::LoadScene(const std::string& sceneName) {
    sceneName_s = sceneName;
    LoadScene();
}

void SceneLoader::LoadScene() {
    // One load per loading screen: a second request while it runs changes nothing.
    if (m_started) return;
    if (!gameObject()->ActiveInHierarchy()) gameObject()->SetActive(true);
    m_started = true;
    StartRoutine(Loading());
}

engine::Routine SceneLoader::Loading() {
    co_await engine::NextFrame();
    auto op = engine::Engine::Get().Scenes().LoadSceneAsync(sceneName_s);
    if (!op) co_return;  // an unknown name was logged; the screen stays up
    op->SetAllowSceneActivation(false);
    while (!op->IsDone()) {
        if (sceneLoaderEnabledTime > waitTimeToLoad) {
            // Capping keeps the bar at exactly 1 and still passes the `>=` test below. With a 5 s
            // wait, 2.5 s shows 50%.
            sceneLoaderEnabledTime = waitTimeToLoad;
        } else if (engine::Text* t = loadingValue_T.Get()) {
            const int percent = static_cast<int>(sceneLoaderEnabledTime / waitTimeToLoad * 100.f);
            t->SetText("LOADING...     " + std::to_string(percent) + "%");
        }
        if (engine::Image* bar = loadingBar_I.Get()) bar->SetFillAmount(sceneLoaderEnabledTime / waitTimeToLoad);
        // With automatic loading off, the loop keeps polling here until TapToContinue sets the
        // flag.
        if (op->Progress() >= 0.9f && autoLoadNextSceneOnComplete && sceneLoaderEnabledTime >= waitTimeToLoad)
            op->SetAllowSceneActivation(true);
        co_await engine::NextFrame();
    }
}
