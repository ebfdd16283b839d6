// Device services: links go to the system as an argument vector; only web and store links open.
#include "support/engine_fixture.h"

#include "engine/app/app_services.h"

using namespace engine;
using testing_support::EngineTest;

TEST_F(EngineTest, OpenUrlHandsOnlyWebAndStoreLinksToTheSystem) {
    std::vector<std::vector<std::string>> launched;
    // The recorder stands in for the real launcher, so no browser starts; returning true reports a
    // successful launch, which OpenURL must pass on as its own result.
    App::Get().SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/crashfire", true},
        {"http://example.org/?a=1&b=2", true},
        {"market://details?id=com.crashfire.game", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/; rm -rf ~", false},
        {"https://example.org/\nsecond", false},
        {"", false},
        {"https://", false},
        {"--help", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Both records start empty for each link, so the counts of one below belong to this link
        // alone.
        launched.clear();
        m_log.Clear();
        EXPECT_EQ(App::Get().OpenURL(c.url), c.opens);
        if (c.opens) {
            ASSERT_EQ(launched.size(), 1u);
            // The link is one whole argument, unchanged: the & in the second case separates
            // nothing, and the upper-case link keeps its case.
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched.empty());
            EXPECT_EQ(m_log.Count("OpenURL refused", LogLevel::Error), 1);
        }
    }
}

TEST_F(EngineTest, IdentityAndDeviceSettings) {
    EXPECT_EQ(App::Get().PackageIdentifier(), "com.crashfire.game");
    EXPECT_EQ(App::Get().Version(), "1.0.0");
    App::Get().SetTargetFrameRate(60);
    App::Get().SetScreenNeverSleeps(true);
    EXPECT_EQ(App::Get().TargetFrameRate(), 60);
    EXPECT_TRUE(App::Get().ScreenNeverSleeps());
    EXPECT_EQ(App::Get().InternetReachability(), Reachability::NotReachable) << "the fixture runs offline";
    // The offline switch overrides the real interfaces, so it has to be off before the machine's
    // own answer can be read.
    App::Get().SetOffline(false);
    // Whatever the machine has, the answer comes from its interfaces without contacting anything.
    const Reachability r = App::Get().InternetReachability();
    EXPECT_TRUE(r == Reachability::NotReachable || r == Reachability::ViaLocalArea || r == Reachability::ViaCarrierData);
}

// Two generators with one seed run in lockstep: each draw from a needs the same draw from b, in
// the same order.
TEST_F(EngineTest, RandomSourceIsSeededAndInRange) {
    Random a(42), b(42);
    for (int i = 0; i < 200; ++i) {
        const int x = a.Range(3, 7);
        EXPECT_EQ(x, b.Range(3, 7));
        EXPECT_GE(x, 3);
        // The integer range leaves out its upper end, giving 3 to 6 here, while the float range
        // may return its end.
        EXPECT_LT(x, 7);
        const float f = a.Range(-2.f, 5.f);
        EXPECT_EQ(f, b.Range(-2.f, 5.f));
        EXPECT_GE(f, -2.f);
        EXPECT_LE(f, 5.f);
        EXPECT_LE(glm::length(a.InsideUnitSphere()), 1.f + 1e-6f);
        // The result is dropped; the call only uses up the numbers a's call took, or the next
        // round would compare different places in the sequence.
        b.InsideUnitSphere();
    }
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its start";
    // Comparing addresses shows they are one object, so draws through either advance the same
    // sequence.
    EXPECT_EQ(&Random::Global(), &E().GetRandom());
}
