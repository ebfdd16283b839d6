// Haptics: requests counted, the switch honoured, and no device is no problem.
#include "packages/fx/haptics.h"
#include "support/engine_fixture.h"

#include <vector>

using namespace pkg::fx;
using testing_support::EngineTest;

namespace {

// Checks the Haptics front end against a backend that records, the one it picks for itself, and
// the SDL one called directly. Recorder appends each request to a vector owned by the test, which
// can then be compared with the front end's own counts. RequestCount tells what was asked while
// haptics were on, PlayedCount what a backend really played. The tests expect both to begin at
// zero.
class Recorder : public HapticsBackend {
public:
    explicit Recorder(std::vector<HapticRequest>* out) : m_out(out) {}
    bool Play(const HapticRequest& r) override {
        m_out->push_back(r);
        return true;
    }
    std::string Name() const override { return "recorder"; }

private:
    // Not owned: the backend is handed over to Haptics, so the test keeps the vector to read the
    // results, and it must outlive every Play call.
    std::vector<HapticRequest>* m_out;
};

class HapticsTest : public EngineTest {};

TEST_F(HapticsTest, EachKindIsARequestOfItsOwnStrengthAndLength) {
    std::vector<HapticRequest> played;
    Haptics::SetBackend(std::make_unique<Recorder>(&played));
    Haptics::HeavyImpact();
    Haptics::ShortVibration();
    Haptics::LongVibration();
    // An out-of-range request is still sent and counted, with strength 2 brought down to 1 and -5
    // ms up to 0.
    Haptics::Vibrate(2.f, -5);  // out of range: clamped
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(Haptics::RequestCount(), 4);
    EXPECT_EQ(Haptics::PlayedCount(), 4);
    EXPECT_EQ(played[0].kind, HapticKind::HeavyImpact);
    EXPECT_EQ(played[1].kind, HapticKind::Short);
    EXPECT_EQ(played[2].kind, HapticKind::Long);
    EXPECT_GT(played[0].strength, played[1].strength) << "an impact is the hardest";
    EXPECT_GT(played[2].milliseconds, played[1].milliseconds) << "long is longer than short";
    EXPECT_FLOAT_EQ(played[3].strength, 1.f);
    EXPECT_EQ(played[3].milliseconds, 0);
    EXPECT_EQ(Haptics::LastRequest().kind, HapticKind::Custom);
}

TEST_F(HapticsTest, SwitchedOffNothingIsAskedOrCounted) {
    std::vector<HapticRequest> played;
    Haptics::SetBackend(std::make_unique<Recorder>(&played));
    Haptics::SetEnabled(false);
    Haptics::HeavyImpact();
    Haptics::LongVibration();
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(Haptics::RequestCount(), 0);
    Haptics::SetEnabled(true);
    Haptics::HeavyImpact();
    // One, not three: calls made while switched off are dropped, not kept for later.
    EXPECT_EQ(Haptics::RequestCount(), 1);
}

TEST_F(HapticsTest, HeadlessRunsUseTheSilentBackend) {
    Haptics::SetBackend(nullptr);  // let it choose
    EXPECT_EQ(Haptics::BackendName(), "null");
    Haptics::HeavyImpact();
    EXPECT_EQ(Haptics::RequestCount(), 1);
    EXPECT_EQ(Haptics::PlayedCount(), 0);
}

TEST_F(HapticsTest, TheSdlBackendWithoutADeviceDoesNothing) {
    // No controller is open and the machine has no vibrator: requests are taken quietly.
    auto sdl = MakeSdlHaptics();
    EXPECT_EQ(sdl->Name(), "sdl");
    // Called on the backend itself, so the front end's switch and counts play no part. False
    // reports that nothing was played.
    EXPECT_FALSE(sdl->Play({HapticKind::HeavyImpact, 1.f, 100}));
    EXPECT_FALSE(sdl->Play({HapticKind::Short, 0.5f, 50}));
}

}  // namespace
