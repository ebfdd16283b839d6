// The UI animator: parameters, rules that map them to animations, and time (unscaled by
// default, so menus animate at time scale 0).
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "support/ui_fixture.h"

#include <algorithm>

using namespace engine;
using testing_support::UiTest;

// Drives an Animator through named parameters and reads what its rules do to the scale, offset and
// alpha in a RectTransform's Effect(). SetUp gives each test a fresh object with its own Animator.
// A test adds rules, sets parameters and steps frames before reading the effect; only the final
// deactivation is read without a frame in between. IsPlaying takes a rule's index in the order of
// adding.
class AnimatorTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        rt = GameObject::Create("thing", MakeCanvas())->AddComponent<RectTransform>();
        rt->gameObject()->AddComponent<Image>();
        anim = rt->gameObject()->AddComponent<Animator>();
    }
    RectTransform* rt = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ParametersReadBackWhatWasSet) {
    anim->SetBool("low", true);
    anim->SetInteger("stars", 3);
    anim->SetFloat("speed", 2.5f);
    EXPECT_TRUE(anim->GetBool("low"));
    EXPECT_EQ(anim->GetInteger("stars"), 3);
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 2.5f);
    EXPECT_FALSE(anim->GetBool("missing"));
    EXPECT_EQ(anim->GetInteger("missing"), 0);
    anim->SetBool("low", false);
    EXPECT_FALSE(anim->GetBool("low"));
    anim->SetTrigger("pop");
    // With no rule to consume it, a trigger reads as true through GetBool until it is reset.
    EXPECT_TRUE(anim->GetBool("pop"));
    anim->ResetTrigger("pop");
    EXPECT_FALSE(anim->GetBool("pop"));
}

TEST_F(AnimatorTest, BoolPulsesWhileTrueAndRestsWhenFalse) {
    anim->AddRule({"low", AnimWhen::WhileTrue, 0, {UiAnim::Pulse, 0.5f, 0.2f}});
    RunFrames(5);
    EXPECT_EQ(rt->Effect().scale, glm::vec2(1.f));
    anim->SetBool("low", true);
    float lo = 10.f, hi = 0.f;
    // Sampling after every frame catches both ends of the pulse; lo and hi start out of range, so
    // the first sample replaces both.
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        lo = std::min(lo, rt->Effect().scale.x);
        hi = std::max(hi, rt->Effect().scale.x);
    }
    EXPECT_TRUE(anim->IsPlaying(0));
    EXPECT_NEAR(lo, 1.f, 0.01f);
    EXPECT_NEAR(hi, 1.2f, 0.01f);  // peaks at 1 + amount
    anim->SetBool("low", false);
    // One frame is enough to stop, and the scale returns to exactly 1 instead of easing out.
    RunFrames(1);
    EXPECT_FALSE(anim->IsPlaying(0));
    EXPECT_EQ(rt->Effect().scale, glm::vec2(1.f));
}

TEST_F(AnimatorTest, TriggerPopsInOnceAndIsConsumed) {
    anim->AddRule({"pop", AnimWhen::Trigger, 0, {UiAnim::PopIn, 0.3f}});
    anim->SetTrigger("pop");
    RunFrames(1);
    EXPECT_FALSE(anim->GetBool("pop"));  // used up
    EXPECT_EQ(rt->Effect().scale.x, 0.f);  // the first frame shows it from nothing
    float peak = 0.f;
    // Thirty frames outlast the 0.3 s pop, so the loop sees the overshoot and the checks after it
    // see the end.
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        peak = std::max(peak, rt->Effect().scale.x);
    }
    EXPECT_GT(peak, 1.02f);  // overshoots a little
    EXPECT_FALSE(anim->IsPlaying(0));
    EXPECT_EQ(rt->Effect().scale, glm::vec2(1.f));
    // Drawn at its effect: the pop also scales what is drawn and hit.
    anim->SetTrigger("pop");
    // Three frames stop partway through the pop, so the bounds are still narrower than at rest.
    RunFrames(3);
    Layout();
    EXPECT_LT(rt->CanvasBounds().Width(), 100.f);
}

