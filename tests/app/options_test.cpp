// The command line refuses what would make a run misbehave: a run limit that never ends, a frame
// delta that stops time, numbers that wrap.
#include "app/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits on whitespace, so no argument in these tests can contain a space. An empty line gives no
// arguments, which is how the cases below ask for the defaults.
app::ParseResult Parse(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    return app::ParseOptions(args);
}

}  // namespace

// Integer cases sit just past what the type holds: 18446744073709551616 is 2^64, one more than a
// 64-bit seed can store, and would wrap to 0 if it were let through. Others would be cut short by
// a lenient parser, as 12x to 12.
TEST(Options, NonFiniteAndWrappingValuesAreRefused) {
    const char* bad[] = {"--seconds nan", "--seconds NaN", "--seconds -nan", "--seconds inf",
                         "--dt nan", "--dt -nan", "--dt inf",
                         "--frames 99999999999999999999", "--frames -1", "--frames 3.5", "--frames 12x",
                         "--seed -1", "--seed 18446744073709551616", "--seed 1e3", "--seed +",
                         "--clock-offset 9223372036854775807", "--clock-offset -3155760001"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        const app::ParseResult r = Parse(line);
        EXPECT_FALSE(r.options.has_value());
        EXPECT_EQ(r.exitCode, 2);
        // The text before the first space, so "--seed -1" must produce a message that contains
        // "--seed".
        const std::string flag = std::string(line).substr(0, std::string(line).find(' '));
        EXPECT_NE(r.message.find(flag), std::string::npos) << "the message names the flag: " << r.message;
    }
}

// An absent flag leaves -1 for frames and seconds, so an explicit --frames 0 stays distinct from
// no limit given. The third row holds the largest values that still fit, 2^64-1 and 2^63-1, as the
// counterpart of the refused ones above.
TEST(Options, GoodValuesPassThrough) {
    struct Case {
        const char* line;
        uint64_t seed;
        long long frames;
        double seconds;
        float dt;
    };
    const Case cases[] = {
        {"", 1, -1, -1, 1.f / 60.f},
        {"--seed 0 --frames 0", 0, 0, -1, 1.f / 60.f},
        {"--seed 18446744073709551615 --frames 9223372036854775807", 18446744073709551615ull,
         9223372036854775807ll, -1, 1.f / 60.f},
        {"--seconds 2.5 --dt 0.05", 1, -1, 2.5, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const app::ParseResult r = Parse(c.line);
        // Has to be an ASSERT: the lines below dereference the optional, which is undefined when
        // it is empty.
        ASSERT_TRUE(r.options.has_value()) << r.message;
        EXPECT_EQ(r.options->seed, c.seed);
        EXPECT_EQ(r.options->frames, c.frames);
        EXPECT_DOUBLE_EQ(r.options->seconds, c.seconds);
        EXPECT_FLOAT_EQ(r.options->dt, c.dt);
    }
}

// A port alone switches automation on, and -1 means that no port was given. 0 is accepted, while
// 65536 is one more than a 16-bit port can hold.
TEST(Options, AutomationFlagsAndThePortThatImpliesThem) {
    struct Case {
        const char* line;
        bool ok;
        bool automation;
        int port;
    };
    const Case cases[] = {
        {"", true, false, -1},
        {"--automation", true, true, -1},
        {"--automation-port 0", true, true, 0},
        {"--automation --automation-port 5555", true, true, 5555},
        {"--automation-port 65536", false, false, -1},
        {"--automation-port -2", false, false, -1},
        {"--automation-port x", false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const app::ParseResult r = Parse(c.line);
        ASSERT_EQ(r.options.has_value(), c.ok) << r.message;
        if (!c.ok) {
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_NE(r.message.find("--automation-port"), std::string::npos) << r.message;
            // A refused line carries no options, so the checks below must not run for it.
            continue;
        }
        EXPECT_EQ(r.options->automation, c.automation);
        EXPECT_EQ(r.options->automationPort, c.port);
    }
}

TEST(Options, ServicesUrlMustBeAnHttpAddress) {
    struct Case {
        const char* line;
        bool ok;
    };
    const Case cases[] = {
        {"--services-url http://127.0.0.1:8080/", true},
        {"--services-url https://cfg.example.test/v1", true},
        {"--services-url ftp://127.0.0.1/", false},
        {"--services-url 127.0.0.1:8080", false},
        {"--services-url http://", false},
        {"--services-url file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const app::ParseResult r = Parse(c.line);
        ASSERT_EQ(r.options.has_value(), c.ok) << r.message;
        if (c.ok) {
            // 15 is the length of "--services-url" plus the space, which leaves the address
            // exactly as typed, trailing slash included.
            EXPECT_EQ(r.options->servicesUrl, std::string(c.line).substr(15));
        } else {
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_NE(r.message.find("--services-url"), std::string::npos) << r.message;
        }
    }
    EXPECT_EQ(Parse("").options->servicesUrl, "");
}
