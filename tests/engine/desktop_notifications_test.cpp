// The desktop notifier on a private session bus (a dbus-daemon of the test's own): a note reaches
// a stand-in notification service with its texts; with no service, or no bus at all, the notes go
// to the log and the reason is told once.
#include "engine/app/desktop_notifications.h"
#include "engine/core/log.h"
#include "support/fake_notification_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::FakeNotificationService;
using testing_support::PrivateBus;
using testing_support::ReceivedNote;

namespace {

// Sends notes that share an icon and a category but differ in id and texts through a notifier made
// for a given bus address. One test reads them back from a fake service on a private bus; the
// other uses addresses where delivery cannot work and counts log lines instead. Both wait for the
// notifier to go idle before checking, because Show hands back no result to test.
DesktopNote Note(unsigned id, const std::string& title, const std::string& body) {
    DesktopNote n;
    n.id = id;
    n.title = title;
    n.body = body;
    n.icon = "/tmp/icon_0.png";
    n.category = "reminder_channel1";
    return n;
}

TEST(DesktopNotifications, ANoteReachesTheNotificationServiceWithItsTexts) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
    FakeNotificationService service(bus.Address());
    ASSERT_TRUE(service.Ready());
    // Stands before the notifier, so warnings from its construction on are counted too.
    LogCapture log;
    auto notifier = MakeFreedesktopNotifier(bus.Address());
    notifier->Show(Note(2, "We miss you!", "You've been away for 2 hours"));
    notifier->Show(Note(3, "Odd <b>text</b>", "A & B"));
    ASSERT_TRUE(notifier->WaitIdle(20.0));
    const std::vector<ReceivedNote> got = service.Received();
    // Stops the test on a wrong count, which keeps the reads of got[0] and got[1] in range.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].app, "Crashfire");
    EXPECT_EQ(got[0].summary, "We miss you!");
    EXPECT_EQ(got[0].body, "You've been away for 2 hours");
    EXPECT_EQ(got[0].icon, "/tmp/icon_0.png");
    // The note's category arrives as the service's channel.
    EXPECT_EQ(got[0].channel, "reminder_channel1");
    EXPECT_EQ(got[0].urgency, 1) << "normal: the channels are not high priority";
    EXPECT_EQ(got[1].body, "A &amp; B") << "the body is escaped for services that read markup";
    EXPECT_EQ(log.Count("notifications:", LogLevel::Warning), 0);
}

TEST(DesktopNotifications, WithoutAServiceOrABusTheNotesAreLoggedAndTheReasonOnce) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
    const struct {
        const char* what;
        std::string address;
    } cases[] = {
        {"a bus with no notification service", bus.Address()},
        {"no bus at that address", "unix:path=/nonexistent/crashfire-no-bus"},
        {"an address that is not one", "nonsense"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture and a new notifier for each case, so one case's warning cannot count for
        // the next.
        LogCapture log;
        auto notifier = MakeFreedesktopNotifier(c.address);
        // Three notes tell one warning per notifier from one per note: three failures must still
        // give a count of 1, while the titles "Title 1" to "Title 3" let each note's log line be
        // counted alone.
        for (unsigned id = 1; id <= 3; ++id) notifier->Show(Note(id, "Title " + std::to_string(id), "Body"));
        ASSERT_TRUE(notifier->WaitIdle(20.0));
        EXPECT_EQ(log.Count("notifications:", LogLevel::Warning), 1);
        for (unsigned id = 1; id <= 3; ++id)
            EXPECT_EQ(log.Count("Title " + std::to_string(id), LogLevel::Info), 1) << "note " << id;
    }
}

}  // namespace
