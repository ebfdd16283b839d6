#pragma once
// The loading screen: every scene change goes through one. A caller writes the scene name and
// activates the screen's object; the bar fills over at least `waitTimeToLoad` seconds of game time
// while the scene loads in the background, and the new scene is shown when both are done.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

class SceneLoader : public engine::Component {
public:
    std::string sceneName_s;
    engine::Ref<engine::Image> loadingBar_I;
    engine::Ref<engine::Text> loadingValue_T;  // optional
    bool executeInStart = true;
    bool autoLoadNextSceneOnComplete = true;
    float waitTimeToLoad = 5.f;
    float sceneLoaderEnabledTime = 0.f;

    void LoadScene();
    void LoadScene(const std::string& sceneName);
    void TapToContinue() { autoLoadNextSceneOnComplete = true; }

    bool IsLoading() const { return m_started; }

protected:
    void OnEnable() override { sceneLoaderEnabledTime = 0.f; }
    void Start() override;
    void Update() override;

private:
    engine::Routine Loading();
    bool m_started = false;
};
