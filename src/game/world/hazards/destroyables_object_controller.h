#pragma once
// A pool of breakable props (`BreakableObject` children): brings `totalNumbersToInstantiate` of them
// out, `waitTimeToInstantiate` apart; each one burst goes back to the pool, a replacement comes out
// at once when an inactive one is left, and any further ones 20 s apart.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <vector>

class BreakableObject;

class DestroyablesObjectController : public engine::Component {
public:
    // The wait between two props brought out after one was burst.
    static constexpr float kRefillWait = 20.f;

    std::vector<engine::Ref<BreakableObject>> destroyableObjectsList;
    int currentActiveObjects = 0;
    int totalNumbersToInstantiate = 3;
    float waitTimeToInstantiate = 0.f;

    // A prop was hit and went back to the pool.
    void OnDestroyCurrentDestroyable();
    // A prop counts as out.
    void OnInstantiationCurrentDestroyable();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Activate(float wait);
    void Restart(float wait);
    engine::RoutineHandle m_sequence;
};
