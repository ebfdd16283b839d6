/*
 * Runs three frames and expects the clock to count three.
 */
#include "support/engine_fixture.h"

using testing_support::EngineTest;

TEST_F(EngineTest, StepsFrames) {
    RunFrames(3);
    EXPECT_EQ(E().GetClock().FrameCount(), 3);
}