TEST_F(AnimatorTest, RunsOnUnscaledTimeUnlessToldOtherwise) {
    anim->AddRule({"show", AnimWhen::WhileTrue, 0, {UiAnim::SlideIn, 0.5f, 0.f, {0.f, -300.f}}});
    E().GetClock().SetTimeScale(0.f);
    anim->SetBool("show", true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(rt->Effect().offset.y, -300.f);
    RunFor(0.25f);
    // 0.25 s is half of the 0.5 s slide. The bound is -75, while a linear slide would only have
    // reached -150.
    EXPECT_GT(rt->Effect().offset.y, -300.f * 0.25f);  // ease-out: most of the way at half time
    EXPECT_LT(rt->Effect().offset.y, 0.f);
    RunFor(0.5f);
    EXPECT_EQ(rt->Effect().offset, glm::vec2(0.f));

    // The bool is false for one frame so that setting it again starts a new slide.
    anim->SetBool("show", false);
    anim->useUnscaledTime = false;
    RunFrames(1);
    anim->SetBool("show", true);
    // The time scale is still 0, so a full second, twice the slide's length, must not move it.
    RunFor(1.f);
    EXPECT_FLOAT_EQ(rt->Effect().offset.y, -300.f);  // game time stands still
    E().GetClock().SetTimeScale(1.f);
    RunFor(1.f);
    EXPECT_EQ(rt->Effect().offset, glm::vec2(0.f));
}

TEST_F(AnimatorTest, IntRulesAndStarReveal) {
    std::vector<RectTransform*> stars;
    for (int i = 0; i < 3; ++i) {
        auto* s = GameObject::Create("star", rt->gameObject())->AddComponent<RectTransform>();
        s->gameObject()->AddComponent<Image>();
        stars.push_back(s);
    }
    // With 0.2 s per star and starts 0.25 s apart, the second star runs from 0.25 to 0.45 s, so at
    // about 0.3 s it is still growing.
    anim->AddRule({"stars", AnimWhen::IntValue, 0, {UiAnim::StarReveal, 0.2f, 0.3f, {}, 0.25f}});
    // Lives starts at 3, so this rule for the value 1 leaves alpha alone until lives drops to 1.
    anim->AddRule({"lives", AnimWhen::IntEquals, 1, {UiAnim::FadeOut, 0.2f}});
    anim->SetInteger("stars", 2);
    anim->SetInteger("lives", 3);
    RunFrames(1);
    EXPECT_EQ(stars[0]->Effect().scale.x, 0.f);
    EXPECT_EQ(stars[2]->Effect().alpha, 0.3f);  // not earned: dim
    RunFor(0.3f);
    EXPECT_GT(stars[0]->Effect().scale.x, 0.9f);  // first one in
    EXPECT_LT(stars[1]->Effect().scale.x, 0.9f);  // second still on its way
    RunFor(0.5f);
    EXPECT_NEAR(stars[1]->Effect().scale.x, 1.f, 1e-4f);
    EXPECT_EQ(stars[2]->Effect().scale.x, 1.f);
    EXPECT_EQ(rt->Effect().alpha, 1.f);
    anim->SetInteger("lives", 1);
    RunFor(0.5f);
    EXPECT_EQ(rt->Effect().alpha, 0.f);  // faded out and holds
    anim->SetInteger("stars", 3);
    // One second covers even a reveal restarted from the first star: 2 * 0.25 + 0.2 = 0.7 s.
    RunFor(1.f);
    EXPECT_NEAR(stars[2]->Effect().alpha, 1.f, 1e-5f);

    // Going inactive clears every effect it laid on.
    rt->gameObject()->SetActive(false);
    // No frame runs after SetActive, so the clearing has to happen inside that call.
    EXPECT_EQ(rt->Effect().alpha, 1.f);
    EXPECT_EQ(stars[2]->Effect().scale, glm::vec2(1.f));
}
