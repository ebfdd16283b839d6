/*
 * Turns named parameters into motion on UI elements. Each tick first decides from the parameters
 * which rules start or stop, then advances their clocks, and last evaluates every playing rule and
 * writes the combined pose as an effect on this object's RectTransform or, for star reveals, on
 * its children. The rule table and the per-rule state are parallel arrays matched by index.
 * Enabling resets that state and ticks once with no time; disabling takes the effects off again.
 */
#include "engine/ui/animator.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTau = 2.f * std::numbers::pi_v<float>;

float Smooth(float u) { return u * u * (3.f - 2.f * u); }

// Runs from 0 to 1 but overshoots on the way: it peaks near 1.1 at u = 0.58, then settles back to
// 1.
float EaseOutBack(float u) {
    const float c1 = 1.70158f, c3 = c1 + 1.f, v = u - 1.f;
    return 1.f + c3 * v * v * v + c1 * v * v;
}

// The effect of one animation `t` seconds after it started (negative: still waiting).
UiVisual Evaluate(const UiAnimation& a, float t) {
    UiVisual v;
    // The floor keeps a zero duration from dividing by zero; such an animation finishes
    // practically at once.
    const float d = std::max(a.duration, 1e-4f);
    const float u = std::clamp(t / d, 0.f, 1.f);
    switch (a.kind) {
        case UiAnim::Pulse:
            // Uses the raw t, not the clamped u, so it keeps looping. With amount 0.12 and
            // duration 0.6 the scale peaks at 1.12 at t = 0.3.
            if (t > 0.f) v.scale = glm::vec2(1.f + a.amount * 0.5f * (1.f - std::cos(kTau * t / d)));
            break;
        case UiAnim::PopIn: v.scale = glm::vec2(t < 0.f ? 0.f : std::max(0.f, EaseOutBack(u))); break;
        // While waiting, u is 0 and the element sits at the full offset; halfway through, an
        // eighth of the offset is left.
        case UiAnim::SlideIn: v.offset = a.offset * std::pow(1.f - u, 3.f); break;
        case UiAnim::FadeIn: v.alpha = Smooth(u); break;
        case UiAnim::FadeOut: v.alpha = 1.f - Smooth(u); break;
        case UiAnim::Shake:
            if (t > 0.f) v.offset.x = a.amount * std::sin(kTau * t / d);
            break;
        // Apply turns this kind into one PopIn per child, so it has no pose of its own here.
        case UiAnim::StarReveal: break;
    }
    return v;
}

bool Neutral(const UiVisual& v) {
    return v.offset == glm::vec2(0.f) && v.scale == glm::vec2(1.f) && v.alpha == 1.f;
}

// Offsets add while scale and alpha multiply, so two half-done fades give an alpha of 0.25.
void Combine(UiVisual& into, const UiVisual& v) {
    into.offset += v.offset;
    into.scale *= v.scale;
    into.alpha *= v.alpha;
}

}  // namespace

void Animator::AddRule(AnimRule rule) {
    m_rules.push_back(std::move(rule));
    // Keeps m_state the same length as m_rules, since Tick and Apply index both with the same i.
    m_state.emplace_back();
    if (!HasParameter(m_rules.back().parameter)) m_params[m_rules.back().parameter] = Param{};
}

void Animator::SetBool(const std::string& name, bool v) { m_params[name].number = v ? 1.f : 0.f; }
// A pending trigger also reads as true here, though Condition looks at the number alone.
bool Animator::GetBool(const std::string& name) const {
    auto it = m_params.find(name);
    return it != m_params.end() && (it->second.number != 0.f || it->second.trigger);
}
void Animator::SetInteger(const std::string& name, int v) { m_params[name].number = float(v); }
// Rounds to the nearest integer, so a parameter set to 2.6 as a float reads as 3.
int Animator::GetInteger(const std::string& name) const {
    auto it = m_params.find(name);
    return it == m_params.end() ? 0 : static_cast<int>(std::lround(it->second.number));
}
void Animator::SetFloat(const std::string& name, float v) { m_params[name].number = v; }
float Animator::GetFloat(const std::string& name) const {
    auto it = m_params.find(name);
    return it == m_params.end() ? 0.f : it->second.number;
}
void Animator::SetTrigger(const std::string& name) { m_params[name].trigger = true; }
void Animator::ResetTrigger(const std::string& name) { m_params[name].trigger = false; }

// An unknown parameter reads as 0, so WhileFalse holds for it. The kinds that fall to the default
// are started by Tick or OnEnable instead.
bool Animator::Condition(const AnimRule& r) const {
    switch (r.when) {
        case AnimWhen::WhileTrue: return GetFloat(r.parameter) != 0.f;
        case AnimWhen::WhileFalse: return GetFloat(r.parameter) == 0.f;
        case AnimWhen::IntEquals: return GetInteger(r.parameter) == r.value;
        case AnimWhen::IntAtLeast: return GetInteger(r.parameter) >= r.value;
        default: return false;
    }
}

