#pragma once
// A small animator for UI objects: int, bool, float and trigger parameters, and a rule table that
// maps them to built-in animations on this object (pulse, pop-in, slide, fade, shake) or its
// children (star reveal). Animations are effects on the RectTransform, so they never disturb
// the element's own placement. Runs on unscaled time by default, as menus animate while the
// game is paused.
//
//   anim->AddRule({"low", AnimWhen::WhileTrue, 0, {UiAnim::Pulse, 0.6f, 0.12f}});
//   anim->AddRule({"pop", AnimWhen::Trigger, 0, {UiAnim::PopIn, 0.3f}});
//   anim->SetBool("low", true);
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

enum class UiAnim {
    Pulse,       // scale 1 -> 1 + amount -> 1, looping every `duration`
    PopIn,       // scale 0 -> overshoot -> 1 over `duration`
    SlideIn,     // from `offset` to the resting place
    FadeIn,      // alpha 0 -> 1
    FadeOut,     // alpha 1 -> 0 (stays out while the rule holds)
    Shake,       // sideways wobble of `amount` canvas units, looping
    StarReveal,  // children [0, value) pop in one after another `delay` apart; the rest show at `amount` alpha
};

struct UiAnimation {
    UiAnim kind = UiAnim::Pulse;
    float duration = 0.5f;
    float amount = 0.1f;
    glm::vec2 offset{0.f};
    float delay = 0.f;  // before starting; for StarReveal, between stars
};

enum class AnimWhen {
    WhileTrue,   // bool parameter is true (one-shot kinds play once each time it turns true)
    WhileFalse,
    IntEquals,   // int parameter == value
    IntAtLeast,  // int parameter >= value
    Trigger,     // once per SetTrigger
    OnEnable,    // once each time the object is enabled
    IntValue,    // always; the int parameter is the animation's input (StarReveal's star count)
};

struct AnimRule {
    std::string parameter;
    AnimWhen when = AnimWhen::WhileTrue;
    int value = 0;
    UiAnimation animation;
};

class Animator : public Component {
public:
    bool useUnscaledTime = true;
    float speed = 1.f;

    void AddRule(AnimRule rule);
    const std::vector<AnimRule>& Rules() const { return m_rules; }

    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const { return m_params.count(name) > 0; }

    // Whether rule i is running: a bool/int rule while its condition holds (one-shot kinds hold
    // their end pose), a trigger or on-enable rule until its animation is done.
    bool IsPlaying(size_t rule) const { return rule < m_state.size() && m_state[rule].playing; }
    // Restarts rule i now whatever its condition.
    void Play(size_t rule);

    // Advances by dt seconds (Update does this with the frame's time).
    void Tick(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Param {
        float number = 0.f;  // bools and ints live here too
        bool trigger = false;
    };
    struct RuleState {
        bool active = false;   // condition held last tick
        bool playing = false;
        float time = 0.f;
        int lastValue = -1;
        bool fresh = false;    // started this tick
    };
    bool Condition(const AnimRule& r) const;
    void Apply();
    static bool Looping(UiAnim k) { return k == UiAnim::Pulse || k == UiAnim::Shake; }

    std::unordered_map<std::string, Param> m_params;
    std::vector<AnimRule> m_rules;
    std::vector<RuleState> m_state;
    std::vector<Ref<RectTransform>> m_touchedChildren;
};

}  // namespace engine