void Animator::Play(size_t rule) {
    if (rule >= m_state.size()) return;
    m_state[rule].playing = true;
    m_state[rule].time = 0.f;
    m_state[rule].fresh = true;
}

void Animator::Tick(float dt) {
    dt *= speed;
    for (size_t i = 0; i < m_rules.size(); ++i) {
        const AnimRule& r = m_rules[i];
        RuleState& s = m_state[i];
        switch (r.when) {
            case AnimWhen::Trigger: {
                auto it = m_params.find(r.parameter);
                if (it != m_params.end() && it->second.trigger) {
                    // The trigger is a flag, not a counter: several SetTrigger calls between two
                    // ticks start the rule once.
                    it->second.trigger = false;
                    Play(i);
                }
                break;
            }
            case AnimWhen::OnEnable: break;
            case AnimWhen::IntValue: {
                const int v = GetInteger(r.parameter);
                // lastValue is -1 after enabling, so even a count of 0 registers as a change and
                // gets its stars drawn.
                if (v != s.lastValue) {
                    s.lastValue = v;
                    Play(i);
                }
                break;
            }
            default: {
                const bool cond = Condition(r);
                // Starts only on the change from false to true; without `active` a holding
                // condition would restart the animation every tick.
                if (cond && !s.active) Play(i);
                if (!cond) s.playing = false;
                s.active = cond;
                break;
            }
        }
    }
    for (size_t i = 0; i < m_rules.size(); ++i) {
        RuleState& s = m_state[i];
        const UiAnimation& a = m_rules[i].animation;
        if (!s.playing) continue;
        if (s.fresh)
            s.fresh = false;  // the frame it starts shows the start pose
        else
            s.time += dt;
        // One-shots end when done; conditional ones hold their last pose (a faded-out panel
        // stays out) until the condition goes away. A star reveal holds until its count changes.
        const bool conditional = m_rules[i].when != AnimWhen::Trigger && m_rules[i].when != AnimWhen::OnEnable;
        // The clock includes the delay: a triggered PopIn of 0.3 s with a 0.1 s delay ends at 0.4.
        // Looping kinds and FadeOut are exempt, so once triggered they run on until the object is
        // next enabled.
        if (!Looping(a.kind) && a.kind != UiAnim::StarReveal && !conditional && s.time >= a.delay + a.duration &&
            a.kind != UiAnim::FadeOut)
            s.playing = false;
    }
    Apply();
}

void Animator::Apply() {
    UiVisual own;
    std::vector<std::pair<RectTransform*, UiVisual>> children;
    for (size_t i = 0; i < m_rules.size(); ++i) {
        const RuleState& s = m_state[i];
        if (!s.playing) continue;
        const UiAnimation& a = m_rules[i].animation;
        if (a.kind != UiAnim::StarReveal) {
            Combine(own, Evaluate(a, s.time - a.delay));
            continue;
        }
        const int shown = GetInteger(m_rules[i].parameter);
        const auto& kids = transform().Children();
        for (size_t k = 0; k < kids.size(); ++k) {
            auto* rt = kids[k]->gameObject()->GetComponent<RectTransform>();
            // A child without a RectTransform is skipped but still uses up an index, and so a
            // place in the count and the stagger.
            if (!rt) continue;
            UiVisual v;
            if (int(k) < shown) {
                UiAnimation pop = a;
                pop.kind = UiAnim::PopIn;
                // Here the delay is the gap between stars: at 0.2 the third star (k = 2) starts at
                // 0.4 s and stays at scale 0 until then.
                v = Evaluate(pop, s.time - a.delay * float(k));
            } else {
                v.alpha = a.amount;
            }
            children.emplace_back(rt, v);
        }
    }
    if (auto* rt = GetComponent<RectTransform>()) {
        if (Neutral(own))
            rt->ClearEffect(this);
        else
            rt->SetEffect(this, own);
    }
    for (auto& [rt, v] : children) {
        rt->SetEffect(this, v);
        // Remembers each child once so that OnDisable can clear its effect; the Ref lets it skip
        // children that are gone by then.
        if (std::find(m_touchedChildren.begin(), m_touchedChildren.end(), Ref<RectTransform>(rt)) == m_touchedChildren.end())
            m_touchedChildren.emplace_back(rt);
    }
}

void Animator::Update() { Tick(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void Animator::OnEnable() {
    for (size_t i = 0; i < m_rules.size(); ++i) {
        RuleState& s = m_state[i];
        // Forgets past conditions, so rules whose condition already holds play again. This must
        // come before Play, whose state it would otherwise wipe.
        s = RuleState{};
        if (m_rules[i].when == AnimWhen::OnEnable) Play(i);
    }
    Tick(0.f);  // the first drawn frame already shows the start pose
}

void Animator::OnDisable() {
    if (auto* rt = GetComponent<RectTransform>()) rt->ClearEffect(this);
    for (auto& r : m_touchedChildren)
        if (RectTransform* rt = r.Get()) rt->ClearEffect(this);
    m_touchedChildren.clear();
}

}  // namespace engine
